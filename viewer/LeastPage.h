#pragma once
// A page of the main view whose own window is not built yet: the light
// background, a caption band with the page's name and a white panel. Like
// every page it reloads (here: repaints) each time it is shown.
#include <QString>
#include <QWidget>

class CLeastPage : public QWidget {
    Q_OBJECT
public:
    explicit CLeastPage(const QString& strName, QWidget* pParent = nullptr);

    // Set by the main view before it shows a page that has variants.
    unsigned m_nPageMode = 0;
    QString Name() const { return m_strName; }

protected:
    void showEvent(QShowEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QString m_strName;
};

#pragma once
// A one-line label whose text, where the label is too narrow for it, shows
// its start and a mark ("…") instead of being cut off: text() and what
// screen readers read stay whole.
#include <QLabel>
#include <QString>

class CElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit CElidedLabel(QWidget* pParent = nullptr);

    // The text as the label shows it at its width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};

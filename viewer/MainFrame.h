#pragma once
// The viewer's top-level window. It is created hidden; the application shows
// it at start (unless started with "autoRun") and whenever another start of
// the viewer asks for it.
#include <QMainWindow>

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* pParent = nullptr);

    // Shows the frame normally, raised and focused.
    void Reveal();
    // "Zandrel - " and the settings document's title.
    void SetDocumentTitle(const QString& strTitle);

signals:
    // The frame became visible (each time).
    void shown();

protected:
    void showEvent(QShowEvent* pEvent) override;
};

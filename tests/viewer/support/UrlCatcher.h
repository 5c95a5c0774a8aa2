#pragma once
// Catches the web addresses the viewer hands to the desktop: while one
// lives, QDesktopServices gives it every "http" address instead of opening
// a browser.
#include <QList>
#include <QObject>
#include <QUrl>

class CUrlCatcher : public QObject {
    Q_OBJECT
public:
    CUrlCatcher();
    ~CUrlCatcher() override;

    QList<QUrl> m_arrUrls;

public slots:
    void Open(const QUrl& url) { m_arrUrls << url; }
};

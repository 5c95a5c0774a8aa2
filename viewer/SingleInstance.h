#pragma once
// One viewer per user. The first viewer holds a lock file and listens on a
// local socket, both in the user's runtime folder; a later start finds the
// lock taken, asks the first viewer to show itself, and ends.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // strRuntimeDir: the user's runtime folder ($XDG_RUNTIME_DIR) when empty.
    explicit CSingleInstance(const QString& strRuntimeDir = {}, QObject* pParent = nullptr);

    // True when this process is the first viewer of its user, which then
    // listens for show requests. False when another viewer runs; it has
    // been asked to show itself (as far as it could be reached).
    bool Acquire();

signals:
    // Another start of the viewer asked this one to show itself.
    void showRequested();

private:
    void OnNewConnection();

    QString m_strSocketPath;
    QLockFile m_lock;
    QLocalServer m_server;
};

/*
 * Lets the first viewer of a user hold a lock and listen on a socket, while a later one sends it a
 * short request and gives up. The lock alone decides who is first; the socket only carries the
 * request, which reaches the program as showRequested.
 */
#include "viewer/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

constexpr const char* kName = "Quorvex Zandrel";
constexpr const char* kShowRequest = "show\n";
constexpr int kConnectWaitMs = 800;

QString RuntimeFolder(const QString& strRuntimeDir)
{
    if (!strRuntimeDir.isEmpty())
        return strRuntimeDir;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace

CSingleInstance::CSingleInstance(const QString& strRuntimeDir, QObject* pParent)
    : QObject(pParent),
      m_strSocketPath(QDir(RuntimeFolder(strRuntimeDir)).filePath(QString::fromLatin1(kName))),
      m_lock(m_strSocketPath + ".lock")
{
    connect(&m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
}

bool CSingleInstance::Acquire()
{
    // A lock left by a viewer that died is stale and taken over.
    m_lock.setStaleLockTime(0);
    if (m_lock.tryLock(0)) {
        // A socket file left by a crash would make listen fail. Removing it is right only while
        // holding the lock, since otherwise it could be the socket of a running viewer.
        QLocalServer::removeServer(m_strSocketPath);
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        m_server.listen(m_strSocketPath);
        return true;
    }
    // The first viewer may still be starting: try to reach it for a moment.
    QElapsedTimer timer;
    timer.start();
    // A try that times out costs 250 ms with the pause, so about four fit; a refused one returns
    // sooner and allows more.
    while (timer.elapsed() < kConnectWaitMs) {
        QLocalSocket socket;
        socket.connectToServer(m_strSocketPath);
        if (socket.waitForConnected(200)) {
            socket.write(kShowRequest);
            // The socket is destroyed on return, so the bytes must be sent first.
            socket.waitForBytesWritten(200);
            socket.disconnectFromServer();
            return false;
        }
        QThread::msleep(50);
    }
    return false;
}

void CSingleInstance::OnNewConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* pSocket = m_server.nextPendingConnection()) {
        connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket] {
            if (pSocket->readAll().contains("show"))
                emit showRequested();
        });
    }
}

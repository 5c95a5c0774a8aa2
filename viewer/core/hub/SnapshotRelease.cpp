/*
 * Runs the given release in place, except on the Qt application object's thread, where it is
 * queued to the global thread pool.
 */
#include "viewer/core/hub/SnapshotRelease.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <utility>

void FreeOffGuiThread(std::function<void()> fnFree)
{
    const QCoreApplication* pApp = QCoreApplication::instance();
    QThreadPool* pPool =
        pApp != nullptr && QThread::currentThread() == pApp->thread() ? QThreadPool::globalInstance() : nullptr;
    if (pPool != nullptr)
        pPool->start(std::move(fnFree));
    else
        fnFree();
}

#include "viewer/core/hub/BackgroundPool.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace {

void StartEveryThread(QThreadPool& pool)
{
    pool.setExpiryTimeout(-1);
    // Each task holds its thread until all have started, so the pool makes
    // as many threads as it may have.
    struct Gate {
        QSemaphore started;
        QSemaphore open;
    };
    const auto pGate = std::make_shared<Gate>();
    const int nThreads = pool.maxThreadCount();
    for (int i = 0; i < nThreads; ++i)
        pool.start([pGate] {
            pGate->started.release();
            pGate->open.acquire();
        });
    // A thread the system refuses never runs its task: the start does not
    // wait for it past ten seconds.
    (void)pGate->started.tryAcquire(nThreads, 10000);
    pGate->open.release(nThreads);
}

} // namespace

QThreadPool& BackgroundPool()
{
    static QThreadPool pool;
    return pool;
}

void StartPoolThreads()
{
    StartEveryThread(*QThreadPool::globalInstance());
    StartEveryThread(BackgroundPool());
}

void StartPoolThreads(QThreadPool& pool)
{
    StartEveryThread(pool);
}

void FreeOffGuiThread(std::function<void()> fnFree)
{
    FreeOffGuiThread(std::move(fnFree), BackgroundPool());
}

void FreeOffGuiThread(std::function<void()> fnFree, QThreadPool& pool)
{
    const QCoreApplication* pApp = QCoreApplication::instance();
    if (pApp != nullptr && QThread::currentThread() == pApp->thread())
        pool.start(std::move(fnFree));
    else
        fnFree();
}

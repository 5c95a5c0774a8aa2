#pragma once
// The pool of the viewer's own long work off the GUI thread (frees, list
// builds, archive reads), its threads made at start, and the one way to
// free an object off the GUI thread.
//
// It is not Qt's global pool: the paint engine splits a large fill across
// that one and waits for every piece, so a long task of ours queued there
// would hold a paint.
#include <functional>

class QThreadPool;

QThreadPool& BackgroundPool();

// Makes every thread of Qt's global pool and of BackgroundPool now, and keeps
// them for the program's life. A pool makes a thread when a task finds none
// free and lets it go after 30 s idle, and a new thread waits for the
// process's memory map, which a load or a free holds for tens of
// milliseconds at a time: a paint whose fill needed a new piece of the pool
// during a load waited that long. Called once, on the GUI thread, at start.
void StartPoolThreads();
// The same for a window's own pool, when the window is made. The network
// and performance views keep pools of their own rather than joining
// BackgroundPool (their tasks use the view, which waits for its pool's
// tasks as it goes, and the performance view takes its loads one at a
// time); their threads are made with the view, and kept while it lives.
void StartPoolThreads(QThreadPool& pool);

// Runs fnFree on a pool thread when called on the application's thread,
// else at once: the one way the viewer frees off the GUI thread. The pool is
// BackgroundPool unless a window's work must end with the window (the
// network view's trees, which its pool's end waits for).
void FreeOffGuiThread(std::function<void()> fnFree);
void FreeOffGuiThread(std::function<void()> fnFree, QThreadPool& pool);

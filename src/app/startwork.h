#pragma once
#include <QThreadPool>

#include <functional>

// The thread that works beside the window's while the program starts, made
// before QApplication. Its first job needs nothing of Qt: fontconfig reads
// its configuration and its font list, about 3 ms that Qt's font database
// would otherwise spend when first asked. Startup then gives it Qt's fonts
// and the wine list's read-ahead, one after the other: on two cores, a third
// thread would take turns with the window's.
//
// A new thread starts on the core of the thread that made it and is moved
// only after several milliseconds, and a virtual machine's idle core takes
// about as long to wake: made this early and kept off the window thread's
// core, it has a core of its own by the time its work matters.
//
// On a machine of two cores or fewer, the threads of Qt's global pool, that
// large fills of a paint are handed to, are made at the same time and kept
// on the window thread's core (see keepQtFillsOnCpu).
class StartWork
{
public:
    StartWork();
    StartWork(const StartWork &) = delete;
    StartWork &operator=(const StartWork &) = delete;

    QThreadPool &pool() { return m_pool; }

    // Runs a job that paints into images on a thread of Qt's global pool,
    // moved off the window thread's core while it runs. Qt fills inline on
    // its own pool's threads; on any other, each large fill would be handed
    // to the pool's threads kept on the window thread's core.
    void paintBeside(std::function<void()> job);

private:
    const int m_windowCpu;
    QThreadPool m_pool;
};

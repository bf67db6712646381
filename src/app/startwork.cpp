#include "startwork.h"

#include <QScopeGuard>

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

#include <latch>
#include <memory>

namespace {

// Every core of allowed but that one, when there is another.
void keepOffCpu(int cpu, cpu_set_t allowed)
{
    if (cpu < 0)
        return;
    CPU_CLR(cpu, &allowed);
    if (CPU_COUNT(&allowed) > 0)
        pthread_setaffinity_np(pthread_self(), sizeof allowed, &allowed);
}

// The cores this thread may use.
cpu_set_t allowedCpus()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    sched_getaffinity(0, sizeof cpus, &cpus);
    return cpus;
}

// How many cores this thread may use.
int usableCpus()
{
    const cpu_set_t cpus = allowedCpus();
    return CPU_COUNT(&cpus);
}

// Qt 6.4 hands every large fill of a paint to the threads of its global
// pool, and the window thread waits for them. With two cores or fewer the
// other core is seldom both awake and free, and a virtual machine's idle
// core takes longer to wake than the fill takes: the pool's threads are
// made now and kept on the window thread's core, where a fill costs two
// thread switches. Threads the pool makes later, after these expire, are
// free.
void keepQtFillsOnCpu(int cpu)
{
    if (cpu < 0 || usableCpus() > 2)
        return;
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // Each job waits for the others, so that each runs on a thread of its own.
    auto all = std::make_shared<std::latch>(threads);
    for (int i = 0; i < threads; ++i)
        pool->start([cpu, all] {
            cpu_set_t only;
            CPU_ZERO(&only);
            CPU_SET(cpu, &only);
            pthread_setaffinity_np(pthread_self(), sizeof only, &only);
            all->arrive_and_wait();
        });
}

// What QFontDatabase's first use reads through fontconfig.
void loadFontList()
{
    if (!FcInit())
        return;
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, static_cast<char *>(nullptr));
    if (pattern && objects)
        if (FcFontSet *fonts = FcFontList(nullptr, pattern, objects))
            FcFontSetDestroy(fonts);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
}

} // namespace

StartWork::StartWork()
    : m_windowCpu(sched_getcpu())
{
    m_pool.setMaxThreadCount(1);
    m_pool.start([cpu = m_windowCpu] {
        keepOffCpu(cpu, allowedCpus());
        loadFontList();
    });
    keepQtFillsOnCpu(m_windowCpu);
}

void StartWork::paintBeside(std::function<void()> job)
{
    QThreadPool::globalInstance()->start([cpu = m_windowCpu, allowed = allowedCpus(), job = std::move(job)] {
        // The thread goes back where keepQtFillsOnCpu put it.
        cpu_set_t before;
        if (pthread_getaffinity_np(pthread_self(), sizeof before, &before) != 0)
            before = allowed;
        keepOffCpu(cpu, allowed);
        const auto restore = qScopeGuard([&before] { pthread_setaffinity_np(pthread_self(), sizeof before, &before); });
        job();
    });
}

#include "startwork.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

#include <latch>
#include <memory>

namespace {

// Every core this thread may use but that one, when there is another.
void keepOffCpu(int cpu)
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (cpu < 0 || sched_getaffinity(0, sizeof cpus, &cpus) != 0)
        return;
    CPU_CLR(cpu, &cpus);
    if (CPU_COUNT(&cpus) > 0)
        pthread_setaffinity_np(pthread_self(), sizeof cpus, &cpus);
}

// The cores this thread may use.
int usableCpus()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    return sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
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
{
    const int windowCpu = sched_getcpu();
    m_pool.setMaxThreadCount(1);
    m_pool.start([windowCpu] {
        keepOffCpu(windowCpu);
        loadFontList();
    });
    keepQtFillsOnCpu(windowCpu);
}

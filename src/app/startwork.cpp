#include "startwork.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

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
    m_pool.setMaxThreadCount(1);
    m_pool.start([windowCpu = sched_getcpu()] {
        keepOffCpu(windowCpu);
        loadFontList();
    });
}

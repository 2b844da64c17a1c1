// The processor count from the process's affinity mask, asked once.
#include "platform/processors.h"

#include <sched.h>

#include <thread>

namespace platform {

int usableProcessors()
{
    static const int count = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
            return CPU_COUNT(&set);
        const unsigned machine = std::thread::hardware_concurrency();
        return machine > 0 ? int(machine) : 1;
    }();
    return count;
}

} // namespace platform

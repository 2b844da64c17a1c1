// Running a piece of work as a few independent shares on threads: share 0 on the
// calling thread, the rest on threads of their own, all joined before the call
// returns. The shares must touch nothing in common but what they only read.
#pragma once

#include "platform/processors.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace base {

// Threads worth using for work of `items` items when each share should have at least
// `perShare` of them: between 1 and the processors this process may use, at most `most`.
inline int sharesFor(int items, int perShare, int most)
{
    const int cores = platform::usableProcessors();
    return std::clamp(items / std::max(1, perShare), 1, std::min(cores, std::max(1, most)));
}

// Calls work(share) for share 0..shares-1, concurrently; returns when all have ended.
// A thread that cannot be started leaves its share to the calling thread.
template <class Work> void runShares(int shares, Work work)
{
    std::vector<std::thread> threads;
    std::vector<int> leftOver;
    for (int s = 1; s < shares; ++s) {
        try {
            threads.emplace_back(work, s);
        } catch (const std::system_error&) {
            leftOver.push_back(s);
        }
    }
    work(0);
    for (int s : leftOver)
        work(s);
    for (std::thread& t : threads)
        t.join();
}

} // namespace base

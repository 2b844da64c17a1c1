// How many processors this process may run on: the ones its affinity mask allows,
// which is fewer than the machine has when it was started pinned to some of them.
#pragma once

namespace platform {

// At least 1.
int usableProcessors();

} // namespace platform

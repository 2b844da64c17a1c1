// libFuzzer entry point for the play reader.
#include "fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::runReader(fuzz::Reader::AnimationPlay, data, size);
    return 0;
}

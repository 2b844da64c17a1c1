// libFuzzer entry point for the edit reader.
#include "fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::runReader(fuzz::Reader::AnimationEdit, data, size);
    return 0;
}

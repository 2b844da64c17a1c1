// libFuzzer entry point of one data reader, chosen by QX_FUZZ_DATA_READER at build time.
#include "fuzz_data_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::runDataReader(fuzz::DataReader(QX_FUZZ_DATA_READER), data, size);
    return 0;
}

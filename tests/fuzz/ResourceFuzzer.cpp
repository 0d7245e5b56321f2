// The libFuzzer entry point over the resource readers.
#include "ReadResources.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::readResources(data, size);
    return 0;
}

// Every resource reader of the window system over one input: the .res
// reader, then each entry with the reader of its kind. Shared by the fuzz
// target and the test that replays the inputs it found.
#pragma once

#include <cstddef>

namespace fuzzing {

// An input that is no .res blob goes to every per-kind reader as it is.
// Each resource is copied to a buffer of exactly its size first, so that a
// read past its end is a read past the buffer (which AddressSanitizer sees).
void readResources(const unsigned char* data, std::size_t size);

}  // namespace fuzzing

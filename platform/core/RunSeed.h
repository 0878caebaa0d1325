#pragma once
// The seed the process's random source was last given (its fixed start seed before any),
// for streams of their own that should repeat with the run without drawing from it.
#include <cstdint>

namespace platform {

uint64_t RunSeed();

}  // namespace platform

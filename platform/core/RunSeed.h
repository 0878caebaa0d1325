#pragma once
// The seed the current random sources were last given (their fixed start seed before any),
// for streams of their own that should repeat with the run without drawing from it.
#include <cstdint>

namespace platform {

uint64_t RunSeed();

}  // namespace platform

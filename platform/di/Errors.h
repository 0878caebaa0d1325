#pragma once
// Resolve failures: nothing bound, several bindings where one was asked for, or a
// construction cycle. The message names the type, the id and the chain being built.
#include "platform/core/Errors.h"

namespace platform::di {

class ResolveError : public MisuseError {
 public:
  using MisuseError::MisuseError;
};

}  // namespace platform::di

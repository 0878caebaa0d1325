#include "framework/kernel/data/GameVariableImageHelper.h"

namespace framework {

platform::Routine GameVariableImageHelper::Download(GameVariableModel&) { co_return; }

}  // namespace framework

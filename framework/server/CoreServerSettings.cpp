#include "framework/server/CoreServerSettings.h"

#include "platform/system/Application.h"

namespace framework {

bool CoreServerSettings::AvoidSocialLinking() const { return avoidSocialLinking && platform::Application::IsDebugBuild(); }

}  // namespace framework

#pragma once
// Fetches the pictures of "image" server variables. First cut: the platform has no web
// requests yet, so Download ends at once and the variable keeps no picture (its getter
// then answers the caller's default).
#include "framework/kernel/data/GameVariableModel.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace framework {

class GameVariableImageHelper : public platform::Component, public platform::di::IInjectable {
 public:
  void Inject(platform::di::Container&) override {}
  platform::Routine Download(GameVariableModel& variable);
};

}  // namespace framework

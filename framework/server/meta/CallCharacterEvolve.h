#pragma once
// "/CharacterService/EvolveCharacter": "id" (the character) and "time" (Unix seconds as
// decimal text); the reply fills the live dynamic data ("dynamicData") in place. Its
// creator is bound; nothing sends it yet.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/server/engine/CallBase.h"
#include "framework/server/engine/CallFactory.h"
#include "platform/di/Container.h"

namespace framework {

class CallCharacterEvolve : public CallClass<CallCharacterEvolve, CallSessionAtCreation> {
 public:
  using Factory = CallCreator<CallCharacterEvolve>;

  std::string message;
  std::string id;
  std::shared_ptr<IGameDynamicModel> dynamicData;

  static void Describe(platform::serial::Fields<CallCharacterEvolve>& f) {
    f.Base<CallSessionAtCreation>();
    f("message", &CallCharacterEvolve::message);
    f("id", &CallCharacterEvolve::id);
    f("dynamicData", &CallCharacterEvolve::dynamicData);
  }

  void Time(int64_t time) { AddParameter("time", std::to_string(time)); }
  void Id(std::string characterId) { AddParameter("id", std::move(characterId)); }

  void Inject(platform::di::Container& container) override {
    dynamicData = container.TryResolve<IGameDynamicModel>();
    CallSessionAtCreation::Inject(container);
  }

 protected:
  void OnInject() override { command = "/CharacterService/EvolveCharacter"; }
};

}  // namespace framework

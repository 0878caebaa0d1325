#include "game/meta/expressrailway/ExpressRailwaySystem.h"

#include "game/core/PlayerRecordService.h"
#include "platform/engine/Instance.h"
#include "platform/serial/Serial.h"

namespace game {

void ExpressRailwaySystem::Describe(platform::serial::Fields<ExpressRailwaySystem>& f) {
  f("_elements", &ExpressRailwaySystem::_elements);
}

ExpressRailwaySystem* ExpressRailwaySystem::Instance() { return platform::Instance<ExpressRailwaySystem>::Get(); }

void ExpressRailwaySystem::OnCreated() {
  // The list is never empty: content that gives none keeps one blank element.
  if (_elements.empty()) _elements.emplace_back();
  if (platform::Instance<ExpressRailwaySystem>::Claim(*this, true)) platform::Instance<IExpressRailway>::Serve(*this);
}

void ExpressRailwaySystem::OnDestroyed() {
  platform::Instance<IExpressRailway>::Release(*this);
  platform::Instance<ExpressRailwaySystem>::Release(*this);
}

const ExpressRailwayElement& ExpressRailwaySystem::GetCurrentElement() const {
  const int count = static_cast<int>(_elements.size());
  int counter = 0;
  if (const PlayerRecordService* records = PlayerRecordService::Instance())
    counter = records->Record().CurrentExpressRailwayCounter;
  const int index = ((counter % count) + count) % count;
  return _elements[static_cast<size_t>(index)];
}

}  // namespace game

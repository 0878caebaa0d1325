#include "framework/server/JsonSystem.h"

#include "platform/di/Container.h"

namespace framework {

platform::serial::Json IJsonSystem::Parse(std::string_view rawData) {
  platform::serial::Json parsed;
  ThrowOnError(platform::serial::ParseText(rawData, parsed));
  return parsed;
}

void IJsonSystem::ThrowOnError(const platform::serial::Result& result) {
  if (!result.ok()) throw JsonError(result.error());
}

std::shared_ptr<JsonSystem> JsonSystem::Create(platform::di::Container& container) {
  return std::make_shared<JsonSystem>(container.ResolveAll<IJsonCreationConverterBase>());
}

}  // namespace framework

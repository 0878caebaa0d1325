#include "framework/server/JsonSystem.h"

#include "platform/di/Container.h"

namespace framework {

platform::serial::Json IJsonSystem::Parse(std::string_view rawData) {
  platform::serial::Json parsed;
  const platform::serial::Result result = platform::serial::ParseText(rawData, parsed);
  if (!result.ok()) {
    // The parser quotes what it read last, which may be any secret of the text.
    std::string why = result.error();
    if (const size_t quoted = why.find("; last read:"); quoted != std::string::npos) why.erase(quoted);
    throw JsonError(why);
  }
  return parsed;
}

void IJsonSystem::ThrowOnError(const platform::serial::Result& result) {
  if (!result.ok()) throw JsonError(result.error());
}

std::shared_ptr<JsonSystem> JsonSystem::Create(platform::di::Container& container) {
  return std::make_shared<JsonSystem>(container.ResolveAll<IJsonCreationConverterBase>());
}

}  // namespace framework

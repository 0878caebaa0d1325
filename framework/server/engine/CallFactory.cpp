/*
 * Keeps one creator per exact call type, the latest added taking the place of an earlier one.
 */
#include "framework/server/engine/CallFactory.h"

#include "platform/core/Log.h"

namespace framework {

void CallFactory::Add(std::type_index type, std::shared_ptr<ICallCreator> creator, bool ignoreOverwrite) {
  auto it = factories.find(type);
  if (it != factories.end()) {
    if (!ignoreOverwrite)
      platform::Log::Error("Overwriting call: CallFactory already contains " + platform::di::TypeName(type) +
                           " registered call type.");
    // Reached with or without the error line: ignoreOverwrite silences the message and does not
    // protect the creator already there.
    it->second = std::move(creator);
    return;
  }
  factories.emplace(type, std::move(creator));
}

void CallFactory::LogMissing(const std::string& typeName) {
  platform::Log::Error("CallFactory::Create doesn't contains definition for " + typeName);
}

}  // namespace framework

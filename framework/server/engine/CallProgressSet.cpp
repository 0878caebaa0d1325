/*
 * Reads the reply of "Progress/Set" straight into the bound dynamic model, or skips that part when
 * there is none.
 */
#include "framework/server/engine/CallProgressSet.h"

#include "platform/di/Container.h"

namespace framework {

void CallProgressSet::Describe(platform::serial::Fields<CallProgressSet>& f) {
  f.Base<CallSessionBinded>();
  f("dynamicData", &CallProgressSet::dynamicData, platform::serial::KeepWhenNull);
}

void CallProgressSet::Inject(platform::di::Container& container) {
  dynamicData = container.TryResolve<IGameDynamicModel>();
  CallClass::Inject(container);
}

void CallProgressSet::ReadReply(const platform::serial::Json& in, platform::serial::ReadContext& context) {
  // The reply passes unchanged if a model is bound, if it is not an object, or if it lacks the
  // member.
  if (dynamicData || !in.is_object() || !platform::serial::FindMember(in, "dynamicData")) {
    CallClass::ReadReply(in, context);
    return;
  }
  // Nothing to merge into: the result and error code still count.
  platform::serial::Json rest = in;
  // Erased from a copy, as the incoming reply is const.
  rest.erase("dynamicData");
  CallClass::ReadReply(rest, context);
}

}  // namespace framework

#pragma once
// The call that sends the telemetry queue on its own: no parameter but the session current
// when it is created; the queue rides in "analytics_events" like on every other call.
#include <string_view>

#include "framework/server/engine/CatalogueCall.h"

namespace framework {

class CallGameDataEventsSend : public CatalogueCall<CallGameDataEventsSend, eSession::Hook> {
 public:
  static constexpr std::string_view COMMAND = "/GameDataEvents/SendEvents";
  static void Describe(platform::serial::Fields<CallGameDataEventsSend>& f) { DescribeReply(f, eReads::Nothing); }
};

}  // namespace framework

#pragma once
// "Config/AdvertisingTrackingRequest": whether to ask the player's consent to advertising
// tracking. Sends no parameter of its own and no session.
#include <string_view>

#include "framework/server/engine/CatalogueCall.h"

namespace framework {

class CallAdvertisingTrackingRequest : public CatalogueCall<CallAdvertisingTrackingRequest, eSession::None> {
 public:
  static constexpr std::string_view COMMAND = "Config/AdvertisingTrackingRequest";
  bool showPrevious = false;
  bool isEnabled = false;

  static void Describe(platform::serial::Fields<CallAdvertisingTrackingRequest>& f) {
    DescribeReply(f, eReads::Nothing);
    f("show_previous", &CallAdvertisingTrackingRequest::showPrevious);
    f("is_enabled", &CallAdvertisingTrackingRequest::isEnabled);
  }
};

}  // namespace framework

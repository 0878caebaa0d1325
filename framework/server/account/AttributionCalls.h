#pragma once
// The catalogue's calls about how the player came to the game: the install attribution
// (matched by the server from the attribution SDK's device id), a marketing campaign, a
// test group chosen on the device and one forced by hand.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/server/engine/CatalogueCall.h"

namespace framework {

class CallResolveAttribution : public CatalogueCall<CallResolveAttribution, eSession::Hook> {
 public:
  static constexpr std::string_view COMMAND = "User/ResolveAttribution";
  static void Describe(platform::serial::Fields<CallResolveAttribution>& f) {
    DescribeReply(f, eReads::Player | eReads::DynamicData);
  }
  void AppsFlyerId(std::string value) { AddParameter("appsflyer_id", std::move(value)); }
  void ResolveTestAB(int32_t value) { AddParameter("resolve_test_ab", value); }
};

class CallSetCampaign : public CatalogueCall<CallSetCampaign, eSession::Send> {
 public:
  static constexpr std::string_view COMMAND = "/User/SetCampaign";
  static void Describe(platform::serial::Fields<CallSetCampaign>& f) { DescribeReply(f, eReads::Player); }
  void Campaign(std::string value) { AddParameter("campaign", std::move(value)); }
};

class CallAssignClientSideABTest : public CatalogueCall<CallAssignClientSideABTest, eSession::Send> {
 public:
  static constexpr std::string_view COMMAND = "/ABTests/AssignClientSide";
  static void Describe(platform::serial::Fields<CallAssignClientSideABTest>& f) {
    DescribeReply(f, eReads::Player | eReads::DynamicData);
  }
  void ABTest(std::string value) { AddParameter("abTest", std::move(value)); }
  void Campaign(std::string value) { AddParameter("campaign", std::move(value)); }
};

// Never carries queued telemetry.
class CallForceABTest : public CatalogueCall<CallForceABTest, eSession::Send> {
 public:
  static constexpr std::string_view COMMAND = "/ABTests/ForceABTest";
  static void Describe(platform::serial::Fields<CallForceABTest>& f) { DescribeReply(f, eReads::Player); }
  void ABTest(std::string value) { AddParameter("abTest", std::move(value)); }
  void Variant(std::string value) { AddParameter("variant", std::move(value)); }
  bool ShouldSendBiGameEvents() const override { return false; }
};

}  // namespace framework

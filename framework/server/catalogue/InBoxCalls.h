/*
 * Request types for the inbox commands, each reading the player and the dynamic data from its
 * reply on top of its own members. The caller sets the message id, where the command takes one,
 * before Call, because the parameters are handed over for sending there.
 */
#pragma once
// The inbox's calls: refresh the messages, claim a message's prizes, delete a message.
// Each takes the session of the moment it is created.
#include <string>
#include <string_view>
#include <vector>

#include "framework/records/ChestRecords.h"
#include "framework/server/engine/CatalogueCall.h"

namespace framework {

class CallInBoxRefresh : public CatalogueCall<CallInBoxRefresh, eSession::Hook> {
 public:
  static constexpr std::string_view COMMAND = "/InBox/Refresh";
  static void Describe(platform::serial::Fields<CallInBoxRefresh>& f) {
    DescribeReply(f, eReads::Player | eReads::DynamicData);
  }
};

class CallInBoxClaim : public CatalogueCall<CallInBoxClaim, eSession::Hook> {
 public:
  static constexpr std::string_view COMMAND = "/InBox/Claim";
  // Read from the reply's "prizes" key, so look at it only after the call ended well.
  std::vector<GachaPrizesModel> prizes;
  static void Describe(platform::serial::Fields<CallInBoxClaim>& f) {
    DescribeReply(f, eReads::Player | eReads::DynamicData);
    f("prizes", &CallInBoxClaim::prizes);
  }
  void MessageId(std::string value) { AddParameter("message_id", std::move(value)); }
};

class CallInBoxDelete : public CatalogueCall<CallInBoxDelete, eSession::Hook> {
 public:
  static constexpr std::string_view COMMAND = "/InBox/Delete";
  static void Describe(platform::serial::Fields<CallInBoxDelete>& f) {
    DescribeReply(f, eReads::Player | eReads::DynamicData);
  }
  // Deleting uses the same "message_id" key as claiming; a second call of the setter replaces the
  // id.
  void MessageId(std::string value) { AddParameter("message_id", std::move(value)); }
};

}  // namespace framework

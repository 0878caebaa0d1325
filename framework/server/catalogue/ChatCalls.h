/*
 * Two request types for the chat commands: setters store their values as named parameters, and
 * Describe says which reply keys are read. A setter called again before sending replaces the
 * earlier value, since AddParameter keeps one entry per name.
 */
#pragma once
// The chat's calls: a message added to a channel, and a channel's history.
#include <string>
#include <string_view>
#include <vector>

#include "framework/server/engine/CatalogueCall.h"

namespace framework {

class CallAddMessage : public CatalogueCall<CallAddMessage, eSession::Hook> {
 public:
  static constexpr std::string_view COMMAND = "/ChatService/AddMessage";
  static void Describe(platform::serial::Fields<CallAddMessage>& f) { DescribeReply(f, eReads::Nothing); }
  void channel(std::string value) { AddParameter("channel", std::move(value)); }
  void message(std::string value) { AddParameter("message", std::move(value)); }
};

class CallGetHistory : public CatalogueCall<CallGetHistory, eSession::Hook> {
 public:
  static constexpr std::string_view COMMAND = "/ChatService/GetHistory";
  // Described under the same key as the reply's, so renaming the key in Describe would leave the
  // list unfilled.
  std::vector<std::string> chat_history;
  static void Describe(platform::serial::Fields<CallGetHistory>& f) {
    DescribeReply(f, eReads::Nothing);
    f("chat_history", &CallGetHistory::chat_history);
  }
  void channel(std::string value) { AddParameter("channel", std::move(value)); }
};

}  // namespace framework

#pragma once
// Progress entries, server statistics and the inbox of the player's dynamic data.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/records/ChestRecords.h"
#include "platform/core/OrderedMap.h"
#include "platform/reactive/ReactiveProperty.h"

#include "platform/serial/Fwd.h"

namespace framework {

// Stored under the template id it counts the progress of.
struct ProgressDynamicModel {
  virtual ~ProgressDynamicModel() = default;
  std::string id;
  int32_t currentLevel = 0;
  static void Describe(platform::serial::Fields<ProgressDynamicModel>& f);
};

// One server statistic.
struct StatisticsDynamicModel {
  virtual ~StatisticsDynamicModel() = default;
  std::string id;
  int32_t int_value = 0;
  std::string string_value;
  float float_value = 0.0f;
  int32_t GetIntValue() const { return int_value; }
  float GetFloatValue() const { return float_value; }
  // string_value, or int_value in decimal when string_value is empty.
  std::string GetStringValue() const { return string_value.empty() ? std::to_string(int_value) : string_value; }
  static void Describe(platform::serial::Fields<StatisticsDynamicModel>& f);
};

// A localisable text: by key from the localisation tables when translate is set ("SHEET/key"
// or a key of the sheet "MESSAGES"), else by the current language's code from the
// translations ("EN" when that language has none, then empty).
struct TextType {
  bool translate = false;
  std::string key;
  platform::OrderedMap<std::string> translations;
  std::string GetText() const;
  static void Describe(platform::serial::Fields<TextType>& f);
};

struct BodyType {
  TextType text;
  std::vector<GachaPrizesModel> loot;
  platform::OrderedMap<std::string> extra;
  static void Describe(platform::serial::Fields<BodyType>& f);
};

struct Message {
  enum class MessageType { NONE = 0, MESSAGE = 1, REWARDS = 2, GACHA = 3, FRIEND_REQUEST = 4, MESSAGE_FROM = 5 };

  std::string id;
  std::string from;
  std::string type;  // a MessageType name
  TextType title;
  int64_t expiration = 0;  // Unix seconds
  BodyType body;
  std::string gacha;
  // The member named by type, ignoring case and surrounding blanks; NONE for any other text.
  MessageType GetType() const;
  static void Describe(platform::serial::Fields<Message>& f);
};

// The player's inbox.
struct InBoxModel {
  virtual ~InBoxModel() = default;
  int64_t last_refresh = 0;
  platform::OrderedMap<Message> messages;
  platform::ReactiveProperty<int32_t> message_count{0};
  platform::Connection SubscribeToClaimed(std::function<void(const int32_t&)> action) {
    return message_count.Subscribe(std::move(action));
  }
  static void Describe(platform::serial::Fields<InBoxModel>& f);
};

}  // namespace framework

/*
 * Binds progress, statistic and inbox records to their JSON keys and turns two stored texts into
 * usable values. TextType::GetText picks a displayable string from the localisation tables or from
 * the translations sent along, and Message::GetType maps the type text to its enum. Both work
 * afresh on each call, and the stored fields stay as they were read.
 */
#include "framework/records/ProgressRecords.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"
#include "platform/serial/Serial.h"
#include "platform/text/Localization.h"

namespace framework {

void ProgressDynamicModel::Describe(platform::serial::Fields<ProgressDynamicModel>& f) {
  f("id", &ProgressDynamicModel::id);
  f("currentLevel", &ProgressDynamicModel::currentLevel);
}

void StatisticsDynamicModel::Describe(platform::serial::Fields<StatisticsDynamicModel>& f) {
  f("id", &StatisticsDynamicModel::id);
  f("int_value", &StatisticsDynamicModel::int_value);
  f("string_value", &StatisticsDynamicModel::string_value);
  f("float_value", &StatisticsDynamicModel::float_value);
}

namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Blank or empty text ends here, before npos could be used as a start index.
  if (first == std::string::npos) return {};
  // For two blanks, GACHA and a newline, first is 2 and the last kept index is 6, so the length is
  // 6 - 2 + 1 = 5.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The size test must come first because std::equal reads as many characters of b as a has. The
  // unsigned char parameters keep bytes above 127 from reaching toupper as negative values, which
  // is undefined.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

}  // namespace

std::string TextType::GetText() const {
  platform::Localization& texts = platform::Localization::Shared();
  if (translate) {
    // The translations are not consulted in this case; the error is logged and the text is empty.
    if (key.empty()) {
      platform::Log::Error(
          "#InBox# The translation key of the title is empty or null, but the 'translate' field is set to true.");
      return {};
    }
    const auto slash = key.find('/');
    if (slash == std::string::npos) return texts.GetText(key, "MESSAGES");
    const auto second = key.find('/', slash + 1);
    // The key ends at a second slash and the rest is dropped: SHOP/title/extra has slashes at 4
    // and 10, giving 10 - 4 - 1 = 5 characters, title, from sheet SHOP.
    return texts.GetText(key.substr(slash + 1, second == std::string::npos ? std::string::npos : second - slash - 1),
                         key.substr(0, slash));
  }
  for (const std::string& code : {texts.CurrentLanguage(), std::string(platform::Localization::FALLBACK_LANGUAGE)}) {
    auto found = translations.find(code);
    // An entry that exists but is empty still wins, so the fallback language serves only a missing
    // code.
    if (found != translations.end()) return found->second;
  }
  return {};
}

void TextType::Describe(platform::serial::Fields<TextType>& f) {
  f("translate", &TextType::translate);
  f("key", &TextType::key);
  f("translations", &TextType::translations);
}

void BodyType::Describe(platform::serial::Fields<BodyType>& f) {
  f("text", &BodyType::text);
  f("loot", &BodyType::loot);
  f("extra", &BodyType::extra);
}

Message::MessageType Message::GetType() const {
  static const std::pair<const char*, MessageType> names[] = {
      {"NONE", MessageType::NONE},     {"MESSAGE", MessageType::MESSAGE},
      {"REWARDS", MessageType::REWARDS}, {"GACHA", MessageType::GACHA},
      {"FRIEND_REQUEST", MessageType::FRIEND_REQUEST}, {"MESSAGE_FROM", MessageType::MESSAGE_FROM}};
  const std::string text = Trimmed(type);
  for (const auto& [name, value] : names)
    if (SameIgnoringCase(text, name)) return value;
  return MessageType::NONE;
}

void Message::Describe(platform::serial::Fields<Message>& f) {
  f("id", &Message::id);
  f("from", &Message::from);
  f("type", &Message::type);
  f("title", &Message::title);
  f("expiration", &Message::expiration);
  f("body", &Message::body);
  f("gacha", &Message::gacha);
}

void InBoxModel::Describe(platform::serial::Fields<InBoxModel>& f) {
  f("last_refresh", &InBoxModel::last_refresh);
  f("messages", &InBoxModel::messages);
  f("message_count", &InBoxModel::message_count);
}

}  // namespace framework

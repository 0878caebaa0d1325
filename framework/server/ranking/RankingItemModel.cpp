/*
 * Converts a leaderboard row between JSON and its model, with the score passing through text.
 * ReadJson hands a text score to RankingScore, which stores what ParseScore makes of it.
 */
#include "framework/server/ranking/RankingItemModel.h"

#include <charconv>
#include <cmath>

#include "platform/serial/Serial.h"

namespace framework {

// from_chars ignores the locale but accepts no leading blanks, so these are trimmed first.
double RankingItemModel::ParseScore(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up: "12abc" stops at 'a' and gives 0. "nan" parses but is not
  // finite, and "1e999" is out of range.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return 0;
  return value;
}

void RankingItemModel::RankingScore(std::string_view text) { score = ParseScore(text); }

void RankingItemModel::ReadJson(const platform::serial::Json& in, RankingItemModel& out,
                                platform::serial::ReadContext& context) {
  if (!in.is_object()) {
    context.Error("a ranking row is an object");
    return;
  }
  // A missing or non-text id or nick leaves the value already in `out`.
  if (const auto* id = platform::serial::FindMember(in, "id_user"); id && id->is_string()) out.id_user = id->get<std::string>();
  if (const auto* nick = platform::serial::FindMember(in, "nick"); nick && nick->is_string()) out.nick = nick->get<std::string>();
  // A missing score also keeps the old value, but one of another type, such as null, resets it to
  // 0.
  if (const auto* score = platform::serial::FindMember(in, "ranking_score")) {
    if (score->is_string()) out.RankingScore(score->get_ref<const std::string&>());
    else if (score->is_number()) out.score = score->get<double>();
    else out.score = 0;
  }
}

void RankingItemModel::WriteJson(const RankingItemModel& in, platform::serial::Json& out,
                                 platform::serial::WriteContext&) {
  out = platform::serial::Json::object();
  out["id_user"] = in.id_user;
  out["nick"] = in.nick;
  out["ranking_score"] = platform::serial::ToText(platform::serial::Json(in.score));
}

}  // namespace framework

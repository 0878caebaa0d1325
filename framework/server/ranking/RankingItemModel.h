#pragma once
// One row of a leaderboard, kept by its player's id. The server sends the score as text
// ("ranking_score"); it is read as an invariant decimal number whatever the device's
// culture, and a text that does not parse gives 0. The score itself is no JSON member.
#include <string>
#include <string_view>

#include "framework/kernel/collections/IModel.h"
#include "platform/serial/Fwd.h"

namespace framework {

class RankingItemModel : public IModel {
 public:
  std::string id_user;
  std::string nick;
  double score = 0;

  std::string Id() const override { return id_user; }
  void SetId(const std::string& id) override { id_user = id; }

  // Set-only: the score from its text.
  void RankingScore(std::string_view text);
  // The invariant decimal number of the whole text (spaces around it allowed); 0 when it
  // is not one.
  static double ParseScore(std::string_view text);

  static void ReadJson(const platform::serial::Json& in, RankingItemModel& out, platform::serial::ReadContext& context);
  static void WriteJson(const RankingItemModel& in, platform::serial::Json& out, platform::serial::WriteContext& context);
};

}  // namespace framework

#pragma once
// A leaderboard: its rows in the server's order, the player's position and score.
#include <cstdint>
#include <vector>

#include "framework/server/ranking/RankingItemModel.h"

namespace framework {

class IRankingModel {
 public:
  virtual ~IRankingModel() = default;
  virtual int32_t GetRankingCount() const = 0;
  // The row at `index`; null outside the rows.
  virtual const RankingItemModel* GetRankingItem(int32_t index) const = 0;
  virtual int32_t position() const = 0;
  virtual void SetPosition(int32_t value) = 0;
  // The rows, for enumeration.
  virtual const std::vector<RankingItemModel>& Items() const = 0;
  auto begin() const { return Items().begin(); }
  auto end() const { return Items().end(); }
};

class RankingModel : public IRankingModel {
 public:
  std::vector<RankingItemModel> ranking;
  int32_t position_ = 0;
  int32_t score = 0;

  int32_t GetRankingCount() const override { return static_cast<int32_t>(ranking.size()); }
  const RankingItemModel* GetRankingItem(int32_t index) const override {
    return index >= 0 && index < GetRankingCount() ? &ranking[static_cast<size_t>(index)] : nullptr;
  }
  int32_t position() const override { return position_; }
  void SetPosition(int32_t value) override { position_ = value; }
  const std::vector<RankingItemModel>& Items() const override { return ranking; }

  static void Describe(platform::serial::Fields<RankingModel>& f);
};

}  // namespace framework

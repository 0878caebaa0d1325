/*
 * Turns the texts of a definition into drawn values. SetJson splits a "%" payload once, so
 * DrawJson only has to pick from _choices, while PrizeChest reads its bounds afresh from force_qty
 * at each call. Choices go through the IGachaRandom passed in, which therefore decides the
 * outcome.
 */
#include "framework/meta/gacha/GachaModels.h"

#include <algorithm>

#include "framework/meta/gacha/LeadingNumbers.h"

namespace framework {

PrizeCategory::PrizeCategory(std::string prizeType, std::string json) : type(std::move(prizeType)) {
  SetJson(std::move(json));
}

void PrizeCategory::SetJson(std::string json) {
  _json = std::move(json);
  // Cleared first because DrawJson takes an empty list to mean a plain payload. A "%" payload gets
  // at least one element: "%" alone gives one empty text, and "%a,,b" gives a, an empty text and
  // b.
  _choices.clear();
  if (_json.empty() || _json[0] != '%') return;
  size_t start = 1;
  for (;;) {
    const size_t comma = _json.find(',', start);
    _choices.push_back(_json.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

const std::string& PrizeCategory::DrawJson(IGachaRandom& random) const {
  if (_choices.empty()) return _json;
  return _choices[static_cast<size_t>(random.Next(static_cast<int32_t>(_choices.size())))];
}

const PrizeCategory* Category::GetRandomPrize(IGachaRandom& random) const {
  if (prizes.empty()) return nullptr;
  return &prizes[static_cast<size_t>(random.Next(static_cast<int32_t>(prizes.size())))];
}

void Category::RemoveJsonFromPrizes(std::string_view json) {
  std::erase_if(prizes, [&](const PrizeCategory& prize) { return prize.json() == json; });
}

namespace {

int32_t ReadBound(std::string_view text) { return ClampToInt32(ReadLeadingInteger(text, true).value_or(0)); }

}  // namespace

int32_t PrizeChest::GetMin() const {
  const size_t dash = force_qty.find('-');
  return ReadBound(dash == std::string::npos ? std::string_view(force_qty) : std::string_view(force_qty).substr(0, dash));
}

int32_t PrizeChest::GetMax() const {
  const size_t dash = force_qty.find('-');
  if (dash == std::string::npos) return ReadBound(force_qty);
  const std::string_view rest = std::string_view(force_qty).substr(dash + 1);
  return ReadBound(rest.substr(0, rest.find('-')));
}

int32_t PrizeChest::GetFinalQuantity(IGachaRandom& random) const {
  const int64_t min = GetMin();
  // Worked in 64 bits, since "0-2147483647" has a span of 2147483648, one more than int32_t holds.
  // "2-5" has a span of 4, so the result is 2 plus 0 to 3.
  const int64_t span = static_cast<int64_t>(GetMax()) - min + 1;
  return static_cast<int32_t>(min + random.Next(static_cast<int32_t>(std::min<int64_t>(span, INT32_MAX))));
}

}  // namespace framework

#pragma once
// Where every choice of the gacha kernel comes from: one operation, random(n).
#include <cstdint>
#include <random>

namespace framework {

class IGachaRandom {
 public:
  virtual ~IGachaRandom() = default;
  // Uniform in [0, n) for n of 1 or more; 0 for n of 0 or less.
  virtual int32_t Next(int32_t n) = 0;
};

// A seeded stream of the kernel's own: the same seed draws the same numbers on every
// machine (no library distribution in between), and nothing else draws from it.
class SeededGachaRandom final : public IGachaRandom {
 public:
  static constexpr uint64_t DEFAULT_SEED = 0x6ac4a;

  explicit SeededGachaRandom(uint64_t seed = DEFAULT_SEED) : _engine(seed) {}
  void Seed(uint64_t seed) { _engine.seed(seed); }
  int32_t Next(int32_t n) override;

 private:
  std::mt19937_64 _engine;
};

}  // namespace framework

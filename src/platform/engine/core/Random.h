// The engine's one random generator; seeded from the command line, fixed in tests.
#pragma once

#include <cstdint>
#include <random>

namespace outpost {

class Random {
 public:
  explicit Random(std::uint64_t seed = 12345) : engine_(seed) {}
  void seed(std::uint64_t s) { engine_.seed(s); }
  // An integer in [lo, hiExclusive); lo when the range is empty.
  int range(int lo, int hiExclusive);
  // A float in [lo, hi].
  float range(float lo, float hi);
  // A float in [0, 1].
  float value();

 private:
  std::mt19937_64 engine_;
};

}  // namespace outpost

#include "platform/engine/core/Random.h"

namespace outpost {

int Random::range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  std::uniform_int_distribution<int> d(lo, hiExclusive - 1);
  return d(engine_);
}

float Random::range(float lo, float hi) {
  if (hi <= lo) return lo;
  return lo + (hi - lo) * value();
}

float Random::value() {
  // 24 bits give every float step in [0, 1], both ends included.
  return float(engine_() >> 40) / float((1u << 24) - 1);
}

}  // namespace outpost

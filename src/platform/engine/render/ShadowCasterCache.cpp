#include "platform/engine/render/ShadowCasterCache.h"

#include <cstdint>
#include <cstring>
#include <functional>

namespace outpost {

namespace {

// Bit for bit: a placement that changed at all must leave the still copy.
bool sameMatrix(const Mat4& a, const Mat4& b) {
  return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

}  // namespace

bool ShadowCasterCache::Key::operator==(const Key& other) const {
  return mesh == other.mesh && sameMatrix(model, other.model);
}

std::size_t ShadowCasterCache::KeyHash::operator()(const Key& key) const {
  std::size_t h = std::hash<int>()(key.mesh);
  for (float f : key.model.m) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    h ^= std::hash<std::uint32_t>()(bits) + 0x9e3779b9u + (h << 6) + (h >> 2);
  }
  return h;
}

void ShadowCasterCache::forget() {
  entries_.clear();
  placed_ = false;
}

const ShadowCasterCache::Plan& ShadowCasterCache::plan(const Mat4& lightViewProjection,
                                                       const std::vector<Caster>& casters) {
  ++plans_;
  of_.clear();
  for (const Caster& c : casters) {
    Entry& e = entries_[Key{c.mesh, c.model}];
    if (e.seen + 1 == plans_ && e.frames > 0)
      ++e.frames;
    else if (e.seen != plans_)
      e.frames = 1;  // new, or back after a frame away: it starts over
    e.seen = plans_;
    of_.push_back(&e);
  }
  // A caster in the still copy that is not here as it was has moved or gone: its shadow would
  // stay behind. So would all of them if the sun's view moved.
  bool redraw = !placed_ || !sameMatrix(light_, lightViewProjection);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.seen == plans_) {
      ++it;
      continue;
    }
    redraw = redraw || it->second.still;
    it = entries_.erase(it);
  }
  light_ = lightViewProjection;
  placed_ = true;
  if (redraw)
    for (auto& [key, e] : entries_) e.still = false;

  plan_.redraw = redraw;
  plan_.intoStill.assign(casters.size(), false);
  plan_.onTop.assign(casters.size(), false);
  for (std::size_t i = 0; i < casters.size(); ++i) {
    Entry& e = *of_.at(i);
    if (e.still) continue;  // already in the copy, or a twin of one drawn just now
    if (casters[i].shown && e.frames >= kRestFrames) {
      e.still = true;
      plan_.intoStill[i] = true;
    } else {
      plan_.onTop[i] = casters[i].shown;
    }
  }
  return plan_;
}

}  // namespace outpost

// Sorts the shadow map's casters into those at rest, kept drawn in a still copy of the map, and
// those that move, drawn over a copy of it each frame; says when the still copy must be drawn
// again from nothing because the sun's view changed or something in it moved or went away.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/Math.h"

namespace outpost {

class ShadowCasterCache {
 public:
  // Frames in a row a caster has to keep its mesh and placement to be taken as at rest. Long
  // enough that a soldier pausing between steps stays out of the still copy.
  static constexpr int kRestFrames = 20;

  struct Caster {
    int mesh;
    Mat4 model;
    bool shown;  ///< Drawn into the map this frame; one left out may still have its old shadow.
  };
  // What to draw this frame, by caster in the order handed in.
  struct Plan {
    bool redraw = false;          ///< Clear the still copy before drawing `intoStill` into it.
    std::vector<bool> intoStill;  ///< Draw into the still copy now.
    std::vector<bool> onTop;      ///< Draw over the copy of it, into the map.
  };

  // Every caster within the map's reach this frame, with the map's matrix; call only for frames
  // the map is drawn in.
  const Plan& plan(const Mat4& lightViewProjection, const std::vector<Caster>& casters);
  // The still copy no longer holds anything worth keeping: the next plan redraws it.
  void forget();

 private:
  struct Key {
    int mesh;
    Mat4 model;
    bool operator==(const Key& other) const;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Entry {
    int frames = 0;      // in a row, unchanged
    unsigned seen = 0;   // the last plan it was handed to
    bool still = false;  // drawn in the still copy
  };

  std::unordered_map<Key, Entry, KeyHash> entries_;
  Mat4 light_;
  bool placed_ = false;
  unsigned plans_ = 0;
  Plan plan_;
  // Each handed-in caster's entry; kept between plans to spare an allocation a frame.
  std::vector<Entry*> of_;
};

}  // namespace outpost

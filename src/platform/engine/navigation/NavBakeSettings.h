// How a navmesh is baked: the soldier it is made for and the voxel grid the level is sampled on.
#pragma once

#include <string>

namespace outpost {

struct NavBakeSettings {
  float agentRadius = 0.4f;       // metres kept clear of walls [>= 0]
  float agentHeight = 1.8f;       // metres of headroom needed to stand [>= 3 cell heights]
  float maxClimb = 0.4f;          // metres of ledge an agent steps up without a ramp [>= 0]
  float maxSlope = 45.0f;         // degrees of incline still walkable [0, 90)
  float cellSize = 0.2f;          // metres per voxel across [0.01, 10]
  float cellHeight = 0.1f;        // metres per voxel up [0.01, 10]
  float tileSize = 32.0f;         // metres per tile edge, rounded to whole cells [16, 2048 cells]
  float minRegionArea = 2.56f;    // square metres: smaller isolated patches are dropped [>= 0]
  float mergeRegionArea = 16.0f;  // square metres: smaller regions merge into neighbours [>= 0]
  float maxEdgeLength = 12.0f;    // metres of mesh border edge before it is split [>= 0]
  float maxEdgeError = 1.3f;      // cells the simplified border may stray from the voxels [>= 0]
  float detailSampleDistance = 1.2f;  // metres between height samples; 0 = polygon height only
  float detailMaxError = 0.1f;        // metres the surface may stray from the voxels [>= 0]
  // Bake threads; 0 = one per core. Does not change the result, so it is not part of the cache key.
  int threads = 0;

  // Why these settings cannot be baked with, or empty when they can.
  std::string problem() const;
};

}  // namespace outpost

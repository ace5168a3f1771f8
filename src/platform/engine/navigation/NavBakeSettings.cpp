/*
 * Checks the bake settings in turn and returns the first complaint as text, or an empty string
 * when all pass. Order matters: the cell sizes are checked before the height and tile checks that
 * compute with them.
 */
#include "platform/engine/navigation/NavBakeSettings.h"

#include <cmath>

namespace outpost {

namespace {
// Both bounds are inclusive; NaN and infinity fail.
bool within(float v, float lo, float hi) {
  return std::isfinite(v) && v >= lo && v <= hi;
}
}  // namespace

std::string NavBakeSettings::problem() const {
  if (!within(cellSize, 0.01f, 10.0f)) return "cell size must be 0.01..10 m";
  if (!within(cellHeight, 0.01f, 10.0f)) return "cell height must be 0.01..10 m";
  if (!within(agentRadius, 0.0f, 100.0f)) return "agent radius must be 0..100 m";
  // Recast needs at least three voxels of headroom to tell floors from ceilings.
  if (!within(agentHeight, 3.0f * cellHeight, 1000.0f)) return "agent height must be >= 3 cells";
  if (!within(maxClimb, 0.0f, 1000.0f)) return "max climb must be >= 0 m";
  if (!within(maxSlope, 0.0f, 89.9f)) return "max slope must be 0..89.9 degrees";
  // The cell size is at least 0.01 by now, so this cannot divide by zero. With 0.2 m cells a 32 m
  // tile is 160 cells, and 3.2 to 409.6 m is accepted.
  const float tileCells = tileSize / cellSize;
  if (!within(tileCells, 16.0f, 2048.0f)) return "tile size must be 16..2048 cells";
  if (!within(minRegionArea, 0.0f, 1e6f)) return "min region area must be >= 0";
  if (!within(mergeRegionArea, 0.0f, 1e6f)) return "merge region area must be >= 0";
  if (!within(maxEdgeLength, 0.0f, 1e4f)) return "max edge length must be >= 0";
  if (!within(maxEdgeError, 0.0f, 1e3f)) return "max edge error must be >= 0";
  if (!within(detailSampleDistance, 0.0f, 1e4f)) return "detail sample distance must be >= 0";
  if (!within(detailMaxError, 0.0f, 1e3f)) return "detail max error must be >= 0";
  if (threads < 0) return "threads must be >= 0";
  return {};
}

}  // namespace outpost

// Renders a world's frames into an offscreen framebuffer and saves the last one as PNG: the
// `--screenshot FILE [--frames N]` mode, which also works with no display at all.
#pragma once
#include <string>
#include "platform/engine/render/SceneRenderer.h"

namespace outpost {

class World;

struct ScreenshotRequest {
  std::string path;
  int frames = 3;  ///< Frames stepped before the picture is taken. [Limit: >= 1]
  int width = 1280, height = 720;
  float frameDelta = 1.0f / 60;
  bool touchControls = false;  ///< Draw the on-screen controls over the picture.
};

class OffscreenScreenshot {
 public:
  // Opens a hidden GL window (SDL's offscreen driver when there is no display), adds a
  // SceneRenderer fed by the world's scene and `extra`, steps the frames and writes the PNG.
  // Returns the process exit code: 0 on success, 1 with a log line naming the cause.
  static int run(World& world, const ScreenshotRequest& request,
                 SceneRenderer::Source extra = nullptr);
};

}  // namespace outpost

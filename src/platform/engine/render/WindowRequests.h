// What the game asks of the window it runs in: to close. A world service; the windowed loop
// reads it every frame, headless runs ignore it. (Whether the mouse is captured follows
// EngineInput::inPlay.)
#pragma once

namespace outpost {

struct WindowRequests {
  bool quit = false;
};

}  // namespace outpost

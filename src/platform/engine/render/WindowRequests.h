// What the game asks of the window it runs in: a captured mouse for looking, or to close.
// A world service; the windowed loop reads it every frame, headless runs ignore it.
#pragma once

namespace outpost {

struct WindowRequests {
  bool mouseLook = false;  ///< Playing: hide the pointer and turn the view with the mouse.
  bool quit = false;
};

}  // namespace outpost

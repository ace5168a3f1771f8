// Hands the mouse pointer and every finger to the UI first: a press that lands on the UI goes
// to the event system (press, drag, release), and the game never sees it, so a click on a
// button fires no shot and a finger on a button moves neither the stick nor the view.
#pragma once

#include <cstdint>
#include <set>

#include "platform/engine/core/WorldSystem.h"

namespace outpost {

class EngineInput;

class PointerRouter : public WorldSystem {
 public:
  // Runs after the input has opened the frame, so it sees the frame's pointer actions; the
  // game's components read the input later in the same frame.
  void beginFrame(World& world) override;

  // Whether this pointer went down on the UI and is still held.
  bool onUi(std::int64_t pointer) const { return onUi_.count(pointer) > 0; }

 private:
  static void hideFromGame(EngineInput& input, std::int64_t pointer);

  std::set<std::int64_t> onUi_;
};

}  // namespace outpost

/*
 * Splits the frame's pointer actions between the UI and the game. A press over the UI claims its
 * pointer id in onUi_; that pointer's moves, release or cancel then go to the event system, while
 * actions of an unclaimed pointer are left to the game.
 */
#include "platform/engine/ui/PointerRouter.h"

#include "platform/engine/core/World.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/ui/EventSystem.h"

namespace outpost {

void PointerRouter::hideFromGame(EngineInput& input, std::int64_t pointer) {
  if (pointer == EngineInput::kMousePointer)
    input.takeKey(Key::Mouse0);
  else
    input.takeTouch(pointer);
}

void PointerRouter::beginFrame(World& world) {
  EngineInput* input = world.service<EngineInput>();
  if (!input) return;
  EventSystem& events = EventSystem::of(world);
  using Kind = EngineInput::PointerAction::Kind;
  for (const EngineInput::PointerAction& action : input->pointerActions()) {
    const std::int64_t id = action.pointer;
    world.guarded(nullptr, "the pointer", [&] {
      switch (action.kind) {
        case Kind::Press:
          // Not on the UI: the press is the game's (a shot, the stick, a look).
          if (!events.isOverUi(action.position)) return;
          onUi_.insert(id);
          hideFromGame(*input, id);
          events.pointerDown(action.position, id);
          break;
        case Kind::Move:
          if (onUi(id)) events.pointerMove(action.position, id);
          break;
        case Kind::Release:
          // A pointer pressed off the UI was never claimed, so its release stays the game's. The
          // claim ends before pointerUp runs, so onUi is already false for its handlers.
          if (onUi_.erase(id) == 0) return;
          hideFromGame(*input, id);
          events.pointerUp(action.position, id);
          break;
        case Kind::Cancel:
          if (onUi_.erase(id) > 0) events.pointerCancel(id);
          break;
      }
    });
  }
}

}  // namespace outpost

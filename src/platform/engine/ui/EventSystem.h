// Routes the pointer to the UI: finds what is under it, presses and clicks buttons, drags
// sliders, and does the same by object or by point for the automation console. Also holds the
// keyboard focus, which the keyboard navigation moves and presses.
// One per world, as a world service: EventSystem::of(world).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/ui/PointerEvent.h"
#include "platform/engine/ui/UiDrawList.h"
#include "platform/engine/ui/UiOutcome.h"

namespace outpost {

class World;
class SceneObject;
class Control;
class Slider;

class EventSystem {
 public:
  // Console points are pixels of a 1280 x 720 screen (origin top-left, y down, as in a
  // screenshot of that size), scaled to the actual screen as a 1280 x 720 layout would be.
  static constexpr Vec2 kConsoleReference{1280, 720};
  // Fixed pointer ids; touches use their own. Negative so that they never meet a touch's id.
  static constexpr PointerId kMousePointer = EngineInput::kMousePointer;
  static constexpr PointerId kConsolePointer = -2;
  static constexpr PointerId kKeyboardPointer = -3;  // a click made with Enter or the back key

  explicit EventSystem(World& world) : world_(&world) {}
  // The world's event system, made on first use.
  static EventSystem& of(World& world);

  // The frontmost pointer-catching graphic at a screen point (pixels, origin top-left, y down).
  std::optional<UiDrawItem> hitTest(Vec2 screenPoint) const;
  bool isOverUi(Vec2 screenPoint) const { return hitTest(screenPoint).has_value(); }
  // Where the object's rectangle lies on the screen; nothing when it is on no canvas.
  static std::optional<LayoutRect> screenRectOf(const SceneObject& object);
  // True while this pointer went down on the UI and has not been released.
  bool isPressingUi(PointerId pointerId = kMousePointer) const {
    return presses_.count(pointerId) > 0;
  }

  // Pointer input, in screen pixels (origin top-left, y down, as the input reports them). A press
  // on a button shows it pressed; releasing over the same clickable object clicks it. A press on a
  // slider sets it from the pointer and moving drags it. The release reports what its click did.
  void pointerDown(Vec2 screenPoint, PointerId pointerId = kMousePointer);
  void pointerMove(Vec2 screenPoint, PointerId pointerId = kMousePointer);
  UiOutcome pointerUp(Vec2 screenPoint, PointerId pointerId = kMousePointer);
  // The press ends without a click, as when the window loses focus or the mouse is captured.
  void pointerCancel(PointerId pointerId = kMousePointer);

  // The control last pressed or focused, while it stays usable; pressing elsewhere clears it.
  SceneObject* selected() const { return selected_.get(); }

  // --- keyboard focus
  // Selects the control's object and outlines it, as the player steers with the keyboard.
  void focus(SceneObject& control);
  // The outline goes (any pointer press hides it, so mouse players never see it); the selection
  // stays.
  void hideFocus() { focusShown_ = false; }
  // The selected object while it is outlined, else null.
  SceneObject* focusShown() const { return focusShown_ ? selected_.get() : nullptr; }
  // Clicks the object (or the button or click trigger above it) as a click over its centre
  // would, for a key: refused, with the reason, when it has nothing to click or is unusable.
  UiOutcome pressByKey(SceneObject& object);

  // --- for the automation console
  // Clicks the object (or the button or click trigger above it) as a player would, without
  // looking at what covers it: refused, with the reason, when it is inactive, on no canvas,
  // hidden by a group, let through by a group, not interactable or not clickable.
  UiOutcome click(SceneObject& object);
  // Presses and releases the pointer at a console point.
  UiOutcome tap(Vec2 consolePoint);
  // Moves a slider as a player would: refused, with the reason, when a player could not.
  UiOutcome setSlider(SceneObject& object, float value);
  Vec2 consoleToScreen(Vec2 consolePoint) const;

  // Why a player could not reach `object` with the pointer, or empty if they could.
  std::string whyUnreachable(const SceneObject& object) const;

 private:
  struct Press {
    Ref<SceneObject> clickTarget;  // where a release over the same target clicks
    Ref<Control> pressed;          // shown pressed until release
    Ref<Slider> dragging;
  };
  void release(Press& press);
  void dragSlider(Slider& slider, Vec2 screenPoint);
  UiOutcome clickTarget(SceneObject& target, SceneObject* hit, Vec2 screenPoint,
                        PointerId pointerId);

  World* world_;
  std::map<PointerId, Press> presses_;
  Ref<SceneObject> selected_;
  bool focusShown_ = false;
};

}  // namespace outpost

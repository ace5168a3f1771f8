/*
 * Turns pointer, key and console input into presses, clicks and slider drags. pointerDown finds
 * the frontmost graphic, climbs to the object that takes the press and stores a Press under the
 * pointer's id; pointerMove drags from that entry, and pointerUp or pointerCancel removes it.
 * pressByKey and click skip the press and join pointer releases in clickTarget, which runs the
 * buttons and triggers. Presses are kept per pointer, while the selection is shared by all of
 * them. Refusals carry a text saying what stood in the way.
 */
#include "platform/engine/ui/EventSystem.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "platform/engine/core/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ClickTrigger.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/UiPlacement.h"

namespace outpost {

namespace {

std::string quoted(const SceneObject& o) {
  return "'" + o.path() + "'";
}

template <class T>
bool hasLive(const SceneObject& o) {
  for (const T* c : o.getComponents<T>())
    if (c->isActiveAndEnabled()) return true;
  return false;
}

// A release over this object clicks it.
bool takesClicks(const SceneObject& o) {
  return hasLive<Button>(o) || hasLive<ClickTrigger>(o);
}

// A press on this object is handled here and goes no further up.
bool takesPresses(const SceneObject& o) {
  // Live is enough, usable is not required: a non-interactable button still absorbs the press
  // instead of passing it to a parent.
  return hasLive<Control>(o) || hasLive<ClickTrigger>(o);
}

// Like the pointer, an event bubbles up from the object it hit to the first one that takes it.
template <class Pred>
SceneObject* nearest(SceneObject* from, Pred takes) {
  for (SceneObject* o = from; o; o = o->parent())
    if (takes(*o)) return o;
  return nullptr;
}

Control* usableSelectable(const SceneObject& o) {
  // An object may carry several controls; the first usable one is taken, so an unusable one does
  // not hide it.
  for (Control* s : o.getComponents<Control>())
    if (s->isUsable()) return s;
  return nullptr;
}

// The object or the nearest one above it that carries a Button or ClickTrigger, usable or not.
SceneObject* clickHolder(SceneObject& object) {
  // Unlike takesClicks, this also stops at disabled components, so that clickTarget can say why
  // the click failed instead of a parent receiving it.
  return nearest(&object, [](const SceneObject& o) {
    return o.getComponent<Button>() || o.getComponent<ClickTrigger>();
  });
}

std::string notClickable(const SceneObject& o) {
  return quoted(o) + " is not clickable: no Button or ClickTrigger on it or above it";
}

}  // namespace

EventSystem& EventSystem::of(World& world) {
  // Created on first request and found through the world afterwards, so callers share one set of
  // presses and one selection.
  if (EventSystem* existing = world.service<EventSystem>()) return *existing;
  auto created = std::make_shared<EventSystem>(world);
  world.setService(created);
  return *created;
}

std::optional<UiDrawItem> EventSystem::hitTest(Vec2 screenPoint) const {
  // The draw list is rebuilt on every call, so the answer follows the current scene; the hit is
  // copied out because the list dies with this call.
  std::vector<UiDrawItem> items = UiDrawList::build(*world_);
  if (const UiDrawItem* hit = UiDrawList::frontmostAt(items, screenPoint)) return *hit;
  return std::nullopt;
}

std::optional<LayoutRect> EventSystem::screenRectOf(const SceneObject& object) {
  const Canvas* canvas = Canvas::of(object);
  auto place = UiPlacement::of(object);
  if (!canvas || !place) return std::nullopt;
  return canvas->toScreen(place->referenceRect());
}

Vec2 EventSystem::consoleToScreen(Vec2 consolePoint) const {
  const SystemServices& s = world_->services();
  // The 0.5 blends both ratios evenly: a screen twice the reference in width and height gives
  // scale 2, so console point (100, 50) becomes (200, 100).
  float scale =
      Canvas::scaleFor(kConsoleReference, {float(s.screenWidth), float(s.screenHeight)}, 0.5f);
  return consolePoint * scale;
}

// ---------------------------------------------------------------- pointer

void EventSystem::pointerDown(Vec2 screenPoint, PointerId pointerId) {
  focusShown_ = false;
  // A second down without an up first ends the old press; otherwise overwriting the entry would
  // leave pressedBy_ one too high and the control looking held.
  if (auto it = presses_.find(pointerId); it != presses_.end()) {
    Press old = it->second;
    presses_.erase(it);
    release(old);
  }
  auto hit = hitTest(screenPoint);
  // Pressing empty space clears the selection and stores no press, so the matching pointerUp is
  // refused.
  if (!hit) {
    selected_.reset();
    return;
  }
  SceneObject* hitObject = &hit->graphic->object();
  SceneObject* pressTarget = nearest(hitObject, takesPresses);
  Press press;
  // Found separately from the press target: a slider inside a clickable panel takes the press,
  // while the panel is the click target.
  press.clickTarget = nearest(hitObject, takesClicks);
  Control* usable = pressTarget ? usableSelectable(*pressTarget) : nullptr;
  selected_ = usable ? Ref<SceneObject>(&usable->object()) : Ref<SceneObject>();
  if (usable) {
    press.pressed = usable;
    ++usable->pressedBy_;
  }
  Slider* slider = pressTarget ? pressTarget->getComponent<Slider>() : nullptr;
  if (slider && slider->isUsable()) press.dragging = slider;
  // Stored even when nothing usable was hit, so that pointerUp can explain the refusal.
  presses_[pointerId] = press;
  if (slider && press.dragging) dragSlider(*slider, screenPoint);
}

void EventSystem::pointerMove(Vec2 screenPoint, PointerId pointerId) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return;
  if (Slider* slider = it->second.dragging.get()) dragSlider(*slider, screenPoint);
}

UiOutcome EventSystem::pointerUp(Vec2 screenPoint, PointerId pointerId) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return UiOutcome::refused("the pointer was not pressed on the UI");
  Press press = it->second;
  presses_.erase(it);
  // Released before any listener runs, so listeners see the control without this pointer's hold.
  // The entry is already erased and the press is a local copy, so input handled inside a listener
  // cannot disturb it.
  release(press);
  auto hit = hitTest(screenPoint);
  if (!hit) return UiOutcome::refused("the pointer was released over nothing on the UI");
  SceneObject* hitObject = &hit->graphic->object();
  SceneObject* target = nearest(hitObject, takesClicks);
  // A slider takes the whole press; letting go over it is the end of a drag, not a failed click.
  if (!target && press.dragging) return UiOutcome::ok();
  if (!target) return UiOutcome::refused(quoted(*hitObject) + " is not clickable");
  // Targets are compared, not the graphics hit: pressing a button's label and releasing on its
  // icon still clicks, as both climb to the same button.
  if (target != press.clickTarget.get())
    return UiOutcome::refused("the pointer was pressed elsewhere and released over " +
                              quoted(*target));
  return clickTarget(*target, hitObject, screenPoint, pointerId);
}

void EventSystem::pointerCancel(PointerId pointerId) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return;
  Press press = it->second;
  presses_.erase(it);
  release(press);
}

void EventSystem::release(Press& press) {
  // The control may have gone since the press, hence the null test; the count never drops below
  // zero.
  if (Control* s = press.pressed.get(); s && s->pressedBy_ > 0) --s->pressedBy_;
}

void EventSystem::dragSlider(Slider& slider, Vec2 screenPoint) {
  auto rect = screenRectOf(slider.object());
  if (!rect || rect->width <= 0) return;
  // With the slider at x 100 and 200 wide, a pointer at x 150 gives 0.25. A drag past the right
  // end to x 350 gives 1.25, which is passed on unclamped.
  slider.setValueFractionFromUser((screenPoint.x - rect->x) / rect->width);
}

// Every button on the target is tried, then every trigger, and one success makes the whole click
// succeed. Otherwise the first refusal found is reported.
UiOutcome EventSystem::clickTarget(SceneObject& target, SceneObject* hit, Vec2 screenPoint,
                                   PointerId pointerId) {
  // Listeners may remove components or objects; hold them by reference, not by address.
  std::vector<Ref<Button>> buttons;
  for (Button* b : target.getComponents<Button>()) buttons.emplace_back(b);
  std::vector<Ref<ClickTrigger>> triggers;
  for (ClickTrigger* t : target.getComponents<ClickTrigger>()) triggers.emplace_back(t);
  Ref<SceneObject> hitRef(hit), targetRef(&target);

  bool clicked = false;
  std::string refusal;
  for (auto& ref : buttons) {
    Button* b = ref.get();
    // An earlier listener may have removed this component.
    if (!b) continue;
    if (b->press())
      clicked = true;
    else if (refusal.empty())
      refusal = b->whyUnusable();
  }
  for (auto& ref : triggers) {
    ClickTrigger* t = ref.get();
    if (!t) continue;
    if (!t->isActiveAndEnabled()) {
      if (refusal.empty()) refusal = quoted(target) + ": its ClickTrigger is disabled";
      continue;
    }
    PointerEvent event{pointerId, screenPoint, hitRef, targetRef, selected_};
    t->onClicked.invoke(*t, "onClicked", event);
    clicked = true;
  }
  if (clicked) return UiOutcome::ok();
  return UiOutcome::refused(refusal.empty() ? quoted(target) + " is not clickable" : refusal);
}

// ---------------------------------------------------------------- keyboard

void EventSystem::focus(SceneObject& control) {
  selected_ = Ref<SceneObject>(&control);
  focusShown_ = true;
}

// Checks no canvas or pointer blocking and leaves the selection alone; Button::press still refuses
// an unusable button.
UiOutcome EventSystem::pressByKey(SceneObject& object) {
  SceneObject* target = clickHolder(object);
  if (!target) return UiOutcome::refused(notClickable(object));
  auto rect = screenRectOf(*target);
  return clickTarget(*target, &object, rect ? rect->center() : Vec2{},
                     EventSystem::kKeyboardPointer);
}

// ---------------------------------------------------------------- console

std::string EventSystem::whyUnreachable(const SceneObject& object) const {
  // Runs from the broadest cause to the narrowest; an empty result means no obstacle was found.
  // Being covered by another graphic is not tested.
  std::string who = quoted(object);
  if (!object.activeInHierarchy()) return who + " is inactive";
  const Canvas* canvas = Canvas::of(object);
  if (!canvas) return who + " is on no canvas";
  if (!canvas->receivesPointer)
    return who + " is on the canvas " + quoted(canvas->object()) + ", which takes no pointer input";
  CanvasGroup::Effect groups = CanvasGroup::effectOn(object);
  if (groups.alpha <= 0) return who + " is hidden by a group (alpha 0)";
  if (!groups.blocksPointer) return who + " is under a group that lets the pointer through";
  return {};
}

UiOutcome EventSystem::click(SceneObject& object) {
  SceneObject* target = clickHolder(object);
  if (!target) return UiOutcome::refused(notClickable(object));
  // The target is checked, not the object named, since the target is what receives the click.
  if (std::string why = whyUnreachable(*target); !why.empty()) return UiOutcome::refused(why);
  Control* usable = usableSelectable(*target);
  selected_ = usable ? Ref<SceneObject>(target) : Ref<SceneObject>();
  focusShown_ = false;
  // No real pointer exists here, so listeners are given the centre of the target, or (0, 0) if it
  // has no rectangle.
  auto rect = screenRectOf(*target);
  return clickTarget(*target, &object, rect ? rect->center() : Vec2{},
                     EventSystem::kConsolePointer);
}

UiOutcome EventSystem::tap(Vec2 consolePoint) {
  Vec2 p = consoleToScreen(consolePoint);
  // Tested first because pointerDown on empty space would clear the selection; a missed tap
  // changes nothing.
  if (!hitTest(p))
    return UiOutcome::refused(
        fmt::format("nothing on the UI at ({}, {})", consolePoint.x, consolePoint.y));
  pointerDown(p, EventSystem::kConsolePointer);
  return pointerUp(p, EventSystem::kConsolePointer);
}

UiOutcome EventSystem::setSlider(SceneObject& object, float value) {
  // Looks on the object itself and does not climb to its parents, unlike click.
  Slider* slider = object.getComponent<Slider>();
  if (!slider) return UiOutcome::refused(quoted(object) + " has no Slider");
  if (std::string why = whyUnreachable(object); !why.empty()) return UiOutcome::refused(why);
  return slider->setValueFromUser(value);
}

}  // namespace outpost

/*
 * Gathers device events between frames and turns them into a steady picture for game code to read.
 * The press, move, axis and scroll calls write to a pending side; beginFrame() publishes it as the
 * frame's flags, touches, axis values and pointer actions, and endFrame() retires them. An event
 * that arrives in mid-frame therefore shows at the next beginFrame(). Actions and axes are worked
 * out from key flags and bindings at the moment they are read, while takeKey() and takeTouch()
 * mark input as already used.
 */
#include "platform/engine/input/EngineInput.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/core/Log.h"

namespace outpost {

namespace {

// The entry for an enum value in a table indexed by it; null for a value outside the enum.
template <typename Table, typename Enum>
auto* entryFor(Table& table, Enum value) {
  const std::size_t i = std::size_t(value);
  return i < table.size() ? &table[i] : nullptr;
}

}  // namespace

// A repeat while the button is live is ignored, so key auto-repeat gives no second down. A fresh
// press also drops the taken mark of the one before.
void EngineInput::Button::press() {
  if (live) return;
  live = true;
  pressedSince = true;
  taken = false;
}

void EngineInput::Button::release() {
  if (!live) return;
  live = false;
  releasedSince = true;
}

// Edges come from the since-flags, not from comparing held with the last frame. A press and
// release that both fall between two frames thus give down and up together, with held false.
void EngineInput::Button::publish() {
  down = pressedSince;
  up = releasedSince;
  held = live;
  pressedSince = releasedSince = false;
}

EngineInput::EngineInput() : EngineInput(InputBindings::defaults()) {}

EngineInput::EngineInput(InputBindings bindings) : bindings_(std::move(bindings)) {}

// Nothing derived from the bindings is stored, so new ones apply from the next read, even to keys
// already held.
void EngineInput::setBindings(InputBindings bindings) {
  bindings_ = std::move(bindings);
}

void EngineInput::beginFrame() {
  for (Button& b : keys_) b.publish();
  for (Button& b : actions_) b.publish();
  pointer_.button.publish();
  pointer_.position = pointer_.pending;
  // Set values are copied and stay until set again, like a stick position; deltas count for one
  // frame only.
  shownAxes_ = setAxes_;
  shownDeltas_ = pendingDeltas_;
  // Zeroed rather than cleared: the same few axes move every frame.
  for (auto& [name, delta] : pendingDeltas_) delta = 0;
  // The swap hands over the gathered actions and gets the old buffer back, which is then emptied
  // for the next gap.
  shownActions_.swap(pendingActions_);
  pendingActions_.clear();
  publishTouches();
}

void EngineInput::endFrame() {
  for (Button& b : keys_) b.retire();
  for (Button& b : actions_) b.retire();
  pointer_.button.retire();
  for (auto& [name, delta] : shownDeltas_) delta = 0;
  shownActions_.clear();
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = {};
  }
}

void EngineInput::publishTouches() {
  touches_.clear();
  for (TrackedTouch& t : tracked_) {
    // The delta spans everything since the touch was last published, however many moves came
    // between.
    Touch shown{t.id, t.position, t.position - t.shownPosition, TouchPhase::Stationary, t.taken};
    if (t.beganSince) {
      // An end that came in the same gap waits for the next frame, so the touch is seen
      // beginning and ending.
      shown.phase = TouchPhase::Began;
      shown.delta = {};
      t.beganSince = false;
    } else if (t.ending) {
      shown.phase = t.endPhase;
      t.endShown = true;
    } else if (t.movedSince) {
      shown.phase = TouchPhase::Moved;
    }
    t.movedSince = false;
    t.shownPosition = t.position;
    touches_.push_back(shown);
  }
  // An ended touch leaves only after its end has been published. Begun and ended in one gap, it
  // shows Began in this frame and Ended in the next, and is dropped then.
  std::erase_if(tracked_, [](const TrackedTouch& t) { return t.endShown; });
}

void EngineInput::pressKey(Key key) {
  if (Button* b = entryFor(keys_, key)) b->press();
}

void EngineInput::releaseKey(Key key) {
  if (Button* b = entryFor(keys_, key)) b->release();
}

void EngineInput::pressAction(Action action) {
  if (Button* b = entryFor(actions_, action)) b->press();
}

void EngineInput::releaseAction(Action action) {
  if (Button* b = entryFor(actions_, action)) b->release();
}

bool EngineInput::usable(std::string_view axis, float value) {
  if (std::isfinite(value)) return true;
  log::warning(fmt::format("Input: axis \"{}\" was fed {}; ignored", axis, value));
  return false;
}

void EngineInput::setAxis(std::string_view axis, float value) {
  if (!usable(axis, value)) return;
  auto it = setAxes_.find(axis);
  // The lookup works on the view; a string is built only the first time an axis name is seen.
  if (it == setAxes_.end()) {
    setAxes_.emplace(std::string(axis), value);
  } else {
    it->second = value;
  }
}

void EngineInput::addAxisDelta(std::string_view axis, float delta) {
  if (!usable(axis, delta)) return;
  auto it = pendingDeltas_.find(axis);
  if (it == pendingDeltas_.end()) {
    pendingDeltas_.emplace(std::string(axis), delta);
  } else {
    it->second += delta;
  }
}

void EngineInput::scrollWheel(float steps) {
  // Zero must stop here: it counts as not positive below and would throw away upward scrolling
  // gathered so far.
  if (!usable(kAxisScrollWheel, steps) || steps == 0) return;
  addAxisDelta(kAxisScrollWheel, steps);
  // Touchpads scroll in fractions of a step: the wheel keys tap once a whole step has gathered,
  // so a light brush does not switch weapons. Turning back starts gathering afresh.
  if ((steps > 0) != (wheelGathered_ > 0)) wheelGathered_ = 0;
  wheelGathered_ += steps;
  if (std::abs(wheelGathered_) < 1) return;
  Button* tap = entryFor(keys_, wheelGathered_ > 0 ? Key::WheelUp : Key::WheelDown);
  // Keeps the fraction with its sign. Three scrolls of 0.4 gather 1.2, tap WheelUp once and leave
  // about 0.2; a single scroll of -2.5 taps WheelDown once and leaves -0.5.
  wheelGathered_ = std::fmod(wheelGathered_, 1.0f);
  if (!tap) return;
  tap->press();
  tap->release();
}

void EngineInput::queueAction(std::int64_t pointer, PointerAction::Kind kind, Vec2 position) {
  // Many motion events come between two frames; only where a move ends matters.
  if (kind == PointerAction::Kind::Move && !pendingActions_.empty()) {
    PointerAction& last = pendingActions_.back();
    // Only the newest entry is merged, and only for the same pointer, so a move never slides past
    // a press or release.
    if (last.pointer == pointer && last.kind == PointerAction::Kind::Move) {
      last.position = position;
      return;
    }
  }
  pendingActions_.push_back({pointer, kind, position});
}

void EngineInput::setPointerPosition(Vec2 position) {
  if (position == pointer_.pending) return;
  pointer_.pending = position;
  queueAction(kMousePointer, PointerAction::Kind::Move, position);
}

void EngineInput::pressPointer() {
  // Button::press() would ignore a repeat by itself, but the queue would still get a second Press.
  if (pointer_.button.live) return;
  pointer_.button.press();
  queueAction(kMousePointer, PointerAction::Kind::Press, pointer_.pending);
}

void EngineInput::releasePointer() {
  if (!pointer_.button.live) return;
  pointer_.button.release();
  queueAction(kMousePointer, PointerAction::Kind::Release, pointer_.pending);
}

// The button comes up as in a release; only the queued action tells the two apart.
void EngineInput::cancelPointer() {
  if (!pointer_.button.live) return;
  pointer_.button.release();
  queueAction(kMousePointer, PointerAction::Kind::Cancel, pointer_.pending);
}

// Skips touches that are ending, so a finger put down again under the same id starts a new touch
// while the old one waits to show its end.
EngineInput::TrackedTouch* EngineInput::liveTouch(std::int64_t id) {
  auto it = std::find_if(tracked_.begin(), tracked_.end(),
                         [id](const TrackedTouch& t) { return t.id == id && !t.ending; });
  return it == tracked_.end() ? nullptr : &*it;
}

void EngineInput::beginTouch(std::int64_t id, Vec2 position) {
  // A second begin for a finger already down is taken as a move: sources that lose an end
  // event must not leave two touches with one id.
  if (liveTouch(id)) {
    moveTouch(id, position);
    return;
  }
  tracked_.push_back({id, position, position});
  queueAction(id, PointerAction::Kind::Press, position);
}

void EngineInput::moveTouch(std::int64_t id, Vec2 position) {
  TrackedTouch* t = liveTouch(id);
  if (!t || t->position == position) return;
  t->position = position;
  t->movedSince = true;
  queueAction(id, PointerAction::Kind::Move, position);
}

// Only marks the touch; publishTouches() shows the end and removes it. The final position counts
// towards the last delta.
void EngineInput::endTouch(std::int64_t id, Vec2 position) {
  TrackedTouch* t = liveTouch(id);
  if (!t) return;
  t->position = position;
  t->ending = true;
  t->endPhase = TouchPhase::Ended;
  queueAction(id, PointerAction::Kind::Release, position);
}

void EngineInput::cancelTouch(std::int64_t id) {
  TrackedTouch* t = liveTouch(id);
  if (!t) return;
  t->ending = true;
  t->endPhase = TouchPhase::Canceled;
  queueAction(id, PointerAction::Kind::Cancel, t->position);
}

void EngineInput::releaseAll() {
  for (Button& b : keys_) b.release();
  for (Button& b : actions_) b.release();
  // Cancelled, not released: letting go of the window is not a click.
  cancelPointer();
}

void EngineInput::takeKey(Key key) {
  // Only a key with something published this frame can be taken, so a press still pending is not
  // claimed unseen.
  if (Button* b = entryFor(keys_, key); b && (b->held || b->down || b->up)) b->taken = true;
}

// Both lists need the mark: touches_ for readers later in this frame, tracked_ because the next
// publish copies it from there.
void EngineInput::takeTouch(std::int64_t id) {
  for (TrackedTouch& t : tracked_)
    if (t.id == id) t.taken = true;
  for (Touch& t : touches_)
    if (t.id == id) t.takenByUi = true;
}

// The flag is a member pointer, so down, up and held share one test. A taken key reads as false
// for all three.
bool EngineInput::keyFlag(Key key, bool Button::*flag) const {
  const Button* b = entryFor(keys_, key);
  return b && b->*flag && !b->taken;
}

bool EngineInput::keyDown(Key key) const {
  return keyFlag(key, &Button::down);
}

bool EngineInput::keyUp(Key key) const {
  return keyFlag(key, &Button::up);
}

// Ignores the taken mark, for callers that must see the press even when another reader has claimed
// it.
bool EngineInput::keyDownRaw(Key key) const {
  const Button* b = entryFor(keys_, key);
  return b && b->down;
}

bool EngineInput::keyHeld(Key key) const {
  return keyFlag(key, &Button::held);
}

bool EngineInput::anyKey(const std::vector<Key>& keys, bool Button::*flag) const {
  return std::any_of(keys.begin(), keys.end(), [&](Key key) { return keyFlag(key, flag); });
}

// A press fed straight to the action counts as it is, while bound keys go through keyFlag(), so a
// taken key does not trigger its action either.
bool EngineInput::actionFlag(Action action, bool Button::*flag) const {
  const Button* b = entryFor(actions_, action);
  return (b && b->*flag) || anyKey(bindings_.keys(action), flag) ||
         anyKey(bindings_.padKeys(action), flag);
}

bool EngineInput::actionDown(Action a) const {
  return actionFlag(a, &Button::down);
}

bool EngineInput::actionUp(Action a) const {
  return actionFlag(a, &Button::up);
}

bool EngineInput::actionHeld(Action a) const {
  return actionFlag(a, &Button::held);
}

float EngineInput::lookup(const AxisValues& values, std::string_view name) {
  auto it = values.find(name);
  return it == values.end() ? 0.0f : it->second;
}

// Opposite keys cancel to 0. The stronger of keys and set value wins, rather than their sum: a set
// 0.4 with the positive key held gives 1, and -0.3 with no key gives -0.3. Deltas are added on
// top, so the result can go beyond -1..1.
float EngineInput::axis(std::string_view name) const {
  float keyed = 0;
  if (const InputBindings::AxisKeys* keys = bindings_.axisKeys(name)) {
    if (anyKey(keys->positive, &Button::held)) keyed += 1;
    if (anyKey(keys->negative, &Button::held)) keyed -= 1;
  }
  const float set = lookup(shownAxes_, name);
  const float held = std::abs(set) > std::abs(keyed) ? set : keyed;
  return held + lookup(shownDeltas_, name);
}

}  // namespace outpost

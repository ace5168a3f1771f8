/*
 * Runs the game frame by frame: step() delivers messages, advances the clock, then takes physics,
 * starts, frame calls, scheduled calls, routines, late calls, destruction and scene loads in a
 * fixed order. Many stages work through queues that an earlier stage or frame filled, so component
 * code can ask for more work while a pass is under way. Components enter through activate(), which
 * gives them a place in components_ and a matching byte in hooks_, and leave through
 * forgetComponent(). Queued entries are checked again when their turn comes, by Ref, token or
 * generation, because their target may be gone by then.
 */
#include "platform/engine/core/World.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "platform/engine/core/Log.h"

namespace outpost {

World* World::current_ = nullptr;

namespace {
// The routine being resumed on this thread, null outside runRoutine(). The awaiters at the end of
// the routine section find their state through it.
thread_local RoutineState* runningRoutine = nullptr;
}  // namespace

World::World()
    : persistent_(std::make_unique<Scene>(*this, -1, "Persistent")),
      active_(std::make_unique<Scene>(*this, -1, "Empty")) {
  current_ = this;
}

// Dropping the pending load can block: a future from std::async waits in its destructor until the
// worker has returned.
World::~World() {
  // Components see their objects go in the usual order, then the world itself goes.
  pendingLoad_.reset();
  unloadScene(*active_);
  unloadScene(*persistent_);
  // Systems go after the scenes because unloadScene() still calls sceneUnloading() on them.
  systems_.clear();
  // A world created later may have taken over current_, and that one must stay.
  if (current_ == this) current_ = nullptr;
}

World& World::current() {
  if (!current_) throw std::logic_error("no world is running");
  return *current_;
}

World* World::currentOrNull() {
  return current_;
}

PreferenceStore& World::prefs() {
  if (!prefs_) throw MissingReference("the preference store is not open");
  return *prefs_;
}

// ---------------------------------------------------------------- objects

SceneObject& World::createObject(std::string name, SceneObject* parent) {
  Scene& scene = parent ? parent->scene() : *active_;
  auto obj = std::make_unique<SceneObject>(*this, scene, std::move(name));
  SceneObject& ref = *obj;
  scene.attach(std::move(obj));
  if (parent) ref.setParent(parent, false);
  return ref;
}

SceneObject& World::createObjectIn(Scene& scene, std::string name) {
  auto obj = std::make_unique<SceneObject>(*this, scene, std::move(name));
  SceneObject& ref = *obj;
  scene.attach(std::move(obj));
  return ref;
}

void World::keepAcrossLoads(SceneObject& object) {
  // Whole trees move, so passing a child keeps its root and everything under that root.
  SceneObject& root = *object.root();
  if (&root.scene() == persistent_.get()) return;
  auto owned = root.scene().detach(root);
  if (!owned) return;
  // Every descendant holds its own scene pointer, so the walk has to update the full tree and not
  // just the root.
  std::vector<SceneObject*> stack{owned.get()};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->scene_ = persistent_.get();
    for (auto& c : o->children_) stack.push_back(c.get());
  }
  persistent_->attach(std::move(owned));
}

SceneObject* World::find(std::string_view path) const {
  if (SceneObject* o = active_->find(path)) return o;
  return persistent_->find(path);
}

SceneObject* World::findByName(std::string_view name) const {
  if (SceneObject* o = active_->findByName(name)) return o;
  return persistent_->findByName(name);
}

// Searches depth first in creation order of the lists: roots and children are pushed in reverse so
// that the first comes off the stack first. With roots A (children B, C) and D the visits go A, B,
// C, D.
SceneObject* World::findWithTag(std::string_view tag) const {
  for (Scene* s : {active_.get(), persistent_.get()}) {
    std::vector<SceneObject*> stack;
    for (auto it = s->roots().rbegin(); it != s->roots().rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (o->activeInHierarchy() && !o->isDestroying() && o->tag() == tag) return o;
      for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
        stack.push_back(it->get());
    }
  }
  return nullptr;
}

void World::destroy(SceneObject& object) {
  // The flag is set at once but the object lives until runDestroys(), so a second request in
  // between is not queued twice.
  if (object.destroying_) return;
  object.destroying_ = true;
  objectsToDestroy_.emplace_back(&object);
}

void World::destroy(Component& component) {
  if (component.destroyed_) return;
  // Unlike an object, the component is not marked here and keeps taking calls until runDestroys()
  // reaches it. Asking twice queues two Refs; the second is skipped once it comes back empty.
  componentsToDestroy_.emplace_back(&component);
}

void World::destroyAfter(SceneObject& object, double delay) {
  // The delay counts in game time, so it stretches with the time scale and stands still at scale
  // 0.
  delayedDestroys_.emplace_back(time_.now + delay, Ref<SceneObject>(&object));
}

// ---------------------------------------------------------------- lifecycle

void World::componentAttached(Component& c) {
  if (c.object().activeInHierarchy()) {
    if (wakeBatchDepth_ > 0)
      deferredActivations_.emplace_back(&c);
    else
      activate(c);
  }
}

void World::componentEnabledChanged(Component& c) {
  if (!c.object().activeInHierarchy() || c.destroyed_) return;
  if (c.enabled_)
    activate(c);
  else
    deactivate(c);
}

void World::objectActivationChanged(SceneObject& object, bool nowActive) {
  propagate(object, nowActive);
}

void World::propagate(SceneObject& o, bool nowActive) {
  // Children whose own flag is off stay inactive either way.
  if (!o.activeSelf_) return;
  // The hooks called below may attach components or children, which would upset a loop over the
  // object's own lists, so both loops walk copies.
  std::vector<Component*> comps;
  for (auto& c : o.components_) comps.push_back(c.get());
  Ref<SceneObject> alive(&o);
  for (Component* c : comps) {
    if (!alive) return;
    if (c->destroyed_) continue;
    if (nowActive) {
      if (wakeBatchDepth_ > 0)
        deferredActivations_.emplace_back(c);
      else
        activate(*c);
    } else {
      deactivate(*c);
      // Routines are stopped after onDisabled, so any that the hook starts are stopped as well.
      c->stopAllRoutines();
    }
  }
  if (!alive) return;
  std::vector<SceneObject*> kids;
  for (auto& k : o.children_) kids.push_back(k.get());
  for (SceneObject* k : kids) propagate(*k, nowActive);
}

void World::activate(Component& c) {
  // Callers may have queued the component earlier, so its state is tested here again. Waking
  // happens once even for a disabled component; enabling and the start need enabled_ too.
  if (c.destroyed_ || !c.object().activeInHierarchy()) return;
  Ref<Component> alive(&c);
  if (!c.woken_) {
    c.woken_ = true;
    // components_ and hooks_ grow together, as one slot number indexes both. The component begins
    // with every hook, and dropHook() takes bits away later.
    c.slot_ = components_.size();
    components_.push_back(&c);
    hooks_.push_back(kEveryHook);
    takersStale_ = true;
    guarded(&c, "onWake", [&] { c.onWake(); });
    // onWake may have deactivated or destroyed its own object, and then onEnabled must not follow.
    if (!alive || c.destroyed_ || !c.object().activeInHierarchy()) return;
  }
  if (c.enabled_ && !c.live_) {
    // Set before the hook runs, so a nested activate() from inside onEnabled does not call it
    // again.
    c.live_ = true;
    guarded(&c, "onEnabled", [&] { c.onEnabled(); });
    if (!alive) return;
    // A component disabled and enabled again before its first start is still queued; startQueued_
    // prevents a second entry.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      pendingStarts_.emplace_back(&c);
    }
  }
}

void World::deactivate(Component& c) {
  // Pairs the hooks: onDisabled runs only after a matching onEnabled.
  if (!c.live_) return;
  c.live_ = false;
  guarded(&c, "onDisabled", [&] { c.onDisabled(); });
}

void World::endWakeBatch() {
  // Batches nest, and the outermost one wakes the components. The depth is already 0 by then, so
  // components attached by those hooks wake directly.
  if (--wakeBatchDepth_ > 0) return;
  auto list = std::move(deferredActivations_);
  deferredActivations_.clear();
  for (auto& r : list)
    if (Component* c = r.get()) activate(*c);
}

// ---------------------------------------------------------------- frame

void World::stepFrames(int frames, float realDelta) {
  for (int i = 0; i < frames; ++i) step(realDelta);
}

void World::step(float realDelta) {
  if (realDelta < 0) realDelta = 0;
  ++time_.frame;
  for (auto& s : systems_) s->beginFrame(*this);
  // Messages arrive before the clock moves: their handlers see the new frame number but the
  // previous frame's time.
  deliverMessages();

  time_.realDt = realDelta;
  time_.realTime += realDelta;
  time_.dt = realDelta * time_.timeScale;
  time_.now += time_.dt;
  // sdt is the mean of up to ten scaled frame times. Nine frames of 0.016 and one of 0.036 give
  // 0.18 / 10 = 0.018.
  recentDt_.push_back(time_.dt);
  if (recentDt_.size() > 10) recentDt_.pop_front();
  float sum = 0;
  for (float d : recentDt_) sum += d;
  time_.sdt = sum / float(recentDt_.size());

  // Physics comes before the starts, so a component started in this frame gets its first physics
  // step in a later one.
  runPhysics();
  runStarts();
  runFrames();
  runScheduled();
  runRoutines();
  for (auto& s : systems_) s->afterFrame(*this);
  runLateFrames();
  for (auto& s : systems_) s->afterLateFrame(*this);
  runDestroys();
  // Comes after the destroys and before rendering, so a scene swapped in now is drawn in this same
  // frame.
  applySceneLoad();
  for (auto& s : systems_) s->render(*this);
  for (auto& s : systems_) s->endFrame(*this);
}

void World::deliverMessages() {
  std::vector<Message> batch;
  {
    // The lock covers just the swap. Handlers run without it and may post() themselves; such
    // messages wait for the next frame.
    std::lock_guard lock(messageMutex_);
    batch.swap(messages_);
  }
  for (auto& m : batch) {
    SceneObject* target = findByName(m.object);
    if (!target) {
      log::warning("message " + m.method + " for missing object '" + m.object + "' dropped");
      continue;
    }
    bool delivered = false;
    // The first component that knows the method takes the message. The loop ends right after the
    // call, so a handler that attaches components does not disturb it, and a handler that throws
    // still counts as delivered.
    for (auto& c : target->components_) {
      if (c->destroyed_) continue;
      const MethodInfo* method = c->typeInfo().method(m.method);
      if (!method) continue;
      Value arg(m.text);
      Component* comp = c.get();
      guarded(comp, m.method,
              [&] { method->invoke(*comp, method->arg == ArgKind::None ? nullptr : &arg); });
      delivered = true;
      break;
    }
    if (!delivered) log::warning("no receiver for message " + m.method + " on '" + m.object + "'");
  }
}

void World::post(std::string objectName, std::string method, std::string text) {
  std::lock_guard lock(messageMutex_);
  messages_.push_back({std::move(objectName), std::move(method), std::move(text)});
}

void World::runPhysics() {
  if (time_.dt <= 0) return;
  physicsAccumulator_ += time_.dt;
  // A long frame catches up a bounded number of steps rather than spiralling.
  int steps = 0;
  // With a fixedStep of 0.02, a dt of 0.05 runs two steps and carries 0.01 over to the next frame.
  while (physicsAccumulator_ >= time_.fixedStep && steps < 8) {
    physicsAccumulator_ -= time_.fixedStep;
    ++steps;
    for (auto& s : systems_) s->physicsStep(*this, time_.fixedStep);
    callTakers(kPhysicsStepHook, "onPhysicsStep", &Component::onPhysicsStep);
  }
  // Reaching the limit drops the rest of the backlog: at a fixedStep of 0.02, a frame of 0.5 s
  // runs 0.16 s of physics and discards 0.34 s.
  if (steps == 8) physicsAccumulator_ = 0;
}

void World::runStarts() {
  // Starts may add components whose starts then run in the same pass.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].get();
    if (!c) continue;
    // Cleared even when the start is skipped below, so a component disabled before its start is
    // queued again the next time it is enabled.
    c->startQueued_ = false;
    if (c->started_ || !c->live_) continue;
    c->started_ = true;
    guarded(c, "onStart", [&] { c->onStart(); });
  }
  pendingStarts_.clear();
}

void World::runFrames() {
  callTakers(kFrameHook, "onFrame", &Component::onFrame);
}

void World::runLateFrames() {
  callTakers(kLateFrameHook, "onLateFrame", &Component::onLateFrame);
}

// The lowest set bit of the hook picks its list: 1, 2 and 4 lead to takers_[0], [1] and [2].
void World::callTakers(std::uint8_t hook, const char* what, void (Component::*call)()) {
  if (takersStale_) {
    for (auto& list : takers_) list.clear();
    for (std::size_t i = 0; i < hooks_.size(); ++i)
      for (int k = 0; k < kHookKinds; ++k)
        if (hooks_[i] & (1u << k)) takers_[k].push_back(i);
    takersStale_ = false;
  }
  // Components woken during the pass are not in it, and a rebuild waits for the next pass.
  const std::vector<std::size_t>& list = takers_[std::countr_zero(hook)];
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t slot = list[i];
    // A call earlier in this pass may have dropped the hook or removed the component; both clear
    // the bit while the list still names the slot.
    if (!(hooks_[slot] & hook)) continue;
    Component* c = components_[slot];
    if (c && c->live_ && c->started_) guarded(c, what, [&] { (c->*call)(); });
  }
}

// ---------------------------------------------------------------- scheduling

std::uint32_t& World::generationFor(Component& c, int method) {
  // runScheduled() drops a call whose stored generation differs from this one, so changing the
  // number cancels a method's queued calls without searching the heap. An unknown method begins at
  // 0.
  for (auto& [m, g] : c.scheduleGenerations_)
    if (m == method) return g;
  c.scheduleGenerations_.emplace_back(method, 0u);
  return c.scheduleGenerations_.back().second;
}

int& World::pendingCountFor(Component& c, int method) {
  for (auto& [m, n] : c.scheduleCounts_)
    if (m == method) return n;
  c.scheduleCounts_.emplace_back(method, 0);
  return c.scheduleCounts_.back().second;
}

void World::scheduleCall(Component& c, int method, double delay, double period) {
  // The component pointer may be followed only while the token is unexpired. A negative delay
  // counts as 0, and seq_ keeps calls with equal due times in the order they were made.
  Scheduled s{time_.now + std::max(0.0, delay), seq_++, &c, c.token(), method, period,
              generationFor(c, method)};
  ++pendingCountFor(c, method);
  scheduled_.push_back(std::move(s));
  std::push_heap(scheduled_.begin(), scheduled_.end(), std::greater<>());
}

void World::runScheduled() {
  // Calls scheduled while this runs for the current moment wait for the next frame.
  const std::uint64_t limit = seq_;
  std::vector<Scheduled>& deferred = deferredCalls_;
  deferred.clear();
  while (!scheduled_.empty() && scheduled_.front().due <= time_.now) {
    std::pop_heap(scheduled_.begin(), scheduled_.end(), std::greater<>());
    Scheduled s = std::move(scheduled_.back());
    scheduled_.pop_back();
    // Must come before the component is touched, since the pointer dangles once the token has
    // expired.
    if (s.token.expired()) continue;
    Component& c = *s.component;
    const int method = s.method;
    if (s.generation != generationFor(c, method)) continue;
    // Set aside rather than pushed back: a call scheduled with no delay by one running now is due
    // already and would keep this loop going.
    if (s.seq >= limit) {
      deferred.push_back(std::move(s));
      continue;
    }
    if (s.period > 0) {
      // Counted from the old due time, not from now, so no drift builds up. With a period of 0.5,
      // a call due at 1.0 but run at 1.6 is next due at 1.5 and runs again in the following frame,
      // once per frame until it has caught up.
      s.due += s.period;
      s.seq = seq_++;
      deferred.push_back(std::move(s));
    } else if (int& pending = pendingCountFor(c, method); pending > 0) {
      // Lowered before the call, so the method no longer finds itself pending. A repeating call
      // stays counted.
      --pending;
    }
    // Inactive objects get no calls; their repeating calls keep their rhythm.
    if (!c.object().activeInHierarchy() || c.destroyed_) continue;
    // A one-time call that came due while its object was inactive has been dropped by now, not
    // postponed.
    const MethodInfo& m = c.typeInfo().methodAt(method);
    Component* cp = &c;
    guarded(cp, m.name, [&] { m.invoke(*cp, nullptr); });
  }
  for (auto& d : deferred) {
    // A repeating call cancelled during its own run must not come back.
    if (d.token.expired() || d.generation != generationFor(*d.component, d.method)) continue;
    scheduled_.push_back(std::move(d));
    std::push_heap(scheduled_.begin(), scheduled_.end(), std::greater<>());
  }
  deferred.clear();
}

// ---------------------------------------------------------------- routines

void World::registerRoutine(const std::shared_ptr<RoutineState>& r) {
  // The routine runs at once up to its first wait, inside the call that starts it.
  r->resumePoint = r->root;
  runRoutine(*r);
  if (!r->root || r->root.done() || r->cancelled)
    destroyRoutine(r);
  else
    queueWait(std::shared_ptr<RoutineState>(r));
}

void World::runRoutine(RoutineState& r) {
  if (!r.root || !r.resumePoint || r.root.done()) return;
  // A running routine may start another, which runs nested in it, so the outer one is put back
  // afterwards.
  RoutineState* outer = runningRoutine;
  runningRoutine = &r;
  r.running = true;
  // The resume point is emptied first, so that after the call it holds a handle only if the
  // routine has waited again.
  std::exchange(r.resumePoint, {}).resume();
  r.running = false;
  runningRoutine = outer;
  if (r.root.done() && r.root.promise().error) [[unlikely]]
    reportRoutineError(r);
}

void World::reportRoutineError(RoutineState& r) {
  try {
    // The exception was kept in the promise; rethrowing it is how its message is read. Taking it
    // out ensures it is reported once.
    std::rethrow_exception(std::exchange(r.root.promise().error, nullptr));
  } catch (const std::exception& e) {
    reportError(r.ownerToken.expired() ? nullptr : r.owner, "routine " + r.name, e.what());
  } catch (...) {
    reportError(r.ownerToken.expired() ? nullptr : r.owner, "routine " + r.name, "unknown error");
  }
}

void World::waitTime(RoutineState& r, double seconds) {
  r.wait = RoutineState::Wait::Time;
  // A wait of zero or less is due immediately: noted during onFrame it ends in the same frame's
  // runRoutines(), noted while runRoutines() is resuming it ends in the next frame.
  r.due = time_.now + std::max(0.0, seconds);
  r.seq = seq_++;
  r.suspendedFrame = time_.frame;
}

void World::waitFrame(RoutineState& r) {
  r.wait = RoutineState::Wait::Frame;
  r.suspendedFrame = time_.frame;
}

void World::queueWait(std::shared_ptr<RoutineState>&& r) {
  switch (std::exchange(r->wait, RoutineState::Wait::None)) {
    case RoutineState::Wait::Frame:
      frameWaits_.push_back(std::move(r));
      break;
    case RoutineState::Wait::Time:
      earliestWait_ = std::min(earliestWait_, r->due);
      // Braces evaluate from left to right, so due and seq are read before r is moved away.
      timedWaits_.push_back({r->due, r->seq, std::move(r)});
      break;
    case RoutineState::Wait::None:
      break;
  }
}

void World::resumeQueued(std::shared_ptr<RoutineState>& slot) {
  RoutineState& r = *slot;
  // A routine stopped while it was queued ends here; the queue's reference goes when the caller
  // clears its list.
  if (r.cancelled || !r.root || !r.resumePoint) return;
  runRoutine(r);
  if (r.root.done() || r.cancelled) {
    destroyRoutine(slot);
  } else if (r.wait == RoutineState::Wait::Frame) {
    // Most routines wait a frame at a time.
    r.wait = RoutineState::Wait::None;
    frameWaits_.push_back(std::move(slot));
  } else {
    queueWait(std::move(slot));
  }
}

void World::runRoutines() {
  // Stopped routines stay in the queues as empty shells until their turn comes.
  std::vector<std::shared_ptr<RoutineState>>& due = dueRoutines_;
  due.clear();
  // A linear pass beats a heap here: most waits are short and fall due together.
  if (earliestWait_ <= time_.now) {
    double earliest = 1e300;
    dueWaits_.clear();
    // Entries stay in the order they were queued, so equal due times keep their order.
    std::size_t keep = 0;
    // Splits the list in place. With the time at 2.0 and waits due at 1.0, 3.0 and 2.0, the first
    // and last move out, 3.0 slides to the front and becomes earliestWait_.
    for (std::size_t i = 0; i < timedWaits_.size(); ++i) {
      if (timedWaits_[i].due <= time_.now) {
        dueWaits_.push_back(std::move(timedWaits_[i]));
      } else {
        earliest = std::min(earliest, timedWaits_[i].due);
        if (keep != i) timedWaits_[keep] = std::move(timedWaits_[i]);
        ++keep;
      }
    }
    timedWaits_.resize(keep);
    earliestWait_ = earliest;
    auto byDue = [](const TimedWait& a, const TimedWait& b) { return a.due < b.due; };
    // The sort has to be stable, so that waits with equal due times resume in the order they were
    // queued.
    if (!std::is_sorted(dueWaits_.begin(), dueWaits_.end(), byDue))
      std::stable_sort(dueWaits_.begin(), dueWaits_.end(), byDue);
    for (auto& w : dueWaits_) due.push_back(std::move(w.routine));
    dueWaits_.clear();
  }
  // Frame waits queued during this frame, at the end of the queue, wait for the next one; they
  // stay ahead of the waits the routines resumed now will queue.
  std::vector<std::shared_ptr<RoutineState>>& batch = frameBatch_;
  // frameBatch_ is empty at this point, so the swap leaves frameWaits_ empty and ready for new
  // waits.
  batch.swap(frameWaits_);
  std::size_t ready = batch.size();
  while (ready > 0 && batch[ready - 1]->suspendedFrame >= time_.frame) --ready;
  for (std::size_t i = ready; i < batch.size(); ++i) frameWaits_.push_back(std::move(batch[i]));
  // Timed waits resume before frame waits. Resuming adds to timedWaits_ and frameWaits_, which is
  // why both loops run over lists taken out beforehand.
  for (std::size_t i = 0; i < due.size(); ++i) resumeQueued(due[i]);
  due.clear();
  for (std::size_t i = 0; i < ready; ++i) resumeQueued(batch[i]);
  batch.clear();
}

void World::destroyRoutine(const std::shared_ptr<RoutineState>& r) {
  // A coroutine must not be destroyed while it runs. The mark is enough, because whoever resumed
  // it checks cancelled afterwards and calls here again.
  if (r->running) {
    r->cancelled = true;
    return;
  }
  r->cancelled = true;
  if (r->root) {
    // The handle is cleared before the frame is destroyed, so neither code run by the frame's
    // destructors nor ~RoutineState can destroy it a second time.
    auto root = std::exchange(r->root, {});
    root.destroy();
  }
  r->resumePoint = {};
  if (r->ownerToken.expired()) return;
  auto& list = r->owner->routines_;
  // r may refer to an element of this very list, which std::remove would overwrite while comparing
  // against it.
  auto keep = r;
  list.erase(std::remove(list.begin(), list.end(), keep), list.end());
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) {
  RoutineState* r = runningRoutine;
  if (!r) throw std::logic_error("a routine waited outside the engine");
  // Stores the coroutine that actually waited, so the next resume continues there. The queueing
  // follows in the caller of runRoutine(), after the coroutine is fully suspended.
  r->resumePoint = h;
  r->owner->world().waitTime(*r, seconds);
}

void WaitFrame::await_suspend(std::coroutine_handle<> h) {
  RoutineState* r = runningRoutine;
  if (!r) throw std::logic_error("a routine waited outside the engine");
  r->resumePoint = h;
  r->owner->world().waitFrame(*r);
}

// ---------------------------------------------------------------- destruction

void World::runDestroys() {
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (!it->second) {
      it = delayedDestroys_.erase(it);
    } else if (it->first <= time_.now) {
      // This just queues the object; the loop below removes it in the same frame.
      destroy(*it->second);
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // Destroying may destroy more (components reacting in onDestroyed); loop until quiet.
  for (int pass = 0; pass < 8 && (!objectsToDestroy_.empty() || !componentsToDestroy_.empty());
       ++pass) {
    // The list is taken out first because onDestroyed may queue more, which the next pass picks
    // up. Whatever is left after eight passes stays queued for the next frame.
    auto comps = std::move(componentsToDestroy_);
    componentsToDestroy_.clear();
    for (auto& c : comps)
      if (Component* cp = c.get()) destroyComponentNow(*cp);
    auto objs = std::move(objectsToDestroy_);
    objectsToDestroy_.clear();
    for (auto& o : objs)
      if (SceneObject* op = o.get()) destroyNow(*op);
  }
  // Closes the gaps once they are numerous and outnumber the living: 70 empty of 120 places passes
  // both tests and leaves 50. Wake order is kept. Slots, hooks and takers must change together,
  // and no frame pass may be running, as it holds slot numbers.
  if (nullSlots_ > 64 && nullSlots_ * 2 > components_.size()) {
    std::size_t w = 0;
    for (std::size_t i = 0; i < components_.size(); ++i)
      if (Component* c = components_[i]) {
        c->slot_ = w;
        hooks_[w] = hooks_[i];
        components_[w++] = c;
      }
    components_.resize(w);
    hooks_.resize(w);
    takersStale_ = true;
    nullSlots_ = 0;
  }
}

void World::dropHook(Component& c, std::uint8_t hook) {
  // The slot must still point back at this component; one that never woke or was already forgotten
  // is left alone.
  if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
    hooks_[c.slot_] &= ~hook;
    takersStale_ = true;
  }
}

void World::forgetComponent(Component& c) {
  if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
    // Emptied rather than erased, so the slots of other components and the lists of a running pass
    // stay valid.
    components_[c.slot_] = nullptr;
    hooks_[c.slot_] = 0;
    takersStale_ = true;
    ++nullSlots_;
  }
  c.slot_ = SIZE_MAX;
}

void World::destroyComponentNow(Component& c) {
  SceneObject& o = c.object();
  // Set first so that activate() refuses the component from here on. The hooks then run in the
  // order onDisabled, onDestroyed, the latter only if it ever woke.
  c.destroyed_ = true;
  deactivate(c);
  c.stopAllRoutines();
  if (c.woken_) guarded(&c, "onDestroyed", [&] { c.onDestroyed(); });
  forgetComponent(c);
  auto& list = o.components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &c) {
      // Erasing ends the component's ownership by the object, so c must not be used after this.
      list.erase(it);
      break;
    }
}

void World::destroyNow(SceneObject& o) {
  // Children first, as they depend on their parents' placement.
  o.destroying_ = true;
  std::vector<SceneObject*> kids;
  for (auto& k : o.children_) kids.push_back(k.get());
  for (SceneObject* k : kids) {
    k->destroying_ = true;
    destroyNow(*k);
  }
  // Goes in separate rounds: the components are all disabled before the first onDestroyed, and all
  // have had their hook before any is forgotten, so a hook still finds its sibling components in
  // place.
  for (auto& c : o.components_) {
    c->destroyed_ = true;
    deactivate(*c);
    c->stopAllRoutines();
  }
  for (auto& c : o.components_)
    if (c->woken_) guarded(c.get(), "onDestroyed", [&] { c->onDestroyed(); });
  for (auto& c : o.components_) forgetComponent(*c);
  if (SceneObject* p = o.parent_) {
    auto& siblings = p->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == &o) {
        // Taken out before the erase, so the sibling list is already consistent when the object's
        // destructor runs.
        auto owned = std::move(*it);
        siblings.erase(it);
        return;  // `owned` deletes the object here
      }
  } else {
    auto owned = o.scene().detach(o);
  }
}

void World::unloadScene(Scene& scene) {
  // Systems are told while the scene's objects still exist. The destruction that follows is
  // immediate and does not go through the destroy queues.
  for (auto& s : systems_) s->sceneUnloading(*this, scene);
  // Destroy roots back to front so that the last created goes first.
  while (!scene.roots_.empty()) destroyNow(*scene.roots_.back());
  scene.markUnloaded();
}

// ---------------------------------------------------------------- scenes

void World::loadScene(int index, bool background) {
  if (!sceneSource_) {
    log::error("no scene source: cannot load scene " + std::to_string(index));
    return;
  }
  PendingLoad p{
      index, background ? backgroundLoadFrames : 0, {}, std::make_shared<std::atomic<float>>(0.0f)};
  if (background) {
    // The worker gets its own references to the source and the progress value and does not touch
    // the world.
    auto source = sceneSource_;
    auto progress = p.prepareProgress;
    p.prepared = std::async(std::launch::async, [source, index, progress] {
      return source->prepare(index,
                             [progress](float f) { progress->store(std::clamp(f, 0.0f, 1.0f)); });
    });
  }
  // One load is pending at a time. A later request replaces the earlier one, and giving up that
  // one's std::async future waits for its worker to return.
  pendingLoad_ = std::move(p);
}

void World::applySceneLoad() {
  if (!pendingLoad_) return;
  // With backgroundLoadFrames at 3, three calls count down, the fourth can at best find the worker
  // ready, and the fifth swaps.
  if (pendingLoad_->framesLeft > 0) {
    --pendingLoad_->framesLeft;
    return;
  }
  if (pendingLoad_->prepared.valid()) {
    // A wait of zero seconds only polls, so the game thread does not stall on the worker.
    if (pendingLoad_->prepared.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      return;
    // A worker faster than a frame would swap the scene in before a loading bar ever showed it
    // done: the frame that finds it ready shows that, and the next one swaps.
    if (!pendingLoad_->readyShown) {
      pendingLoad_->readyShown = true;
      return;
    }
  }
  // Cleared before the swap, so a loadScene() made by the new scene's waking components is kept as
  // the next load.
  PendingLoad p = std::move(*pendingLoad_);
  pendingLoad_.reset();
  try {
    // get() rethrows what the worker threw, so a failed preparation lands in the same handler as a
    // failed build. An immediate load has no future and prepares here, on the game thread.
    std::shared_ptr<const void> prepared =
        p.prepared.valid() ? p.prepared.get() : sceneSource_->prepare(p.index);
    swapInScene(p.index, prepared);
  } catch (const std::exception& e) {
    ++loadFailures_;
    lastFailedScene_ = p.index;
    log::error(std::string("scene ") + std::to_string(p.index) + " not loaded: " + e.what());
  }
}

float World::sceneLoadProgress() const {
  // While pending, the value tops out at 0.9: a worker at 0.5 shows 0.45. An immediate load shows
  // 0 until it is in.
  if (!pendingLoad_) return 1;
  // Building the scene is the last tenth; it happens in one frame once preparing is done.
  return 0.9f * pendingLoad_->prepareProgress->load();
}

void World::loadSceneNow(int index) {
  if (!sceneSource_) throw std::runtime_error("no scene source");
  // Any pending load is given up first, even if this one then fails. Failures go to the caller and
  // are not counted in loadFailures_.
  pendingLoad_.reset();
  swapInScene(index, sceneSource_->prepare(index));
}

void World::swapInScene(int index, const std::shared_ptr<const void>& prepared) {
  auto fresh = std::make_unique<Scene>(*this, index, "Scene " + std::to_string(index));
  {
    // The new components wake when this block closes. By then the old scene is gone, active_ is
    // the new one and levelStart is set, so their onWake already finds the new scene.
    WakeBatch batch(*this);
    try {
      sceneSource_->build(prepared, *this, *fresh);
    } catch (...) {
      // The running scene stays; the half-built one goes without ever waking.
      deferredActivations_.clear();
      // Nothing here has woken, so no component gets onDestroyed, and the batch ends with an empty
      // list.
      unloadScene(*fresh);
      throw;
    }
    unloadScene(*active_);
    // Pending calls and waits of the old scene's components are dropped by their tokens.
    active_ = std::move(fresh);
    time_.levelStart = time_.now;
  }
  // Comes after the block, so systems meet a scene whose components are already awake.
  for (auto& s : systems_) s->sceneLoaded(*this, *active_);
}

void World::reportError(const Component* c, std::string_view what, std::string_view message) {
  std::string where;
  if (c) {
    where = c->typeName() + "." + std::string(what);
    // The path is added only while the object is still alive, giving lines such as "Type.onFrame
    // on 'path': message".
    if (c->object().alive()) where += " on '" + c->object().path() + "'";
  } else {
    where = std::string(what);
  }
  log::error(where + ": " + std::string(message));
}

}  // namespace outpost

/*
 * Ties sound to the scene: loads clips by name for one-shots, decides whose node is the ears and
 * drives the AudioSystem once a frame. Emitters and listeners are held as refs that can go dead,
 * so they are checked before use. Within a frame the listener is placed first, then emitters
 * follow, and last the AudioSystem moves on and collects what has finished.
 */
#include "platform/engine/audio/AudioWorld.h"

#include <algorithm>

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/SoundEmitter.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/SceneCamera.h"

namespace outpost {

namespace {

// Appends, so the list keeps the order of joining; among active listeners that order decides who
// wins.
template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
  for (const Ref<T>& r : list)
    if (r.get() == &item) return;
  list.emplace_back(&item);
}

// Clears out dead refs on the way.
template <class T>
void removeFrom(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == &item; });
}

// Exact comparison, velocity included: a change of velocity alone still has to reach the mix.
bool samePose(const ListenerPose& a, const ListenerPose& b) {
  return a.position == b.position && a.rotation == b.rotation && a.velocity == b.velocity;
}

}  // namespace

AudioWorld& AudioWorld::install(World& world, AudioOutput output, const std::string& deviceName) {
  if (AudioWorld* existing = of(world)) return *existing;
  AudioWorld& audio = world.addSystem<AudioWorld>(world, AudioSystem::open(output, deviceName));
  // Whatever was enabled before there was sound joins now.
  for (SoundEmitter* e : world.findAll<SoundEmitter>())
    if (e->isActiveAndEnabled()) audio.addEmitter(*e);
  for (AudioListener* l : world.findAll<AudioListener>())
    if (l->isActiveAndEnabled()) audio.addListener(*l);
  return audio;
}

AudioWorld* AudioWorld::of(const World& world) {
  return world.system<AudioWorld>();
}

AudioWorld::AudioWorld(World& world, AudioSystem audio)
    : world_(&world), audio_(std::move(audio)), clips_(world.resources()) {}

// A clip that could not be made arrives as null, and AudioSystem::playAt() then does nothing.
void AudioWorld::playAt(std::string_view clip, Vec3 position, float volume,
                        std::string_view askedBy) {
  audio_.playAt(clips_.load(clip, askedBy), position, volume);
}

void AudioWorld::playFlat(std::string_view clip, float volume, std::string_view askedBy) {
  audio_.playFlat(clips_.load(clip, askedBy), volume);
}

Node* AudioWorld::listenerNode() const {
  for (const Ref<AudioListener>& r : listeners_)
    if (AudioListener* l = r.get(); l && l->isActiveAndEnabled()) return &l->node();
  SceneCamera* camera = SceneCamera::main(*world_);
  return camera ? &camera->node() : nullptr;
}

void AudioWorld::addEmitter(SoundEmitter& emitter) {
  addOnce(emitters_, emitter);
}
void AudioWorld::removeEmitter(SoundEmitter& emitter) {
  removeFrom(emitters_, emitter);
}
void AudioWorld::addListener(AudioListener& listener) {
  addOnce(listeners_, listener);
}
void AudioWorld::removeListener(AudioListener& listener) {
  removeFrom(listeners_, listener);
}

void AudioWorld::placeListener(float dt) {
  Node* node = listenerNode();
  // Without ears the last pose stays in force.
  if (!node) return;
  if (lastListenerNode_.get() != node) {
    // Switching ears is a jump, not a movement.
    listenerMotion_.reset();
    lastListenerNode_ = Ref<Node>(node);
  }
  Vec3 position = node->position();
  ListenerPose pose{position, node->rotation(), listenerMotion_.update(position, dt)};
  // Every voice is mixed again when the listener moves; a still listener costs nothing.
  if (placedOnce_ && samePose(pose, placed_)) return;
  audio_.setListener(pose);
  // placed_ starts as a default pose, so placedOnce_ is what lets a first pose equal to it
  // through.
  placed_ = pose;
  placedOnce_ = true;
}

void AudioWorld::afterLateFrame(World& world) {
  float dt = world.time().dt;
  // Goes before the emitters so that what they change in follow() is mixed against this frame's
  // ears.
  placeListener(dt);
  std::erase_if(emitters_, [](const Ref<SoundEmitter>& r) { return !r; });
  // follow() must not add or remove emitters, as the list is being walked.
  for (const Ref<SoundEmitter>& r : emitters_)
    if (SoundEmitter* e = r.get()) e->follow(dt);
  audio_.update(dt);
}

}  // namespace outpost

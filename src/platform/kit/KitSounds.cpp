/*
 * Takes requests for one-shot sounds, keeps their names in a list held per world and passes them
 * on to the audio. The Component overload builds the asker's label and goes through the World
 * overload, so both leave the same record; prepare() loads a clip without recording it.
 */
#include "platform/kit/KitSounds.h"

#include <fmt/format.h>

#include <memory>

#include "platform/engine/audio/AudioWorld.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

KitSounds& KitSounds::of(World& world) {
  if (KitSounds* s = world.service<KitSounds>()) return *s;
  auto s = std::make_shared<KitSounds>();
  world.setService(s);
  return *s;
}

void KitSounds::play(World& world, std::string_view askedBy, std::string_view clip, Vec3 position,
                     float volume) {
  if (clip.empty()) return;
  KitSounds& sounds = of(world);
  // Recorded before the audio is looked up, so a world without an AudioWorld still lists the name.
  // The 65th name pushes out the oldest.
  sounds.recent_.emplace_back(clip);
  while (sounds.recent_.size() > kRemembered) sounds.recent_.pop_front();
  if (AudioWorld* audio = AudioWorld::of(world)) audio->playAt(clip, position, volume, askedBy);
}

namespace {
std::string askerName(Component& asker, std::string_view field) {
  return fmt::format("{} ({}.{})", asker.object().path(), asker.typeName(), field);
}
}  // namespace

void KitSounds::prepare(Component& asker, std::string_view field, std::string_view clip) {
  if (AudioWorld* audio = AudioWorld::of(asker.world()); audio && !clip.empty())
    audio->clips().load(clip, askerName(asker, field));
}

void KitSounds::play(Component& asker, std::string_view field, std::string_view clip, Vec3 position,
                     float volume) {
  if (clip.empty()) return;
  play(asker.world(), askerName(asker, field), clip, position, volume);
}

}  // namespace outpost

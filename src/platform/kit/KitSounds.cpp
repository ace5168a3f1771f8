/*
 * Plays named clips through the audio service, decoding each on first use and keeping both the
 * results and the failures.
 */
#include "platform/kit/KitSounds.h"

#include <cstdint>
#include <memory>
#include <span>

#include "platform/engine/audio/AudioClipDecoder.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"

namespace outpost {

KitSounds& KitSounds::of(World& world) {
  if (KitSounds* s = world.service<KitSounds>()) return *s;
  auto s = std::make_shared<KitSounds>();
  world.setService(s);
  return *s;
}

AudioClipPtr KitSounds::clipFor(World& world, const std::string& name) {
  // Looked up before missing_, so a clip added in code after a failed load is still found.
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  if (missing_.count(name)) return nullptr;
  if (auto bytes = world.resources().readText(name)) {
    auto decoded = AudioClipDecoder::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), name);
    if (decoded) return clips_[name] = decoded.clip;
    log::warning("sound '" + name + "' not played: " + decoded.error);
  } else {
    log::warning("sound '" + name + "' not found");
  }
  // Both kinds of failure land here, so the file is not read, nor the warning logged, again.
  missing_[name] = true;
  return nullptr;
}

void KitSounds::play(World& world, std::string_view clip, Vec3 position, float volume) {
  if (clip.empty()) return;
  KitSounds& sounds = of(world);
  // Recorded before the audio check, so recent() also fills in a world without sound. The 65th
  // name pushes out the oldest.
  sounds.recent_.emplace_back(clip);
  while (sounds.recent_.size() > kRemembered) sounds.recent_.pop_front();
  AudioSystem* audio = world.service<AudioSystem>();
  if (!audio) return;
  if (AudioClipPtr c = sounds.clipFor(world, std::string(clip))) audio->playAt(c, position, volume);
}

}  // namespace outpost

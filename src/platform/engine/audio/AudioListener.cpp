/*
 * Ties the component to its world's AudioWorld: it joins the listeners there when enabled and
 * leaves them when disabled. The volume property reads and writes the AudioWorld's own value, so
 * two listeners in one world share it.
 */
#include "platform/engine/audio/AudioListener.h"

#include "platform/engine/audio/AudioWorld.h"
#include "platform/engine/core/World.h"

namespace outpost {

void AudioListener::onEnabled() {
  if (AudioWorld* audio = AudioWorld::of(world())) audio->addListener(*this);
}

void AudioListener::onDisabled() {
  if (AudioWorld* audio = AudioWorld::of(world())) audio->removeListener(*this);
}

void AudioListener::describe(TypeBuilder<AudioListener>& t) {
  t.property<float>(
      "masterVolume",
      [](AudioListener& l) {
        AudioWorld* audio = AudioWorld::of(l.world());
        return audio ? audio->masterVolume() : 0.0f;
      },
      [](AudioListener& l, float volume) {
        if (AudioWorld* audio = AudioWorld::of(l.world())) audio->setMasterVolume(volume);
      });
}

OUTPOST_COMPONENT(AudioListener);

}  // namespace outpost

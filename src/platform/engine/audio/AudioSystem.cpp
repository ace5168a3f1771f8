/*
 * Keeps voices in numbered slots and turns their settings, mixed against the current listener,
 * into channels on the backend. Calls on a voice look it up through find(); the setters go on
 * through edit(), which limits the new settings and pushes them to what is sounding. Starts pass
 * through start(), and a voice holds at most one main channel beside its list of one-shots.
 * Channels that play to their end are collected by update(), which therefore has to run regularly.
 * Slots are reused, and a generation number tells an old id from the present owner's.
 */
#include "platform/engine/audio/AudioSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/audio/OpenAlAudioBackend.h"
#include "platform/engine/audio/SilentAudioBackend.h"
#include "platform/engine/audio/SpatialMix.h"
#include "platform/engine/core/Log.h"

namespace outpost {

namespace {

// One NaN or infinite component rejects the vector whole, so setListener() does not take over half
// of one.
bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

// Silence asked for and silence after a failed open build the same SilentAudioBackend, so callers
// need no separate path. deviceName counts only for AudioOutput::Device.
AudioSystem AudioSystem::open(AudioOutput output, const std::string& deviceName) {
  if (output == AudioOutput::Silent) return AudioSystem(std::make_unique<SilentAudioBackend>());
  OpenAlAudioBackend::Opened opened = OpenAlAudioBackend::openDevice(deviceName);
  if (!opened.backend) {
    log::info(fmt::format("audio: {}; playing silently", opened.error));
    return AudioSystem(std::make_unique<SilentAudioBackend>());
  }
  log::info(fmt::format("audio: playing through OpenAL on '{}'", opened.backend->deviceName()));
  return AudioSystem(std::move(opened.backend));
}

// A null backend is replaced here, which lets the other methods use backend_ unchecked. The gain
// is sent once so that the output starts from masterVolume_ and muted_, not from a value of its
// own.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
  applyListenerGain();
}

// The const overload does the lookup; casting its result back is allowed because this object is
// not const here.
AudioSystem::Voice* AudioSystem::find(SoundVoiceId id, const char* call) {
  return const_cast<Voice*>(std::as_const(*this).find(id, call));
}

// `call` is the public method's name, for the log line. The pointer holds only until voices_
// grows, so it must not be kept across createVoice().
const AudioSystem::Voice* AudioSystem::find(SoundVoiceId id, const char* call) const {
  if (isValid(id)) return &voices_.at(id.slot);
  log::error(fmt::format("audio: {} on a voice that does not exist (slot {}, generation {})", call,
                         id.slot, id.generation));
  return nullptr;
}

// The slot must be alive and the generations equal: slot 2 freed at generation 5 moves on to 6,
// and the old id {2, 5} fails. Detached voices fail as well although they are alive, so their
// owner is update() alone.
bool AudioSystem::isValid(SoundVoiceId id) const {
  if (id.empty() || id.slot >= voices_.size()) return false;
  const Voice& v = voices_.at(id.slot);
  return v.alive && !v.detached && v.generation == id.generation;
}

// Takes the slot freed last before growing the vector. A reused slot already carries the
// generation freeSlot() gave it; a new one starts at 1.
SoundVoiceId AudioSystem::createVoice(const SoundVoiceSettings& settings) {
  std::size_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = voices_.size();
    voices_.push_back(Voice{});
    voices_.back().generation = 1;
  }
  Voice& v = voices_.at(slot);
  v.alive = true;
  v.detached = false;
  v.settings = settings.limited(SoundVoiceSettings{});
  ++liveVoices_;
  return {std::uint32_t(slot), v.generation};
}

void AudioSystem::destroyVoice(SoundVoiceId id) {
  if (!find(id, "destroyVoice")) return;
  freeSlot(id.slot);
}

// Channels are released first, since resetting the voice forgets their ids. The generation
// outlives the reset, one higher, which is what makes old ids fail; after 4294967295 it wraps to 0
// and is set to 1.
void AudioSystem::freeSlot(std::size_t slot) {
  Voice& v = voices_.at(slot);
  stopAll(v);
  std::uint32_t generation = v.generation + 1;
  v = Voice{};
  v.generation = generation == 0 ? 1 : generation;
  freeSlots_.push_back(slot);
  --liveVoices_;
}

// Applies the change to a copy, so the old settings are still there to compare clips with and to
// hand to limited(). Clips are compared by pointer: setting the same one again leaves it playing,
// a different one releases the main channel before the push. One-shots sound on and get the new
// mix.
template <class Change>
void AudioSystem::edit(SoundVoiceId id, const char* call, Change change) {
  Voice* v = find(id, call);
  if (!v) return;
  SoundVoiceSettings next = v->settings;
  change(next);
  if (next.clip != v->settings.clip && v->channel != AudioBackend::kNoChannel) {
    backend_->release(v->channel);
    v->channel = AudioBackend::kNoChannel;
  }
  v->settings = next.limited(v->settings);
  push(*v);
}

// Replaces the settings whole, clip included, so settings that lack the current clip stop it.
void AudioSystem::configure(SoundVoiceId id, const SoundVoiceSettings& settings) {
  edit(id, "configure", [&](SoundVoiceSettings& s) { s = settings; });
}

// Gives a copy; changes to it reach the voice only through configure().
SoundVoiceSettings AudioSystem::settings(SoundVoiceId id) const {
  const Voice* v = find(id, "settings");
  return v ? v->settings : SoundVoiceSettings{};
}

void AudioSystem::setClip(SoundVoiceId id, AudioClipPtr clip) {
  edit(id, "setClip", [&](SoundVoiceSettings& s) { s.clip = std::move(clip); });
}
void AudioSystem::setVolume(SoundVoiceId id, float volume) {
  edit(id, "setVolume", [&](SoundVoiceSettings& s) { s.volume = volume; });
}
void AudioSystem::setPitch(SoundVoiceId id, float pitch) {
  edit(id, "setPitch", [&](SoundVoiceSettings& s) { s.pitch = pitch; });
}
void AudioSystem::setSpatialBlend(SoundVoiceId id, float blend) {
  edit(id, "setSpatialBlend", [&](SoundVoiceSettings& s) { s.spatialBlend = blend; });
}
void AudioSystem::setMinDistance(SoundVoiceId id, float metres) {
  edit(id, "setMinDistance", [&](SoundVoiceSettings& s) { s.minDistance = metres; });
}
void AudioSystem::setMaxDistance(SoundVoiceId id, float metres) {
  edit(id, "setMaxDistance", [&](SoundVoiceSettings& s) { s.maxDistance = metres; });
}
void AudioSystem::setRolloff(SoundVoiceId id, Rolloff rolloff) {
  edit(id, "setRolloff", [&](SoundVoiceSettings& s) { s.rolloff = rolloff; });
}
void AudioSystem::setDopplerLevel(SoundVoiceId id, float level) {
  edit(id, "setDopplerLevel", [&](SoundVoiceSettings& s) { s.dopplerLevel = level; });
}
void AudioSystem::setBypassEffects(SoundVoiceId id, bool bypass) {
  edit(id, "setBypassEffects", [&](SoundVoiceSettings& s) { s.bypassEffects = bypass; });
}
void AudioSystem::setBypassListenerEffects(SoundVoiceId id, bool bypass) {
  edit(id, "setBypassListenerEffects",
       [&](SoundVoiceSettings& s) { s.bypassListenerEffects = bypass; });
}
void AudioSystem::setBypassReverbZones(SoundVoiceId id, bool bypass) {
  edit(id, "setBypassReverbZones", [&](SoundVoiceSettings& s) { s.bypassReverbZones = bypass; });
}
void AudioSystem::setLoop(SoundVoiceId id, bool loop) {
  edit(id, "setLoop", [&](SoundVoiceSettings& s) { s.loop = loop; });
}
void AudioSystem::setPosition(SoundVoiceId id, Vec3 position) {
  edit(id, "setPosition", [&](SoundVoiceSettings& s) { s.position = position; });
}
void AudioSystem::setVelocity(SoundVoiceId id, Vec3 velocity) {
  edit(id, "setVelocity", [&](SoundVoiceSettings& s) { s.velocity = velocity; });
}

// Mixes against the listener as last set. volumeScale is 1 for the main channel and the shot's own
// factor for a one-shot: a mix gain of 0.5 with scale 0.5 gives 0.25. Clip and loop come from the
// caller because one-shots do not take them from the voice.
AudioBackend::ChannelParams AudioSystem::paramsFor(const Voice& voice, const AudioClipPtr& clip,
                                                   bool loop, float volumeScale) const {
  SpatialMix mix = SpatialMix::of(voice.settings, listener_);
  return {clip,          std::clamp(mix.gain * volumeScale, 0.0f, 1.0f),
          mix.pitch,     loop,
          mix.direction, mix.spatial};
}

// One-shots go out with their stored scale, so changing the voice's volume does not wipe out the
// factor given to playOnce(). Their clip is left null, which the backend's update() ignores.
void AudioSystem::push(Voice& v) {
  if (v.channel != AudioBackend::kNoChannel)
    backend_->update(v.channel, paramsFor(v, v.settings.clip, v.settings.loop, 1));
  for (auto [channel, scale] : v.oneShots)
    backend_->update(channel, paramsFor(v, {}, false, scale));
}

// Leaves startOffset alone, so a position set for the next play() survives stop().
void AudioSystem::stopAll(Voice& v) {
  if (v.channel != AudioBackend::kNoChannel) backend_->release(v.channel);
  v.channel = AudioBackend::kNoChannel;
  for (auto [channel, scale] : v.oneShots) backend_->release(channel);
  v.oneShots.clear();
}

void AudioSystem::play(SoundVoiceId id) {
  Voice* v = find(id, "play");
  if (!v) return;
  // Released before the new start, so the old channel does not take room the new one may need.
  // One-shots are not touched.
  if (v->channel != AudioBackend::kNoChannel) backend_->release(v->channel);
  v->channel = AudioBackend::kNoChannel;
  // The offset serves one play(): it is cleared here, and the following play() begins at 0 unless
  // a new time is set.
  double offset = v->startOffset;
  v->startOffset = 0;
  const AudioClipPtr& clip = v->settings.clip;
  if (!clip || clip->empty()) return;
  v->channel = start(paramsFor(*v, clip, v->settings.loop, 1), offset);
}

void AudioSystem::playOnce(SoundVoiceId id, AudioClipPtr clip, float volumeScale) {
  Voice* v = find(id, "playOnce");
  if (!v || !clip || clip->empty()) return;
  // A scale that is not finite counts as 1; others are clamped, 1.5 to 1 and -1 to 0.
  float scale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 1.0f;
  AudioBackend::Channel channel = start(paramsFor(*v, clip, false, scale), 0);
  // When the output has no room the shot is dropped, so oneShots never holds kNoChannel.
  if (channel != AudioBackend::kNoChannel) v->oneShots.emplace_back(channel, scale);
}

void AudioSystem::playAt(AudioClipPtr clip, Vec3 position, float volume) {
  SoundVoiceSettings settings;
  settings.spatialBlend = 1;
  settings.position = position;
  playDetached(std::move(clip), settings, volume);
}

void AudioSystem::playFlat(AudioClipPtr clip, float volume) {
  playDetached(std::move(clip), SoundVoiceSettings{}, volume);
}

AudioBackend::Channel AudioSystem::start(const AudioBackend::ChannelParams& params, double offset) {
  // Names are kept in order of starting; the 257th pushes out the first.
  started_.push_back(params.clip ? params.clip->name() : std::string());
  while (started_.size() > kRemembered) started_.pop_front();
  return backend_->start(params, offset);
}

// Builds a voice for a single one-shot. The volume goes into the settings, where createVoice()
// limits it, and playOnce() gets scale 1 so that it is not applied twice.
void AudioSystem::playDetached(AudioClipPtr clip, SoundVoiceSettings settings, float volume) {
  if (!clip || clip->empty()) return;
  settings.volume = volume;
  SoundVoiceId id = createVoice(settings);
  playOnce(id, std::move(clip), 1);
  Voice& v = voices_.at(id.slot);
  // Must come after playOnce(), which refuses a detached voice through isValid(). From here on
  // update() frees the slot once the shot ends; a shot that did not start frees it at once.
  v.detached = true;
  if (v.oneShots.empty()) freeSlot(id.slot);
}

void AudioSystem::stop(SoundVoiceId id) {
  if (Voice* v = find(id, "stop")) stopAll(*v);
}

bool AudioSystem::isPlaying(SoundVoiceId id) const {
  const Voice* v = find(id, "isPlaying");
  return v && v->channel != AudioBackend::kNoChannel && backend_->isPlaying(v->channel);
}

// Asks the backend about each shot, since finished ones stay in the list until the next update().
int AudioSystem::oneShotsPlaying(SoundVoiceId id) const {
  const Voice* v = find(id, "oneShotsPlaying");
  if (!v) return 0;
  return int(std::count_if(v->oneShots.begin(), v->oneShots.end(),
                           [&](const auto& shot) { return backend_->isPlaying(shot.first); }));
}

double AudioSystem::playbackTime(SoundVoiceId id) const {
  const Voice* v = find(id, "playbackTime");
  return v && v->channel != AudioBackend::kNoChannel ? backend_->playbackTime(v->channel) : 0.0;
}

// Within a 2 second clip, 5 becomes 2 and -1 becomes 0; NaN, infinity or a voice without a clip
// gives 0. A channel that has played out but is not yet collected counts as not playing, so the
// time is kept for play().
void AudioSystem::setPlaybackTime(SoundVoiceId id, double seconds) {
  Voice* v = find(id, "setPlaybackTime");
  if (!v) return;
  double length = v->settings.clip ? v->settings.clip->lengthSeconds() : 0.0;
  double t = std::isfinite(seconds) ? std::clamp(seconds, 0.0, length) : 0.0;
  if (v->channel != AudioBackend::kNoChannel && backend_->isPlaying(v->channel))
    backend_->seek(v->channel, t);
  else
    v->startOffset = t;
}

// A channel gain of 0.5 under a listener gain of 0.5 gives 0.25. One-shots are left out.
float AudioSystem::effectiveGain(SoundVoiceId id) const {
  const Voice* v = find(id, "effectiveGain");
  if (!v || v->channel == AudioBackend::kNoChannel || !backend_->isPlaying(v->channel)) return 0;
  return backend_->channelGain(v->channel) * backend_->listenerGain();
}

// Position, rotation and velocity are judged one by one: a bad one keeps its last value while the
// others move on. Detached voices are mixed again too, so playAt() sounds shift with the listener.
void AudioSystem::setListener(const ListenerPose& pose) {
  if (finite(pose.position)) listener_.position = pose.position;
  if (finite(pose.rotation)) listener_.rotation = pose.rotation.normalized();
  if (finite(pose.velocity)) listener_.velocity = pose.velocity;
  for (Voice& v : voices_)
    if (v.alive) push(v);
}

// While muted the new volume is stored but the output stays at 0; unmuting brings it in.
void AudioSystem::setMasterVolume(float volume) {
  if (std::isfinite(volume)) masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  applyListenerGain();
}

void AudioSystem::setMuted(bool muted) {
  muted_ = muted;
  applyListenerGain();
}

void AudioSystem::applyListenerGain() {
  backend_->setListenerGain(muted_ ? 0.0f : masterVolume_);
}

void AudioSystem::update(double dt) {
  // Comes first, so that on a backend with its own clock a sound ending within dt is collected in
  // this same call.
  backend_->advance(dt);
  for (std::size_t slot = 0; slot < voices_.size(); ++slot) {
    Voice& v = voices_.at(slot);
    if (!v.alive) continue;
    if (v.channel != AudioBackend::kNoChannel && !backend_->isPlaying(v.channel)) {
      backend_->release(v.channel);
      v.channel = AudioBackend::kNoChannel;
    }
    std::erase_if(v.oneShots, [&](const auto& shot) {
      if (backend_->isPlaying(shot.first)) return false;
      backend_->release(shot.first);
      return true;
    });
    // Checked after the releases above, which may have taken the last channel. freeSlot() resets
    // the voice without resizing voices_, so the loop can go on.
    if (v.detached && v.channel == AudioBackend::kNoChannel && v.oneShots.empty()) freeSlot(slot);
  }
}

}  // namespace outpost

/*
 * Connects a scene object's sound fields to one voice in the world's audio. Play() and PlayOnce()
 * fetch the AudioWorld and the voice through ready(), copy the fields to the voice through push(),
 * then start the sound. Between plays, follow() repeats the push each frame with a freshly
 * measured velocity. The voice id, the last pushed settings and the motion tracker are shared by
 * these paths, and the lifecycle hooks create, stop and destroy the voice around them.
 */
#include "platform/engine/audio/SoundEmitter.h"

#include <fmt/format.h>

#include "platform/engine/audio/AudioWorld.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

namespace {

// Must compare each field that push() fills in. One left out would not reach the voice until some
// other field changed too. A NaN never equals itself, so a NaN field makes every push go through.
bool sameSettings(const SoundVoiceSettings& a, const SoundVoiceSettings& b) {
  return a.clip == b.clip && a.volume == b.volume && a.pitch == b.pitch &&
         a.spatialBlend == b.spatialBlend && a.minDistance == b.minDistance &&
         a.maxDistance == b.maxDistance && a.rolloff == b.rolloff &&
         a.dopplerLevel == b.dopplerLevel && a.bypassEffects == b.bypassEffects &&
         a.bypassListenerEffects == b.bypassListenerEffects &&
         a.bypassReverbZones == b.bypassReverbZones && a.loop == b.loop &&
         a.position == b.position && a.velocity == b.velocity;
}

}  // namespace

AudioWorld* SoundEmitter::ready() {
  AudioWorld* audio = AudioWorld::of(world());
  if (!audio) {
    if (!warnedNoAudio_)
      log::warning(fmt::format("SoundEmitter on '{}': no AudioWorld is installed; it stays silent",
                               object().path()));
    warnedNoAudio_ = true;
    return nullptr;
  }
  // Covers an emitter that woke before an AudioWorld existed. A new voice knows none of the
  // earlier settings, so clearing pushedOnce_ makes the next push configure it in full.
  if (voice_.empty()) {
    voice_ = audio->audio().createVoice();
    pushedOnce_ = false;
  }
  return audio;
}

void SoundEmitter::push(AudioWorld& audio, Vec3 velocity, bool force) {
  SoundVoiceSettings s;
  // The clip loaded by the last Play(), not the one the field names now, so editing the field
  // leaves the current sound alone.
  s.clip = clip_;
  s.volume = volume;
  s.pitch = pitch;
  s.spatialBlend = spatialBlend;
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  s.rolloff = rolloff;
  s.dopplerLevel = dopplerLevel;
  s.bypassEffects = bypassEffects;
  s.bypassListenerEffects = bypassListenerEffects;
  s.bypassReverbZones = bypassReverbZones;
  s.loop = loop;
  s.position = node().position();
  s.velocity = velocity;
  if (!force && pushedOnce_ && sameSettings(s, pushed_)) return;
  audio.audio().configure(voice_, s);
  // Moved only after configure() has read it.
  pushed_ = std::move(s);
  pushedOnce_ = true;
}

// Creates no voice and gives no warning, unlike ready(). Moving 0.5 m in a dt of 0.02 s pushes 25
// m/s.
void SoundEmitter::follow(float dt) {
  AudioWorld* audio = AudioWorld::of(world());
  if (!audio || voice_.empty()) return;
  push(*audio, motion_.update(node().position(), dt), false);
}

void SoundEmitter::Play() {
  AudioWorld* audio = ready();
  if (!audio) return;
  // Loads only when the name changed or no clip is held, so a load that gave null is tried again
  // at the next Play().
  if (!clip_ || clipName_ != clip) {
    clip_ = audio->clips().load(clip);
    clipName_ = clip;
  }
  // Keep the motion measured last frame: a play in the middle of a frame has no dt of its own.
  push(*audio, pushedOnce_ ? pushed_.velocity : Vec3{}, false);
  // Comes after the push, because the voice plays the clip in its settings.
  audio->audio().play(voice_);
}

void SoundEmitter::Stop() {
  AudioWorld* audio = AudioWorld::of(world());
  if (audio && !voice_.empty()) audio->audio().stop(voice_);
}

void SoundEmitter::PlayOnce(const std::string& clipName) {
  if (clipName.empty()) return;
  AudioWorld* audio = ready();
  if (!audio) return;
  PlayOnce(audio->clips().load(clipName));
}

// The push still carries the clip of Play(), so a one-shot does not replace it. A null clip
// returns before a voice is made.
void SoundEmitter::PlayOnce(const AudioClipPtr& clipToPlay, float volumeScale) {
  if (!clipToPlay) return;
  AudioWorld* audio = ready();
  if (!audio) return;
  push(*audio, pushedOnce_ ? pushed_.velocity : Vec3{}, false);
  audio->audio().playOnce(voice_, clipToPlay, volumeScale);
}

bool SoundEmitter::isPlaying() const {
  AudioWorld* audio = AudioWorld::of(world());
  return audio && !voice_.empty() && audio->audio().isPlaying(voice_);
}

double SoundEmitter::playbackTime() const {
  AudioWorld* audio = AudioWorld::of(world());
  return audio && !voice_.empty() ? audio->audio().playbackTime(voice_) : 0.0;
}

float SoundEmitter::effectiveGain() const {
  AudioWorld* audio = AudioWorld::of(world());
  return audio && !voice_.empty() ? audio->audio().effectiveGain(voice_) : 0.0f;
}

void SoundEmitter::onWake() {
  if (AudioWorld* audio = AudioWorld::of(world()); audio && voice_.empty())
    voice_ = audio->audio().createVoice();
}

void SoundEmitter::onEnabled() {
  if (AudioWorld* audio = AudioWorld::of(world())) audio->addEmitter(*this);
  if (playOnWake) Play();
}

void SoundEmitter::onDisabled() {
  AudioWorld* audio = AudioWorld::of(world());
  if (audio) audio->removeEmitter(*this);
  // Forgets the last position, so a move made while disabled is not measured as speed on return.
  motion_.reset();
  // The voice itself is kept for the next enable.
  if (audio && !voice_.empty()) audio->audio().stop(voice_);
}

void SoundEmitter::onDestroyed() {
  AudioWorld* audio = AudioWorld::of(world());
  if (audio && !voice_.empty()) audio->audio().destroyVoice(voice_);
  // An empty id makes later queries answer false or 0 instead of asking about a dead voice.
  voice_ = {};
}

void SoundEmitter::describe(TypeBuilder<SoundEmitter>& t) {
  using PlayByName = void (SoundEmitter::*)(const std::string&);
  // PlayOnce is overloaded, so the cast picks the version that takes a name.
  t.field("clip", &SoundEmitter::clip)
      .field("volume", &SoundEmitter::volume)
      .limits(FieldRange::between(0, 1))
      .field("pitch", &SoundEmitter::pitch)
      .limits(FieldRange::between(0.01, 10))
      .field("spatialBlend", &SoundEmitter::spatialBlend)
      .limits(FieldRange::between(0, 1))
      .field("minDistance", &SoundEmitter::minDistance)
      .limits(FieldRange::atLeast(0.01))
      .field("maxDistance", &SoundEmitter::maxDistance)
      .limits(FieldRange::atLeast(0.01))
      .field("rolloff", &SoundEmitter::rolloff)
      .field("dopplerLevel", &SoundEmitter::dopplerLevel)
      .limits(FieldRange::atLeast(0))
      .field("bypassEffects", &SoundEmitter::bypassEffects)
      .field("bypassListenerEffects", &SoundEmitter::bypassListenerEffects)
      .field("bypassReverbZones", &SoundEmitter::bypassReverbZones)
      .field("loop", &SoundEmitter::loop)
      .field("playOnWake", &SoundEmitter::playOnWake)
      .property<bool>("isPlaying", [](SoundEmitter& e) { return e.isPlaying(); })
      .property<double>("playbackTime", [](SoundEmitter& e) { return e.playbackTime(); })
      .method("Play", &SoundEmitter::Play)
      .method("Stop", &SoundEmitter::Stop)
      .method("PlayOnce", static_cast<PlayByName>(&SoundEmitter::PlayOnce));
}

[[maybe_unused]] static const bool outpost_enum_Rolloff = TypeRegistry::declareEnum<Rolloff>(
    "Rolloff", {{"Logarithmic", int(Rolloff::Logarithmic)}, {"Linear", int(Rolloff::Linear)}});
OUTPOST_COMPONENT(SoundEmitter);

}  // namespace outpost

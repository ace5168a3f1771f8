/*
 * Plays clips through one OpenAL context, made current on opening and kept so until the
 * destructor. Both ways of opening end in finishOpening. start joins a buffer, cached per clip, to
 * a source from the idle list and files the pair under a new channel id; later calls look that id
 * up and do nothing, or answer zero or false, when it is unknown. A sound that ends by itself
 * keeps its channel and source until release. advance has to be called regularly, as it frees the
 * buffers of clips that are gone.
 */
#include "platform/engine/audio/OpenAlAudioBackend.h"

#include <AL/alext.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/core/Log.h"

namespace outpost {

namespace {

// Set once finishOpening has a working context and cleared as the destructor's last step.
std::atomic<bool> gBackendOpen{false};

// OpenAL refuses an offset at or past the last frame, where our clocks allow the clip's end.
float offsetInto(const AudioClip& clip, double offset) {
  // One second at 22050 Hz allows at most 22049 / 22050 s. The clip must have a frame, which start
  // makes sure of before any channel exists.
  double last = double(clip.frameCount() - 1) / double(clip.sampleRate());
  return float(std::isfinite(offset) ? std::clamp(offset, 0.0, last) : 0.0);
}

// One log line per failed call, naming what was being done.
bool alSucceeded(const char* what) {
  // Reading the error also clears it. OpenAL holds an error until it is read, so functions that
  // act on the result empty it before their own calls, or they would be blamed for an older
  // failure.
  ALenum error = alGetError();
  if (error == AL_NO_ERROR) return true;
  log::error(fmt::format("audio: OpenAL error 0x{:x} while {}", error, what));
  return false;
}

}  // namespace

OpenAlAudioBackend::Opened OpenAlAudioBackend::openDevice(const std::string& deviceName) {
  if (gBackendOpen.load()) return {nullptr, "another OpenAL output is already open"};
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) {
    std::string what = deviceName.empty() ? std::string("the default sound device")
                                          : "sound device '" + deviceName + "'";
    // No device was opened, so the error is asked for with null.
    return {nullptr, fmt::format("cannot open {} (ALC error 0x{:x})", what, alcGetError(nullptr))};
  }
  const ALCchar* label = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return finishOpening(device, nullptr, label ? label : "", nullptr);
}

OpenAlAudioBackend::Opened OpenAlAudioBackend::openLoopback(int sampleRate) {
  if (gBackendOpen.load()) return {nullptr, "another OpenAL output is already open"};
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
    return {nullptr, "this OpenAL has no loopback devices"};
  // Extension functions are looked up by name at run time, and any of them may come back null.
  auto openFn = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supportedFn = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto renderFn =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openFn || !supportedFn || !renderFn)
    return {nullptr, "OpenAL loopback functions are missing"};
  ALCdevice* device = openFn(nullptr);
  if (!device) return {nullptr, "cannot open an OpenAL loopback device"};
  // Asked before a context is made. Until finishOpening takes the device over, each failure here
  // has to close it.
  if (!supportedFn(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    return {nullptr, fmt::format("OpenAL cannot render stereo floats at {} Hz", sampleRate)};
  }
  // Key and value pairs closed by a 0. HRTF is turned off so that no head filtering colours the
  // rendered stereo.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               0};
  return finishOpening(device, attributes, "loopback", renderFn);
}

// Takes over the device: on failure it is closed here, on success the new backend closes it.
OpenAlAudioBackend::Opened OpenAlAudioBackend::finishOpening(ALCdevice* device,
                                                             const ALCint* attributes,
                                                             std::string deviceName,
                                                             RenderFn renderSamples) {
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    // Read before the clean-up, since the device cannot be asked once it is closed. The context
    // goes first because a device that still has one will not close.
    ALCenum error = alcGetError(device);
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return {nullptr,
            fmt::format("cannot start OpenAL on '{}' (ALC error 0x{:x})", deviceName, error)};
  }
  gBackendOpen.store(true);
  // The constructor is private, so std::make_unique cannot call it.
  return {std::unique_ptr<OpenAlAudioBackend>(
              new OpenAlAudioBackend(device, context, std::move(deviceName), renderSamples)),
          {}};
}

OpenAlAudioBackend::OpenAlAudioBackend(ALCdevice* device, ALCcontext* context,
                                       std::string deviceName, RenderFn renderSamples)
    : device_(device),
      context_(context),
      deviceName_(std::move(deviceName)),
      renderSamples_(renderSamples) {
  // Roll-off, panning amount and Doppler come worked out in ChannelParams, so OpenAL's own
  // distance model and Doppler stay off and every source sits on a unit sphere round the ears.
  alDistanceModel(AL_NONE);
  alDopplerFactor(0);
  // Needs a current context, which finishOpening has set by now. apply chooses its way of panning
  // by this.
  hasSourceRadius_ = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS");
  alSucceeded("setting up the context");
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  // Playing sources join the idle ones so that one loop deletes them all. Sources go before
  // buffers, as OpenAL refuses to delete a buffer that is still attached.
  for (auto& [id, playing] : channels_) idleSources_.push_back(playing.source);
  for (ALuint source : idleSources_) {
    alSourceStop(source);
    alDeleteSources(1, &source);
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.buffer);
  alGetError();
  // A context must not be current when it is destroyed.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
  gBackendOpen.store(false);
}

bool OpenAlAudioBackend::render(std::span<float> out) {
  if (!renderSamples_) return false;
  renderSamples_(device_, out.data(), ALCsizei(out.size() / 2));
  return true;
}

// Gives the clip's buffer, filling one on first use, or 0 on failure. The map is keyed by address
// and holds only a weak pointer, so the cache does not keep clips alive.
ALuint OpenAlAudioBackend::bufferFor(const AudioClipPtr& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    // An address can be reused after a clip dies; the entry counts only if its weak pointer still
    // leads to this very clip.
    if (it->second.clip.lock() == clip) return it->second.buffer;
    // A new clip at the address of one that is gone: its buffer is attached to no source.
    alDeleteBuffers(1, &it->second.buffer);
    buffers_.erase(it);
  }
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (!alSucceeded("creating a buffer")) return 0;
  auto samples = clip->samples();
  // OpenAL copies the samples, so the buffer does not depend on the clip's memory afterwards.
  alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
               samples.data(), ALsizei(samples.size_bytes()), clip->sampleRate());
  if (!alSucceeded(fmt::format("loading clip '{}'", clip->name()).c_str())) {
    // Nothing is cached on failure, so the next start tries the clip again.
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_[clip.get()] = Buffer{clip, buffer};
  return buffer;
}

// Reuses an idle source before asking OpenAL for another; 0 means none is to be had.
ALuint OpenAlAudioBackend::takeSource() {
  if (!idleSources_.empty()) {
    ALuint source = idleSources_.back();
    idleSources_.pop_back();
    return source;
  }
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    if (!reportedNoSource_)
      log::warning(fmt::format("audio: OpenAL has no free source beyond {}; sounds are dropped",
                               channels_.size()));
    reportedNoSource_ = true;
    return 0;
  }
  // Set once, as apply leaves both alone and they survive reuse. Relative positions count from the
  // listener, so the listener itself never has to be moved.
  alSourcef(source, AL_ROLLOFF_FACTOR, 0);
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  return source;
}

void OpenAlAudioBackend::apply(ALuint source, const ChannelParams& params) const {
  alSourcef(source, AL_GAIN, params.gain);
  alSourcef(source, AL_PITCH, params.pitch);
  alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
  // Our listener space has +z ahead; OpenAL's listener looks down -z.
  bool pans = params.spatial > 0 && params.direction.lengthSquared() > 0.5f;
  // Without a source radius there is nothing between a point and the centre, so blends below 0.5
  // play at the centre. A missing direction also ends up there, by the length test above.
  if (!hasSourceRadius_) pans = pans && params.spatial >= 0.5f;
  Vec3 p = pans ? Vec3{params.direction.x, params.direction.y, -params.direction.z} : Vec3{};
  alSource3f(source, AL_POSITION, p.x, p.y, p.z);
  if (hasSourceRadius_) {
    // A radius past the unit distance spreads the sound round the head: blend 1 gives a point,
    // blend near 0 a sound from everywhere, with no jump between.
    float radius = pans ? (1 - params.spatial) / std::max(params.spatial, 1e-3f) : 0.0f;
    // spatial 1 gives radius 0, 0.5 gives 1 and 0.25 gives 3. It is written even when not panning,
    // because a reused source would keep its old radius.
    alSourcef(source, AL_SOURCE_RADIUS, radius);
  }
}

AudioBackend::Channel OpenAlAudioBackend::start(const ChannelParams& params, double offset) {
  if (!params.clip || params.clip->empty()) return kNoChannel;
  ALuint buffer = bufferFor(params.clip);
  if (!buffer) return kNoChannel;
  ALuint source = takeSource();
  if (!source) return kNoChannel;
  alGetError();
  // The buffer comes first, since the offset below is a place within it; the gain and position are
  // set before play so that the first samples already have them.
  alSourcei(source, AL_BUFFER, ALint(buffer));
  apply(source, params);
  alSourcef(source, AL_SEC_OFFSET, offsetInto(*params.clip, offset));
  alSourcePlay(source);
  if (!alSucceeded(fmt::format("starting clip '{}'", params.clip->name()).c_str())) {
    alSourceStop(source);
    // Detached before it goes idle, or the buffer could not be deleted later.
    alSourcei(source, AL_BUFFER, 0);
    alGetError();
    idleSources_.push_back(source);
    return kNoChannel;
  }
  // Ids count up and are not handed out again on release, so a stale one finds nothing.
  Channel id = nextChannel_++;
  // Holding the clip here keeps the weak pointer in buffers_ from expiring while the channel
  // exists.
  channels_[id] = Playing{source, params.clip};
  return id;
}

const OpenAlAudioBackend::Playing* OpenAlAudioBackend::find(Channel channel) const {
  auto it = channels_.find(channel);
  return it == channels_.end() ? nullptr : &it->second;
}

// params.clip is not looked at: a channel keeps the clip it was started with.
void OpenAlAudioBackend::update(Channel channel, const ChannelParams& params) {
  if (const Playing* p = find(channel)) {
    apply(p->source, params);
    alSucceeded("updating a source");
  }
}

void OpenAlAudioBackend::seek(Channel channel, double offset) {
  const Playing* p = find(channel);
  // A sound that has ended is not revived by a seek.
  if (!p || !isPlaying(channel)) return;
  alSourcef(p->source, AL_SEC_OFFSET, offsetInto(*p->clip, offset));
  alSucceeded("seeking a source");
}

void OpenAlAudioBackend::release(Channel channel) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  ALuint source = it->second.source;
  alSourceStop(source);
  // OpenAL does not let a playing source change its buffer, so the stop comes first. Detaching
  // lets advance delete the buffer.
  alSourcei(source, AL_BUFFER, 0);
  alSucceeded("stopping a source");
  idleSources_.push_back(source);
  channels_.erase(it);
  // A source is free again, so the next shortage earns a new warning.
  reportedNoSource_ = false;
}

bool OpenAlAudioBackend::isPlaying(Channel channel) const {
  const Playing* p = find(channel);
  if (!p) return false;
  // Stays as the answer if the query fails.
  ALint state = AL_STOPPED;
  alGetSourcei(p->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

double OpenAlAudioBackend::playbackTime(Channel channel) const {
  // Also proves that the find below is not null.
  if (!isPlaying(channel)) return 0;
  float seconds = 0;
  alGetSourcef(find(channel)->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

// Asks OpenAL for the value it holds; the listener gain is not included.
float OpenAlAudioBackend::channelGain(Channel channel) const {
  const Playing* p = find(channel);
  if (!p) return 0;
  float gain = 0;
  alGetSourcef(p->source, AL_GAIN, &gain);
  return gain;
}

void OpenAlAudioBackend::setListenerGain(float gain) {
  alListenerf(AL_GAIN, gain);
  alSucceeded("setting the listener gain");
}

float OpenAlAudioBackend::listenerGain() const {
  float gain = 0;
  alGetListenerf(AL_GAIN, &gain);
  return gain;
}

// An expired clip has no channel left, and release detached its source before dropping the clip,
// so the buffer can be deleted.
void OpenAlAudioBackend::advance(double) {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace outpost

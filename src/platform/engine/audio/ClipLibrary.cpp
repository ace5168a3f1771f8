/*
 * Turns a clip name into a shared AudioClip and remembers the answer. Names with the synth prefix
 * are split at colons and matched to a ClipSynth recipe; others are read as asset files and
 * decoded. Failures come back as null with an error line naming the asker, and that null is cached
 * like a clip, so repeated requests neither try again nor log again while it is there.
 */
#include "platform/engine/audio/ClipLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/audio/AudioClipDecoder.h"
#include "platform/engine/audio/ClipSynth.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"

namespace outpost {

namespace {

constexpr std::string_view kSynthPrefix = "synth:";

// "step:metal:3" gives "step", "metal" and "3". Empty text gives one empty part, so the result
// always has a front(). The parts are views into `text`, which has to outlive them.
std::vector<std::string_view> splitArgs(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string_view::npos ? colon : colon - start));
    if (colon == std::string_view::npos) return parts;
    start = colon + 1;
  }
}

// The arguments of one synthesized name, read left to right; the first bad one is remembered.
class SynthArgs {
 public:
  // Holds a view of the parts, not a copy, so it must not outlive the vector from splitArgs().
  SynthArgs(std::span<const std::string_view> args) : args_(args) {}

  // A missing argument quietly gives the fallback; one that is there but bad, even empty as in
  // "beep::0.5", also records an error.
  float number(std::size_t i, float fallback) {
    if (i >= args_.size()) return fallback;
    std::string_view a = args_[i];
    float v = 0;
    auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), v);
    // from_chars stops at the first character it cannot use, so the end is compared to refuse
    // "12x". It also reads "inf" and "nan", hence the finite check.
    if (ec != std::errc{} || end != a.data() + a.size() || !std::isfinite(v)) {
      fail(fmt::format("'{}' is not a number", a));
      return fallback;
    }
    return v;
  }
  // Reading into an unsigned type refuses "-1", and 4294967296 fails as out of range; neither
  // wraps round.
  std::uint32_t whole(std::size_t i, std::uint32_t fallback) {
    if (i >= args_.size()) return fallback;
    std::string_view a = args_[i];
    std::uint32_t v = 0;
    auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), v);
    if (ec != std::errc{} || end != a.data() + a.size()) {
      fail(fmt::format("'{}' is not a whole number", a));
      return fallback;
    }
    return v;
  }
  // Refuses arguments past the ones the sound takes, so a typo does not pass unnoticed.
  void atMost(std::size_t count) {
    if (args_.size() > count) fail(fmt::format("takes at most {} arguments", count));
  }
  const std::string& error() const { return error_; }

 private:
  void fail(std::string why) {
    // Keeps the first complaint. As atMost() is called before the arguments are read,
    // "footstep:x:1:2" reports the count and not the 'x'.
    if (error_.empty()) error_ = std::move(why);
  }
  std::span<const std::string_view> args_;
  std::string error_;
};

struct Synthesized {
  AudioClipPtr clip;
  std::string error;
};

std::optional<ClipSynth::GunshotParams> gunNamed(std::string_view kind) {
  using G = ClipSynth::GunshotParams;
  if (kind == "pistol") return G::pistol();
  if (kind == "smg") return G::smg();
  if (kind == "rifle") return G::rifle();
  if (kind == "shotgun") return G::shotgun();
  if (kind == "sniper") return G::sniper();
  if (kind == "revolver") return G::revolver();
  if (kind == "carbine") return G::carbine();
  if (kind == "machinegun") return G::machineGun();
  return std::nullopt;
}

std::optional<ClipSynth::ReloadStyle> reloadNamed(std::string_view kind) {
  using R = ClipSynth::ReloadStyle;
  if (kind == "pistol") return R::Pistol;
  if (kind == "smg") return R::Smg;
  if (kind == "rifle") return R::Rifle;
  if (kind == "shotgun") return R::Shotgun;
  if (kind == "sniper") return R::Sniper;
  return std::nullopt;
}

// Picks the recipe by the first part and reads the rest as its arguments. Unknown kinds and
// varieties return at once; bad arguments fall back, the clip is still made, and the check at the
// end throws it away. On failure the clip is null and the error is set.
Synthesized synthesize(std::string_view recipe, const std::string& name) {
  std::vector<std::string_view> parts = splitArgs(recipe);
  std::string_view kind = parts.front();
  std::span<const std::string_view> rest = std::span<const std::string_view>(parts).subspan(1);
  SynthArgs args(rest);
  // The first argument of a few sounds picks a variety: synth:step:metal.
  std::string_view variety = rest.empty() ? std::string_view{} : rest.front();
  // The guard is needed because subspan(1) on an empty span is undefined.
  SynthArgs afterVariety(rest.empty() ? rest : rest.subspan(1));
  AudioClipPtr clip;
  // Gun kinds come first and need no prefix of their own: "rifle:7" is the rifle with seed 7,
  // "rifle" keeps the seed its parameters came with.
  if (std::optional<ClipSynth::GunshotParams> gun = gunNamed(kind)) {
    args.atMost(1);
    gun->seed = args.whole(0, gun->seed);
    clip = ClipSynth::gunshot(*gun, name);
  } else if (kind == "footstep") {
    args.atMost(2);
    ClipSynth::FootstepParams p;
    p.seed = args.whole(0, p.seed);
    p.hardness = args.number(1, p.hardness);
    clip = ClipSynth::footstep(p, name);
  } else if (kind == "step") {
    std::optional<ClipSynth::Ground> ground;
    if (variety == "sand") ground = ClipSynth::Ground::Sand;
    if (variety == "metal") ground = ClipSynth::Ground::Metal;
    // A bare "step" ends here too, with an empty variety in the message.
    if (!ground) return {nullptr, fmt::format("there is no ground '{}' (sand, metal)", variety)};
    afterVariety.atMost(1);
    clip = ClipSynth::step(*ground, afterVariety.whole(0, 1), name);
    // The final check looks at `args`, so the reader actually used is copied over it. This has to
    // follow the whole() call, or its error would be lost.
    args = afterVariety;
  } else if (kind == "impact") {
    std::optional<ClipSynth::Struck> struck;
    if (variety == "dust") struck = ClipSynth::Struck::Dust;
    if (variety == "metal") struck = ClipSynth::Struck::Metal;
    if (variety == "flesh") struck = ClipSynth::Struck::Flesh;
    if (!struck)
      return {nullptr, fmt::format("there is no surface '{}' (dust, metal, flesh)", variety)};
    afterVariety.atMost(1);
    clip = ClipSynth::impact(*struck, afterVariety.whole(0, 1), name);
    args = afterVariety;
  } else if (kind == "reload" && reloadNamed(variety)) {
    // A known style name selects this form: "reload:rifle:3" passes the rifle style and 3,
    // "reload:rifle" passes 1.
    afterVariety.atMost(1);
    clip = ClipSynth::reload(*reloadNamed(variety), afterVariety.whole(0, 1), name);
    args = afterVariety;
  } else if (kind == "reload") {
    // Without a known style the arguments are numbers: "reload:3:5" means 3 clicks and seed 5. A
    // misspelt style lands here as well and is reported as not a whole number.
    args.atMost(2);
    ClipSynth::ReloadParams p;
    // ClipSynth keeps clicks to 1..8; the cap only keeps the conversion to int exact.
    p.clicks = int(std::min<std::uint32_t>(args.whole(0, std::uint32_t(p.clicks)), 64));
    p.seed = args.whole(1, p.seed);
    clip = ClipSynth::reload(p, name);
  } else if (kind == "explosion") {
    args.atMost(1);
    ClipSynth::ExplosionParams p;
    p.seed = args.whole(0, p.seed);
    clip = ClipSynth::explosion(p, name);
  } else if (kind == "whoosh") {
    args.atMost(1);
    clip = ClipSynth::whoosh(args.whole(0, 1), name);
  } else if (kind == "beep") {
    args.atMost(3);
    // "beep:440:0.5" gives 440 and 0.5 and leaves the volume at 0.8.
    float hz = args.number(0, 880);
    float seconds = args.number(1, 0.2f);
    float volume = args.number(2, 0.8f);
    clip = ClipSynth::beep(hz, seconds, volume, name);
  } else if (kind == "taunt" || kind == "alert") {
    args.atMost(1);
    std::uint32_t seed = args.whole(0, 1);
    clip = ClipSynth::voice(
        kind == "taunt" ? ClipSynth::VoiceParams::taunt(seed) : ClipSynth::VoiceParams::alert(seed),
        name);
  } else if (kind == "click") {
    // Takes no arguments, so "click:1" is refused.
    args.atMost(0);
    clip = ClipSynth::uiClick(name);
  } else if (kind == "button") {
    args.atMost(0);
    clip = ClipSynth::buttonClick(name);
  } else if (kind == "wind") {
    args.atMost(1);
    clip = ClipSynth::wind(8, args.whole(0, 1), name);
  } else if (kind == "music") {
    if (variety != "menu") return {nullptr, fmt::format("there is no music '{}' (menu)", variety)};
    // The variety is already used up, so "music:menu:2" is one argument too many.
    afterVariety.atMost(0);
    clip = ClipSynth::menuMusic(name);
    args = afterVariety;
  } else {
    return {nullptr, fmt::format("there is no synthesized sound '{}'", kind)};
  }
  // Reached by the recipes that made a clip; one recorded error is enough to discard it.
  if (!args.error().empty()) return {nullptr, args.error()};
  return {std::move(clip), {}};
}

}  // namespace

// An empty name means no clip and is neither logged nor cached. On a hit askedBy is not used, so
// the log names only the caller whose request first failed.
AudioClipPtr ClipLibrary::load(std::string_view name, std::string_view askedBy) {
  if (name.empty()) return nullptr;
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  std::string key(name);
  AudioClipPtr clip = make(key, askedBy.empty() ? std::string_view("an unnamed caller") : askedBy);
  // Stored even when null, which is what keeps a missing file from being looked for on each
  // request.
  cache_.emplace(std::move(key), clip);
  return clip;
}

AudioClipPtr ClipLibrary::make(const std::string& name, std::string_view askedBy) const {
  if (std::string_view(name).starts_with(kSynthPrefix)) {
    // For "synth:beep:440" the recipe is "beep:440", while the clip keeps the full name.
    Synthesized s = synthesize(std::string_view(name).substr(kSynthPrefix.size()), name);
    if (!s.clip)
      log::error(
          fmt::format("audio: clip '{}' asked for by {} not made: {}", name, askedBy, s.error));
    return s.clip;
  }
  return readFile(name, askedBy);
}

AudioClipPtr ClipLibrary::readFile(const std::string& path, std::string_view askedBy) const {
  // Asked before reading, so that a path outside the root gets its own message and is not reported
  // as not found.
  if (!resources_->resolve(path)) {
    log::error(fmt::format(
        "audio: clip '{}' asked for by {} refused: the path leaves the asset root", path, askedBy));
    return nullptr;
  }
  std::optional<std::string> bytes = resources_->readText(path);
  if (!bytes) {
    log::error(fmt::format("audio: clip '{}' asked for by {} not found below the asset root", path,
                           askedBy));
    return nullptr;
  }
  // Bytes read as text are still bytes; unsigned char may alias them.
  std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                     bytes->size());
  // `data` points into `bytes`, which has to stay alive until decoding is done.
  AudioClipDecoder::Result decoded = AudioClipDecoder::decode(data, path);
  if (!decoded)
    log::error(fmt::format("audio: clip '{}' asked for by {} not loaded: {}", path, askedBy,
                           decoded.error));
  // Null after a failed decode, the same answer as for a file that was not found.
  return decoded.clip;
}

}  // namespace outpost

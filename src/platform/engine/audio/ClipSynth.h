// The game's sounds made from numbers: shots, footsteps, reload clicks, blasts, beeps, UI clicks
// and voices. The same parameters always give the same samples, so no sound file is needed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/audio/AudioClip.h"

namespace outpost {

class ClipSynth {
 public:
  static constexpr int kSampleRate = 22050;   // Hz, mono, for every clip made here
  static constexpr float kMaxLength = 10.0f;  // seconds; longer requests are cut to this

  struct GunshotParams {
    float length = 0.4f;      // seconds
    float decay = 0.05f;      // seconds for the crack to fall to 1/e
    float bodyHz = 120;       // pitch of the low thump, 20..1000
    float body = 0.5f;        // 0..1, thump against crack
    float brightness = 0.7f;  // 0..1, muffled (suppressed, far off) .. sharp
    float tail = 0.3f;        // 0..1, level of the echo that rings on
    std::uint32_t seed = 1;   // picks the noise; another seed is another take of the same gun
    static GunshotParams pistol();
    static GunshotParams rifle();
    static GunshotParams shotgun();
    static GunshotParams sniper();
  };
  struct FootstepParams {
    float length = 0.16f;    // seconds
    float hardness = 0.5f;   // 0..1, soft earth .. concrete and metal
    std::uint32_t seed = 1;  // vary it per step so a walk does not repeat
  };
  struct ReloadParams {
    int clicks = 2;         // 1..8, e.g. magazine out, magazine in
    float spacing = 0.14f;  // seconds between clicks, 0.01..2
    float pitchHz = 2500;   // ring of the metal, 200..8000
    std::uint32_t seed = 1;
  };
  struct ExplosionParams {
    float length = 2.0f;  // seconds
    float decay = 0.45f;  // seconds for the blast to fall to 1/e
    float rumbleHz = 42;  // 15..200
    std::uint32_t seed = 1;
  };
  // A voice-like phrase: glottal pulses through two vowel formants, one vowel per syllable.
  struct VoiceParams {
    float pitchHz = 130;           // first syllable, 50..600
    int syllables = 3;             // 1..8
    float syllableLength = 0.16f;  // seconds, 0.03..1
    float slide = 0.85f;           // pitch of the last syllable over the first, 0.25..4
    std::uint32_t seed = 1;        // picks the vowels
    static VoiceParams taunt(std::uint32_t seed);  // low, falling: mocking
    static VoiceParams alert(std::uint32_t seed);  // high, rising: urgent
  };

  static AudioClipPtr gunshot(const GunshotParams& params, std::string name = "gunshot");
  static AudioClipPtr footstep(const FootstepParams& params, std::string name = "footstep");
  static AudioClipPtr reload(const ReloadParams& params, std::string name = "reload");
  static AudioClipPtr explosion(const ExplosionParams& params, std::string name = "explosion");
  // A plain tone; volume 0..1 is its peak. Frequency 20..10000 Hz.
  static AudioClipPtr beep(float frequencyHz, float lengthSeconds, float volume = 0.8f,
                           std::string name = "beep");
  static AudioClipPtr uiClick(std::string name = "ui click");
  static AudioClipPtr voice(const VoiceParams& params, std::string name = "voice");
};

}  // namespace outpost

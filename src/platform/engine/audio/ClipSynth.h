// The game's sounds made from numbers: shots, reloads, footsteps, impacts, blasts, beeps, UI
// clicks, voices, the wind and the menu's music. The same parameters always give the same
// samples, so no sound file is needed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/audio/AudioClip.h"

namespace outpost {

class ClipSynth {
 public:
  static constexpr int kSampleRate = 22050;   // Hz, mono, for every clip made here
  static constexpr float kMaxLength = 12.0f;  // seconds; longer requests are cut to this

  struct GunshotParams {
    float length = 0.8f;      // seconds: the echo has died away 60 dB down by then
    float decay = 0.05f;      // seconds for the crack to fall to 1/e
    float bodyHz = 120;       // pitch of the low thump, 20..1000
    float body = 0.5f;        // 0..1, thump against crack
    float brightness = 0.7f;  // 0..1, muffled (suppressed, far off) .. sharp
    float tail = 0.4f;        // 0..1, level of the echo that rings on
    std::uint32_t seed = 1;   // picks the noise; another seed is another take of the same gun
    float slapDelay = 0.06f;  // seconds to the first echo off the ground and walls, 0.01..0.5
    static GunshotParams pistol();
    static GunshotParams smg();
    static GunshotParams rifle();
    static GunshotParams shotgun();
    static GunshotParams sniper();
    static GunshotParams revolver();
    static GunshotParams carbine();
    static GunshotParams machineGun();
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
  // How a gun is reloaded, each with its own run of metal noises.
  enum class ReloadStyle {
    Pistol,   // magazine out, in, slide racked: 1.25 s
    Smg,      // magazine, then the bolt: 1.35 s
    Rifle,    // magazine, then the charging handle: 1.6 s
    Shotgun,  // four shells, then the pump: 2.05 s
    Sniper,   // bolt up and back, a round in, bolt forward and down: 2.1 s
  };
  struct ExplosionParams {
    float length = 4.0f;  // seconds: the rolling echo has died away 60 dB down by then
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
  enum class Ground { Sand, Metal };
  enum class Struck { Dust, Metal, Flesh };

  static AudioClipPtr gunshot(const GunshotParams& params, std::string name = "gunshot");
  static AudioClipPtr footstep(const FootstepParams& params, std::string name = "footstep");
  // The player's step on a ground: sand crunches, metal rings.
  static AudioClipPtr step(Ground ground, std::uint32_t seed, std::string name = "step");
  static AudioClipPtr reload(const ReloadParams& params, std::string name = "reload");
  static AudioClipPtr reload(ReloadStyle style, std::uint32_t seed, std::string name = "reload");
  // A bullet striking: a thud and trickle off dust, a ping and whine off metal, a slap off flesh.
  static AudioClipPtr impact(Struck surface, std::uint32_t seed, std::string name = "impact");
  static AudioClipPtr explosion(const ExplosionParams& params, std::string name = "explosion");
  // A grenade leaving the hand.
  static AudioClipPtr whoosh(std::uint32_t seed, std::string name = "whoosh");
  // A plain tone; volume 0..1 is its peak. Frequency 20..10000 Hz.
  static AudioClipPtr beep(float frequencyHz, float lengthSeconds, float volume = 0.8f,
                           std::string name = "beep");
  // A dry mechanical click: an empty gun, a pickup at full health.
  static AudioClipPtr uiClick(std::string name = "ui click");
  // A soft two-step tick for menu buttons.
  static AudioClipPtr buttonClick(std::string name = "button");
  static AudioClipPtr voice(const VoiceParams& params, std::string name = "voice");

  // Loops: the last sample runs on into the first, so they repeat without a seam.
  // Wind with gusts over open ground, `seconds` long (2..kMaxLength).
  static AudioClipPtr wind(float seconds, std::uint32_t seed, std::string name = "wind");
  // The menu's music: four bars of a minor march, 10 s.
  static AudioClipPtr menuMusic(std::string name = "menu music");
};

}  // namespace outpost

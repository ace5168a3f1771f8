// Finds the clip a sound field names: made by ClipSynth for "synth:..." names, else decoded from a
// WAV or OGG file below the asset root. Each name is worked out once and kept.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/audio/AudioClip.h"

namespace outpost {

class Resources;

// Synthesized names, ':'-separated, every argument optional from the right:
//   synth:pistol|rifle|shotgun|sniper[:seed]   synth:footstep[:seed[:hardness 0..1]]
//   synth:reload[:clicks[:seed]]               synth:explosion[:seed]
//   synth:beep[:hertz[:seconds[:volume 0..1]]] synth:taunt[:seed]  synth:alert[:seed]
//   synth:click
class ClipLibrary {
 public:
  // `resources` must outlive the library.
  explicit ClipLibrary(const Resources& resources) : resources_(&resources) {}

  // Null for an empty name, and for a name that cannot be made or read; the latter is reported
  // in one warning the first time it is asked for.
  AudioClipPtr load(std::string_view name);
  // Seconds at pitch 1; 0 when the name gives no clip.
  double lengthOf(std::string_view name) { return lengthOf(load(name)); }
  static double lengthOf(const AudioClipPtr& clip) { return clip ? clip->lengthSeconds() : 0.0; }

  // Names worked out so far, those that gave nothing included.
  std::size_t cachedCount() const { return cache_.size(); }
  // Forgets every clip, so changed files are read again.
  void clear() { cache_.clear(); }

 private:
  AudioClipPtr make(const std::string& name) const;
  AudioClipPtr readFile(const std::string& path) const;

  const Resources* resources_;
  std::map<std::string, AudioClipPtr, std::less<>> cache_;
};

}  // namespace outpost

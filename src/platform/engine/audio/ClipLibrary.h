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

// Synthesized names, ':'-separated, every argument after the variety optional from the right:
//   synth:pistol|smg|rifle|shotgun|sniper|revolver|carbine|machinegun[:seed]
//   synth:reload:pistol|smg|rifle|shotgun|sniper[:seed]   synth:reload[:clicks[:seed]]
//   synth:step:sand|metal[:seed]        synth:footstep[:seed[:hardness 0..1]]
//   synth:impact:dust|metal|flesh[:seed]   synth:explosion[:seed]   synth:whoosh[:seed]
//   synth:beep[:hertz[:seconds[:volume 0..1]]] synth:taunt[:seed]  synth:alert[:seed]
//   synth:click   synth:button   synth:wind[:seed]   synth:music:menu
class ClipLibrary {
 public:
  // `resources` must outlive the library.
  explicit ClipLibrary(const Resources& resources) : resources_(&resources) {}

  // Null for an empty name, and for a name that cannot be made or read; the latter is reported
  // in one error, naming `askedBy` (who wants it: an object path and field), the first time it
  // is asked for.
  AudioClipPtr load(std::string_view name, std::string_view askedBy = {});
  // Seconds at pitch 1; 0 when the name gives no clip.
  double lengthOf(std::string_view name) { return lengthOf(load(name)); }
  static double lengthOf(const AudioClipPtr& clip) { return clip ? clip->lengthSeconds() : 0.0; }

  // Names worked out so far, those that gave nothing included.
  std::size_t cachedCount() const { return cache_.size(); }
  // Forgets every clip, so changed files are read again.
  void clear() { cache_.clear(); }

 private:
  AudioClipPtr make(const std::string& name, std::string_view askedBy) const;
  AudioClipPtr readFile(const std::string& path, std::string_view askedBy) const;

  const Resources* resources_;
  std::map<std::string, AudioClipPtr, std::less<>> cache_;
};

}  // namespace outpost

// Every sound the shipped game names can be made: the clips in the scene and template files
// and the ones the code names itself. A name that cannot would leave a shot or a step silent
// with nothing but a log line to show for it.
//
// With OUTPOST_SOUND_DIR set, the clips are also written there as WAV files, to be listened to
// or measured (scripts/check-sounds.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/audio/WavEncoder.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/ui/Button.h"
#include "platform/kit/SurfaceSounds.h"

namespace outpost {
namespace {

namespace fs = std::filesystem;

struct NamedClip {
  std::string name;
  std::string where;  // file and JSON path
};

// A field names a sound when it is called "clip" or ends in Sound, Snds or Steps.
bool namesSound(const std::string& key) {
  auto ends = [&](std::string_view tail) { return key.ends_with(tail); };
  return key == "clip" || ends("Sound") || ends("Snds") || ends("Steps");
}

void collect(const nlohmann::json& j, const std::string& where, std::vector<NamedClip>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string at = where + "/" + it.key();
      if (namesSound(it.key()) && it.value().is_string()) {
        out.push_back({it.value().get<std::string>(), at});
      } else if (namesSound(it.key()) && it.value().is_array()) {
        for (std::size_t i = 0; i < it.value().size(); ++i)
          if (it.value()[i].is_string())
            out.push_back({it.value()[i].get<std::string>(), at + "/" + std::to_string(i)});
      } else {
        collect(it.value(), at, out);
      }
    }
  } else if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) collect(j[i], where + "/" + std::to_string(i), out);
  }
}

// synth:reload:rifle:1 -> reload-rifle-1.wav
void writeWav(const fs::path& folder, const AudioClip& clip) {
  std::string file = clip.name();
  if (file.starts_with("synth:")) file = file.substr(6);
  for (char& ch : file)
    if (ch == ':' || ch == '/' || ch == '.') ch = '-';
  fs::create_directories(folder);
  std::vector<std::uint8_t> bytes = WavEncoder::encode(clip);
  std::ofstream wav(folder / (file + ".wav"), std::ios::binary);
  wav.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(ShippedSounds, EveryClipTheScenesTheTemplatesAndTheCodeNameCanBeMade) {
  LogSinks::get().setEcho(false);
  LogSinks::get().takeCaptured();
  std::vector<NamedClip> named;
  for (const char* folder : {"scenes", "templates"})
    for (const auto& entry : fs::directory_iterator(fs::path(OUTPOST_SOURCE_ASSETS) / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      collect(nlohmann::json::parse(in),
              std::string(folder) + "/" + entry.path().filename().string(), named);
    }
  for (SurfaceKind kind : {SurfaceKind::Dust, SurfaceKind::Metal, SurfaceKind::Flesh})
    for (int take = 0; take < SurfaceSounds::kTakes; ++take) {
      named.push_back({SurfaceSounds::step(kind, take), "SurfaceSounds::step"});
      named.push_back(
          {SurfaceSounds::impact(kind, Vec3{float(take) * 0.05f, 0, 0}), "SurfaceSounds::impact"});
    }
  named.push_back({Button().clickSound, "Button.clickSound"});

  Resources resources(OUTPOST_SOURCE_ASSETS);
  ClipLibrary library(resources);
  const char* out = std::getenv("OUTPOST_SOUND_DIR");
  int sounds = 0;
  for (const NamedClip& c : named) {
    if (c.name.empty()) continue;  // a deliberately silent field
    ++sounds;
    AudioClipPtr clip = library.load(c.name, c.where);
    EXPECT_NE(clip, nullptr) << "'" << c.name << "' at " << c.where;
    if (out && *out && clip) writeWav(fs::path(out), *clip);
  }
  EXPECT_GT(sounds, 20) << "the scan found the game's sound fields";
  for (const LogLine& l : LogSinks::get().takeCaptured()) ADD_FAILURE() << l.text;
  LogSinks::get().setEcho(true);
}

}  // namespace
}  // namespace outpost

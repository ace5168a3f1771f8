// The command line: every option with its name, default and one-line description.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace outpost {

// Phones show the touch controls from the start: there they are the input.
#ifdef OUTPOST_TOUCH_FIRST
inline constexpr bool kTouchFirst = true;
#else
inline constexpr bool kTouchFirst = false;
#endif

struct AppOptions {
  bool headless = false;             // no window, no GPU, no sound device; fixed time step
  std::string script;                // automation console script ("-" = standard input)
  std::string prefsPath;             // preference database; empty = the user's
  bool fresh = false;                // start with an empty in-memory preference store
  std::string language;              // system language the game sees; empty = from the locale
  std::uint64_t seed = 12345;        // random seed
  std::string host = "desktop";      // host activity: desktop (offline) | simulated | none;
                                     // jni when the game runs in its library for Java
  std::string hostAnswers = "auto";  // simulated host: auto | manual
  double fps = 40;                   // fixed frames per second headless
  std::string screenshot;            // render offscreen and write this PNG
  int frames = 3;                    // frames to run before the screenshot
  bool touch = kTouchFirst;          // show the on-screen touch controls
  std::string autoplay;              // "mission N" | "survival": run the bot
  int runs = 1;                      // autoplay runs
  int scene = 0;                     // first scene to load
  std::optional<bool> vsync;         // windowed: --vsync/--no-vsync; unset = the player's setting
  bool fullscreen = false;           // windowed: start fullscreen; else the player's setting

  // Parses argv; on --help or a bad option prints and returns the exit code to end with.
  static std::optional<int> parse(int argc, char** argv, AppOptions& out);
};

}  // namespace outpost

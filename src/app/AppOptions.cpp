/*
 * Binds the command-line options to the caller's AppOptions through CLI11 and parses argv into it.
 * A field whose option is not given keeps the value it came in with. The result is an exit code
 * when the program should end at once, or nothing when it should go on.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

namespace outpost {

std::optional<int> AppOptions::parse(int argc, char** argv, AppOptions& o) {
  CLI::App app{"Outpost Strike"};
  app.add_flag("--headless", o.headless, "Run with no window, GPU or sound device");
  app.add_option("--script", o.script, "Run automation console commands from FILE (- = stdin)");
  app.add_option("--prefs", o.prefsPath, "Preference database file (default: the user's)");
  app.add_flag("--fresh", o.fresh, "Start with an empty in-memory preference store");
  app.add_option("--language", o.language,
                 "System language the game sees (English, ChineseSimplified, ...)");
  // The default shown in the help is read from the field at this moment, so `o` must already hold
  // its defaults when it is passed in.
  app.add_option("--seed", o.seed, "Random seed")->capture_default_str();
  // The check turns away any other word, so "jni" cannot be chosen here and has to be set in code.
  app.add_option("--host", o.host,
                 "Host activity. desktop (default; offline build: no adverts, videos granted, "
                 "purchases refused), simulated (fake adverts, delayed answers: tests the advert "
                 "flows), none")
      ->check(CLI::IsMember({"desktop", "simulated", "none"}))
      ->capture_default_str();
  app.add_option("--host-answers", o.hostAnswers, "Simulated host: answer by itself or not")
      ->check(CLI::IsMember({"auto", "manual"}))
      ->capture_default_str();
  app.add_option("--fps", o.fps, "Fixed frames per second when headless")
      ->check(CLI::Range(1.0, 1000.0))
      ->capture_default_str();
  app.add_option("--screenshot", o.screenshot, "Render offscreen and write this PNG file");
  app.add_option("--frames", o.frames, "Frames to run before the screenshot")
      ->check(CLI::Range(1, 100000))
      ->capture_default_str();
  app.add_flag("--touch", o.touch, "Show the on-screen touch controls");
  app.add_option("--autoplay", o.autoplay, "Let the bot play: 'mission N' or 'survival'");
  app.add_option("--runs", o.runs, "Autoplay runs")->check(CLI::Range(1, 1000));
  app.add_option("--scene", o.scene, "First scene to load (0 menu, 1 missions, 2 survival)")
      ->check(CLI::Range(0, 2))
      ->capture_default_str();
  // The flag needs a plain bool to write to, while o.vsync has a third state, unset. This local
  // takes the value, and the count after parsing tells whether either spelling was given.
  bool vsync = true;
  CLI::Option* vsyncFlag = app.add_flag(
      "--vsync,!--no-vsync", vsync,
      "Wait for the display between frames, or not, for this run (default: the setting)");
  app.add_flag("--fullscreen", o.fullscreen, "Start full screen this run (default: the setting)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for help also arrives here as an exception. exit() prints the help or the error and
    // gives the code: 0 for help, non-zero for a bad option.
    return app.exit(e);
  }
  if (vsyncFlag->count() > 0) o.vsync = vsync;
  return std::nullopt;
}

}  // namespace outpost

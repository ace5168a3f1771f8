// Lines typed into the automation console over the shipped menu: a line it cannot use is one
// error result, never a crash. Lines that only make the run long (many frames, loads,
// screenshots) are left out, and a scene the menu starts is an empty one, so that the fuzzer
// spends its time on the reading.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSession.h"
#include "app/console/AutomationConsole.h"
#include "app/console/ConsoleCommandLine.h"
#include "app/console/ConsoleError.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/scene/SceneFileSource.h"

using namespace outpost;

namespace {

// The shipped menu, read once and built afresh at each load; every other scene is empty.
class MenuOnly : public SceneSource {
 public:
  MenuOnly()
      : files_(std::make_shared<SceneFileSource>(
            [assets = Resources()](const std::string& path) { return assets.readText(path); })),
        menu_(files_->prepare(0)),
        empty_(files_->read("scenes/empty.json", R"({"objects": []})")) {}
  std::shared_ptr<const void> prepare(int index) override { return index == 0 ? menu_ : empty_; }
  void build(const std::shared_ptr<const void>& prepared, World& world, Scene& scene) override {
    files_->build(prepared, world, scene);
  }

 private:
  std::shared_ptr<SceneFileSource> files_;
  std::shared_ptr<const void> menu_;
  std::shared_ptr<const void> empty_;
};

bool onlyMakesItLong(std::string_view line) {
  std::vector<std::string> words;
  try {
    words = ConsoleCommandLine::split(line);
  } catch (const ConsoleError&) {
    return false;
  }
  if (words.empty()) return false;
  const std::string& command = words.front();
  if (command == "load" || command == "screenshot" || command == "quit") return true;
  if ((command == "frames" || command == "seconds") && words.size() > 1) {
    double amount = 0;
    auto [end, error] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), amount);
    return error != std::errc() || amount > 5;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GameSession& session = fuzzing::session();
  static AutomationConsole console = [&] {
    session.world().setSceneSource(std::make_shared<MenuOnly>());
    AutomationConsole::Setup setup;
    setup.fixedDelta = session.fixedDelta();
    setup.host = session.simulatedHost();
    return AutomationConsole(session.world(), std::move(setup));
  }();
  // Back to the menu as it starts now and then, so that what earlier inputs did fades.
  static int runs = 0;
  if (runs++ % 64 == 0) console.run("load 0");
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (int lines = 0; !input.empty() && lines < 16; ++lines) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (!onlyMakesItLong(line)) console.run(line);
  }
  fuzzing::forgetLastInput();
  return 0;
}

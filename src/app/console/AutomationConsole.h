// The automation console: runs one command a line against a world and answers each with one
// JSON line, {"ok":true,"value":...} or {"ok":false,"error":"..."}. See docs/console.md.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/TypeRegistry.h"
#include "platform/engine/input/Key.h"

namespace outpost {

class World;
class SceneObject;
class Component;
class SimulatedHost;

class AutomationConsole {
 public:
  // Writes a PNG of the current frame, `width` x `height` pixels, to the path; throws (with the
  // cause) when it cannot.
  using ScreenshotTaker = std::function<void(const std::string& path, int width, int height)>;

  struct Setup {
    float fixedDelta = 1.0f / 40;         // seconds per frame the console advances
    std::shared_ptr<SimulatedHost> host;  // null: `host` commands are errors
    ScreenshotTaker screenshot;           // null: no renderer, `screenshot` is an error
  };

  AutomationConsole(World& world, Setup setup);

  // Runs one command line and returns its result line (without the newline).
  std::string run(std::string_view line);
  // True once `quit` ran.
  bool finished() const { return finished_; }
  // Runs the lines of `in` until `quit` or the end, writing and flushing each result at once.
  void runScript(std::istream& in, std::ostream& out);

 private:
  using Words = std::vector<std::string>;
  struct Command {
    std::string usage;
    std::size_t minArgs, maxArgs;
    std::function<std::string(const Words&)> handler;  // the value as JSON text
  };

  void addCommands();
  void add(std::string name, std::string usage, std::size_t minArgs, std::size_t maxArgs,
           std::function<std::string(const Words&)> handler);
  void advance(int frames);
  SceneObject& objectAt(const std::string& path) const;
  Component& componentOf(SceneObject& object, const std::string& typeName) const;
  const FieldInfo& fieldOf(Component& component, const std::string& name) const;
  static Value jsonFor(const std::string& word);
  Value valueFor(const std::string& word, const FieldType& type) const;
  Value argumentFor(const std::string& word, ArgKind kind) const;
  // The active objects carrying a component of the registered type, persistent scene first.
  std::vector<SceneObject*> carriers(const std::string& typeName) const;
  // Calls a registered method with its argument given as a console word (or none).
  Value invoke(Component& component, const std::string& methodName,
               const std::string* argWord) const;

  std::string load(const Words& w);
  std::string pref(const Words& w);
  std::string find(const Words& w);
  std::string get(const Words& w);
  std::string set(const Words& w);
  std::string call(const Words& w);
  std::string callAll(const Words& w);
  std::string host(const Words& w);
  std::string log(const Words& w);
  std::string key(const Words& w);

  World& world_;
  Setup setup_;
  std::map<std::string, Command, std::less<>> commands_;
  std::vector<Key> releaseAfterFrame_;  // keys pressed by `key NAME press`
  bool finished_ = false;
};

}  // namespace outpost

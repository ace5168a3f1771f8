/*
 * Turns text commands into actions on a World and answers each with a JSON reply, so a script can
 * play and inspect the game. The constructor fills a table that ties a command name to its usage,
 * argument limits and handler; run() splits the line, checks the count and puts the handler's JSON
 * text into the reply. Handlers share lookups for objects, components and fields that throw
 * ConsoleError, and run() turns any std::exception into an error reply, so a bad command does not
 * stop the script. World::step is called only from advance(), so a script decides when frames pass
 * between its other commands.
 */
#include "app/console/AutomationConsole.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/console/ConsoleCommandLine.h"
#include "app/console/ConsoleError.h"
#include "app/console/ConsoleValues.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/DebugOverlay.h"
#include "platform/engine/scene/JsonError.h"
#include "platform/engine/scene/ValueJson.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/host/SimulatedHost.h"

namespace outpost {

namespace {

// Compact output without line breaks. Bytes that are not valid UTF-8 are replaced instead of
// throwing, which matters in run()'s catch block: an exception from there would leave run().
std::string dump(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string inQuotes(const std::string& s) {
  return "'" + s + "'";
}

// The whole word has to be consumed, so "12x", "1.5", an empty word and a value beyond 64 bits are
// all refused.
std::int64_t parseInt(const std::string& word, const char* what) {
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size())
    throw ConsoleError(std::string(what) + " must be a whole number, got " + inQuotes(word));
  return v;
}

double parseNumber(const std::string& word, const char* what) {
  // strtod reports where it stopped through `end`; for an empty word it is not called and `end`
  // stays null, hence the separate test for emptiness. It also reads "inf" and "nan" and turns
  // 1e999 into infinity, which isfinite() refuses.
  char* end = nullptr;
  double v = word.empty() ? NAN : std::strtod(word.c_str(), &end);
  if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(v))
    throw ConsoleError(std::string(what) + " must be a number, got " + inQuotes(word));
  return v;
}

// A number for a float: one beyond the float range would turn into infinity.
float parseFloat(const std::string& word, const char* what) {
  const double v = parseNumber(word, what);
  // The test is made on the double, before narrowing: 1e39 is a fine double but lies above the
  // float maximum of about 3.4e38.
  if (std::fabs(v) > double(std::numeric_limits<float>::max()))
    throw ConsoleError(std::string(what) + " is beyond the float range, got " + inQuotes(word));
  return float(v);
}

void expectOneOf(const std::string& word, std::initializer_list<const char*> choices,
                 const std::string& usage) {
  for (const char* c : choices)
    if (word == c) return;
  throw ConsoleError("usage: " + usage);
}

// The active objects carrying a component of the type, depth first from `object`.
void collect(SceneObject& object, const std::string& typeName, std::vector<SceneObject*>& out) {
  // Nothing below an inactive object can be active in the hierarchy, so the walk stops here rather
  // than visiting the children.
  if (!object.activeInHierarchy() || object.isDestroying()) return;
  // An object is listed once, even if it carries several components of the type.
  if (object.getComponent(typeName)) out.push_back(&object);
  for (const auto& child : object.children()) collect(*child, typeName, out);
}

}  // namespace

// The handlers registered here capture `this`, so the console must stay at one address for as long
// as it is used, and the world must outlive it.
AutomationConsole::AutomationConsole(World& world, Setup setup)
    : world_(world), setup_(std::move(setup)) {
  addCommands();
}

// The limits count the words after the command name. emplace() keeps the entry that is already
// there, so adding a name twice leaves the first handler in place.
void AutomationConsole::add(std::string name, std::string usage, std::size_t minArgs,
                            std::size_t maxArgs, std::function<std::string(const Words&)> handler) {
  commands_.emplace(std::move(name),
                    Command{std::move(usage), minArgs, maxArgs, std::move(handler)});
}

// Handlers receive the whole split line: w.at(0) is the command name and arguments start at
// w.at(1). Each returns text that is already JSON, with "null" where there is nothing to report.
void AutomationConsole::addCommands() {
  add("load", "load N", 1, 1, [this](const Words& w) { return load(w); });
  add("frames", "frames N", 1, 1, [this](const Words& w) {
    std::int64_t n = parseInt(w.at(1), "N");
    // Checked while still 64 bits wide, so the cast to int below cannot lose anything.
    if (n < 0 || n > 10'000'000) throw ConsoleError("N must be 0 to 10000000");
    advance(int(n));
    return dump(world_.time().frame);
  });
  add("seconds", "seconds S", 1, 1, [this](const Words& w) {
    double s = parseNumber(w.at(1), "S");
    if (s < 0 || s > 1e6) throw ConsoleError("S must be 0 to 1000000");
    // Time passes in whole frames, rounded to the nearest: with a fixedDelta of 0.03, S of 0.05 is
    // 1.67 frames and runs 2, while S of 0.01 runs none.
    advance(int(std::lround(s / setup_.fixedDelta)));
    return dump(world_.time().realTime);
  });
  add("click", "click PATH", 1, 1, [this](const Words& w) {
    UiOutcome outcome = EventSystem::of(world_).click(objectAt(w.at(1)));
    if (!outcome) throw ConsoleError(outcome.reason);
    return std::string("null");
  });
  add("tap", "tap X Y", 2, 2, [this](const Words& w) {
    Vec2 point{parseFloat(w.at(1), "X"), parseFloat(w.at(2), "Y")};
    UiOutcome outcome = EventSystem::of(world_).tap(point);
    if (!outcome) throw ConsoleError(outcome.reason);
    return std::string("null");
  });
  add("key", "key NAME down|up|press", 2, 2, [this](const Words& w) { return key(w); });
  add("axis", "axis NAME V", 2, 2, [this](const Words& w) {
    float v = parseFloat(w.at(2), "V");
    inputOf(world_).setAxis(w.at(1), v);
    return dump(v);
  });
  add("slider", "slider PATH V", 2, 2, [this](const Words& w) {
    SceneObject& object = objectAt(w.at(1));
    UiOutcome outcome = EventSystem::of(world_).setSlider(object, parseFloat(w.at(2), "V"));
    if (!outcome) throw ConsoleError(outcome.reason);
    // The reply is what the slider holds afterwards, not the V that was asked for.
    Slider* slider = object.getComponent<Slider>();
    return slider ? dump(slider->value()) : std::string("null");
  });
  add("pref", "pref get KEY int|float|text | pref set KEY int|float|text V", 3, 4,
      [this](const Words& w) { return pref(w); });
  add("find", "find TYPE", 1, 1, [this](const Words& w) { return find(w); });
  add("active", "active PATH", 1, 1,
      [this](const Words& w) { return dump(objectAt(w.at(1)).activeInHierarchy()); });
  add("children", "children PATH", 1, 1, [this](const Words& w) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& child : objectAt(w.at(1)).children()) out.push_back(child->path());
    return dump(out);
  });
  add("ui", "ui PATH", 1, 1,
      [this](const Words& w) { return dump(ConsoleValues::ui(objectAt(w.at(1)))); });
  add("get", "get PATH TYPE FIELD", 3, 3, [this](const Words& w) { return get(w); });
  add("set", "set PATH TYPE FIELD V", 4, 4, [this](const Words& w) { return set(w); });
  add("call", "call PATH TYPE METHOD [ARG]", 3, 4, [this](const Words& w) { return call(w); });
  add("callall", "callall TYPE METHOD [ARG]", 2, 3, [this](const Words& w) { return callAll(w); });
  add("text", "text PATH", 1, 1, [this](const Words& w) {
    SceneObject& object = objectAt(w.at(1));
    Text* text = object.getComponent<Text>();
    if (!text) throw ConsoleError(inQuotes(object.path()) + " has no Text");
    return dump(text->text);
  });
  add("scene", "scene", 0, 0, [this](const Words&) { return dump(world_.activeSceneIndex()); });
  add("timescale", "timescale", 0, 0, [this](const Words&) { return dump(world_.timeScale()); });
  add("state", "state", 0, 0, [this](const Words&) { return dump(ConsoleValues::state(world_)); });
  add("host", "host requests | host send METHOD [TEXT]", 1, 3,
      [this](const Words& w) { return host(w); });
  add("log", "log", 0, 0, [this](const Words& w) { return log(w); });
  add("screenshot", "screenshot FILE [WIDTH HEIGHT]", 1, 3, [this](const Words& w) {
    if (!setup_.screenshot)
      throw ConsoleError(
          "no renderer: screenshots need the renderer, which a headless run has not");
    // The table's limits of 1 to 3 arguments let a width without a height through. Counting the
    // command name, FILE alone makes 2 words and the full form 4, so 3 is the incomplete one.
    if (w.size() == 3) throw ConsoleError("usage: screenshot FILE [WIDTH HEIGHT]");
    int width = 1280, height = 720;
    if (w.size() == 4) {
      width = int(parseInt(w.at(2), "WIDTH"));
      height = int(parseInt(w.at(3), "HEIGHT"));
      if (width < 16 || height < 16 || width > 4096 || height > 4096)
        throw ConsoleError("WIDTH and HEIGHT must be 16 to 4096");
    }
    setup_.screenshot(w.at(1), width, height);
    return dump(w.at(1));
  });
  add("debugdraw", "debugdraw on|off", 1, 1, [this](const Words& w) {
    expectOneOf(w.at(1), {"on", "off"}, "debugdraw on|off");
    DebugOverlay& overlay = DebugOverlay::of(world_);
    overlay.enabled = w.at(1) == "on";
    return dump(overlay.enabled);
  });
  add("quit", "quit", 0, 0, [this](const Words&) {
    // Only runScript() looks at this flag, before reading its next line, so the reply to quit is
    // still written.
    finished_ = true;
    return std::string("null");
  });
}

std::string AutomationConsole::run(std::string_view line) {
  try {
    Words words = ConsoleCommandLine::split(line);
    if (words.empty()) throw ConsoleError("empty command");
    auto it = commands_.find(words.front());
    if (it == commands_.end()) throw ConsoleError("unknown command " + inQuotes(words.front()));
    const Command& command = it->second;
    std::size_t args = words.size() - 1;
    // For example "tap 3" has one argument where two are needed, and the reply is {"error":"usage:
    // tap X Y","ok":false}.
    if (args < command.minArgs || args > command.maxArgs)
      throw ConsoleError("usage: " + command.usage);
    // The handler's text is pasted in unescaped, so a handler returning a bare word instead of
    // JSON would spoil the whole reply.
    return "{\"ok\":true,\"value\":" + command.handler(words) + "}";
  } catch (const std::exception& e) {
    return dump({{"ok", false}, {"error", e.what()}});
  }
}

void AutomationConsole::runScript(std::istream& in, std::ostream& out) {
  std::string line;
  // finished_ is tested first, so no line after quit is taken from the stream.
  while (!finished_ && std::getline(in, line)) {
    if (ConsoleCommandLine::isEmpty(line)) continue;
    // Flushed after each reply, so a program that waits for an answer before sending its next
    // command is not left hanging on a buffer.
    out << run(line) << '\n' << std::flush;
  }
}

// Steps the world and lets go of keys given with "press". After "key NAME press" and "frames 3",
// the key is down in the first frame and up in the other two. With zero frames nothing is
// released, and the key waits for the next frame that runs.
void AutomationConsole::advance(int frames) {
  for (int i = 0; i < frames; ++i) {
    world_.step(setup_.fixedDelta);
    // A pressed key was down for the frame just run; it reads up in the next one.
    for (Key k : releaseAfterFrame_) inputOf(world_).releaseKey(k);
    releaseAfterFrame_.clear();
  }
}

SceneObject& AutomationConsole::objectAt(const std::string& path) const {
  SceneObject* object = path.empty() ? nullptr : world_.find(path);
  // An object already being destroyed counts as absent, so commands do not act on something about
  // to go.
  if (!object || object->isDestroying()) throw ConsoleError("no object at " + inQuotes(path));
  return *object;
}

Component& AutomationConsole::componentOf(SceneObject& object, const std::string& typeName) const {
  // Asking the registry first tells a misspelt type apart from a real type that this object does
  // not carry.
  if (!TypeRegistry::get().find(typeName))
    throw ConsoleError("unknown component type " + inQuotes(typeName));
  Component* component = object.getComponent(typeName);
  if (!component) throw ConsoleError(inQuotes(object.path()) + " has no " + typeName);
  return *component;
}

const FieldInfo& AutomationConsole::fieldOf(Component& component, const std::string& name) const {
  // Only registered fields are found, not every C++ member: AutoplayBot's describe() registers
  // `mode` and `mission`, so those can be read here, but `firing_` cannot.
  const FieldInfo* field = component.typeInfo().field(name);
  if (!field) throw ConsoleError(component.typeName() + " has no field " + inQuotes(name));
  return *field;
}

// A word is read as JSON; a word that is not JSON is taken as text, so that names, paths and
// enum values need no quotes. JSON that is refused (nested too deep, a key given twice) is an
// error. Text fields and arguments take the word as it is.
Value AutomationConsole::jsonFor(const std::string& word) {
  try {
    return ValueJson::parse(word);
  } catch (const JsonError& e) {
    // An error with an offset is a syntax error, so a word such as Main/Panel falls through and
    // becomes text. One without an offset is JSON that was refused, and passing that on as text
    // would hide the mistake.
    if (e.offset() == JsonError::kNoOffset) throw ConsoleError(e.what());
    return Value(word);
  }
}

Value AutomationConsole::valueFor(const std::string& word, const FieldType& type) const {
  // Decided before any JSON parsing, so the word 12 stays the text "12" in a text field instead of
  // becoming a number.
  if (type.kind == FieldKind::Text) return Value(word);
  if (type.kind == FieldKind::Listeners) throw ConsoleError("events cannot be set here");
  const Value json = jsonFor(word);
  // Paths to objects are resolved through objectAt(), so a wrong one ends the command with the
  // same "no object at" error as a wrong PATH.
  return ValueJson::toField(json, type,
                            [this](const std::string& path) { return &objectAt(path); });
}

// The counterpart of valueFor() for method arguments. ArgKind::None does not get this far, as
// invoke() refuses a word for such a method.
Value AutomationConsole::argumentFor(const std::string& word, ArgKind kind) const {
  if (kind == ArgKind::Text) return Value(word);
  const Value json = jsonFor(word);
  return ValueJson::toArgument(json, kind,
                               [this](const std::string& path) { return &objectAt(path); });
}

std::string AutomationConsole::load(const Words& w) {
  std::int64_t index = parseInt(w.at(1), "N");
  if (index < 0 || index > 1000) throw ConsoleError("N must be 0 to 1000");
  world_.loadSceneNow(int(index));
  // One frame lets the new scene's components start, as the first frame of a load does.
  advance(1);
  // Checked after the frame, so this fails both when the load did not take effect and when that
  // first frame already moved on to another scene.
  if (world_.activeSceneIndex() != int(index))
    throw ConsoleError("scene " + std::to_string(index) + " did not become active");
  return dump(index);
}

std::string AutomationConsole::key(const Words& w) {
  std::optional<Key> k = parseKey(w.at(1));
  if (!k) throw ConsoleError("unknown key " + inQuotes(w.at(1)));
  const std::string& action = w.at(2);
  expectOneOf(action, {"down", "up", "press"}, "key NAME down|up|press");
  EngineInput& input = inputOf(world_);
  if (action == "up") {
    input.releaseKey(*k);
  } else {
    input.pressKey(*k);
    // advance() releases the key after the next frame; releasing it here would leave no frame in
    // which the game could see it held.
    if (action == "press") releaseAfterFrame_.push_back(*k);
  }
  return "null";
}

std::string AutomationConsole::pref(const Words& w) {
  const std::string usage = commands_.at("pref").usage;
  const std::string& verb = w.at(1);
  expectOneOf(verb, {"get", "set"}, usage);
  // The table allows 3 or 4 arguments for either verb; the exact count depends on the verb. With
  // the command name, get takes 4 words and set takes 5.
  if (w.size() != (verb == "get" ? 4u : 5u)) throw ConsoleError("usage: " + usage);
  const std::string& key = w.at(2);
  const std::string& type = w.at(3);
  expectOneOf(type, {"int", "float", "text"}, usage);
  if (!world_.hasPreferences()) throw ConsoleError("no preference store");
  PreferenceStore& prefs = world_.prefs();
  if (verb == "set") {
    const std::string& v = w.at(4);
    if (type == "int") {
      std::int64_t i = parseInt(v, "V");
      // Refuses a value such as 3000000000, which parseInt() accepts but the 32-bit cast below
      // would change.
      if (i < INT32_MIN || i > INT32_MAX) throw ConsoleError("V does not fit an int");
      prefs.writeInt(key, std::int32_t(i));
    } else if (type == "float") {
      prefs.writeFloat(key, parseFloat(v, "V"));
    } else {
      prefs.writeText(key, v);
    }
  }
  // Reached by both verbs, so set answers with the value read back from the store in the type just
  // written.
  if (type == "int") return dump(prefs.readInt(key));
  if (type == "float") return dump(prefs.readFloat(key));
  return dump(prefs.readText(key));
}

// Searches the persistent scene first, then the active one. An unknown type throws, so an empty
// result means the type exists but no active object carries it.
std::vector<SceneObject*> AutomationConsole::carriers(const std::string& typeName) const {
  if (!TypeRegistry::get().find(typeName))
    throw ConsoleError("unknown component type " + inQuotes(typeName));
  std::vector<SceneObject*> out;
  for (Scene* scene : {&world_.persistentScene(), &world_.activeScene()})
    for (const auto& root : scene->roots()) collect(*root, typeName, out);
  return out;
}

std::string AutomationConsole::find(const Words& w) {
  nlohmann::json out = nlohmann::json::array();
  for (SceneObject* object : carriers(w.at(1))) out.push_back(object->path());
  return dump(out);
}

std::string AutomationConsole::get(const Words& w) {
  Component& component = componentOf(objectAt(w.at(1)), w.at(2));
  const FieldInfo& field = fieldOf(component, w.at(3));
  // Field accessors take an untyped pointer to the complete object. dynamic_cast to void* yields
  // that address even where the Component base does not sit at its start.
  return ValueJson::printField(field.get(dynamic_cast<void*>(&component)), field.type);
}

std::string AutomationConsole::set(const Words& w) {
  Component& component = componentOf(objectAt(w.at(1)), w.at(2));
  const FieldInfo& field = fieldOf(component, w.at(3));
  if (field.readOnly || !field.set)
    throw ConsoleError(component.typeName() + "." + field.name + " is read-only");
  void* owner = dynamic_cast<void*>(&component);
  // The word is converted before the setter is entered, so a value that cannot be converted leaves
  // the field as it was.
  field.set(owner, valueFor(w.at(4), field.type));
  // Read again after the write, so the reply shows what the field now holds rather than what was
  // typed.
  return ValueJson::printField(field.get(owner), field.type);
}

// A null `argWord` means that no argument was given, which differs from an empty word. The two
// checks make its presence agree with the method's declared kind before anything is called.
Value AutomationConsole::invoke(Component& component, const std::string& methodName,
                                const std::string* argWord) const {
  const MethodInfo* method = component.typeInfo().method(methodName);
  if (!method) throw ConsoleError(component.typeName() + " has no method " + inQuotes(methodName));
  if (method->arg == ArgKind::None && argWord)
    throw ConsoleError(component.typeName() + "." + method->name + " takes no argument");
  if (method->arg != ArgKind::None && !argWord)
    throw ConsoleError(component.typeName() + "." + method->name + " needs an argument (" +
                       argKindName(method->arg) + ")");
  Value arg;
  if (argWord) arg = argumentFor(*argWord, method->arg);
  return method->invoke(component, argWord ? &arg : nullptr);
}

std::string AutomationConsole::call(const Words& w) {
  Component& component = componentOf(objectAt(w.at(1)), w.at(2));
  // Five words are the command name, PATH, TYPE, METHOD and ARG; with four there is no argument.
  return ValueJson::print(invoke(component, w.at(3), w.size() == 5 ? &w.at(4) : nullptr));
}

std::string AutomationConsole::callAll(const Words& w) {
  const std::string& typeName = w.at(1);
  // Taken beforehand: the calls may add, move or remove objects.
  std::vector<Ref<Component>> targets;
  for (SceneObject* object : carriers(typeName))
    targets.emplace_back(object->getComponent(typeName));
  std::string out = "[";
  for (const Ref<Component>& target : targets) {
    Component* component = target.get();
    // An earlier call may have destroyed this component. It is skipped without a placeholder, so
    // the array can be shorter than the list of carriers.
    if (!component) continue;
    // `out` starts as a lone bracket, so a size above 1 means a result is already there and needs
    // a comma after it.
    if (out.size() > 1) out += ",";
    // If one call throws, the command ends with just the error: the remaining components are not
    // called, and the effects of earlier calls stay though their results are dropped.
    out += ValueJson::print(invoke(*component, w.at(2), w.size() == 4 ? &w.at(3) : nullptr));
  }
  return out + "]";
}

std::string AutomationConsole::host(const Words& w) {
  const std::string usage = commands_.at("host").usage;
  const std::string& verb = w.at(1);
  expectOneOf(verb, {"requests", "send"}, usage);
  if (verb == "send") {
    if (w.size() < 3) throw ConsoleError("usage: " + usage);
    // Sending goes through the world and needs no simulated host; only the listing below does. A
    // missing TEXT is sent as an empty string.
    world_.post(SimulatedHost::kAnswerObject, w.at(2), w.size() > 3 ? w.at(3) : std::string());
    return "null";
  }
  if (w.size() != 2) throw ConsoleError("usage: " + usage);
  if (!setup_.host) throw ConsoleError("no simulated host (run with --host simulated)");
  std::vector<HostRequest> requests = setup_.host->requests();
  // The list was copied above, so clearing it here means each request is reported by one "host
  // requests" only.
  setup_.host->clearRequests();
  nlohmann::json out = nlohmann::json::array();
  for (const HostRequest& r : requests) {
    nlohmann::json args = nlohmann::json::array();
    // The visitor adds each argument in the type it holds, so numbers stay numbers in the JSON
    // instead of turning into text.
    for (const HostArg& a : r.args) std::visit([&](const auto& v) { args.push_back(v); }, a);
    out.push_back({{"method", r.method}, {"args", args}, {"text", r.text()}});
  }
  return dump(out);
}

std::string AutomationConsole::log(const Words&) {
  // Starts as an explicit array, so the answer is [] rather than null when no lines were captured.
  nlohmann::json out = nlohmann::json::array();
  for (const LogLine& line : LogSinks::get().takeCaptured())
    out.push_back({{"level", logLevelName(line.level)}, {"text", line.text}});
  return dump(out);
}

}  // namespace outpost

/*
 * Holds the key lists of each action and axis and converts them to and from JSON text. Keyboard
 * and mouse keys live in one array, gamepad buttons in another, both indexed by action, while axes
 * sit in a map by name. The slot methods put one view over all three, choosing the store from the
 * slot's kind and the device, and rebinding is built on them. Loading starts from the defaults and
 * replaces whole key lists; a structural fault deep in the text is thrown as a Refusal and turned
 * into an empty result at the top.
 */
#include "platform/engine/input/InputBindings.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/core/Log.h"

namespace outpost {

namespace {

using Json = nlohmann::json;

// Thrown inside fromJson only, to refuse the whole text from wherever the fault is found.
struct Refusal {
  // A path into the document such as "/axes/Horizontal/negative/1", counting list items from 0.
  std::string where;
  // Worded to follow the path in the log line, as in "/actions is not an object".
  std::string what;
};

[[noreturn]] void refuse(std::string where, std::string what) {
  throw Refusal{std::move(where), std::move(what)};
}

// An item that is not a string refuses the whole text, but a string that names no key only drops
// out of the list, so the result can be shorter than the input or empty.
std::vector<Key> readKeys(const Json& list, const std::string& where) {
  if (!list.is_array()) refuse(where, "is not a list of key names");
  std::vector<Key> keys;
  std::size_t index = 0;
  for (const Json& item : list) {
    const std::string at = fmt::format("{}/{}", where, index++);
    if (!item.is_string()) refuse(at, "is not a key name");
    const auto& name = item.get_ref<const std::string&>();
    if (std::optional<Key> key = parseKey(name)) {
      keys.push_back(*key);
    } else {
      log::warning(fmt::format("Input bindings: {}: unknown key \"{}\" skipped", at, name));
    }
  }
  return keys;
}

// The pointer refers into `object`, so it is good only while that document lives and is unchanged.
const Json* member(const Json& object, const char* name) {
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// The key lists by action under `section`, each handed to `set`; unknown actions are skipped.
template <class Set>
void readActions(const Json& doc, const char* section, Set set) {
  const Json* lists = member(doc, section);
  // A section that is absent leaves whatever the caller already has, here the defaults.
  if (!lists) return;
  const std::string at = std::string("/") + section;
  if (!lists->is_object()) refuse(at, "is not an object");
  for (const auto& [name, list] : lists->items()) {
    const std::string where = at + "/" + name;
    std::optional<Action> action = parseAction(name);
    // Read before the action is checked, so a malformed list refuses the text even under an action
    // name that is unknown.
    std::vector<Key> keys = readKeys(list, where);
    if (action) {
      set(*action, std::move(keys));
    } else {
      log::warning(fmt::format("Input bindings: {}: unknown action skipped", where));
    }
  }
}

Json keyNames(const std::vector<Key>& keys) {
  Json list = Json::array();
  for (Key key : keys) list.push_back(std::string(keyName(key)));
  return list;
}

}  // namespace

InputBindings InputBindings::defaults() {
  InputBindings b;
  b.setKeys(Action::Fire, {Key::Mouse0});
  b.setKeys(Action::Aim, {Key::Mouse1});
  b.setKeys(Action::Jump, {Key::Space});
  b.setKeys(Action::Crouch, {Key::C});
  b.setKeys(Action::Prone, {Key::Z});
  b.setKeys(Action::Sprint, {Key::LeftShift});
  b.setKeys(Action::LeanLeft, {Key::Q});
  b.setKeys(Action::LeanRight, {Key::E});
  b.setKeys(Action::Reload, {Key::R});
  b.setKeys(Action::Grenade, {Key::G});
  b.setKeys(Action::Melee, {Key::V});
  b.setKeys(Action::Use, {Key::F});
  b.setKeys(Action::Weapon1, {Key::Digit1});
  b.setKeys(Action::Weapon2, {Key::Digit2});
  b.setKeys(Action::Weapon3, {Key::Digit3});
  b.setKeys(Action::Weapon4, {Key::Digit4});
  b.setKeys(Action::Weapon5, {Key::Digit5});
  b.setKeys(Action::NextWeapon, {Key::WheelDown});
  b.setKeys(Action::PreviousWeapon, {Key::WheelUp});
  b.setKeys(Action::CameraToggle, {Key::T});
  b.setKeys(Action::Pause, {Key::Escape});
  b.setPadKeys(Action::Fire, {Key::PadRightTrigger});
  b.setPadKeys(Action::Aim, {Key::PadLeftTrigger});
  b.setPadKeys(Action::Jump, {Key::PadA});
  b.setPadKeys(Action::Crouch, {Key::PadB});
  b.setPadKeys(Action::Sprint, {Key::PadLeftStick});
  b.setPadKeys(Action::Reload, {Key::PadX});
  b.setPadKeys(Action::Grenade, {Key::PadDown});
  b.setPadKeys(Action::Melee, {Key::PadRightStick});
  b.setPadKeys(Action::Use, {Key::PadUp});
  // Either button works the action, but order matters: bind() hands only the first key of a list
  // to the other slot in a swap.
  b.setPadKeys(Action::NextWeapon, {Key::PadRightShoulder, Key::PadY});
  b.setPadKeys(Action::PreviousWeapon, {Key::PadLeftShoulder});
  b.setPadKeys(Action::CameraToggle, {Key::PadBack});
  b.setPadKeys(Action::Pause, {Key::PadStart});
  // The negative side comes first: A pulls Horizontal to -1 and D pushes it to +1.
  b.setAxisKeys(kAxisHorizontal, {{Key::A}, {Key::D}});
  b.setAxisKeys(kAxisVertical, {{Key::S}, {Key::W}});
  // Listed without keys so that a saved file names every axis the settings screen can bind.
  b.setAxisKeys(kAxisMouseX, {});
  b.setAxisKeys(kAxisMouseY, {});
  b.setAxisKeys(kAxisScrollWheel, {});
  return b;
}

const std::vector<Key>& InputBindings::keys(Action action) const {
  // The result is a reference, so the empty list for an out-of-range action has to outlive the
  // call.
  static const std::vector<Key> none;
  const std::size_t i = std::size_t(action);
  return i < actions_.size() ? actions_[i] : none;
}

void InputBindings::setKeys(Action action, std::vector<Key> keys) {
  const std::size_t i = std::size_t(action);
  if (i < actions_.size()) actions_[i] = std::move(keys);
}

const std::vector<Key>& InputBindings::padKeys(Action action) const {
  static const std::vector<Key> none;
  const std::size_t i = std::size_t(action);
  return i < pad_.size() ? pad_[i] : none;
}

void InputBindings::setPadKeys(Action action, std::vector<Key> keys) {
  const std::size_t i = std::size_t(action);
  if (i < pad_.size()) pad_[i] = std::move(keys);
}

std::vector<Key> InputBindings::keysOf(const BindingSlot& slot, bool pad) const {
  if (slot.kind == BindingSlot::Kind::Action) return pad ? padKeys(slot.action) : keys(slot.action);
  // Axes have no gamepad store, so the answer is empty rather than the axis's keyboard keys.
  if (pad) return {};
  const AxisKeys* axis = axisKeys(slot.axis);
  if (!axis) return {};
  return slot.kind == BindingSlot::Kind::AxisNegative ? axis->negative : axis->positive;
}

void InputBindings::setKeysOf(const BindingSlot& slot, bool pad, std::vector<Key> keys) {
  if (slot.kind == BindingSlot::Kind::Action) {
    if (pad)
      setPadKeys(slot.action, std::move(keys));
    else
      setKeys(slot.action, std::move(keys));
    return;
  }
  if (pad) return;
  // Works on a copy of both sides, since setAxisKeys replaces the pair: changing the negative keys
  // must keep the positive ones. An axis without an entry starts with both sides empty.
  AxisKeys axis = axisKeys(slot.axis) ? *axisKeys(slot.axis) : AxisKeys{};
  (slot.kind == BindingSlot::Kind::AxisNegative ? axis.negative : axis.positive) = std::move(keys);
  setAxisKeys(slot.axis, std::move(axis));
}

// The key itself decides which device's lists are searched. The first match in the order of
// `slots` wins, and `except` is passed over so that a slot does not conflict with itself.
std::optional<BindingSlot> InputBindings::slotUsing(Key key, const std::vector<BindingSlot>& slots,
                                                    const BindingSlot& except) const {
  for (const BindingSlot& slot : slots) {
    if (slot == except) continue;
    const std::vector<Key> used = keysOf(slot, isPadKey(key));
    if (std::find(used.begin(), used.end(), key) != used.end()) return slot;
  }
  return std::nullopt;
}

void InputBindings::bind(const BindingSlot& slot, Key key,
                         const std::optional<BindingSlot>& swapWith) {
  const bool pad = isPadKey(key);
  // Copied before anything is written, because the swap below still needs the slot's former keys.
  const std::vector<Key> old = keysOf(slot, pad);
  // With Jump on Space and Crouch on C, binding Jump to C and swapping with Crouch removes C from
  // Crouch, gives it Space, and leaves Jump with C alone. Without a swap slot, other slots that
  // use the key keep it.
  if (swapWith) {
    std::vector<Key> theirs = keysOf(*swapWith, pad);
    std::erase(theirs, key);
    // An empty old list gives nothing back, and a key the other slot already has is not added
    // twice. The other slot's remaining keys stay, behind the one put in front.
    if (!old.empty() && std::find(theirs.begin(), theirs.end(), old.front()) == theirs.end())
      theirs.insert(theirs.begin(), old.front());
    setKeysOf(*swapWith, pad, std::move(theirs));
  }
  // Replaces the slot's list for this device only; extra keys it had there are dropped, and the
  // other device's list is untouched.
  setKeysOf(slot, pad, {key});
}

// Map entries stay in place when other axes are added, so the pointer survives that; a later
// setAxisKeys for the same axis changes what it points to.
const InputBindings::AxisKeys* InputBindings::axisKeys(std::string_view axis) const {
  auto it = axes_.find(axis);
  return it == axes_.end() ? nullptr : &it->second;
}

void InputBindings::setAxisKeys(std::string_view axis, AxisKeys keys) {
  auto it = axes_.find(axis);
  if (it == axes_.end()) {
    axes_.emplace(std::string(axis), std::move(keys));
  } else {
    it->second = std::move(keys);
  }
}

std::string InputBindings::toJson() const {
  // Ordered, so a saved file lists actions in the order the settings screen shows them.
  nlohmann::ordered_json actions = nlohmann::ordered_json::object();
  // Every action is written, even with an empty list, so an action the player unbound stays
  // unbound after loading instead of falling back to its default.
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const Action action = Action(i);
    actions[std::string(actionName(action))] = keyNames(keys(action));
  }
  nlohmann::ordered_json pad = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const Action action = Action(i);
    pad[std::string(actionName(action))] = keyNames(padKeys(action));
  }
  nlohmann::ordered_json axes = nlohmann::ordered_json::object();
  for (const auto& [name, keys] : axes_) {
    axes[name] = {{"negative", keyNames(keys.negative)}, {"positive", keyNames(keys.positive)}};
  }
  nlohmann::ordered_json doc;
  doc["actions"] = std::move(actions);
  doc["gamepad"] = std::move(pad);
  doc["axes"] = std::move(axes);
  return doc.dump(2) + "\n";
}

std::optional<InputBindings> InputBindings::fromJson(std::string_view text) {
  Json doc;
  try {
    // Parsing has its own try block because a syntax error arrives as the library's exception,
    // whereas faults in the document's shape arrive as a Refusal.
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    log::warning(fmt::format("Input bindings: refused, not JSON: {}", e.what()));
    return std::nullopt;
  }
  try {
    if (!doc.is_object()) refuse("/", "is not an object");
    // Filled locally and returned only at the end, so a refusal halfway through discards
    // everything read so far.
    InputBindings b = defaults();
    readActions(doc, "actions", [&](Action a, std::vector<Key> keys) { b.setKeys(a, keys); });
    readActions(doc, "gamepad", [&](Action a, std::vector<Key> keys) { b.setPadKeys(a, keys); });
    if (const Json* axes = member(doc, "axes")) {
      if (!axes->is_object()) refuse("/axes", "is not an object");
      for (const auto& [name, entry] : axes->items()) {
        const std::string where = "/axes/" + name;
        if (!entry.is_object()) refuse(where, "is not an object");
        // Starts empty, not from the defaults: an entry that gives only "positive" clears the
        // axis's negative keys. Axes the text does not mention keep their defaults, and names not
        // among the defaults are added.
        AxisKeys keys;
        if (const Json* negative = member(entry, "negative")) {
          keys.negative = readKeys(*negative, where + "/negative");
        }
        if (const Json* positive = member(entry, "positive")) {
          keys.positive = readKeys(*positive, where + "/positive");
        }
        b.setAxisKeys(name, std::move(keys));
      }
    }
    return b;
  } catch (const Refusal& r) {
    log::warning(fmt::format("Input bindings: refused, {} {}", r.where, r.what));
    return std::nullopt;
  }
}

}  // namespace outpost

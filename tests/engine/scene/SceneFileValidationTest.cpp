/*
 * Loads broken scene files through SceneFileSource and checks that each is refused with one exact
 * SceneFileError text while the scene that was running stays in place. Small builders wrap a
 * faulty fragment in a complete scene, and a table pairs each scene and its templates with the
 * message it must give. One looping test puts every row into an in-memory file set, loads a good
 * scene 0 and then tries scene 1. Two more tests cover a scene file that does not exist and a
 * fault that comes after an object with a wake probe. The messages hold line and column, so scene
 * texts and messages must change together.
 */
#include <gtest/gtest.h>

#include "InMemoryFiles.h"
#include "SceneTestComponents.h"
#include "platform/engine/scene/SceneFileError.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "support/EngineFixture.h"

namespace outpost::testing {
namespace {

// Rows are filled by position, so a new member or another order here means editing the rows as
// well.
struct BadFile {
  const char* fault;                                           // what the case shows
  std::string scene;                                           // scenes/1.json
  // Each pair is served as a file of its own: the name "Crate" becomes templates/Crate.json, which
  // is what "template": "Crate" in a scene asks for. The list is empty where a row needs no
  // template, or where the missing template is the fault.
  std::vector<std::pair<std::string, std::string>> templates;  // name, text
  // The whole of what(): file, line and column counted from 1, a JSON pointer, then the fault.
  // Faults of JSON syntax and of the root value carry no pointer, as in "scenes/1.json:1:1: a
  // scene must be a JSON object, not an array". A fault inside a template is followed by the place
  // that used the template.
  std::string message;
};

// A scene with one object "A" carrying the components given, and an object "Mark" with none.
std::string withComponents(const std::string& components) {
  // The text before the components is 60 characters long, so the first component opens at column
  // 61. For {"type": "CallJournl"} the type's value then stands at column 70, as its message says.
  // "Mark" comes first, which makes "A" /objects/1 in the pointers and gives references a real
  // object that lacks the wanted component. Any change to this text, even a space, moves the
  // columns of the rows built with it.
  return R"({"objects": [{"name": "Mark"}, {"name": "A", "components": [)" + components + "]}]}";
}
// Takes the members of the fields object without the braces around them.
std::string everyKind(const std::string& fields) {
  // This adds 38 characters to the 60 of withComponents, so the first field's key starts at column
  // 99. With "ratio": 1e39 the key fills columns 99 to 105 and the number starts at 108, the
  // column in that row's message.
  return withComponents(R"({"type": "EveryFieldKind", "fields": {)" + fields + "}}");
}
// Gives "A" a CallJournal and an EventSource with one listener. `field` is the bare name of the
// event and `entry` the listener's whole JSON object.
std::string listener(const std::string& field, const std::string& entry) {
  // CallJournal comes first so that a listener can name "A" as a target that has the component;
  // the EventSource is therefore /components/1 in the pointers. An entry under onPing opens at
  // column 132, and under onCount, one letter longer, at 133.
  return withComponents(R"({"type": "CallJournal"}, {"type": "EventSource", "fields": {")" + field +
                        R"(": [)" + entry + "]}}");
}

// The column is that of the faulty value, not of its key: in {"objets": []} the key starts at
// column 2, but the message says 12, where the array opens. A duplicate key is placed at its first
// value: for "A" and then "B" under "name" that is column 23, not 36. Pointers count array
// elements from 0 and write a '/' inside a key as ~1, so the override "Lid/CallJournal.small"
// appears as Lid~1CallJournal.small. Faults in a listener point to the wrong member, or to the
// whole entry when a needed argument is absent.
const std::vector<BadFile> kBadFiles = {
    {"malformed JSON",
     R"({"objects": [{"name": "A",}]})",
     {},
     "scenes/1.json:1:27: malformed JSON: syntax error while parsing object key - unexpected '}'; "
     "expected string literal"},
    {"JSON cut short",
     "{\"objects\": [\n  {\"name\": \"A\"}\n",
     {},
     "scenes/1.json:3:1: malformed JSON: syntax error while parsing array - unexpected end of "
     "input; expected ']'"},
    {"duplicate key",
     R"({"objects": [{"name": "A", "name": "B"}]})",
     {},
     "scenes/1.json:1:23: /objects/0/name: duplicate key 'name'"},
    {"scene is not an object",
     "[]",
     {},
     "scenes/1.json:1:1: a scene must be a JSON object, not an array"},
    {"unknown key in the scene",
     R"({"objets": []})",
     {},
     "scenes/1.json:1:12: /objets: unknown key 'objets' (a scene has settings, objects)"},
    {"unknown key in an object",
     R"({"objects": [{"name": "A", "colour": 1}]})",
     {},
     "scenes/1.json:1:38: /objects/0/colour: unknown key 'colour' (an object has name, tag, "
     "layer, active, node, components, children)"},
    {"number beyond the float range",
     everyKind(R"("ratio": 1e39)"),
     {},
     "scenes/1.json:1:108: /objects/1/components/0/fields/ratio: expected a number within the "
     "float range, got number 1e+39"},
    {"vector part beyond the float range",
     everyKind(R"("offset": [0, -1e39, 0])"),
     {},
     "scenes/1.json:1:113: /objects/1/components/0/fields/offset/1: expected a number within the "
     "float range, got number -1e+39"},
    {"node position beyond the float range",
     R"({"objects": [{"name": "A", "node": {"position": [1e39, 0, 0]}}]})",
     {},
     "scenes/1.json:1:50: /objects/0/node/position/0: expected a number within the float range, "
     "got number 1e+39"},
    {"capsule radius of 0",
     withComponents(R"({"type": "CapsuleCollider", "fields": {"radius": 0}})"),
     {},
     "scenes/1.json:1:110: /objects/1/components/0/fields/radius: expected a number above 0, got "
     "number 0"},
    {"capsule radius of -5",
     withComponents(R"({"type": "CapsuleCollider", "fields": {"radius": -5}})"),
     {},
     "scenes/1.json:1:110: /objects/1/components/0/fields/radius: expected a number above 0, got "
     "number -5"},
    {"agent speed of 1e39",
     withComponents(R"({"type": "NavAgent", "fields": {"speed": 1e39}})"),
     {},
     "scenes/1.json:1:102: /objects/1/components/0/fields/speed: expected a number within the "
     "float range, got number 1e+39"},
    {"volume above its range",
     withComponents(R"({"type": "SoundEmitter", "fields": {"volume": 1.5}})"),
     {},
     "scenes/1.json:1:107: /objects/1/components/0/fields/volume: expected a number 0 to 1, got "
     "number 1.5"},
    {"box size of 0 on one axis",
     withComponents(R"({"type": "BoxCollider", "fields": {"size": [1, 0, 1]}})"),
     {},
     "scenes/1.json:1:108: /objects/1/components/0/fields/size/1: expected a number above 0, got "
     "number 0"},
    {"template override out of range",
     R"({"objects": [{"template": "Ball", "overrides": {"SphereCollider.radius": -1}}]})",
     {{"Ball", R"({"name": "Ball", "components": [{"type": "SphereCollider"}]})"}},
     "scenes/1.json:1:74: /objects/0/overrides/SphereCollider.radius: expected a number above 0, "
     "got number -1"},
    {"scale of 0",
     R"({"objects": [{"name": "A", "node": {"scale": [1, 0, 1]}}]})",
     {},
     "scenes/1.json:1:46: /objects/0/node/scale: a scale of 0 flattens the object; each axis "
     "needs a non-zero scale"},
    {"object without a name",
     R"({"objects": [{"tag": "x"}]})",
     {},
     "scenes/1.json:1:14: /objects/0: an object needs a name"},
    {"name with a slash",
     R"({"objects": [{"name": "A/B"}]})",
     {},
     "scenes/1.json:1:23: /objects/0/name: a name cannot contain '/' (paths use it): 'A/B'"},
    {"layer out of range",
     R"({"objects": [{"name": "A", "layer": 40}]})",
     {},
     "scenes/1.json:1:37: /objects/0/layer: a layer is 0 to 31, not 40"},
    {"vector of the wrong length",
     R"({"objects": [{"name": "A", "node": {"position": [1, 2]}}]})",
     {},
     "scenes/1.json:1:49: /objects/0/node/position: expected a vec3 as 3 numbers, got 2"},
    {"unknown component type",
     withComponents(R"({"type": "CallJournl"})"),
     {},
     "scenes/1.json:1:70: /objects/1/components/0/type: unknown component type 'CallJournl'"},
    {"unknown field",
     withComponents(R"({"type": "CallJournal", "fields": {"smal": 1}})"),
     {},
     "scenes/1.json:1:104: /objects/1/components/0/fields/smal: CallJournal has no field 'smal'"},
    {"value of the wrong type",
     withComponents(R"({"type": "CallJournal", "fields": {"small": "ten"}})"),
     {},
     "scenes/1.json:1:105: /objects/1/components/0/fields/small: expected int, got string \"ten\""},
    {"integer too large for its field",
     withComponents(R"({"type": "CallJournal", "fields": {"small": 3000000000}})"),
     {},
     "scenes/1.json:1:105: /objects/1/components/0/fields/small: integer 3000000000 out of range"},
    {"read-only field",
     withComponents(R"({"type": "CallJournal", "fields": {"calls": 3}})"),
     {},
     "scenes/1.json:1:105: /objects/1/components/0/fields/calls: CallJournal.calls is read-only"},
    {"static field",
     withComponents(R"({"type": "CallJournal", "fields": {"shared": 3}})"),
     {},
     "scenes/1.json:1:106: /objects/1/components/0/fields/shared: CallJournal.shared is static; "
     "scene files set no statics"},
    {"enum name that is not declared",
     everyKind(R"("stance": "Fly")"),
     {},
     "scenes/1.json:1:109: /objects/1/components/0/fields/stance: expected one of Idle, Walk, "
     "Run, got string \"Fly\""},
    {"colour with an unknown channel",
     everyKind(R"("tint": {"r": 1, "g": 1, "b": 1, "alpha": 1})"),
     {},
     "scenes/1.json:1:141: /objects/1/components/0/fields/tint/alpha: a colour has r, g, b and a; "
     "not 'alpha'"},
    {"path that names no object",
     everyKind(R"("other": "Mark/Nobody")"),
     {},
     "scenes/1.json:1:108: /objects/1/components/0/fields/other: no object at path 'Mark/Nobody'"},
    {"path inside an array",
     everyKind(R"("others": ["Mark", "Nope"])"),
     {},
     "scenes/1.json:1:118: /objects/1/components/0/fields/others/1: no object at path 'Nope'"},
    {"component reference to an object without it",
     everyKind(R"("journal": "Mark")"),
     {},
     "scenes/1.json:1:110: /objects/1/components/0/fields/journal: no CallJournal component on "
     "'Mark'"},
    {"listener method that does not exist",
     listener("onPing", R"({"target": "A", "component": "CallJournal", "method": "Nope"})"),
     {},
     "scenes/1.json:1:186: /objects/1/components/1/fields/onPing/0/method: CallJournal has no "
     "method 'Nope'"},
    {"listener on an unknown component type",
     listener("onPing", R"({"target": "A", "component": "Journal", "method": "Ping"})"),
     {},
     "scenes/1.json:1:161: /objects/1/components/1/fields/onPing/0/component: unknown component "
     "type 'Journal'"},
    {"listener target without the component",
     listener("onPing", R"({"target": "Mark", "component": "CallJournal", "method": "Ping"})"),
     {},
     "scenes/1.json:1:143: /objects/1/components/1/fields/onPing/0/target: no CallJournal "
     "component on 'Mark'"},
    {"listener target that names no object",
     listener("onPing", R"({"target": "Gone", "component": "CallJournal", "method": "Ping"})"),
     {},
     "scenes/1.json:1:143: /objects/1/components/1/fields/onPing/0/target: no object at path "
     "'Gone'"},
    {"listener argument of the wrong type",
     listener("onPing",
              R"({"target": "A", "component": "CallJournal", "method": "TakeInt", "arg": "five"})"),
     {},
     "scenes/1.json:1:204: /objects/1/components/1/fields/onPing/0/arg: expected int, got string "
     "\"five\""},
    {"argument for a method that takes none",
     listener("onPing",
              R"({"target": "A", "component": "CallJournal", "method": "Ping", "arg": 1})"),
     {},
     "scenes/1.json:1:201: /objects/1/components/1/fields/onPing/0/arg: CallJournal.Ping takes no "
     "argument"},
    {"method needs an argument the event does not give",
     listener("onPing", R"({"target": "A", "component": "CallJournal", "method": "TakeInt"})"),
     {},
     "scenes/1.json:1:132: /objects/1/components/1/fields/onPing/0: CallJournal.TakeInt takes int "
     "and the event gives none; give one with \"arg\""},
    {"method argument of another kind than the event's",
     listener("onCount", R"({"target": "A", "component": "CallJournal", "method": "TakeText"})"),
     {},
     "scenes/1.json:1:133: /objects/1/components/1/fields/onCount/0: CallJournal.TakeText takes "
     "text and the event gives int; give one with \"arg\""},
    {"unknown key in a listener",
     listener("onPing", R"({"target": "A", "component": "CallJournal", "methd": "Ping"})"),
     {},
     "scenes/1.json:1:185: /objects/1/components/1/fields/onPing/0/methd: a listener has target, "
     "component, method and arg; not 'methd'"},
    {"unknown template",
     R"({"objects": [{"template": "Ghost"}]})",
     {},
     "scenes/1.json:1:27: /objects/0/template: no template 'Ghost' (templates/Ghost.json)"},
    {"fault inside a template file",
     R"({"objects": [{"template": "Crate"}]})",
     {{"Crate", "{\"name\": \"Crate\",\n \"layer\": \"high\"}"}},
     "templates/Crate.json:2:11: /layer: expected int, got string \"high\" (template 'Crate' used "
     "at scenes/1.json:1:27 /objects/0/template)"},
    {"template that uses itself",
     R"({"objects": [{"template": "Loop"}]})",
     {{"Loop", R"({"name": "Loop", "children": [{"template": "Loop"}]})"}},
     "templates/Loop.json:1:44: /children/0/template: template 'Loop' uses itself (Loop -> Loop) "
     "(template 'Loop' used at scenes/1.json:1:27 /objects/0/template)"},
    {"override of an object the template lacks",
     R"({"objects": [{"template": "Crate", "overrides": {"Lid/CallJournal.small": 1}}]})",
     {{"Crate", R"({"name": "Crate", "components": [{"type": "CallJournal"}]})"}},
     "scenes/1.json:1:75: /objects/0/overrides/Lid~1CallJournal.small: the template 'Crate' has no "
     "object 'Lid'"},
    {"override of a component the object lacks",
     R"({"objects": [{"template": "Crate", "overrides": {"EventSource.onPing": []}}]})",
     {{"Crate", R"({"name": "Crate", "components": [{"type": "CallJournal"}]})"}},
     "scenes/1.json:1:72: /objects/0/overrides/EventSource.onPing: no EventSource component on "
     "'Crate'"},
    {"override key without a component",
     R"({"objects": [{"template": "Crate", "overrides": {"small": 1}}]})",
     {{"Crate", R"({"name": "Crate", "components": [{"type": "CallJournal"}]})"}},
     "scenes/1.json:1:59: /objects/0/overrides/small: an override is "
     "\"[ChildPath/]ComponentType.field\", not 'small'"},
};

// Adds nothing to the fixture but a suite name. GoogleTest builds a new fixture object for each
// TEST_F, so the tests below do not share a world, while the rows of the looping test do.
class SceneFileValidation : public EngineFixture {};

// Each row goes through the same steps in one world: replace the source, load the good scene, fail
// on the bad one, then look at what is left.
TEST_F(SceneFileValidation, EachBadFileFailsWithOneMessageAndTheRunningSceneStays) {
  for (const BadFile& bad : kBadFiles) {
    // The checks below are the same lines for every row, so without this trace a failure would not
    // tell which row caused it.
    SCOPED_TRACE(bad.fault);
    // A new file set for each row keeps templates apart. Several rows define "Crate" with
    // different text, and "unknown template" depends on Ghost being absent.
    InMemoryFiles files;
    files.add("scenes/0.json", R"({"objects": [{"name": "Running"}]})");
    files.add("scenes/1.json", bad.scene);
    for (const auto& [name, text] : bad.templates) files.add("templates/" + name + ".json", text);
    world.setSceneSource(std::make_shared<SceneFileSource>(files.reader()));
    // Scene 0 is loaded again for each row, so a row whose bad scene did load by mistake does not
    // leave that scene running for the next one.
    world.loadSceneNow(0);
    try {
      world.loadSceneNow(1);
      // Reached only if the bad scene loaded. The failure is not fatal, so the remaining rows
      // still run. An exception of a type other than SceneFileError is not caught here and ends
      // the whole test.
      ADD_FAILURE() << "loaded";
    } catch (const SceneFileError& e) {
      // The full text is compared, so a shifted column fails the row just as a changed wording
      // does.
      EXPECT_EQ(std::string(e.what()), bad.message);
    }
    EXPECT_EQ(world.activeSceneIndex(), 0);
    EXPECT_NE(world.find("Running"), nullptr);
    // Finding "A" would mean that a part of the refused scene was left in the world. Rows that
    // declare no "A", such as "[]", pass this check in any case.
    EXPECT_EQ(world.find("A"), nullptr);
    // Runs a frame after the failure, so trouble that shows only when the world steps appears
    // within this row's trace.
    frames(1);
  }
}

// The message has neither line nor column, since there is no text to point into.
TEST_F(SceneFileValidation, MissingSceneFileIsNamed) {
  // No file is added, so whatever path the source asks for is missing.
  world.setSceneSource(std::make_shared<SceneFileSource>(InMemoryFiles().reader()));
  try {
    // The scene index becomes part of the path: 7 is looked up as scenes/7.json.
    world.loadSceneNow(7);
    ADD_FAILURE() << "loaded";
  } catch (const SceneFileError& e) {
    // The conversion to std::string makes this a comparison of text; what() against a literal
    // would compare two pointers.
    EXPECT_EQ(std::string(e.what()), "scenes/7.json: no such scene file");
  }
}

// A scene has to be built completely before its objects wake. If they woke one by one, the probe's
// onWake would already have run when the later fault was found.
TEST_F(SceneFileValidation, SceneThatFailsWhileBuildingWakesNothing) {
  InMemoryFiles files;
  // The order matters: "Probe" is valid and stands before "Bad". The fault is a value that passes
  // as JSON but not as the field, since 3000000000 is above 2147483647, the largest std::int32_t.
  files.add("scenes/1.json", R"({"objects": [
      {"name": "Probe", "components": [{"type": "WakeProbe"}]},
      {"name": "Bad", "components": [{"type": "CallJournal", "fields": {"small": 3000000000}}]}]})");
  world.setSceneSource(std::make_shared<SceneFileSource>(files.reader()));
  // allWakes is static and keeps counting across tests in the same process, so the test compares
  // with the count before the load and not with 0.
  int before = WakeProbe::allWakes;
  EXPECT_THROW(world.loadSceneNow(1), SceneFileError);
  // Lets two frames pass so that a wake put off to a later frame would be counted too.
  frames(2);
  EXPECT_EQ(WakeProbe::allWakes, before);
  EXPECT_EQ(world.find("Probe"), nullptr);
}

}  // namespace
}  // namespace outpost::testing

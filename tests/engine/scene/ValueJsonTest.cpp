/*
 * Checks ValueJson in both directions: JSON text read into a field value of a given type, and
 * values printed back as text. A table of conversions runs against a small world, whose objects
 * serve as targets for references and listeners. The remaining tests need no world and cover
 * parsing and printing as such: refused texts with their place, the nesting limit, broken UTF-8
 * and the pretty layout. Expected faults use the JsonError form, a JSON pointer followed by the
 * fault, with no file name or line.
 */
#include <gtest/gtest.h>

#include "SceneTestComponents.h"
#include "platform/engine/scene/ValueJson.h"
#include "support/EngineFixture.h"

namespace outpost::testing {
namespace {

// One row of the conversion table. `result` stands for either outcome, so a row that should fail
// but is read shows up as a printed value that differs from the expected fault.
struct Conversion {
  const char* what;
  FieldType type;
  std::string json;
  std::string result;  // the value printed back, or the fault as "pointer: fault"
};

// The plain type of T as its codec gives it, without limits declared by a registration.
template <class T>
FieldType typeOf() {
  return FieldCodec<T>::type();
}

// The type as a registration that declares its limits makes it.
template <class T>
FieldType limited(FieldRange range) {
  // A copy, so the limits set below stay with this one row.
  FieldType t = typeOf<T>();
  // A type that already has a range gets the declared one combined with it through within(); a
  // type without one simply takes the declared range.
  t.range = t.range ? t.range->within(range) : range;
  return t;
}

// Being a function, it asks the codecs for their types when the test runs and not during static
// initialisation.
std::vector<Conversion> conversions() {
  // A fault inside a value starts with a pointer to the part: in [1, 2, -3] the third number
  // breaks the limit, hence "/2: ". A fault in the value itself has no such prefix. Stance
  // declares Run as 5, so the number 5 prints as "Run" while 3 is refused. A record given in part
  // prints only the fields it was given.
  return {
      {"integral float for an int", typeOf<int>(), "3.0", "3"},
      {"fraction for an int", typeOf<int>(), "1.5", "expected int, got number 1.5"},
      {"bool for an int", typeOf<int>(), "true", "expected int, got true"},
      {"int for a float", typeOf<float>(), "2", "2.0"},
      {"number for a bool", typeOf<bool>(), "1", "expected bool, got number 1"},
      {"number beyond a float", typeOf<float>(), "-1e39",
       "expected a number within the float range, got number -1e+39"},
      {"the same for a double", typeOf<double>(), "-1e39", "-1e+39"},
      {"float at its limit", limited<float>(FieldRange::between(0, 1)), "1", "1.0"},
      {"float past its limit", limited<float>(FieldRange::between(0, 1)), "1.25",
       "expected a number 0 to 1, got number 1.25"},
      {"float on an excluded limit", limited<float>(FieldRange::above(0)), "0",
       "expected a number above 0, got number 0"},
      {"int below its limit", limited<int>(FieldRange::atLeast(1)), "0",
       "expected a number at least 1, got number 0"},
      {"vector part past its limit", limited<Vec3>(FieldRange::above(0)), "[1, 2, -3]",
       "/2: expected a number above 0, got number -3"},
      {"null for text", typeOf<std::string>(), "null", "expected text, got null"},
      {"escapes survive", typeOf<std::string>(), R"("tab\there \"q\" \u00e9")",
       R"("tab\there \"q\" é")"},
      {"short vec2", typeOf<Vec2>(), "[1]", "expected a vec2 as 2 numbers, got 1"},
      {"text inside a vec3", typeOf<Vec3>(), R"([1, "a", 3])",
       "/1: expected a number, got string \"a\""},
      {"colour without alpha", typeOf<Color>(), "[1, 0, 0]", "[1.0,0.0,0.0,1.0]"},
      {"colour by channel", typeOf<Color>(), R"({"r": 1, "g": 0, "b": 0, "a": 0.5})",
       "[1.0,0.0,0.0,0.5]"},
      {"colour missing channels", typeOf<Color>(), R"({"r": 1})", "a colour needs r, g and b"},
      {"enum by name", typeOf<Stance>(), R"("Walk")", R"("Walk")"},
      {"enum by number prints its name", typeOf<Stance>(), "5", R"("Run")"},
      {"enum number not declared", typeOf<Stance>(), "3",
       "expected one of Idle, Walk, Run, got number 3"},
      {"array element of the wrong type", typeOf<std::vector<int>>(), R"([1, "x"])",
       "/1: expected int, got string \"x\""},
      {"record with an unknown field", typeOf<Loadout>(), R"({"ammo": 1, "silencer": true})",
       "/silencer: Loadout has no field 'silencer'"},
      {"record given in part", typeOf<Loadout>(), R"({"label": "x"})", R"({"label":"x"})"},
      {"object by path", typeOf<Ref<SceneObject>>(), R"("Squad/A")", R"("Squad/A")"},
      {"empty reference", typeOf<Ref<Node>>(), "null", "null"},
      {"path to nothing", typeOf<Ref<SceneObject>>(), R"("Nope")", "no object at path 'Nope'"},
      {"number for a reference", typeOf<Ref<SceneObject>>(), "7",
       "expected an object path or null, got number 7"},
      {"component on its object", typeOf<Ref<CallJournal>>(), R"("Squad/A")", R"("Squad/A")"},
      {"component the object lacks", typeOf<Ref<CallJournal>>(), R"("Plain")",
       "no CallJournal component on 'Plain'"},
      {"listener with its argument", typeOf<Event<int>>(),
       R"([{"target": "Squad/A", "component": "CallJournal", "method": "TakeFloat", "arg": 2}])",
       R"([{"target":"Squad/A","component":"CallJournal","method":"TakeFloat","arg":2.0}])"},
      {"listener that is not an object", typeOf<Event<int>>(), "[3]",
       "/0: expected a listener {\"target\", \"component\", \"method\", \"arg\"}, got number 3"},
  };
}

class ValueJsonConversion : public EngineFixture {
 protected:
  // The tree the table's paths rely on: "Squad/A" has a CallJournal and "Plain" has none. Renaming
  // an object here breaks the reference and listener rows.
  ValueJsonConversion() {
    SceneObject& squad = world.createObject("Squad");
    world.createObject("A", &squad).addComponent<CallJournal>();
    world.createObject("Plain");
  }
  // Turns a path into an object of this world. The function captures the fixture, so it must not
  // outlive the test.
  ValueJson::Resolver resolver() {
    return [this](const std::string& path) {
      SceneObject* o = world.find(path);
      // The pointer is left empty because a resolver is given only the path and not the place in
      // the JSON where it was written.
      if (!o) throw JsonError("", "no object at path '" + path + "'");
      return o;
    };
  }
};

TEST_F(ValueJsonConversion, FieldValuesReadAndPrintByTheirType) {
  for (const Conversion& c : conversions()) {
    SCOPED_TRACE(c.what);
    try {
      Value v = ValueJson::parseField(c.json, c.type, resolver());
      // Printing needs the type as well as the value: it is what turns an enum number back into
      // its name.
      EXPECT_EQ(ValueJson::printField(v, c.type), c.result);
    } catch (const JsonError& e) {
      EXPECT_EQ(std::string(e.what()), c.result);
    }
  }
}

TEST_F(ValueJsonConversion, FloatsPrintShortButDoublesKeepTheirDigits) {
  // As a double, 0.1f is about 0.10000000149. Given the float type, the value prints in the short
  // form instead of with those extra digits.
  EXPECT_EQ(ValueJson::print(ValueJson::fromField(Value(0.1f), typeOf<float>())), "0.1");
  EXPECT_EQ(ValueJson::print(ValueJson::fromField(Value(0.123456789012), typeOf<double>())),
            "0.123456789012");
  // Negative zero loses its sign in print.
  EXPECT_EQ(ValueJson::print(ValueJson::fromField(Value(-0.0f), typeOf<float>())), "0.0");
}

// Unlike Conversion, this keeps the parts of a JsonError separate, so each is checked by itself.
struct BadText {
  const char* what;
  std::string text;
  std::string pointer;
  std::string fault;
  // Counted from 0 and set for malformed JSON only; the other rows have a pointer and kNoOffset.
  // The cut-short text is 11 characters long, so its offset 11 lies just past the end.
  std::size_t offset;
};

// An object of 1,000 keys k0 to k999, and then `last` once more.
std::string thousandKeysAnd(const std::string& last) {
  std::string text = "{\"big\": {";
  // Each key leaves a comma behind it, which is why `last` can follow directly. "k500" repeats a
  // key, while "k1000" is new and makes 1001.
  for (int i = 0; i < 1000; ++i) text += "\"k" + std::to_string(i) + "\": 0, ";
  return text + "\"" + last + "\": 1}}";
}

TEST(ValueJsonText, BadTextIsRefusedWithItsPlace) {
  // The outermost array has the empty pointer and each level adds "/0", so the 129th array sits at
  // 128 times "/0". The integer 18446744073709551615 would fit 64 unsigned bits, but the largest
  // signed value is 9223372036854775807.
  const std::vector<BadText> cases = {
      {"duplicate key in a large object", thousandKeysAnd("k500"), "/big/k500",
       "duplicate key 'k500'", JsonError::kNoOffset},
      // The 129th array is refused where it would sit, inside the 128th.
      {"arrays nested past the limit", std::string(129, '[') + std::string(129, ']'),
       [] {
         std::string pointer;
         for (int i = 0; i < 128; ++i) pointer += "/0";
         return pointer;
       }(),
       "arrays and objects nest deeper than 128 levels", JsonError::kNoOffset},
      {"duplicate key", R"({"a": {"b": 1, "b": 2}})", "/a/b", "duplicate key 'b'",
       JsonError::kNoOffset},
      {"integer beyond 64 signed bits", "[1, 18446744073709551615]", "/1",
       "integer 18446744073709551615 is too large", JsonError::kNoOffset},
      {"number beyond a double", R"({"x": 1e999})", "",
       "malformed JSON: number overflow parsing '1e999'", 10},
      {"cut short", "{\"a\": [1, 2", "",
       "malformed JSON: syntax error while parsing array - unexpected end of input; expected ']'",
       11},
  };
  for (const BadText& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ValueJson::parse(c.text);
      ADD_FAILURE() << "parsed";
    } catch (const JsonError& e) {
      EXPECT_EQ(e.pointer(), c.pointer);
      EXPECT_EQ(e.fault(), c.fault);
      EXPECT_EQ(e.offset(), c.offset);
    }
  }
}

TEST(ValueJsonText, ALargeObjectOfDistinctKeysAndValuesNestedToTheLimitAreRead) {
  // The root has the single field "big", so at(0) is the large object whose keys are counted.
  EXPECT_EQ(ValueJson::parse(thousandKeysAnd("k1000"))
                .asRecord()
                .fields.at(0)
                .second.asRecord()
                .fields.size(),
            1001u);
  // Exactly at the limit is still allowed. The refused case above writes 128 and 129 as literals
  // and has to follow a change of this constant.
  const std::size_t limit = ValueJson::kMaxNesting;
  EXPECT_TRUE(ValueJson::parse(std::string(limit, '[') + std::string(limit, ']')).is<ValueArray>());
}

TEST(ValueJsonText, PrintingNeverThrowsOnBrokenText) {
  // The byte 0xFF never occurs in valid UTF-8. It is printed as EF BF BD, the encoding of the
  // replacement character U+FFFD.
  std::string broken = "bad \xff byte";
  EXPECT_EQ(ValueJson::print(Value(broken)), "\"bad \xEF\xBF\xBD byte\"");
}

TEST(ValueJsonText, PrettyPrintKeepsShortNumberListsOnOneLine) {
  // Covers the three layouts: a list of numbers stays on one line, a list holding an object is
  // broken up, and empty lists and objects stay closed. The keys come out in the order they were
  // written.
  Value v = ValueJson::parse(R"({"p": [1, 2, 3], "o": [{"a": []}], "e": {}})");
  EXPECT_EQ(
      ValueJson::print(v, true),
      "{\n  \"p\": [1, 2, 3],\n  \"o\": [\n    {\n      \"a\": []\n    }\n  ],\n  \"e\": {}\n}");
}

}  // namespace
}  // namespace outpost::testing

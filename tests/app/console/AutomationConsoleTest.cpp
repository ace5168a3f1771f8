/*
 * Drives a console by text lines and checks its JSON replies against the state of a real test
 * world. Each line goes through run(), then value() or error(), which also assert whether the
 * command was meant to succeed. Tests then look at the other side directly: the probe component,
 * the preference store, the input system or the simulated host. Commands that name scene objects
 * need scene 1 loaded first, because the fixture starts with no scene. World, store, host and
 * console are shared by all steps of a test, so counts and frame numbers add up from line to line.
 */
#include "app/console/AutomationConsole.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/console/ConsoleProbe.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/DebugOverlay.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "platform/host/SimulatedHostSystem.h"
#include "support/EngineFixture.h"

namespace outpost::testing {
namespace {

using nlohmann::json;

// Outlives the world, which the fixture base owns.
struct PrefsHolder {
  PreferenceStore prefs = PreferenceStore::openInMemory();
};

// Base order matters: C++ builds bases left to right and destroys them in reverse, so the store
// exists before the world and is still there while the world is torn down. Swapping the two bases
// would leave the world holding a pointer to a dead store.
class AutomationConsoleTest : public PrefsHolder, public EngineFixture {
 protected:
  AutomationConsoleTest() {
    world.setPreferences(&prefs);
    InputSystem::install(world);
    Resources files(OUTPOST_TEST_FIXTURES "/console");
    // The lambda captures files by value because the local ends with this constructor, while the
    // scene source goes on reading through it at every later load.
    world.setSceneSource(std::make_shared<SceneFileSource>(
        [files](const std::string& path) { return files.readText(path); }));
    SimulatedHost::Settings settings;
    settings.manual = true;
    host = SimulatedHostSystem::install(world, settings);
    // The empty screenshot entry is what the screenshot test relies on to get its "no renderer"
    // error.
    console = std::make_unique<AutomationConsole>(
        world, AutomationConsole::Setup{.fixedDelta = kDt, .host = host, .screenshot = {}});
  }

  // A reply that is not exactly one JSON document makes parse throw, which fails the test.
  json run(const std::string& line) { return json::parse(console->run(line)); }
  // The default for "ok" is false here and true in error(), so a reply without "ok" fails in both.
  // The check does not stop the test, and a missing "value" comes back as null, just like an
  // explicit one.
  json value(const std::string& line) {
    json j = run(line);
    EXPECT_EQ(j.value("ok", false), true) << line << " -> " << j.dump();
    return j.value("value", json());
  }
  // Gives an empty string when the reply has no "error", so an EXPECT_FALSE(error(...).empty())
  // asks for both a refusal and a message.
  std::string error(const std::string& line) {
    json j = run(line);
    EXPECT_EQ(j.value("ok", true), false) << line << " -> " << j.dump();
    return j.value("error", std::string());
  }
  // Looks the object up on each call and dereferences it unchecked, so a scene with a Probe must
  // be loaded before the first use.
  ConsoleProbe& probe() { return *world.find("Probe")->getComponent<ConsoleProbe>(); }

  std::shared_ptr<SimulatedHost> host;
  std::unique_ptr<AutomationConsole> console;
};

TEST_F(AutomationConsoleTest, LoadMakesTheSceneActiveAndAMissingSceneIsAnError) {
  EXPECT_EQ(value("load 1"), 1);
  EXPECT_EQ(value("scene"), 1);
  EXPECT_GE(value("state")["frame"].get<int>(), 1);
  EXPECT_NE(error("load 7").find("scenes/7.json"), std::string::npos);
  EXPECT_EQ(value("scene"), 1);  // the running scene stays
  EXPECT_EQ(error("load seven"), "N must be a whole number, got 'seven'");
}

// The clock reported by "seconds" is the running total, not the second just added. Four frames
// come first, then 40 more for one second, which makes frame 44 and a fixed delta of 0.025 s. A
// time scale of 0 must not change this, or a paused game could not be stepped.
TEST_F(AutomationConsoleTest, FramesAndSecondsAdvanceAtTheFixedDeltaWhateverTheTimeScale) {
  EXPECT_EQ(value("frames 4"), 4);
  world.setTimeScale(0);
  EXPECT_NEAR(value("seconds 1").get<double>(), 4 * kDt + 1.0, 1e-6);
  EXPECT_EQ(world.time().frame, 44u);
  EXPECT_EQ(value("timescale"), 0.0);
  EXPECT_FALSE(error("frames -1").empty());
  EXPECT_FALSE(error("seconds abc").empty());
}

TEST_F(AutomationConsoleTest, ClickRunsTheButtonAndRefusesWhatAPlayerCouldNotClick) {
  value("load 1");
  EXPECT_TRUE(value("click Menu/Play").is_null());
  EXPECT_EQ(probe().clicks, 1);
  EXPECT_EQ(value("get Probe ConsoleProbe clicks"), 1);
  // The refusals have different grounds: Locked is not interactable, Hidden has alpha 0, and Off
  // is inactive. The count is read again at the end to show that none of them reached the button's
  // handler.
  EXPECT_NE(error("click Menu/Locked").find("interactable"), std::string::npos);
  EXPECT_FALSE(error("click Menu/Faded/Hidden").empty());
  EXPECT_FALSE(error("click Off").empty());
  EXPECT_EQ(error("click Menu/Nothing"), "no object at 'Menu/Nothing'");
  EXPECT_EQ(probe().clicks, 1);
}

TEST_F(AutomationConsoleTest, TapClicksWhatIsUnderThePoint) {
  value("load 1");
  EXPECT_TRUE(value("tap 640 360").is_null());
  EXPECT_EQ(probe().clicks, 1);
  EXPECT_NE(error("tap 5 5").find("nothing on the UI"), std::string::npos);
  EXPECT_FALSE(error("tap 5").empty());
}

TEST_F(AutomationConsoleTest, SliderMovesAsAUserWouldAndFiresItsEvent) {
  value("load 1");
  // 0.75 has an exact binary form, so a float field turned into a JSON double still compares
  // equal. A value such as 0.7 would need a tolerance here.
  EXPECT_EQ(value("slider Menu/Volume 0.75"), 0.75);
  EXPECT_FLOAT_EQ(probe().lastSlider, 0.75f);
  EXPECT_EQ(value("ui Menu/Volume")["value"], 0.75);
  EXPECT_NE(error("slider Menu/Play 0.5").find("Slider"), std::string::npos);
  EXPECT_FALSE(error("slider Menu/Volume loud").empty());
}

// Key lines take effect in the frames that follow them, so a frame must run before the state is
// read. A press is held in the first frame and gone in the second; "down" lasts until "up".
TEST_F(AutomationConsoleTest, KeyPressIsDownForOneFrameAndAxisHolds) {
  EngineInput& input = inputOf(world);
  value("key Space press");
  value("frames 1");
  EXPECT_TRUE(input.keyHeld(Key::Space));
  value("frames 1");
  EXPECT_FALSE(input.keyHeld(Key::Space));
  value("key W down");
  value("frames 2");
  EXPECT_TRUE(input.keyHeld(Key::W));
  value("key W up");
  value("frames 1");
  EXPECT_FALSE(input.keyHeld(Key::W));
  EXPECT_EQ(value("axis Horizontal 0.5"), 0.5);
  value("frames 1");
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.5f);
  EXPECT_EQ(error("key Banana press"), "unknown key 'Banana'");
  EXPECT_FALSE(error("key W sideways").empty());
}

TEST_F(AutomationConsoleTest, PrefsReadAndWriteTheStore) {
  EXPECT_EQ(value("pref set Cash int 250"), 250);
  EXPECT_EQ(value("pref get Cash int"), 250);
  // Reading the store itself shows that the console wrote through to the world's preferences and
  // did not just echo the value.
  EXPECT_EQ(prefs.readInt("Cash"), 250);
  EXPECT_EQ(value("pref set Sens float 0.5"), 0.5);
  EXPECT_EQ(value("pref set Name text \"Ace Pilot\""), "Ace Pilot");
  EXPECT_EQ(value("pref get Name text"), "Ace Pilot");
  EXPECT_EQ(value("pref get Never int"), 0);
  // Covers a non-number, an unknown type, a missing type and an unknown verb, then two numbers too
  // large for their type: 99999999999 is above the 32-bit maximum of 2147483647, and 1e39 is above
  // the largest float, about 3.4e38.
  for (const char* bad :
       {"pref set Cash int lots", "pref get Cash double", "pref get Cash", "pref fetch Cash int",
        "pref set Cash int 99999999999", "pref set Sens float 1e39"})
    EXPECT_FALSE(error(bad).empty()) << bad;
}

TEST_F(AutomationConsoleTest, FindActiveChildrenAndTextReadTheScene) {
  value("load 1");
  // The search filters on active, not on visible or interactable, so the locked and the fully
  // faded button are both listed.
  EXPECT_EQ(value("find Button"), json({"Menu/Play", "Menu/Locked", "Menu/Faded/Hidden"}));
  EXPECT_EQ(value("find Canvas"), json({"Menu"}));  // "Off" is inactive
  EXPECT_EQ(error("find Banana"), "unknown component type 'Banana'");
  EXPECT_EQ(value("active Off"), false);
  EXPECT_EQ(value("active Menu/Play/Label"), true);
  // Only direct children are listed, with full paths: Label under Play and Hidden under Faded do
  // not appear.
  EXPECT_EQ(value("children Menu"),
            json({"Menu/Play", "Menu/Locked", "Menu/Volume", "Menu/Faded", "Menu/Bar"}));
  EXPECT_EQ(value("text Menu/Play/Label"), "Play now");
  EXPECT_EQ(error("text Menu/Play"), "'Menu/Play' has no Text");
  EXPECT_FALSE(error("children Nowhere").empty());
}

TEST_F(AutomationConsoleTest, UiReportsWhatAPlayerSees) {
  value("load 1");
  // The whole object is compared, so a key added to or dropped from the reply fails here. Null
  // means the property does not apply to this object, as distinct from false or 0.
  EXPECT_EQ(value("ui Menu/Bar"), json({{"active", true},
                                        {"visible", true},
                                        {"alpha", 1.0},
                                        {"text", nullptr},
                                        {"interactable", nullptr},
                                        {"value", nullptr},
                                        {"fill", 0.25},
                                        {"sprite", "bar"}}));
  json hidden = value("ui Menu/Faded/Hidden");
  EXPECT_EQ(hidden["visible"], false);
  EXPECT_EQ(hidden["alpha"], 0.0);
  EXPECT_EQ(value("ui Menu/Locked")["interactable"], false);
  EXPECT_EQ(value("ui Menu/Play/Label")["text"], "Play now");
  EXPECT_FALSE(error("ui Menu/Gone").empty());
}

TEST_F(AutomationConsoleTest, GetAndSetRegisteredFields) {
  value("load 1");
  EXPECT_EQ(value("get Probe ConsoleProbe label"), "probe");
  EXPECT_EQ(value("set Probe ConsoleProbe label \"two words\""), "two words");
  EXPECT_EQ(probe().label, "two words");
  EXPECT_EQ(value("set Probe ConsoleProbe clicks 12"), 12);
  // Fields that refer to scene objects are read and written as paths, and the word null clears
  // them.
  EXPECT_EQ(value("get Probe ConsoleProbe target"), "Menu/Bar");
  EXPECT_EQ(value("get Probe ConsoleProbe button"), "Menu/Play");
  EXPECT_EQ(value("set Probe ConsoleProbe target Menu/Locked"), "Menu/Locked");
  EXPECT_EQ(value("set Probe ConsoleProbe target null"), nullptr);
  // Fields inherited from a base type, read through the derived one.
  EXPECT_EQ(value("get Menu/Locked Button interactable"), false);
  EXPECT_EQ(value("set Menu/Locked Button interactable true"), true);
  // The same click is refused while interactable is false, so this shows that the set reached the
  // live button.
  EXPECT_TRUE(value("click Menu/Locked").is_null());
  EXPECT_EQ(value("set Menu/Bar RectLayout sizeDelta [10,20]"), json({10.0, 20.0}));

  struct Case {
    const char* line;
    const char* error;
  };
  // Each line has one fault, and the full message is compared, so rewording an error in the
  // console means changing it here too.
  for (const Case& c : std::initializer_list<Case>{
           {"get Nobody ConsoleProbe clicks", "no object at 'Nobody'"},
           {"get Probe Banana clicks", "unknown component type 'Banana'"},
           {"get Probe Slider value", "'Probe' has no Slider"},
           {"get Probe ConsoleProbe bananas", "ConsoleProbe has no field 'bananas'"},
           {"set Probe ConsoleProbe lastAnswer x", "ConsoleProbe.lastAnswer is read-only"},
           {"set Probe ConsoleProbe target Menu/Nowhere", "no object at 'Menu/Nowhere'"},
       })
    EXPECT_EQ(error(c.line), c.error) << c.line;
  EXPECT_NE(error("set Probe ConsoleProbe clicks many").find("int"), std::string::npos);
  EXPECT_FALSE(error("set Probe ConsoleProbe lastSlider [1]").empty());
  // Still the 12 set above: the refused "many" left the field alone, and the click on Locked does
  // not feed this counter.
  EXPECT_EQ(probe().clicks, 12);
  // JSON the reader refuses is an error, not text; nested this deep it once ran the stack out.
  const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
  EXPECT_NE(error("set Menu/Bar RectLayout sizeDelta " + deep)
                .find(": arrays and objects nest deeper than 128 levels"),
            std::string::npos);
  // The outer quotes and backslashes belong to the console's own quoting; the JSON reader gets
  // {"x":1,"x":2}. The leading /x in the message is the place inside that value.
  EXPECT_EQ(error(R"(set Menu/Bar RectLayout sizeDelta "{\"x\":1,\"x\":2}")"),
            "/x: duplicate key 'x'");
}

TEST_F(AutomationConsoleTest, CallRunsRegisteredMethods) {
  value("load 1");
  EXPECT_EQ(value("call Probe ConsoleProbe Add 5"), 5);
  EXPECT_EQ(value("call Probe ConsoleProbe Greet \"big world\""), "hello big world");
  EXPECT_TRUE(value("call Menu/Play Button press").get<bool>());
  // Add 5 took the count from 0 to 5, and the button press added one more.
  EXPECT_EQ(probe().clicks, 6);
  EXPECT_EQ(error("call Probe ConsoleProbe Fly"), "ConsoleProbe has no method 'Fly'");
  EXPECT_EQ(error("call Probe ConsoleProbe Add"), "ConsoleProbe.Add needs an argument (int)");
  EXPECT_EQ(error("call Probe ConsoleProbe Warn 3"), "ConsoleProbe.Warn takes no argument");
  EXPECT_FALSE(error("call Probe ConsoleProbe Add five").empty());
  EXPECT_FALSE(error("call Probe Nothing Add 1").empty());
}

TEST_F(AutomationConsoleTest, CallAllRunsTheMethodOnEveryActiveCarrierInFindOrder) {
  value("load 1");
  // The locked button is not interactable, so its press is refused.
  EXPECT_EQ(value("callall Button press"), json({true, false, true}));
  // Two presses succeeded but only Play's raises the probe's count. Hidden accepts the method call
  // although the click command refuses it.
  EXPECT_EQ(probe().clicks, 1);
  // Add returns the new count per carrier: Probe goes from 1 to 3, and the second carrier from 0
  // to 2.
  EXPECT_EQ(value("callall ConsoleProbe Add 2"), json({3, 2}));
  EXPECT_EQ(value("callall CharacterHealth Damage 5"), json::array()) << "nobody carries one";
  EXPECT_EQ(error("callall Banana press"), "unknown component type 'Banana'");
  EXPECT_EQ(error("callall ConsoleProbe Fly"), "ConsoleProbe has no method 'Fly'");
  EXPECT_EQ(error("callall ConsoleProbe Add"), "ConsoleProbe.Add needs an argument (int)");
  EXPECT_EQ(probe().clicks, 3);
}

TEST_F(AutomationConsoleTest, StateRecordsAQuitTheGameAskedForWithoutEnding) {
  value("load 1");
  value("call Probe ConsoleProbe Quit");
  value("call Probe ConsoleProbe Visit");
  json state = value("state");
  EXPECT_EQ(state["quitRequested"], true);
  EXPECT_EQ(state["openedUrls"], json({"https://example.com/a b"}));
  EXPECT_EQ(state["scene"], 1);
  EXPECT_TRUE(state["masterVolume"].is_null());  // no audio in this world
  EXPECT_TRUE(state.contains("now") && state.contains("timeScale"));
  // A quit asked for by the game is only recorded, so a script can go on and inspect it. Only the
  // console's own quit command finishes the console.
  EXPECT_FALSE(console->finished());
  EXPECT_TRUE(value("quit").is_null());
  EXPECT_TRUE(console->finished());
}

TEST_F(AutomationConsoleTest, HostRequestsAreListedOnceAndAnswersReachSdk) {
  value("load 1");
  // The test calls the host directly in the game's place. Listing the requests empties the list,
  // which is why the second "host requests" gives an empty array.
  host->call("payGoods", {std::int32_t(3)});
  host->call("showToastMsg", {std::string("hi")});
  json requests = value("host requests");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0],
            json({{"method", "payGoods"}, {"args", json::array({3})}, {"text", "payGoods(3)"}}));
  EXPECT_EQ(requests[1]["method"], "showToastMsg");
  EXPECT_EQ(requests[1]["args"], json({"hi"}));
  EXPECT_EQ(value("host requests"), json::array());
  EXPECT_TRUE(value("host send SdkCallPaySuccess \"item 3\"").is_null());
  value("frames 1");
  // The console cannot set lastAnswer, since the field is read-only to it, so the text must have
  // arrived through the host's answer.
  EXPECT_EQ(value("get Sdk ConsoleProbe lastAnswer"), "item 3");
  EXPECT_FALSE(error("host shout").empty());
  EXPECT_FALSE(error("host send").empty());
}

TEST_F(AutomationConsoleTest, LogGivesNewLinesOnceWithTheirLevels) {
  value("load 1");
  // Drains whatever loading the scene logged, so that the exact comparison below sees the probe's
  // warning alone.
  value("log");
  value("call Probe ConsoleProbe Warn");
  EXPECT_EQ(value("log"), json::parse(R"([{"level":"warning","text":"probe warned"}])"));
  EXPECT_EQ(value("log"), json::array());
}

TEST_F(AutomationConsoleTest, ScreenshotWithoutARendererIsAnError) {
  EXPECT_NE(error("screenshot shot.png").find("no renderer"), std::string::npos);
}

TEST_F(AutomationConsoleTest, DebugdrawSwitchesTheDebugOverlay) {
  EXPECT_EQ(value("debugdraw on"), true);
  EXPECT_TRUE(DebugOverlay::of(world).enabled);
  EXPECT_EQ(value("debugdraw off"), false);
  EXPECT_FALSE(DebugOverlay::of(world).enabled);
  EXPECT_EQ(error("debugdraw maybe"), "usage: debugdraw on|off");
}

TEST_F(AutomationConsoleTest, BadLinesGiveOneErrorAndTheScriptGoesOn) {
  std::istringstream in(
      "frames 1\n"
      "fly away\n"
      "\n"
      "# a comment\n"
      "frames\n"
      "frames 1 2\n"
      "text \"unclosed\n"
      "scene\n"
      "quit\n"
      "frames 1\n");
  std::ostringstream out;
  console->runScript(in, out);
  std::istringstream lines(out.str());
  std::vector<json> results;
  for (std::string line; std::getline(lines, line);) results.push_back(json::parse(line));
  // Ten lines go in and seven replies come out: the blank line and the comment give none, and the
  // line after quit is not run.
  ASSERT_EQ(results.size(), 7u);
  EXPECT_EQ(results[0]["ok"], true);
  EXPECT_EQ(results[1]["error"], "unknown command 'fly'");
  EXPECT_EQ(results[2]["error"], "usage: frames N");
  EXPECT_EQ(results[3]["error"], "usage: frames N");
  EXPECT_EQ(results[4]["error"], "unterminated quote");
  EXPECT_EQ(results[5]["value"], world.activeSceneIndex());
  EXPECT_EQ(results[6], json::parse(R"({"ok":true,"value":null})"));
  // Only the first "frames 1" counts; "frames 1 2" is refused as a whole and does not advance by
  // its first number.
  EXPECT_EQ(world.time().frame, 1u);  // nothing after quit ran
}

}  // namespace
}  // namespace outpost::testing

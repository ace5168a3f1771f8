// A component for console tests: counts clicks and slider changes, and has fields and methods
// of several kinds for get, set and call.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"

namespace outpost::testing {

class ConsoleProbe : public Component {
 public:
  int clicks = 0;
  // Starts at -1, so a reported 0 can be told from no change at all.
  float lastSlider = -1;
  std::string label = "probe";
  std::string lastAnswer;
  Ref<Button> button;
  Ref<Slider> slider;
  Ref<SceneObject> target;

  // The refs must be set before this runs: an empty one is skipped, and one assigned later gets no
  // listener. The listeners capture this, so the probe has to be alive whenever they fire.
  void onStart() override {
    if (button) button->onClick.add([this] { ++clicks; });
    if (slider) slider->onValueChanged.add([this](float v) { lastSlider = v; });
  }
  // Shares its counter with the button's clicks and returns the new total: after two clicks,
  // Add(3) leaves and returns 5.
  int Add(int n) { return clicks += n; }
  std::string Greet(std::string who) { return "hello " + who; }
  void Quit() { world().services().quit(); }
  // The address holds a raw space, handed on as it is.
  void Visit() { world().services().openUrl("https://example.com/a b"); }
  void Warn() { log::warning("probe warned"); }
  void SdkCallPaySuccess(std::string text) { lastAnswer = text; }

  // lastAnswer is registered read-only, so a script changes it by calling SdkCallPaySuccess.
  static void describe(TypeBuilder<ConsoleProbe>& t) {
    t.field("clicks", &ConsoleProbe::clicks)
        .field("lastSlider", &ConsoleProbe::lastSlider)
        .field("label", &ConsoleProbe::label)
        .field("button", &ConsoleProbe::button)
        .field("slider", &ConsoleProbe::slider)
        .field("target", &ConsoleProbe::target)
        .readOnly("lastAnswer", &ConsoleProbe::lastAnswer)
        .method("Add", &ConsoleProbe::Add)
        .method("Greet", &ConsoleProbe::Greet)
        .method("Quit", &ConsoleProbe::Quit)
        .method("Visit", &ConsoleProbe::Visit)
        .method("Warn", &ConsoleProbe::Warn)
        .method("SdkCallPaySuccess", &ConsoleProbe::SdkCallPaySuccess);
  }
};

}  // namespace outpost::testing

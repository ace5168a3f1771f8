// Answers from the host as they arrive, messages to "Sdk" with any text, while a coin store
// purchase and a rewarded video wait, and the ad network's events for the revive: an answer
// the game cannot use changes nothing and never crashes it.
//
// Input: lines of "<answer number> <text>"; the number picks one of the answers below.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSession.h"
#include "frontend/NeiGouPanel.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/scene/TemplateLibrary.h"
#include "sdk/AplovinAd.h"
#include "sdk/GameSdkBridge.h"

using namespace outpost;

namespace {

constexpr const char* kAnswers[] = {
    "SdkCallPauseGame",      "SdkCallResumeGame",   "SdkCallVideoSuccess", "SdkCallPaySuccess",
    "SdkCallRestoreSuccess", "SdkCallShareSuccess", "SdkCallShareFail"};
constexpr std::size_t kAnswerCount = sizeof kAnswers / sizeof kAnswers[0];

struct Stage {
  NeiGouPanel* store = nullptr;
  AplovinAd* revive = nullptr;
};

// No host: answers come in all the same, and nothing piles up its requests and toasts.
World& world() {
  return fuzzing::session("none").world();
}

// The shipped coin store and a revive component, built once.
Stage& stage() {
  static Stage made = [] {
    World& world = ::world();
    Stage s;
    if (TemplateLibrary* templates = world.service<TemplateLibrary>()) {
      SceneObject& panel = templates->instantiate(world, "CoinStorePanel", {}, {});
      s.store = panel.getComponentInChildren<NeiGouPanel>(true);
    }
    s.revive = world.createObject("Revive").addComponent<AplovinAd>();
    world.stepFrames(1, 1.0f / 40);
    return s;
  }();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& world = ::world();
  Stage& s = stage();
  // A purchase and a video waiting for their answers, as after two taps in the store.
  if (s.store) {
    s.store->Buy(2);
    s.store->Buy(NeiGouPanel::kFreeId);
  }
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (int lines = 0; !input.empty() && lines < 16; ++lines) {
    const std::size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    const std::size_t space = line.find(' ');
    const std::string_view number = line.substr(0, space);
    const std::string text(space == std::string_view::npos ? std::string_view()
                                                           : line.substr(space + 1));
    std::size_t pick = 0;
    for (char c : number) pick = pick * 10 + std::size_t(static_cast<unsigned char>(c) % 10);
    if (pick % (kAnswerCount + 1) == kAnswerCount) {
      if (s.revive)
        world.guarded(s.revive, "onAppLovinEventReceived",
                      [&] { s.revive->onAppLovinEventReceived(text); });
    } else {
      world.post("Sdk", kAnswers[pick % (kAnswerCount + 1)], text);
    }
  }
  world.stepFrames(1, 1.0f / 40);
  fuzzing::forgetLastInput();
  return 0;
}

// The menu's panels as shipped in assets/templates, built the way a scene uses them.
#include <gtest/gtest.h>

#include "platform/engine/input/InputSystem.h"

#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "frontend/NeiGouItem.h"
#include "frontend/NeiGouPanel.h"
#include "frontend/TimeRewardTest.h"
#include "localization/Languages.h"
#include "localization/Localization.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/scene/Instantiate.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "platform/engine/ui/RectLayout.h"
#include "platform/engine/ui/Text.h"
#include "sdk/GameSdkTestUI.h"

namespace outpost {
namespace {

// Runs the panels against the real asset folder, so a renamed node, a lost reference or a missing
// table entry in a template shows up here. The scene source and the input system are installed
// before a template is built.
class ShippedPanels : public testing::FrontendFixture {
 protected:
  ShippedPanels() {
    world.resources() = Resources(OUTPOST_SOURCE_ASSETS);
    SceneFileSource::install(world);
    InputSystem::install(world);
    Localization::reset();
  }
  ~ShippedPanels() override { Localization::reset(); }
  // Builds a fresh copy of the named template in the world; the caller destroys it if a later copy
  // must stand alone.
  SceneObject& use(const std::string& name) { return instantiate(name, {}, {}); }
};

TEST_F(ShippedPanels, EveryTemplateBuilds) {
  for (const char* name :
       {"RewardPanel", "CoinStorePanel", "QuitPanel", "GameReturn", "Analytics", "SdkTestUI"}) {
    SCOPED_TRACE(name);
    EXPECT_NO_THROW(use(name));
  }
  frames(1);
  // Errors logged while building or during the first frame also fail the test, since a template
  // can build without throwing and still report a problem.
  for (const LogLine& line : LogSinks::get().peekCaptured())
    EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(ShippedPanels, TheRewardPanelHasSevenIconsInLadderOrder) {
  auto* reward = use("RewardPanel").getComponent<TimeRewardTest>();
  ASSERT_NE(reward, nullptr);
  ASSERT_EQ(reward->rewardIcon.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i)
    EXPECT_EQ(reward->rewardIcon.at(i)->name(), "Icon" + std::to_string(i));
  EXPECT_EQ(reward->rewardPanel->name(), "Panel");
  // The first gift is given 2 s after the start, so 2.1 s is just enough to see the panel open
  // with its first icon.
  runFor(2.1);
  EXPECT_TRUE(reward->rewardPanel->activeSelf());
  EXPECT_TRUE(reward->rewardIcon.at(0)->activeSelf());
}

TEST_F(ShippedPanels, TheCoinStoreListsTheFreeVideoAndItsPacksOneBelowTheOther) {
  SceneObject& store = use("CoinStorePanel");
  frames(1);
  SceneObject* panel = store.find("Backdrop/Card/Panel");
  ASSERT_NE(panel, nullptr);
  // Five children are the free video at index 0 and four packs, whose ids 1 to 4 equal their
  // index.
  ASSERT_EQ(panel->childCount(), 5u);
  EXPECT_EQ(panel->childAt(0).getComponent<NeiGouItem>()->id, NeiGouPanel::kFreeId);
  // Screen y grows downwards: each row starts below the one before.
  for (std::size_t i = 1; i < panel->childCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(panel->childAt(i).getComponent<NeiGouItem>()->id, int(i));
    EXPECT_GT(panel->childAt(i).getComponent<RectLayout>()->screenRect().y,
              panel->childAt(i - 1).getComponent<RectLayout>()->screenRect().y);
  }
}

TEST_F(ShippedPanels, EveryPriceOfTheCoinStoreIsInBothTables) {
  struct Case {
    const char* language;
    const char* free;
    const char* firstPack;
  };
  const Case cases[] = {{"DefaultLanguage", "Free", "CNY 6"}, {"ChineseSimplified", "免费", "¥6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Languages::isInitLanguages = true;
    Localization::setLanguage(c.language);
    // Captured lines are taken out before the store is built, so the warning count below covers
    // the labels of this language alone.
    LogSinks::get().takeCaptured();
    SceneObject& store = use("CoinStorePanel");
    frames(1);
    SceneObject* panel = store.find("Backdrop/Card/Panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->childCount(), 5u);
    EXPECT_EQ(panel->childAt(0).getComponent<NeiGouItem>()->rmb->text, c.free);
    EXPECT_EQ(panel->childAt(1).getComponent<NeiGouItem>()->rmb->text, c.firstPack);
    EXPECT_EQ(countLog(LogLevel::Warning, "[Localization]"), 0);
    // The store goes away before the next language is set, so the next pass reads labels from a
    // newly built one.
    store.destroy();
    frames(1);
  }
}

}  // namespace
}  // namespace outpost

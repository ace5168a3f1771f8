/*
 * These tests build a coin store in code, tap its rows and check what the host is asked for and
 * which coins reach the saved total. The fixture installs a simulated host that waits for the
 * test, so a purchase takes two steps: tapRow sends the request and hostAnswers delivers the reply
 * to the object "Sdk". Coins are read back from the saved preferences, not from the panel. Both
 * rows and tapRow work on the store that panelObject points to, so buildStore must run before
 * them.
 */
#include "frontend/NeiGouPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "frontend/NeiGouItem.h"
#include "localization/Languages.h"
#include "localization/Localization.h"
#include "modes/SavedProgress.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/host/HostRequest.h"
#include "platform/host/SimulatedHostSystem.h"

namespace outpost {
namespace {

class CoinStore : public testing::FrontendFixture {
 protected:
  // The localization state is static, so the constructor fills it by hand and marks it as loaded.
  // Lookups then use these few entries instead of a language table from the assets.
  CoinStore() {
    SimulatedHost::Settings manual;
    manual.manual = true;  // answers come from the test
    host = SimulatedHostSystem::install(world, manual);
    Localization::reset();
    Languages::isInitLanguages = true;  // the table below is the chosen language
    Localization::localizationLoaded = true;
    Localization::dictionary.set("免费", "Free");
    Localization::dictionary.set("¥ Free", "Free");
    Localization::dictionary.set("¥ 6", "CNY 6");
    Localization::dictionary.set("¥ 12.5", "CNY 12.50");
  }
  // Static localization outlives the world of one test, so it is cleared here to keep this small
  // table out of the next test.
  ~CoinStore() override { Localization::reset(); }

  // The store panel with a row template kept under an inactive holder, as the scene has it.
  NeiGouPanel& buildStore(std::vector<NeiGouData> offers) {
    SceneObject& store = world.createObject("CoinStore");
    SceneObject& holder = world.createObject("Templates", &store);
    // The inactive holder keeps the template itself out of the visible store. The copies sit under
    // the active panel, which is why the row test can expect each one to be active in the
    // hierarchy.
    holder.setActive(false);
    SceneObject& row = world.createObject("Row", &holder);
    auto* item = row.addComponent<NeiGouItem>();
    item->coin = Ref<Text>(world.createObject("Coin", &row).addComponent<Text>());
    item->rmb = Ref<Text>(world.createObject("Price", &row).addComponent<Text>());
    item->Buy = Ref<Button>(world.createObject("BuyBtn", &row).addComponent<Button>());
    panelObject = &world.createObject("Panel", &store);
    auto* panel = panelObject->addComponent<NeiGouPanel>();
    panel->item = Ref<SceneObject>(&row);
    panel->Data = std::move(offers);
    // The template and the offers are assigned after addComponent, so the rows can only be counted
    // once this frame has run with both in place.
    frames(1);
    return *panel;
  }
  std::vector<NeiGouItem*> rows() {
    std::vector<NeiGouItem*> out;
    for (const auto& child : panelObject->children())
      if (auto* item = child->getComponent<NeiGouItem>()) out.push_back(item);
    return out;
  }
  // An index past the last row throws from at(), and a button that refuses the press fails the
  // test, so a tap cannot be lost silently.
  void tapRow(std::size_t index) { ASSERT_TRUE(rows().at(index)->Buy->press()); }
  void hostAnswers(const std::string& message, const std::string& text = "") {
    world.post("Sdk", message, text);
    frames(1);
  }
  int cash() { return prefs.readInt(SavedProgress::TotalCash); }

  std::shared_ptr<SimulatedHost> host;
  SceneObject* panelObject = nullptr;
  // Each offer is its id, its coins and its price: {2, 3000, 12.5f} becomes the row with id 2, "X
  // 3000" and the price key "¥ 12.5".
  const std::vector<NeiGouData> threeOffers{{1, 1200, 6}, {2, 3000, 12.5f}, {3, 8000, 30}};
};

TEST_F(CoinStore, RowsAreTheFreeVideoThenEachOfferInOrder) {
  buildStore(threeOffers);
  std::vector<NeiGouItem*> built = rows();
  ASSERT_EQ(built.size(), 4u);
  struct Row {
    int id;
    std::string coin, price;
  };
  // A price without a table entry keeps its key, so the label reads "¥ " and the price.
  const std::vector<Row> expected = {{999, "X 250", "Free"},
                                     {1, "X 1200", "CNY 6"},
                                     {2, "X 3000", "CNY 12.50"},
                                     {3, "X 8000", "¥ 30"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(built.at(i)->id, expected.at(i).id);
    EXPECT_EQ(built.at(i)->coin->text, expected.at(i).coin);
    EXPECT_EQ(built.at(i)->rmb->text, expected.at(i).price);
    EXPECT_EQ(built.at(i)->node().localScale(), Vec3(1, 1, 1));
    EXPECT_TRUE(built.at(i)->object().activeInHierarchy());
  }
}

TEST_F(CoinStore, AStoreOpenedBeforeAnyLookUpChoosesTheLanguageForItsLabels) {
  // This drops the table from the constructor, so the store has to load one from the real assets,
  // with English as the device language.
  Localization::reset();
  world.resources() = Resources(OUTPOST_SOURCE_ASSETS);
  world.services().language = "English";
  buildStore(threeOffers);
  ASSERT_EQ(rows().size(), 4u);
  EXPECT_EQ(rows().at(0)->rmb->text, "Free");
  EXPECT_EQ(rows().at(1)->rmb->text, "CNY 6");
}

TEST_F(CoinStore, NoOffersMakeAnEmptyStoreWithoutTheFreeRow) {
  buildStore({});
  EXPECT_TRUE(rows().empty());
}

TEST_F(CoinStore, TheFreeRowPaysOnceForOneWatchedVideo) {
  buildStore(threeOffers);
  tapRow(0);
  EXPECT_EQ(host->requests().back(), (HostRequest{"showRewardVideo", {}}));
  // Asking for the video pays nothing; the 250 coins come only with the host's success answer, and
  // a second answer without a new tap adds none.
  EXPECT_EQ(cash(), 0);
  hostAnswers("SdkCallVideoSuccess");
  EXPECT_EQ(cash(), 250);
  hostAnswers("SdkCallVideoSuccess");
  EXPECT_EQ(cash(), 250);
}

TEST_F(CoinStore, PurchasesAreCreditedByTheIdTheHostReports) {
  struct Case {
    const char* name;
    std::size_t row;         // tapped row; row 0 is the free one
    std::string reportedId;  // what the host says was paid
    int coinsAdded;
  };
  // All cases share one store and one running total, so each compares with the cash from before
  // its tap. The reported id decides the credit: a tap on offer 2 answered with "3" adds 8000, not
  // 3000. Ids that match no offer, 999 among them, add nothing.
  const std::vector<Case> cases = {
      {"offer 2 paid as asked", 2, "2", 3000},
      {"offer 2 asked, offer 3 reported", 2, "3", 8000},
      {"offer 1 paid", 1, "1", 1200},
      {"an id past the list", 1, "4", 0},
      {"id 0", 1, "0", 0},
      {"the free id through payment", 1, "999", 0},
  };
  buildStore(threeOffers);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = cash();
    tapRow(c.row);
    EXPECT_EQ(host->requests().back(),
              (HostRequest{"payGoods", {std::int32_t(rows().at(c.row)->id)}}));
    hostAnswers("SdkCallPaySuccess", c.reportedId);
    EXPECT_EQ(cash() - before, c.coinsAdded);
    // The answer empties the bridge's slot: a repeated answer pays nothing more.
    hostAnswers("SdkCallPaySuccess", c.reportedId);
    EXPECT_EQ(cash() - before, c.coinsAdded);
  }
}

TEST_F(CoinStore, APurchaseConfirmedAfterTheStoreIsGoneIsStillCredited) {
  buildStore(threeOffers);
  tapRow(3);
  // Destroying the root removes the panel and its rows between request and answer, so the credit
  // of 8000 must not depend on a living panel.
  panelObject->root()->destroy();
  frames(1);
  hostAnswers("SdkCallPaySuccess", "3");
  EXPECT_EQ(cash(), 8000);
}

TEST_F(CoinStore, RowsBuyThroughThePanelThatWokeLast) {
  NeiGouPanel& first = buildStore(threeOffers);
  SceneObject* firstPanel = panelObject;
  NeiGouPanel& second = buildStore({{1, 50, 1}});
  EXPECT_EQ(NeiGouPanel::_ins.get(), &second);
  EXPECT_NE(&first, &second);
  // A row of the first store buys with the second store's offers.
  panelObject = firstPanel;
  // Both stores have an offer with id 1, worth 1200 coins in the first and 50 in the second. A
  // total of 50 therefore shows that the lookup went through _ins, which the second panel took
  // over.
  tapRow(1);
  hostAnswers("SdkCallPaySuccess", "1");
  EXPECT_EQ(cash(), 50);
}

}  // namespace
}  // namespace outpost

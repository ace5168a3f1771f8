/*
 * Builds the store's rows at start and turns a tap into either a rewarded video or a payment.
 * onWake publishes the panel and its buy callback, which the rows' buttons reach through the
 * static reference. Buy then hands the SDK bridge a callback, and coins are added to the saved
 * cash only inside that callback, not at the tap.
 */
#include "frontend/NeiGouPanel.h"

#include <charconv>
#include <string>

#include "frontend/NeiGouItem.h"
#include "localization/Localization.h"
#include "modes/SavedProgress.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/scene/Instantiate.h"
#include "platform/engine/ui/RectLayout.h"
#include "sdk/GameSdkBridge.h"

namespace outpost {

Ref<NeiGouPanel> NeiGouPanel::_ins;

OUTPOST_COMPONENT(NeiGouPanel);

void NeiGouPanel::describe(TypeBuilder<NeiGouPanel>& t) {
  t.field("Data", &NeiGouPanel::Data)
      .property<bool>("a", [](NeiGouPanel& p) { return bool(p.a); })
      .staticField("_ins", &NeiGouPanel::_ins, true)
      .field("item", &NeiGouPanel::item)
      .method("Buy", &NeiGouPanel::Buy);
}

namespace {

// A price as the rows show it: no trailing zeros, 6 as "6" and 12.5 as "12.5".
std::string priceText(float rmb) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rmb, std::chars_format::general, 7);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace

void NeiGouPanel::onWake() {
  _ins = Ref<NeiGouPanel>(this);
  Ref<NeiGouPanel> self(this);
  // Holds a Ref and tests it at the call, so a copy that outlives the panel does nothing.
  a = [self](std::int32_t id) {
    if (self) self->Buy(id);
  };
}

void NeiGouPanel::onStart() {
  // Without paid offers the free video row is left out as well.
  if (Data.empty()) return;
  addRow(std::to_string(kFreeCoins), Localization::Get(&object(), "免费"), kFreeId);
  for (const NeiGouData& offer : Data)
    addRow(std::to_string(offer.coin), priceText(offer.rmb), offer.id);
}

void NeiGouPanel::addRow(const std::string& coinText, const std::string& rmbText, std::int32_t id) {
  // Read before the new row is attached, so it counts the children already there. With rows 80
  // high, the row that finds two children is moved down by 160.
  const std::size_t index = object().childCount();
  SceneObject& row = instantiate(*item, node().position(), node().rotation(), &object());
  row.node().setLocalScale({1, 1, 1});
  // The UI has no list layout of its own: each row goes below the one before.
  if (auto* layout = row.getComponent<RectLayout>())
    layout->anchoredPosition.y -= float(index) * layout->sizeDelta.y;
  NeiGouItem* rowItem = row.getComponent<NeiGouItem>();
  if (!rowItem) {
    log::error("NeiGouPanel: row template '" + item->name() + "' carries no NeiGouItem");
    return;
  }
  rowItem->SetItem(coinText, rmbText, id);
}

void NeiGouPanel::Buy(std::int32_t id) {
  World& w = world();
  if (id == kFreeId) {
    GameSdkBridge::Instance().showVideoAds("free",
                                           [&w] { SavedProgress::addCash(w.prefs(), kFreeCoins); });
    return;
  }
  // The offers as they are now: a purchase the host confirms after this panel's scene is gone
  // is still credited.
  GameSdkBridge::Instance().payGoods(id, [&w, offers = Data](std::int32_t paidId) {
    // Goods ids count from 1 and the list from 0: with four offers, id 4 credits offers.at(3),
    // while 0 and 5 credit nothing. The id the host reports decides, not the one tapped.
    if (paidId < 1 || std::size_t(paidId) > offers.size()) {
      log::warning("NeiGouPanel: paid goods id " + std::to_string(paidId) +
                   " is no offer of the store; nothing credited");
      return;
    }
    SavedProgress::addCash(w.prefs(), offers.at(std::size_t(paidId) - 1).coin);
  });
}

}  // namespace outpost

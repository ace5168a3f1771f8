// The coin store panel: builds one row per offer behind a fixed free video row, and buys the
// offer of a tapped row through the SDK bridge, crediting the coins the host reports as paid.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "frontend/NeiGouData.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneObject;

class NeiGouPanel : public Component {
 public:
  // The free offer: watched as a rewarded video rather than paid.
  static constexpr std::int32_t kFreeId = 999;
  static constexpr std::int32_t kFreeCoins = 250;

  std::vector<NeiGouData> Data;         // paid offers, ids 1, 2, 3 ... in list order
  std::function<void(std::int32_t)> a;  // what a row's buy button runs: this panel's Buy
  static Ref<NeiGouPanel> _ins;         // the panel that woke last
  Ref<SceneObject> item;                // row template, carrying a NeiGouItem

  void onWake() override;
  void onStart() override;

  void Buy(std::int32_t id);

  static void describe(TypeBuilder<NeiGouPanel>& t);

 private:
  void addRow(const std::string& coinText, const std::string& rmbText, std::int32_t id);
};

}  // namespace outpost

// Dresses a soldier's model for its side: the uniform and helmet colours of the player's side
// or of the enemy, who also wears a face cloth. Follows the soldier when its side changes.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SoldierContract;

class SoldierLook : public Component {
 public:
  Color allyUniform{0.36f, 0.42f, 0.24f};  ///< Faction 1, the player's side: olive.
  Color allyHelmet{0.3f, 0.35f, 0.2f};
  Color enemyUniform{0.66f, 0.54f, 0.36f};  ///< Factions 2 and 3: desert khaki.
  Color enemyHelmet{0.5f, 0.42f, 0.28f};

  void onLateFrame() override;
  // Dresses the model for `faction` now.
  void dress(int faction);
  static void describe(TypeBuilder<SoldierLook>& t);

 private:
  Ref<SoldierContract> soldier_;
  bool soldierLooked_ = false;
  int dressedAs_ = 0;  // the faction the model is dressed for; 0 before the first frame
};

}  // namespace outpost

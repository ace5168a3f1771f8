// Who dealt a hit: health components decide retaliation and multipliers from it.
#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SoldierContract;

struct DamageSource {
  enum class Kind { Unknown, Player, Soldier, Explosion };
  Kind kind = Kind::Unknown;
  Ref<SoldierContract> soldier;  ///< The shooter, when a soldier fired.
  bool meleeWeapon = false;      ///< The player struck with a melee weapon in hand.
  Vec3 origin;                   ///< Where the hit came from, world space, metres.

  static DamageSource player(Vec3 from, bool melee = false) {
    return {Kind::Player, {}, melee, from};
  }
  static DamageSource fromSoldier(Ref<SoldierContract> s, Vec3 from) {
    return {Kind::Soldier, std::move(s), false, from};
  }
  static DamageSource explosion(Vec3 at) { return {Kind::Explosion, {}, false, at}; }
};

}  // namespace outpost

// A collider that entered or left a trigger during one physics step.
#pragma once

#include <cstdint>

#include "platform/engine/physics/ColliderHandle.h"

namespace outpost {

struct TriggerEvent {
  enum class Kind : uint8_t { Enter, Exit };
  Kind kind = Kind::Enter;
  ColliderHandle trigger;
  void* triggerUser = nullptr;
  uint64_t triggerUserId = 0;
  ColliderHandle other;
  void* otherUser = nullptr;
  uint64_t otherUserId = 0;
};

}  // namespace outpost

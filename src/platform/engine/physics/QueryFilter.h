// What one query may find: layers, triggers, a collider to skip, and for a collider sweeping its
// own shape, the layer matrix and ignored pairs of that collider.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/engine/physics/ColliderHandle.h"
#include "platform/engine/physics/ColliderRecord.h"
#include "platform/engine/physics/CollisionFilter.h"
#include "platform/engine/physics/LayerMatrix.h"

namespace outpost {

struct QueryFilter {
  uint32_t layerMask = kAllLayers;
  bool includeTriggers = false;
  ColliderHandle skip;                      ///< Never found, e.g. the caster's own collider.
  const ColliderRecord* mover = nullptr;    ///< Set when a collider sweeps its own shape.
  const CollisionFilter* filter = nullptr;  ///< Needed with `mover`.

  const ColliderRecord* accept(const btCollisionObject* object) const {
    const ColliderRecord* r = ColliderRecord::of(object);
    if (!r || !r->enabled || !((layerMask >> r->layer) & 1u)) return nullptr;
    if (r->trigger && !includeTriggers) return nullptr;
    if (skip && r->handle == skip) return nullptr;
    if (mover && (!filter || !filter->blocks(*mover, *r))) return nullptr;
    return r;
  }
  bool accept(const btBroadphaseProxy* proxy) const {
    return accept(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
  }
};

}  // namespace outpost

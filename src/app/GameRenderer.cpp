/*
 * Fetches the world's renderer or builds it with its sources, so repeated calls share one renderer
 * and do not register a source twice.
 */
#include "app/GameRenderer.h"

#include "platform/engine/core/World.h"
#include "platform/engine/render/DebugOverlay.h"
#include "platform/engine/render/Font.h"
#include "platform/engine/render/SceneRenderer.h"
#include "platform/engine/render/WorldSceneSource.h"
#include "platform/host/HostToastView.h"
#include "platform/touch/TouchControls.h"

namespace outpost {

SceneRenderer& GameRenderer::install(World& world, bool touchControls) {
  SceneRenderer* renderer = world.system<SceneRenderer>();
  if (!renderer) {
    renderer = &world.addSystem<SceneRenderer>(Font::loadUiFont());
    renderer->addSource(WorldSceneSource{});
    renderer->addSource(&DebugOverlay::addTo);
    renderer->addSource(HostToastView{*renderer});
  }
  // Checked apart from the renderer, so a later call that asks for touch controls can still add
  // them to a renderer made without them.
  if (touchControls && !world.system<TouchControls>()) {
    TouchControls& touch = world.addSystem<TouchControls>();
    renderer->addSource([&touch](World&, SceneFrame& frame) { touch.draw(frame); });
  }
  return *renderer;
}

}  // namespace outpost

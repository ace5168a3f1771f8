/*
 * Flattens the world's object trees into a list of drawable items plus at most one view and one
 * sun. A single walk gathers all three, and a final pass then moves view-model items into camera
 * space, which has to wait until the camera is known.
 */
#include "platform/engine/render/SceneDrawList.h"

#include <algorithm>

#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/DirectionalLight.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SceneCamera.h"

namespace outpost {

namespace {

class Gatherer {
 public:
  explicit Gatherer(SceneDrawList& list) : list_(list) {}

  // Placements are built down the tree, one product per node, instead of climbing to the root
  // for each renderer; the products are the ones Node::worldMatrix() forms.
  void walk(const SceneObject& object, const Mat4* parentPlacement) {
    // Returning here drops the whole subtree, so children of an inactive object are left out even
    // if they are active themselves.
    if (!object.activeSelf()) return;
    const Node& node = object.node();
    Mat4 local = Mat4::trs(node.localPosition(), node.localRotation(), node.localScale());
    // The parent goes on the left, so a point is placed by the local transform first and then by
    // the parent's.
    Mat4 placement = parentPlacement ? *parentPlacement * local : local;
    for (const auto& component : object.components()) {
      if (!component->enabled()) continue;
      if (auto* renderer = dynamic_cast<const MeshRenderer*>(component.get()))
        add(*renderer, placement);
      else if (auto* camera = dynamic_cast<const SceneCamera*>(component.get()))
        noteCamera(*camera);
      else if (auto* light = dynamic_cast<const DirectionalLight*>(component.get()))
        noteLight(*light);
    }
    for (const auto& child : object.children()) walk(*child, &placement);
  }

 private:
  void add(const MeshRenderer& r, const Mat4& placement) {
    SceneDrawList::Item item;
    item.shape = r.shape;
    item.placement = placement;
    item.colour = r.colour;
    item.texture = textureIndex(r.texture);
    item.textureTiling = r.textureTiling;
    item.castShadow = r.castShadow;
    item.unlit = r.unlit;
    item.viewModel = r.viewModel;
    list_.items.push_back(item);
  }

  // Gives each distinct path one index, or -1 for no texture. Entries are only appended during a
  // collection, so indices already stored in items stay valid: paths a, b, a give 0, 1, 0.
  int textureIndex(const std::string& path) {
    if (path.empty()) return -1;
    auto& textures = list_.textures;
    auto it = std::find(textures.begin(), textures.end(), path);
    if (it != textures.end()) return int(it - textures.begin());
    textures.push_back(path);
    return int(textures.size() - 1);
  }

  void noteCamera(const SceneCamera& c) {
    // The first main camera met wins and later ones are ignored, so the walk order decides.
    if (list_.view || !c.countsAsMain()) return;
    const Node& node = c.node();
    SceneDrawList::View v;
    v.position = node.position();
    v.rotation = node.rotation();
    v.fieldOfView = c.viewFieldOfView();
    v.nearClip = c.nearClip;
    v.farClip = c.farClip;
    v.skyGradient = c.skyGradient;
    v.skyTopColour = c.skyTopColour;
    v.skyBottomColour = c.skyBottomColour;
    v.clearColour = c.clearColour;
    v.viewModelFieldOfView = c.viewModelFieldOfView;
    list_.view = v;
  }

  void noteLight(const DirectionalLight& l) {
    // Likewise only the first enabled light on an active object counts, and it brings the ambient
    // and fog settings with it.
    if (list_.sun) return;
    SceneDrawList::Sun s;
    s.direction = l.node().forward().normalized();
    s.colour = l.colour;
    s.intensity = l.intensity;
    s.ambientColour = l.ambientColour;
    s.fog = l.fog;
    s.fogColour = l.fogColour;
    s.fogStart = l.fogStart;
    s.fogEnd = l.fogEnd;
    list_.sun = s;
  }

  SceneDrawList& list_;
};

}  // namespace

SceneDrawList SceneDrawList::of(World& world) {
  SceneDrawList list;
  list.collect(world);
  return list;
}

// Everything is emptied first, so one list can be collected into again. A leftover view or sun
// would otherwise block the new one, since the first found is kept.
void SceneDrawList::collect(World& world) {
  items.clear();
  textures.clear();
  view.reset();
  sun.reset();
  Gatherer gatherer(*this);
  // The persistent scene goes first, so its camera and light take precedence over those of the
  // active scene.
  for (const Scene* scene : {&world.persistentScene(), &world.activeScene()})
    for (const auto& root : scene->roots()) gatherer.walk(*root, nullptr);
  // Without a camera there is nothing to place view models against, so they are removed while
  // world items stay.
  if (!view) {
    std::erase_if(items, [](const Item& i) { return i.viewModel; });
    return;
  }
  // With the camera at x = 10 and unrotated, a view model at x = 11 ends up at x = 1. World items
  // keep their world placement.
  Mat4 worldToCamera = Mat4::view(view->position, view->rotation);
  for (Item& item : items)
    if (item.viewModel) item.placement = worldToCamera * item.placement;
}

}  // namespace outpost

/*
 * Fills a SceneFrame from the world. The call operator collects the scene's draw list, copies its
 * camera, sun and meshes into the frame, links the live effects, and then turns the UI model's
 * draw items into canvases. UI rectangles arrive in screen pixels, so the sizes still in reference
 * units (font size, outline and focus ring widths) are multiplied by the canvas scale here.
 */
#include "platform/engine/render/WorldSceneSource.h"

#include <algorithm>

#include "platform/engine/core/World.h"
#include "platform/engine/render/WorldEffects.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiDrawList.h"
#include "platform/engine/ui/UiImage.h"

namespace outpost {

namespace {

// The keyboard focus outline's band, in reference pixels.
constexpr float kFocusRingWidth = 4;

// Multiplies each channel, alpha included, so a white opaque tint changes nothing.
Color times(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void alignText(Text::Alignment a, TextStyle& style) {
  using A = Text::Alignment;
  // One switch per axis: TopRight falls to the default here and gets Right, then matches Top in
  // the second switch.
  switch (a) {
    case A::TopLeft:
    case A::Left:
    case A::BottomLeft:
      style.align = HorizontalAlign::Left;
      break;
    case A::Top:
    case A::Center:
    case A::Bottom:
      style.align = HorizontalAlign::Centre;
      break;
    default:
      style.align = HorizontalAlign::Right;
      break;
  }
  switch (a) {
    case A::TopLeft:
    case A::Top:
    case A::TopRight:
      style.verticalAlign = VerticalAlign::Top;
      break;
    case A::Left:
    case A::Center:
    case A::Right:
      style.verticalAlign = VerticalAlign::Middle;
      break;
    default:
      style.verticalAlign = VerticalAlign::Bottom;
      break;
  }
}

}  // namespace

Primitive WorldSceneSource::primitiveOf(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box:
      return Primitive::Box;
    case MeshShape::Sphere:
      return Primitive::Sphere;
    case MeshShape::Capsule:
      return Primitive::Capsule;
    case MeshShape::Cylinder:
      return Primitive::Cylinder;
    case MeshShape::Plane:
      return Primitive::Plane;
    case MeshShape::Quad:
      return Primitive::Quad;
  }
  // Reached only by a value outside the listed shapes. With no default case above, compilers can
  // warn when a new shape is not handled.
  return Primitive::Box;
}

void WorldSceneSource::addScene(const SceneDrawList& list, SceneFrame& frame) {
  // Without a view the frame's camera and hasCamera stay as the caller left them; the same goes
  // for the lighting when there is no sun.
  if (list.view) {
    const SceneDrawList::View& v = *list.view;
    frame.hasCamera = true;
    frame.camera.position = v.position;
    frame.camera.rotation = v.rotation;
    frame.camera.fov = v.fieldOfView;
    frame.camera.nearClip = v.nearClip;
    frame.camera.farClip = v.farClip;
    frame.camera.skyGradient = v.skyGradient;
    frame.camera.skyTop = v.skyTopColour;
    frame.camera.skyBottom = v.skyBottomColour;
    frame.camera.clearColour = v.clearColour;
    frame.camera.viewModelFov = v.viewModelFieldOfView;
  }
  if (list.sun) {
    const SceneDrawList::Sun& s = *list.sun;
    frame.lighting.sunDirection = s.direction;
    frame.lighting.sunColour = s.colour;
    frame.lighting.sunIntensity = s.intensity;
    frame.lighting.ambient = s.ambientColour;
    frame.lighting.fog = s.fog;
    frame.lighting.fogColour = s.fogColour;
    frame.lighting.fogStart = s.fogStart;
    frame.lighting.fogEnd = s.fogEnd;
  }
  for (const SceneDrawList::Item& item : list.items) {
    SceneDrawItem drawn;
    drawn.primitive = primitiveOf(item.shape);
    drawn.model = item.placement;
    // Textures are named by asset path and not loaded yet: their colour stands in for them.
    drawn.material.colour = item.colour;
    drawn.material.uvScale = item.textureTiling;
    drawn.material.unlit = item.unlit;
    // View-model items cast no shadow even when they ask to, and go into their own list apart from
    // the world's.
    drawn.castShadow = item.castShadow && !item.viewModel;
    (item.viewModel ? frame.viewModel : frame.items).push_back(drawn);
  }
}

void WorldSceneSource::addCanvases(World& world, SceneFrame& frame) {
  const Canvas* current = nullptr;
  UiCanvasDraw* canvas = nullptr;
  for (const UiDrawItem& item : UiDrawList::build(world)) {
    const UiGraphic* graphic = item.graphic.get();
    const Canvas* root = item.canvas.get();
    // Past this line the graphic can be null only for a focus ring, which is handled before the
    // graphic is read.
    if ((!graphic && !item.focusRing) || !root) continue;
    // Neighbouring items with the same root share one entry. If a root comes back after another
    // one, it gets a second entry, which keeps the items in order.
    if (root != current || !canvas) {
      current = root;
      UiCanvasDraw next;
      next.sortingOrder = root->sortingOrder;
      // The model has laid out in screen pixels already: draw them one to one.
      next.referenceResolution = {0, 0};
      frame.canvases.push_back(std::move(next));
      // Taken again after each push_back, since growing the vector can move its elements.
      canvas = &frame.canvases.back();
    }
    auto pixels = [](const LayoutRect& r) { return PixelRect{r.x, r.y, r.width, r.height}; };
    if (item.focusRing) {
      // The 4 unit band becomes 6 pixels at a scale factor of 1.5.
      canvas->focusRing(pixels(item.screenRect), kFocusRingWidth * root->scaleFactor(), item.alpha);
      continue;
    }
    const Color colour = times(graphic->color, item.tint);
    if (const auto* text = dynamic_cast<const Text*>(graphic)) {
      TextStyle style;
      // Never below one pixel, however small the canvas scale: size 14 at 0.05 would be 0.7 and
      // becomes 1.
      style.size = std::max(1.0f, float(text->fontSize) * root->scaleFactor());
      style.colour = colour;
      style.outline = text->outlineColor;
      style.outlineWidth = text->outlineWidth * root->scaleFactor();
      alignText(text->alignment, style);
      canvas->text(text->text, pixels(item.screenRect), style, item.alpha);
    } else if (const auto* image = dynamic_cast<const UiImage*>(graphic);
               image && image->drawnAsTriangles()) {
      canvas->triangles(image->triangles(item.screenRect), colour, item.alpha);
    } else if (image) {
      // `image` comes from the condition before and is still in scope here; images drawn as
      // triangles have already been taken by that branch.
      PixelRect r = pixels(item.screenRect);
      const float amount = std::clamp(image->fillAmount(), 0.0f, 1.0f);
      switch (image->fillMethod) {
        case UiImage::FillMethod::Horizontal:
          // The edge must move before the width shrinks, because right() needs the full width: x
          // 100, width 200 and amount 0.25 give x 250, then width 50. The vertical case keeps the
          // same order.
          if (image->fillStart == 1) r.x = r.right() - r.width * amount;
          r.width *= amount;
          canvas->rect(r, colour, item.alpha);
          break;
        case UiImage::FillMethod::Vertical:
          // On screen y grows down, so a fill from the bottom edge starts at the rect's end.
          if (image->fillStart != 1) r.y = r.bottom() - r.height * amount;
          r.height *= amount;
          canvas->rect(r, colour, item.alpha);
          break;
        case UiImage::FillMethod::Radial:
          // Only this call carries a sweep; the null texture makes it a plain coloured fan.
          canvas->image(r, nullptr, colour, amount, FillSweep::Clockwise, item.alpha);
          break;
      }
    } else {
      // RawImage and any other graphic: its rectangle in its colour until textures load.
      canvas->rect(pixels(item.screenRect), colour, item.alpha);
    }
  }
}

void WorldSceneSource::operator()(World& world, SceneFrame& frame) {
  list_.collect(world);
  addScene(list_, frame);
  // live() brings the effects up to the present first. The frame gets only a pointer to an object
  // the world's service owns, so that service must outlast the frame's use of it.
  frame.liveEffects = &WorldEffects::of(world).live();
  addCanvases(world, frame);
}

}  // namespace outpost

// A headless world with a screen and helpers that build small UI trees in code.
#pragma once

#include <string>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectLayout.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiImage.h"
#include "support/EngineFixture.h"

namespace outpost::testing {

class UiFixture : public EngineFixture {
 protected:
  void screen(int width, int height) {
    world.services().screenWidth = width;
    world.services().screenHeight = height;
  }
  EventSystem& events() { return EventSystem::of(world); }

  Canvas& canvas(const std::string& name, int sortingOrder = 0) {
    Canvas* c = world.createObject(name).addComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return *c;
  }
  // A rectangle pinned at the parent's centre, offset by `position`.
  RectLayout& box(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    RectLayout* l = world.createObject(name, &parent).addComponent<RectLayout>();
    l->anchoredPosition = position;
    l->sizeDelta = size;
    return *l;
  }
  // An image filling the whole parent.
  UiImage& fullImage(SceneObject& parent, const std::string& name) {
    RectLayout& l = box(parent, name, {}, {});
    l.stretchToParent();
    return *l.object().addComponent<UiImage>();
  }
  // A 200 x 100 button at the parent's centre, its image the tint target, counting clicks.
  Button& button(SceneObject& parent, const std::string& name, int* clicks = nullptr,
                 Vec2 position = {}) {
    RectLayout& l = box(parent, name, position, {200, 100});
    UiImage* image = l.object().addComponent<UiImage>();
    Button* b = l.object().addComponent<Button>();
    b->tintTarget = image;
    if (clicks) b->onClick.add([clicks] { ++*clicks; });
    return *b;
  }
  // The centre of an object's rectangle on the screen, which on the default 1280 x 720 screen is
  // also the console point to tap.
  Vec2 centreOf(const SceneObject& o) {
    return o.getComponent<RectLayout>()->screenRect().center();
  }
  SceneObject* hitAt(Vec2 screenPoint) {
    auto hit = events().hitTest(screenPoint);
    return hit ? &hit->graphic->object() : nullptr;
  }
};

}  // namespace outpost::testing

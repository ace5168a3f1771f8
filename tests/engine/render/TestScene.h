// The small scene the screenshot tests draw, built in code: sand ground, a concrete box turned
// to show a lit and a shaded face, a camera, and a line of Chinese and English UI text.
#pragma once

#include "platform/engine/core/World.h"
#include "platform/engine/render/SceneFrame.h"

namespace outpost::testing {

inline constexpr Color kTestSand{0.76f, 0.66f, 0.46f};
inline constexpr Color kTestConcrete{0.60f, 0.60f, 0.60f};
inline constexpr Color kTestTextColour{1.0f, 1.0f, 1.0f};
inline const Quat kTestBoxTurn = Quat::euler(0, 45, 0);

// Ground, a box turned so one face looks at the sun and one away, a camera, a line of text.
inline void buildTestScene(World&, SceneFrame& frame) {
  frame.hasCamera = true;
  frame.camera.position = {0, 2.0f, -7};
  frame.camera.rotation = Quat::euler(8, 0, 0);
  frame.lighting.sunDirection = {1, -1, 0.5f};
  frame.lighting.sunColour = {1, 1, 1};
  frame.lighting.ambient = {0.35f, 0.35f, 0.35f};
  SceneDrawItem ground;
  ground.mesh = Primitive::Plane;
  ground.model = Mat4::trs({0, 0, 0}, {}, {200, 1, 200});
  ground.material.colour = kTestSand;
  frame.items.push_back(ground);
  SceneDrawItem box;
  box.model = Mat4::trs({0, 1, 0}, kTestBoxTurn, {2, 2, 2});
  box.material.colour = kTestConcrete;
  box.castShadow = true;
  frame.items.push_back(box);
  UiCanvasDraw canvas;
  TextStyle style;
  style.size = 96;
  style.colour = kTestTextColour;
  canvas.text("任务 Mission 1", {40, 560, 1200, 120}, style);
  frame.canvases.push_back(std::move(canvas));
}

}  // namespace outpost::testing

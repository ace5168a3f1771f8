// The survival truck: a cab-over army lorry with an open bed the player rides on, and its wheel.
// The body is built with the ground at y = 0 and the front along +z; the bed's floor is at
// 0.9 m, where the deck the player stands on is. The paint takes the material, so the truck's
// renderer colour is its paint.
#include <cmath>

#include "models/ModelPalette.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshLibrary.h"

namespace outpost {

namespace {

using namespace palette;

const Color kPlanks{0.42f, 0.3f, 0.18f};

constexpr float kWheelRadius = 0.45f;

MeshData truckBody() {
  MeshBuilder b;
  // Chassis: two rails, the bumper, the tank and the exhaust.
  b.paint(kBlack);
  for (float x : {-0.45f, 0.45f}) b.box({x, 0.6f, 0}, {0.14f, 0.16f, 4.5f});
  b.box({0, 0.6f, 2.25f}, {2.3f, 0.22f, 0.14f}, 0.03f);
  b.box({0, 0.6f, -2.25f}, {2.2f, 0.16f, 0.1f}, 0.02f);
  b.paint(kSteel);
  b.push({-0.85f, 0.62f, -0.05f}, Quat::euler(90, 0, 0));
  b.cylinder({}, 0.2f, 0.7f, 10, 0.04f);  // fuel tank
  b.pop();
  b.cylinderBetween({0.9f, 0.7f, 0.35f}, {0.9f, 2.1f, 0.35f}, 0.05f, 6);  // exhaust stack
  // Mudguards over the wheels.
  b.paint(kBlack, 0.3f);
  for (float x : {-1.08f, 1.08f})
    for (float z : {1.5f, -1.5f}) {
      b.box({x, 1.0f, z}, {0.36f, 0.06f, 1.05f}, 0.02f);
      b.box({x, 0.85f, z + (z > 0 ? 0.52f : -0.52f)}, {0.36f, 0.3f, 0.04f});
    }
  // The cab.
  b.paintMaterial();
  b.box({0, 1.3f, 1.35f}, {2.2f, 1.2f, 1.6f}, 0.1f);
  b.box({0, 0.78f, 1.35f}, {2.25f, 0.3f, 1.7f}, 0.05f);  // lower cab and steps
  b.box({0, 1.93f, 1.3f}, {2.0f, 0.08f, 1.4f}, 0.03f);   // roof
  b.paint(kGlass);
  b.push({0, 1.55f, 2.15f}, Quat::euler(-8, 0, 0));
  b.box({-0.5f, 0, 0}, {0.92f, 0.5f, 0.04f}, 0.01f);
  b.box({0.5f, 0, 0}, {0.92f, 0.5f, 0.04f}, 0.01f);
  b.pop();
  for (float x : {-1.105f, 1.105f}) b.box({x, 1.55f, 1.45f}, {0.02f, 0.42f, 0.8f});
  b.paint(kBlack);
  b.box({0, 0.98f, 2.16f}, {1.0f, 0.3f, 0.04f});  // grille
  for (float y : {0.9f, 0.98f, 1.06f}) b.box({0, y, 2.18f}, {1.04f, 0.025f, 0.03f});
  b.paint(kLamp);
  for (float x : {-0.8f, 0.8f}) {
    b.push({x, 0.98f, 2.17f}, Quat::euler(90, 0, 0));
    b.cylinder({}, 0.1f, 0.04f, 8);
    b.pop();
  }
  b.paint(kBlack);
  for (float x : {-1.2f, 1.2f}) b.box({x, 1.65f, 2.0f}, {0.06f, 0.22f, 0.04f});  // mirrors
  // The bed: a plank floor at 0.9 m, drop sides, a headboard and the tailgate.
  b.paint(kPlanks);
  b.box({0, 0.84f, -1.0f}, {2.3f, 0.12f, 2.6f});
  b.paint(kBlack);
  for (float x : {-0.8f, -0.4f, 0.0f, 0.4f, 0.8f}) b.box({x, 0.905f, -1.0f}, {0.02f, 0.01f, 2.58f});
  b.paintMaterial();
  for (float x : {-1.13f, 1.13f}) {
    b.box({x, 1.18f, -1.0f}, {0.06f, 0.5f, 2.6f}, 0.02f);
    for (float z : {-2.0f, -1.0f, 0.0f}) b.box({x * 1.02f, 1.18f, z}, {0.04f, 0.52f, 0.08f});
  }
  b.box({0, 1.18f, -2.27f}, {2.3f, 0.5f, 0.06f}, 0.02f);  // tailgate
  b.box({0, 1.25f, 0.27f}, {2.3f, 0.7f, 0.08f}, 0.02f);   // headboard
  // A spare wheel and a jerrycan against the headboard, low enough to see over.
  b.paint(kBlack);
  b.push({0.65f, 1.2f, 0.12f}, Quat::euler(90, 0, 0));
  b.cylinder({}, 0.3f, 0.18f, 10, 0.05f);
  b.pop();
  b.paint({0.3f, 0.34f, 0.2f});
  b.box({-0.8f, 1.15f, 0.08f}, {0.16f, 0.42f, 0.28f}, 0.03f);
  b.paint(kRed);
  for (float x : {-0.9f, 0.9f}) b.box({x, 0.7f, -2.31f}, {0.16f, 0.08f, 0.03f});
  return b.finish();
}

// A wheel turning about x: tyre with tread blocks, a rim and its nuts.
MeshData wheel() {
  MeshBuilder b;
  b.push({}, Quat::euler(0, 0, 90));  // built along y, turned to lie along x
  b.paint({0.08f, 0.08f, 0.08f});
  b.cylinder({}, kWheelRadius - 0.03f, 0.3f, 14, 0.05f);
  b.pop();
  // Tread: raised blocks all round, so the turning shows.
  b.paint({0.11f, 0.11f, 0.1f});
  constexpr int kBlocks = 14;
  for (int i = 0; i < kBlocks; ++i) {
    const float a = 360.0f * float(i) / kBlocks;
    b.push({}, Quat::euler(a, 0, 0));
    b.box({0, kWheelRadius - 0.03f, 0}, {0.28f, 0.06f, 0.09f}, 0.01f);
    b.pop();
  }
  b.paint({0.32f, 0.34f, 0.24f}, 0.5f);
  for (float x : {-0.155f, 0.155f}) {
    b.push({x, 0, 0}, Quat::euler(0, 0, 90));
    b.cylinder({}, 0.25f, 0.03f, 10);
    b.pop();
  }
  b.paint({0.2f, 0.2f, 0.18f});
  for (int i = 0; i < 6; ++i) {
    const float a = 6.2831853f * float(i) / 6.0f;
    for (float x : {-0.175f, 0.175f})
      b.box({x, std::sin(a) * 0.14f, std::cos(a) * 0.14f}, {0.03f, 0.04f, 0.04f});
  }
  for (float x : {-0.18f, 0.18f}) {
    b.push({x, 0, 0}, Quat::euler(0, 0, 90));
    b.cylinder({}, 0.07f, 0.05f, 8);
    b.pop();
  }
  return b.finish();
}

[[maybe_unused]] const bool kDefined =
    MeshLibrary::define("truck.body", truckBody) && MeshLibrary::define("truck.wheel", wheel);

}  // namespace

}  // namespace outpost

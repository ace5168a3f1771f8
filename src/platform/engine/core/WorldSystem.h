// An engine service that takes part in the frame: physics, navigation, audio, rendering.
#pragma once

namespace outpost {

class World;
class Scene;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // First thing in a frame, before messages are delivered.
  virtual void beginFrame(World&) {}
  // Last thing in a frame, after rendering.
  virtual void endFrame(World&) {}
  // One fixed physics step of `step` seconds of game time, before components' physics steps.
  virtual void physicsStep(World&, float /*step*/) {}
  // After the routines, before late frames.
  virtual void afterFrame(World&) {}
  // After late frames: the camera has moved.
  virtual void afterLateFrame(World&) {}
  // A scene has been built and woken.
  virtual void sceneLoaded(World&, Scene&) {}
  // A scene is about to be unloaded.
  virtual void sceneUnloading(World&, Scene&) {}
  // Once per frame, last.
  virtual void render(World&) {}
};

}  // namespace outpost

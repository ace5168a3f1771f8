// Opens and closes each frame of the engine's input, so every reader in a frame sees the same.
#pragma once

#include <memory>

#include "platform/engine/core/World.h"
#include "platform/engine/input/EngineInput.h"

namespace outpost {

class InputSystem : public WorldSystem {
 public:
  // Creates the world's input service and keeps it in step with the frames.
  static EngineInput& install(World& world);
  explicit InputSystem(std::shared_ptr<EngineInput> input) : input_(std::move(input)) {}
  void beginFrame(World&) override { input_->beginFrame(); }
  void endFrame(World&) override { input_->endFrame(); }

 private:
  std::shared_ptr<EngineInput> input_;
};

// The world's input service; throws MissingReference when none is installed.
EngineInput& inputOf(World& world);

}  // namespace outpost

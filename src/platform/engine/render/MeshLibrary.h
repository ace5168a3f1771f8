// The meshes built in code that are more than a primitive (a soldier's vest, a rifle, a truck's
// cab, a stack of sandbags): defined once per process by whoever makes them, under a name scene
// files use, built the first time they are asked for and shared by every renderer.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/render/MeshData.h"

namespace outpost {

class MeshLibrary {
 public:
  using Build = std::function<MeshData()>;

  // Adds a mesh, or replaces the one of that name. Returns true, for static registration.
  static bool define(std::string name, Build build);
  // The index of the mesh of that name, or -1.
  static int find(std::string_view name);
  // The mesh at `index`, built on the first call; throws std::out_of_range past the end.
  // Safe from any thread; the reference stays valid for the process.
  static const MeshData& data(int index);
  // The mesh at `index` built afresh, the shared one left alone: to check that a build repeats.
  static MeshData buildAgain(int index);
  static std::string name(int index);
  static std::vector<std::string> names();
  static int size();
};

}  // namespace outpost

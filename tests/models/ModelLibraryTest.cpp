// The game's models in the mesh library: every mesh a template or scene file names is there,
// and each model builds the same every time, closed, with sound normals and tints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/render/MeshLibrary.h"

namespace outpost {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Where a renderer names a mesh: the file, the object path inside it and the name.
struct Named {
  std::string file, place, mesh;
};

// Walks one object and its children, adding an entry for each mesh named by a MeshRenderer
// component or by an override of its mesh field. The path grows by one name at each level, so a
// failure can say where in the file the name stands.
void collect(const json& object, const std::string& file, const std::string& path,
             std::vector<Named>& out) {
  // An object without a name of its own goes by its template, and one with neither by a question
  // mark.
  const std::string here =
      path + "/" + object.value("name", object.value("template", std::string("?")));
  if (object.contains("components"))
    for (const json& c : object.at("components"))
      if (c.value("type", "") == "MeshRenderer" && c.contains("fields") &&
          c.at("fields").contains("mesh"))
        out.push_back({file, here, c.at("fields").at("mesh").get<std::string>()});
  if (object.contains("overrides"))
    for (const auto& [key, value] : object.at("overrides").items())
      if (key.ends_with("MeshRenderer.mesh")) out.push_back({file, here + " " + key, value});
  if (object.contains("children"))
    for (const json& child : object.at("children")) collect(child, file, here, out);
}

std::vector<Named> meshesTheAssetsName() {
  std::vector<Named> out;
  for (const char* folder : {"templates", "scenes"})
    for (const auto& entry : fs::directory_iterator(fs::path(OUTPOST_SOURCE_ASSETS) / folder)) {
      if (entry.path().extension() != ".json") continue;
      // Malformed JSON throws here, which fails the test instead of leaving the file out
      // unnoticed.
      const json file = json::parse(std::ifstream(entry.path()));
      const std::string name = std::string(folder) + "/" + entry.path().filename().string();
      // A file is either a list under "objects", each walked from an empty path, or a single
      // object that is itself the root.
      if (file.contains("objects"))
        for (const json& o : file.at("objects")) collect(o, name, "", out);
      else
        collect(file, name, "", out);
    }
  return out;
}

TEST(ModelLibrary, EveryMeshATemplateOrSceneNamesIsInTheLibrary) {
  const std::vector<Named> named = meshesTheAssetsName();
  // A floor for the collector: if the walk stopped finding names, the loop below would have little
  // to check and would pass.
  EXPECT_GT(named.size(), 50u) << "the soldier, the guns, the truck and the props name meshes";
  for (const Named& n : named)
    EXPECT_GE(MeshLibrary::find(n.mesh), 0)
        << n.file << " at " << n.place << " names '" << n.mesh << "', which is not a model";
}

// Picks the families whose meshes are held to the rules of the build test; other names in the
// library are left out there.
bool ours(const std::string& name) {
  for (const char* family : {"soldier.", "gun.", "hands.", "truck.", "prop."})
    if (name.starts_with(family)) return true;
  return false;
}

// Each directed edge by its end points, rounded to a tenth of a millimetre: in a closed surface
// every edge is met once each way.
using Corner = std::tuple<long, long, long>;
// Positions become whole numbers so that they can be compared exactly: 1.23456 becomes 12346.
// Vertices that share a place but differ in normal or tint then count as one corner.
Corner corner(Vec3 p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Keeps one balance for each edge, under its end points in sorted order. A triangle that runs from
// a to b adds one and its neighbour, running from b to a, takes one away, so a closed edge ends at
// 0. A missing neighbour leaves 1 or -1, and two triangles wound the same way leave 2 or -2;
// either counts as one open edge.
int openEdges(const MeshData& mesh) {
  std::map<std::pair<Corner, Corner>, int> edges;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      const Corner a = corner(mesh.vertices.at(mesh.indices.at(i + k)).position);
      // The remainder closes the triangle: for k = 2 the edge runs from the third corner back to
      // the first.
      const Corner b = corner(mesh.vertices.at(mesh.indices.at(i + (k + 1) % 3)).position);
      // Two corners that round to the same place make no edge, so slivers do not upset the
      // balance.
      if (a == b) continue;
      if (a < b)
        ++edges[{a, b}];
      else
        --edges[{b, a}];
    }
  int open = 0;
  for (const auto& [edge, balance] : edges) open += balance != 0;
  return open;
}

TEST(ModelLibrary, EachModelBuildsTheSameEveryTimeClosedWithUnitNormalsAndTints) {
  int models = 0;
  for (const std::string& name : MeshLibrary::names()) {
    if (!ours(name)) continue;
    SCOPED_TRACE(name);
    ++models;
    const int index = MeshLibrary::find(name);
    const MeshData& shared = MeshLibrary::data(index);
    ASSERT_FALSE(shared.indices.empty());
    EXPECT_EQ(shared.indices.size() % 3, 0u);
    EXPECT_LT(shared.indices.size() / 3, 6000u) << "low-poly: a phone draws a thousand soldiers";
    // Built again from scratch, the same to the bit.
    const MeshData again = MeshLibrary::buildAgain(index);
    // The sizes must agree before the memcmp below, which reads the same number of bytes from both
    // buffers. That comparison is bit for bit, so even a difference in the last digit of a float
    // fails.
    ASSERT_EQ(again.vertices.size(), shared.vertices.size());
    EXPECT_EQ(again.indices, shared.indices);
    EXPECT_EQ(std::memcmp(again.vertices.data(), shared.vertices.data(),
                          shared.vertices.size() * sizeof(Vertex)),
              0);
    EXPECT_EQ(openEdges(shared), 0) << "every part is a closed solid";
    for (const Vertex& v : shared.vertices) {
      // These stop at the first bad vertex, so that one broken model does not print a failure for
      // each of its thousands of vertices.
      ASSERT_NEAR(v.normal.length(), 1, 1e-3f);
      ASSERT_GE(v.tint.a, 0);
      ASSERT_LE(v.tint.a, 1);
      ASSERT_LT(v.position.length(), 8) << "in metres about its node";
    }
  }
  // Guards the name filter: if the families were renamed, the loop would skip every mesh and pass.
  EXPECT_GE(models, 40);
}

}  // namespace
}  // namespace outpost

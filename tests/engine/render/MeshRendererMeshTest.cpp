// A renderer shows the library mesh it names; a name the library lacks is reported once, with
// the object it is on, and the renderer's shape stands in.
#include "platform/engine/render/MeshLibrary.h"
#include "platform/engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

class MeshRendererMeshTest : public testing::EngineFixture {};

TEST_F(MeshRendererMeshTest, ANamedMeshIsShownAndAnUnknownOneIsReportedOnceWithItsObject) {
  MeshLibrary::define("test.wedge", [] { return MeshData{}; });
  SceneObject& crate = world.createObject("Crate", &world.createObject("Yard"));
  auto* r = crate.addComponent<MeshRenderer>();
  r->shape = MeshShape::Sphere;
  EXPECT_EQ(r->meshId(), Primitive::Sphere) << "no name: the shape";

  r->mesh = "test.wedge";
  EXPECT_EQ(r->meshId(), MeshId::library(MeshLibrary::find("test.wedge")));

  r->mesh = "test.no-such-mesh";
  EXPECT_EQ(r->meshId(), Primitive::Sphere);
  EXPECT_EQ(r->meshId(), Primitive::Sphere);
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.at(0).level, LogLevel::Error);
  EXPECT_NE(lines.at(0).text.find("Yard/Crate"), std::string::npos) << lines.at(0).text;
  EXPECT_NE(lines.at(0).text.find("test.no-such-mesh"), std::string::npos);
}

}  // namespace
}  // namespace outpost

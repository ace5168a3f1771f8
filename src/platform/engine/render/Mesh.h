// Geometry uploaded to the GPU: a vertex array with position, normal, UV and tint streams.
#pragma once

#include "platform/engine/render/GlObject.h"
#include "platform/engine/render/MeshData.h"

namespace outpost {

class Mesh {
 public:
  // Attribute locations every mesh shader uses.
  static constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kTint = 3;

  explicit Mesh(const MeshData& data);

  // Binds the vertex array; per-instance streams are added by whoever draws it.
  void bind() const { glBindVertexArray(vertexArray_.id()); }
  void drawInstanced(GLsizei instances) const;
  GLsizei indexCount() const { return indexCount_; }
  float boundingRadius() const { return boundingRadius_; }
  // Corners of the box round its vertices, in its own space.
  Vec3 low() const { return low_; }
  Vec3 high() const { return high_; }
  // Every triangle's corners carry its own face normal and one tint (boxes, planes, cut
  // models): its light and tint can be found once a face instead of on every pixel, and it
  // looks faceted either way.
  bool facesFlat() const { return facesFlat_; }

 private:
  GlVertexArray vertexArray_;
  GlBuffer vertices_;
  GlBuffer indices_;
  GLsizei indexCount_;
  float boundingRadius_;
  Vec3 low_{}, high_{};
  bool facesFlat_;
};

}  // namespace outpost

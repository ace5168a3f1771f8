/*
 * Uploads triangle geometry to the GPU once and works out what a renderer asks about it: its
 * radius, its box and whether its faces are flat. The constructor does all of that while the
 * MeshData is at hand, since no copy is kept. Drawing then takes bind() followed by
 * drawInstanced(), which relies on the vertex array being bound.
 */
#include "platform/engine/render/Mesh.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace outpost {

namespace {
// Compares each corner's normal with the cross product of two edges, whose length is twice the
// triangle's area; the 0.999 lets a normal lean about 2.5 degrees. A mesh with no triangles
// passes, one with an index past its vertices does not.
bool everyFaceIsFlatAndOfOneTint(const MeshData& data) {
  const auto& v = data.vertices;
  for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3) {
    const std::uint32_t a = data.indices[i], b = data.indices[i + 1], c = data.indices[i + 2];
    if (a >= v.size() || b >= v.size() || c >= v.size()) return false;
    const Vec3 face = cross(v[b].position - v[a].position, v[c].position - v[a].position);
    const float area = face.length();
    if (area < 1e-9f) continue;  // covers no pixel
    for (std::uint32_t corner : {a, b, c})
      if (dot(v[corner].normal, face) < 0.999f * area * v[corner].normal.length()) return false;
    const Color& t = v[a].tint;
    for (std::uint32_t corner : {b, c}) {
      const Color& u = v[corner].tint;
      if (t.r != u.r || t.g != u.g || t.b != u.b || t.a != u.a) return false;
    }
  }
  return true;
}
}  // namespace

Mesh::Mesh(const MeshData& data)
    : vertexArray_(GlVertexArray::create()),
      vertices_(GlBuffer::create()),
      indices_(GlBuffer::create()),
      indexCount_(GLsizei(data.indices.size())),
      boundingRadius_(data.boundingRadius()),
      facesFlat_(everyFaceIsFlatAndOfOneTint(data)) {
  if (!data.vertices.empty()) {
    low_ = high_ = data.vertices.front().position;
    for (const Vertex& v : data.vertices) {
      low_ = {std::min(low_.x, v.position.x), std::min(low_.y, v.position.y),
              std::min(low_.z, v.position.z)};
      high_ = {std::max(high_.x, v.position.x), std::max(high_.y, v.position.y),
               std::max(high_.z, v.position.z)};
    }
  }
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be made while the array is bound, and stay
  // in place until the array is unbound below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(kTint);
  glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, tint)));
  glBindVertexArray(0);
}

void Mesh::drawInstanced(GLsizei instances) const {
  // The null pointer is a byte offset: indices are read from the start of the index buffer the
  // vertex array recorded.
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, instances);
}

}  // namespace outpost

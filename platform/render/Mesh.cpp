/*
 * Empties a mesh's buffers, and after a refill checks the triangle indices and recomputes the
 * bounds; both operations move the version so a reader can tell that the mesh changed.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/core/Errors.h"

namespace platform {

void Mesh::Clear() {
  _vertices.clear();
  _normals.clear();
  _uv0.clear();
  _uv1.clear();
  _triangles.clear();
  _bounds = Bounds{Vec3(0), Vec3(0)};
  ++_version;
}

void Mesh::Commit() {
  const int count = static_cast<int>(_vertices.size());
  // Checked before anything is written, so a throw leaves the old bounds and version in place.
  for (int index : _triangles)
    if (index < 0 || index >= count) throw MisuseError("mesh '" + name + "': a triangle names a vertex it does not have");
  if (_vertices.empty()) {
    _bounds = Bounds{Vec3(0), Vec3(0)};
  } else {
    Vec3 lo = _vertices[0], hi = _vertices[0];
    for (const Vec3& v : _vertices) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    // Corners at 0 and 4 on an axis give center 2 and extent 2.
    _bounds = Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
  ++_version;
}

}  // namespace platform

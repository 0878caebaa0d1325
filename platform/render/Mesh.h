#pragma once
// A mesh built at run time: vertices with normals and two UV channels, one list of
// triangles, bounds and a name. Clear keeps the buffers' room, so a mesh rebuilt to a
// similar size allocates nothing; Version moves at every change, so a drawer can upload
// it again only when it changed. Filters share one mesh through a shared_ptr.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Mesh {
 public:
  std::string name;

  // Empties every buffer but keeps its room.
  void Clear();
  std::vector<Vec3>& Vertices() { return _vertices; }
  std::vector<Vec3>& Normals() { return _normals; }
  std::vector<Vec2>& Uv0() { return _uv0; }
  std::vector<Vec2>& Uv1() { return _uv1; }
  std::vector<int>& Triangles() { return _triangles; }
  const std::vector<Vec3>& Vertices() const { return _vertices; }
  const std::vector<Vec3>& Normals() const { return _normals; }
  const std::vector<Vec2>& Uv0() const { return _uv0; }
  const std::vector<Vec2>& Uv1() const { return _uv1; }
  const std::vector<int>& Triangles() const { return _triangles; }
  // Call after filling the buffers: recomputes the bounds and moves the version. A
  // triangle index outside the vertices is a MisuseError.
  void Commit();

  const Bounds& GetBounds() const { return _bounds; }
  bool Empty() const { return _triangles.empty(); }
  uint64_t Version() const { return _version; }

 private:
  std::vector<Vec3> _vertices;
  std::vector<Vec3> _normals;
  std::vector<Vec2> _uv0;
  std::vector<Vec2> _uv1;
  std::vector<int> _triangles;
  Bounds _bounds{Vec3(0), Vec3(0)};
  uint64_t _version = 0;
};

}  // namespace platform

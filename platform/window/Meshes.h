#pragma once
// Triangle meshes of the primitive shapes, sized as MeshRenderer::ShapeBounds says (box,
// sphere and quad span 1, capsule and cylinder are 2 high, the plane is 10 x 10 in XZ).
// Closed shapes wind counter-clockwise seen from outside in a right-handed frame; the
// renderer decides which way is front for the engine's frame.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace platform::window {

struct MeshVertex {
  Vec3 position;
  Vec2 uv;
};

// What one repeat of a vertex's uv covers: the spans, in the shape's own space, that u and
// v run across from 0 to 1 (a face's edges; around and along for round shapes). Under a
// model matrix their lengths are the face's size, by which a texture is tiled.
struct MeshTiling {
  Vec3 uSpan{0}, vSpan{0};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<MeshTiling> tiling;  // one per vertex
  std::vector<uint16_t> indices;
  bool closed = true;  // a solid whose back faces may be culled
};

// detail: segments around for round shapes (rings along them follow from it).
MeshData BuildShapeMesh(PrimitiveShape shape, int detail = 16);

// The uv at a vertex with the texture repeated every tileSize world units under model
// (tileSize 0: the uv as it is). The scene shader does the same per vertex.
Vec2 TiledUv(Vec2 uv, const MeshTiling& tiling, const Mat4& model, float tileSize);

// The uv of a point of a flat shape (plane or quad) in the shape's own space, tiled as
// TiledUv does; false for other shapes.
bool FlatShapeUv(PrimitiveShape shape, const Vec3& local, const Mat4& model, float tileSize, Vec2& uv);

}  // namespace platform::window

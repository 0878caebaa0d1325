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

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;
  bool closed = true;  // a solid whose back faces may be culled
};

// detail: segments around for round shapes (rings along them follow from it).
MeshData BuildShapeMesh(PrimitiveShape shape, int detail = 16);

}  // namespace platform::window

#pragma once
// Draws the 3-D scene through the main camera: the renderers RenderWorld reports visible,
// mesh shapes flat-shaded under one directional light, sprites as camera-facing quads,
// lines and trails as unlit camera-facing ribbons (texture u along the length).
// Collect() sorts the frame's instances into batches of one mesh, texture and blend mode
// (no GL, so tests and benchmarks can run it); Draw() uploads every instance in one
// buffer and issues one instanced draw per batch (a ribbon is a batch of its own, its
// triangles in one shared buffer). Buffers are reused from frame to frame.
//
// A renderer's tileSize repeats its texture by the size of each face in world units.
//
// Order: opaque batches (grouped for fewest state changes), then blended ones (sprites
// and translucent colours or textures) by sorting order, far to near.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/window/Meshes.h"
#include "platform/window/Textures.h"

namespace platform {
class Camera;
class RenderWorld;
class Renderer;
}  // namespace platform

namespace platform::window {

enum class SceneMesh : uint8_t { Box, Sphere, SphereLow, Capsule, Cylinder, Plane, Quad, Ribbon, COUNT };

struct SceneInstance {
  Mat4 model;
  Vec4 color;
  float tileSize = 0;  // the renderer's: world units per repeat of the texture; 0 spans each face once
  Vec4 uvRect{0, 0, 1, 1};  // without tiling, the part of the texture a face spans (an atlas sprite's)
};

struct SceneBatch {
  SceneMesh mesh;
  uint32_t texture;
  bool blended;
  bool lit;
  bool mirrored;  // the model matrix flips handedness
  uint32_t first, count;  // instances
  uint32_t firstIndex = 0, indexCount = 0;  // a ribbon's triangles in RibbonIndices()
};

struct SceneLight {
  Vec3 direction = glm::normalize(Vec3(-0.3f, -1.0f, 0.5f));  // the way the light travels
  float ambient = 0.45f;
};

class SceneRenderer {
 public:
  // A sphere that covers fewer pixels than this (radius) is drawn with the coarse mesh.
  static constexpr float SPHERE_DETAIL_PIXELS = 24.0f;

  explicit SceneRenderer(ITextureSource& textures);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  SceneLight light;

  // The frame's instances and batches for camera, from world's visible renderers.
  void Collect(const RenderWorld& world, const Camera& camera);
  const std::vector<SceneInstance>& Instances() const { return _instances; }
  const std::vector<SceneBatch>& Batches() const { return _batches; }
  const std::vector<MeshVertex>& RibbonVertices() const { return _ribbonVertices; }
  const std::vector<uint32_t>& RibbonIndices() const { return _ribbonIndices; }

  // Lets every enabled trail of world record where its object is at clock time now.
  static void RecordTrails(const RenderWorld& world, double now);

  // GL side; needs a current context.
  bool InitGl(std::string& error);
  void Draw(const Camera& camera, uint32_t whiteTexture);

  // The mesh for a renderer's named mesh; false leaves a box of meshBounds.
  static bool MeshByName(const std::string& name, SceneMesh& out);

 private:
  struct Entry {
    uint64_t key;
    float depth;
    uint32_t instance;
    uint32_t firstIndex = 0, indexCount = 0;
  };
  // position: where the instance is for the far-to-near order of blended draws.
  void Add(const Renderer& renderer, SceneMesh mesh, const Mat4& model, const Vec3& position, bool lit,
           bool blended, uint32_t texture, int sortingOrder, uint32_t firstIndex = 0, uint32_t indexCount = 0);
  // Triangles of a strip along _ribbonPoints, widths from start to end along its length.
  void AddRibbon(const Renderer& renderer, float startWidth, float endWidth, const Vec3& cameraRight,
                 const Vec3& cameraForward);
  void PushRibbonPoint(const Vec3& p);

  ITextureSource* _textures;
  std::vector<SceneInstance> _scratch;   // in visiting order
  std::vector<Entry> _opaque, _blended;
  std::vector<SceneInstance> _instances;  // in batch order
  std::vector<SceneBatch> _batches;
  std::vector<Vec3> _ribbonPoints;  // the ribbon being built, in world space
  std::vector<MeshVertex> _ribbonVertices;
  std::vector<uint32_t> _ribbonIndices;
  Mat4 _view{1};
  Vec3 _eye{0};
  float _pixelsPerUnitAtOne = 1;  // projected size of one unit at distance 1
  bool _orthographic = false;

  struct GlMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0, tilingVbo = 0;
    int indexCount = 0;
    bool closed = true;
  };
  GlMesh _meshes[static_cast<int>(SceneMesh::COUNT)];
  uint32_t _program = 0, _instanceBuffer = 0;
  uint32_t _sampler = 0;  // textures repeat in the scene (tiled grounds), unlike on canvases
  size_t _instanceCapacity = 0, _ribbonVertexCapacity = 0, _ribbonIndexCapacity = 0;
  int _uViewProj = -1, _uEye = -1, _uLight = -1, _uAmbient = -1, _uLit = -1, _uTexture = -1;
};

}  // namespace platform::window

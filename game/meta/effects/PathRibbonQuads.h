#pragma once
// A flat band of constant width along a path: the child objects' local positions (or a
// list of points), optionally smoothed with a Catmull-Rom curve, resampled uniformly or
// adaptively, and built with mitred joins, one of three triangulations, two UV channels
// (0 along the band in texture repeats, 1 from 0 at the start to 1 at the end) and flat
// normals. An overlay child can show the same mesh just below it. The mesh is rebuilt on
// enable and on Rebuild only, into the same buffers; each frame only the materials move:
// the texture scrolls and the gradient values ("_GradSpeed", "_GradOffset") are set.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/EnumNames.h"
#include "platform/serial/Fwd.h"

namespace platform {
class MaterialInstance;
class Mesh;
class MeshFilter;
}  // namespace platform

namespace game {

enum class PathRibbonTriangulationMode { FixedDiagonal = 0, FlipByTurn = 1, SplitCenter = 2 };
PLATFORM_SERIAL_ENUM_NAMES(PathRibbonTriangulationMode, FixedDiagonal, FlipByTurn, SplitCenter)
enum class PathRibbonUvUAxisMode { Centerline = 0, PerSide = 1 };
PLATFORM_SERIAL_ENUM_NAMES(PathRibbonUvUAxisMode, Centerline, PerSide)

class PathRibbonQuads : public platform::Component {
 public:
  using TriangulationMode = PathRibbonTriangulationMode;
  using UvUAxisMode = PathRibbonUvUAxisMode;
  static constexpr const char* MESH_NAME = "PathRibbon_Mesh";
  static constexpr const char* OVERLAY_NAME = "__PathRibbon_Overlay";

  bool useChildrenAsPath = true;
  std::vector<platform::Vec3> localPoints{{-4, 0, -2}, {-2, 0, 0}, {2, 0, 0}, {4, 0, -1}};
  bool smoothCatmullRom = true;
  float catmullTension = 0.5f;
  float resampleStep = 0.5f;
  bool adaptiveResample = true;
  float maxTurnAngle = 8;
  float maxSegmentLength = 0.5f;
  float width = 2;
  float maxMiter = 2;
  bool flipNormals = false;
  float uvRepsPerUnit = 1;
  float uvScrollSpeed = 0;
  bool linkGradientToUVScroll = false;
  float gradientScrollSpeed = 0;
  float gradientOffset = 0;
  TriangulationMode triangulation = TriangulationMode::FlipByTurn;
  UvUAxisMode uvUMode = UvUAxisMode::Centerline;
  bool overlayEnabled = false;
  std::string overlayMaterial;
  float overlayYOffset = -0.01f;
  bool overlayCopyUVScroll = false;
  bool overlayCopyGradient = true;
  static constexpr const char* GRADIENT_SPEED = "_GradSpeed";
  static constexpr const char* GRADIENT_OFFSET = "_GradOffset";

  // Rebuilds the mesh from the settings and the path.
  void Rebuild();
  // Clamps the settings to their least values, rebuilds and makes sure of the overlay.
  void Refresh();
  const platform::Mesh* GetMesh() const { return _mesh.get(); }
  // Centre-line length of the last build; 1 when it was below 1e-6.
  float LastTotalLength() const { return _lastTotalLen; }
  // The gradient's speed in band lengths per second: the texture's scroll turned into
  // lengths along UV channel 1 when linked, else gradientScrollSpeed.
  float GradientSpeed() const;

  // The steps of a build, each into a list it clears first.
  static void SampleCatmullRom(const std::vector<platform::Vec3>& points, int samplesPerSegment, float tension,
                               std::vector<platform::Vec3>& out);
  static void ResampleUniform(const std::vector<platform::Vec3>& points, float step, std::vector<platform::Vec3>& out);
  static void ResampleAdaptive(const std::vector<platform::Vec3>& points, float maxLength, float maxAngleDeg,
                               std::vector<platform::Vec3>& out);

  static void Describe(platform::serial::Fields<PathRibbonQuads>& f);

 protected:
  void OnEnabled() override { Refresh(); }
  void OnFrame() override;

 private:
  void EnsureMesh();
  void CollectPath();
  void BuildQuads(const std::vector<platform::Vec3>& p);
  void EnsureOverlay();
  void MoveMaterial(platform::MaterialInstance& material, float dt, bool scroll, bool gradient) const;

  std::shared_ptr<platform::Mesh> _mesh;
  platform::Ref<platform::MeshFilter> _filter;
  float _lastTotalLen = 1;
  // Reused by every build.
  std::vector<platform::Vec3> _path, _curve, _resampled, _offsets;
  std::vector<float> _lengths, _leftU, _rightU;
};

}  // namespace game

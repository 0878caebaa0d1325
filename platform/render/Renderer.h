#pragma once
// Renderers: what an object looks like (a shape, a mesh, a sprite, a line) and whether
// the main camera sees it. Visibility is computed by RenderWorld in the render phase,
// also headless; a change is reported with OnBecameVisible / OnBecameInvisible to every
// component of the renderer's object.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/serial/Fwd.h"

namespace platform {

class MeshFilter;
class RenderWorld;

enum class RendererKind { Mesh, Sprite, Line, Trail };

class Renderer : public Component {
 public:
  ~Renderer() override;
  Color color = Color::White();
  std::string texture;   // texture name; empty draws the plain colour
  std::string material;  // material name; empty is the default material
  int sortingOrder = 0;
  // World units one repeat of the texture covers on a mesh's faces or a sprite, so a large
  // ground shows many tiles rather than one stretched; 0 spans each face once.
  float tileSize = 0;
  static void Describe(serial::Fields<Renderer>& f);

  virtual RendererKind Kind() const = 0;
  // Bounds in the object's own space; world bounds are derived from them.
  virtual platform::Bounds LocalBounds() const = 0;
  // Axis-aligned world bounds of LocalBounds under the object's transform.
  virtual platform::Bounds Bounds() const;

  // The renderer's own copy of its material's values, made at first use and made again
  // once `material` names another material.
  MaterialInstance& OwnMaterial();
  // That copy when one was made, else nullptr.
  const MaterialInstance* OwnMaterialIfMade() const { return _ownMaterial.get(); }

  // Seen by the main camera at the last render phase.
  bool IsVisible() const { return _visible; }
  int Layer() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class RenderWorld;
  RenderWorld* _world = nullptr;
  std::unique_ptr<MaterialInstance> _ownMaterial;
  bool _visible = false;
  int32_t _worldIndex = -1;  // slot in RenderWorld's list; -1 when not listed
  // The last world bounds and what they were made from: most renderers stand still, and
  // the visibility pass asks every one of them each frame.
  mutable const Transform* _boundsOf = nullptr;
  mutable uint64_t _boundsVersion = 0;
  mutable platform::Bounds _boundsLocal, _boundsWorld;
};

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane, Quad };

// A primitive shape, or a named mesh whose extent is given by meshBounds. Primitive
// sizes are the usual unit ones: box, sphere and quad span 1, capsule and cylinder are
// 2 high, the plane is 10 x 10 in XZ.
class MeshRenderer : public Renderer {
 public:
  PrimitiveShape shape = PrimitiveShape::Box;
  std::string mesh;  // when set, used instead of shape
  platform::Bounds meshBounds{Vec3{0}, Vec3{0.5f}};
  static void Describe(serial::Fields<MeshRenderer>& f);

  RendererKind Kind() const override { return RendererKind::Mesh; }
  platform::Bounds LocalBounds() const override;
  static platform::Bounds ShapeBounds(PrimitiveShape shape);

 private:
  const MeshFilter* Filter() const;
  mutable const MeshFilter* _filter = nullptr;
  mutable uint32_t _filterLookedUp = UINT32_MAX;  // the object's components version at the look-up
};

// A sprite in the object's XY plane, centred on the object.
class SpriteRenderer : public Renderer {
 public:
  std::string sprite;
  Vec2 size{1, 1};  // world units before the object's scale
  bool flipX = false, flipY = false;
  static void Describe(serial::Fields<SpriteRenderer>& f);

  RendererKind Kind() const override { return RendererKind::Sprite; }
  platform::Bounds LocalBounds() const override;
};

// A polyline; points are in world space unless useWorldSpace is off.
class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> points;
  float startWidth = 1.0f, endWidth = 1.0f;
  bool useWorldSpace = true;
  bool loop = false;
  static void Describe(serial::Fields<LineRenderer>& f);

  RendererKind Kind() const override { return RendererKind::Line; }
  platform::Bounds LocalBounds() const override;
  platform::Bounds Bounds() const override;
};

// A trail's drawing settings and its points (world space, oldest first). Headless,
// nothing records points by itself; the window renderer calls Record each frame, or a
// script fills them. The start width is at the newest point, the end width at the oldest.
class TrailRenderer : public Renderer {
 public:
  std::vector<Vec3> points;
  float time = 5.0f;  // seconds a point lives
  float startWidth = 1.0f, endWidth = 0.0f;
  float minVertexDistance = 0.1f;
  bool emitting = true;
  static void Describe(serial::Fields<TrailRenderer>& f);

  // Drops the points older than time at clock time now (seconds), then, while emitting,
  // adds position when it is at least minVertexDistance from the newest point. Points a
  // script added count as made at the first Record that sees them.
  void Record(const Vec3& position, double now);
  void Clear() {
    points.clear();
    _times.clear();
  }
  RendererKind Kind() const override { return RendererKind::Trail; }
  platform::Bounds LocalBounds() const override;
  platform::Bounds Bounds() const override;

 private:
  std::vector<double> _times;  // when each point was made
};

}  // namespace platform

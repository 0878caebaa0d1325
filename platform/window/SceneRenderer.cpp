/*
 * Turns the renderers a camera sees into instanced OpenGL draws. Collect makes entries through
 * Add, sorts them and merges neighbours with equal state into batches over one instance array;
 * run-time meshes, lines and trails become world-space triangles in a shared dynamic buffer. Draw
 * uploads both and issues one call per batch. InitGl must succeed before Draw, and Collect must
 * run before it with the same camera, because Draw reuses the view matrix and eye position stored
 * there. RecordTrails is separate since it changes the trails, while Collect only reads the world.
 */
#include "platform/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/window/Gl.h"
#include "platform/window/Meshes.h"

namespace platform::window {
namespace {

// The locations are a contract with InitGl and Draw: 0, 1, 7 and 8 advance per vertex, 2 to 6, 9
// and 10 per instance, and the matrix takes four of them. With a tile size of 2, a face spanning 6
// world units gets uvs from 0 to 3, so the texture repeats three times. A tile size of 0 selects
// the rect instead, and the rect (0, 0, 1, 1) leaves the mesh's uvs unchanged.
const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec3 aUSpan;
layout(location = 8) in vec3 aVSpan;
layout(location = 9) in float aTileSize;
layout(location = 10) in vec4 aUvRect;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // As TiledUv in Meshes.cpp: the face's size in world units, in repeats of the tile.
  // Otherwise the face spans the sprite's rect of its texture (the whole of it, or an atlas sprite's part).
  // A tiled face takes the rect's corner as its offset only (the material's texture offset).
  vUv = aTileSize > 0.0 ? aUvRect.xy + aUv * vec2(length(mat3(model) * aUSpan), length(mat3(model) * aVSpan)) / aTileSize
                        : aUvRect.xy + aUv * (aUvRect.zw - aUvRect.xy);
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// Flat shading: the face normal from the screen-space derivatives of the world position,
// turned towards the eye, so meshes need no normals and shared vertices stay shared.
const char* FRAGMENT_SHADER = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uEye;  // xyz: position (w = 1) or direction towards the eye (w = 0)
uniform vec3 uLight;
uniform float uAmbient;
uniform float uLit;
out vec4 fragColor;
void main() {
  vec4 color = texture(uTexture, vUv) * vColor;
  if (color.a < 0.004) discard;
  if (uLit > 0.5) {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toEye = uEye.w > 0.5 ? uEye.xyz - vWorld : uEye.xyz;
    if (dot(n, toEye) < 0.0) n = -n;
    color.rgb *= uAmbient + (1.0 - uAmbient) * max(dot(n, -uLight), 0.0);
  }
  fragColor = color;
}
)";

SceneMesh MeshOf(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Box: return SceneMesh::Box;
    case PrimitiveShape::Sphere: return SceneMesh::Sphere;
    case PrimitiveShape::Capsule: return SceneMesh::Capsule;
    case PrimitiveShape::Cylinder: return SceneMesh::Cylinder;
    case PrimitiveShape::Plane: return SceneMesh::Plane;
    case PrimitiveShape::Quad: return SceneMesh::Quad;
  }
  return SceneMesh::Box;
}

// A sort key holds the sorting order in bits 48 to 63 and the batch state below them, so comparing
// the top bits alone compares the order.
constexpr uint64_t ORDER_SHIFT = 48;
// The main texture offset of the renderer's own material, when it has one.
Vec2 TextureOffset(const Renderer& renderer) {
  const MaterialInstance* own = renderer.OwnMaterialIfMade();
  return own ? own->mainTextureOffset : Vec2(0);
}

// Packs all that must be equal for two objects to share one draw call: mesh from bit 40, mirrored
// in bit 39, lit in bit 38, texture name in the low 32 bits. Collect unpacks the same positions
// when it opens a batch and reads the mesh back through 0xFF, so its values must stay below 256.
uint64_t BatchKey(SceneMesh mesh, bool mirrored, bool lit, uint32_t texture) {
  return (static_cast<uint64_t>(mesh) << 40) | (static_cast<uint64_t>(mirrored) << 39) |
         (static_cast<uint64_t>(lit) << 38) | texture;
}
constexpr uint64_t BATCH_MASK = (uint64_t{1} << ORDER_SHIFT) - 1;

}  // namespace

// The source is kept by pointer and not owned. Collect asks it for textures, so it must outlive
// this object.
SceneRenderer::SceneRenderer(ITextureSource& textures) : _textures(&textures) {}

// Needs the GL context to be current. The zero tests skip names that were not created, such as the
// ribbon mesh's tiling buffer or everything after a failed InitGl.
SceneRenderer::~SceneRenderer() {
  for (GlMesh& m : _meshes) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (m.tilingVbo) glDeleteBuffers(1, &m.tilingVbo);
  }
  if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
  if (_sampler) glDeleteSamplers(1, &_sampler);
  if (_program) glDeleteProgram(_program);
}

// An exact, case-sensitive match, in which "Cube" and "Box" give the same mesh. When the name is
// unknown, out keeps its value and the caller has to choose a substitute.
bool SceneRenderer::MeshByName(const std::string& name, SceneMesh& out) {
  static const std::pair<const char*, SceneMesh> names[] = {
      {"Cube", SceneMesh::Box},         {"Box", SceneMesh::Box},       {"Sphere", SceneMesh::Sphere},
      {"Capsule", SceneMesh::Capsule},  {"Cylinder", SceneMesh::Cylinder}, {"Plane", SceneMesh::Plane},
      {"Quad", SceneMesh::Quad},
  };
  for (auto& [n, mesh] : names)
    if (name == n) {
      out = mesh;
      return true;
    }
  return false;
}

void SceneRenderer::Collect(const RenderWorld& world, const Camera& camera) {
  _scratch.clear();
  _opaque.clear();
  _blended.clear();
  _instances.clear();
  _batches.clear();
  _view = camera.ViewMatrix();
  _eye = camera.GetTransform().Position();
  _orthographic = camera.orthographic;
  // Pixels covered by one world unit at distance 1, used by Add to judge sphere sizes. With 1080
  // pixels of height and a 90 degree field of view, tan(45°) is 1, giving 540; at depth 10 a unit
  // then covers 54. An orthographic size of 5 gives 108 at every depth.
  const float halfHeightAtOne =
      camera.orthographic ? camera.orthographicSize : std::tan(camera.fieldOfView * 0.5f * math::DEG2RAD);
  _pixelsPerUnitAtOne = halfHeightAtOne > 0 ? static_cast<float>(camera.PixelHeight()) * 0.5f / halfHeightAtOne : 1;
  const Quat cameraRotation = camera.GetTransform().Rotation();
  const Vec3 cameraRight = camera.GetTransform().Right(), cameraForward = camera.GetTransform().Forward();
  _ribbonVertices.clear();
  _ribbonIndices.clear();

  for (const Renderer* r : world.Renderers()) {
    if (!r || !r->IsVisible() || !camera.SeesLayer(r->Layer())) continue;
    const Transform& t = r->GetTransform();
    switch (r->Kind()) {
      case RendererKind::Mesh: {
        const auto& mr = static_cast<const MeshRenderer&>(*r);
        Mat4 model = t.LocalToWorld();
        // A run-time mesh goes into the dynamic buffer with the ribbons, in world space.
        if (const MeshFilter* filter = r->Owner().GetComponent<MeshFilter>(); filter && filter->mesh) {
          const Mesh& m = *filter->mesh;
          // An empty run-time mesh draws nothing; it does not fall back to the renderer's shape.
          if (m.Empty()) break;
          // All dynamic geometry shares one vertex buffer, so the mesh's indices are shifted by
          // the vertices already there: with 100 present, triangle 0, 1, 2 becomes 100, 101, 102.
          // The range from firstIndex on is what the batch will draw.
          const auto base = static_cast<uint32_t>(_ribbonVertices.size());
          const auto firstIndex = static_cast<uint32_t>(_ribbonIndices.size());
          const auto& uv = m.Uv0();
          for (size_t i = 0; i < m.Vertices().size(); ++i)
            _ribbonVertices.push_back({Vec3(model * Vec4(m.Vertices()[i], 1)), i < uv.size() ? uv[i] : Vec2(0)});
          for (int index : m.Triangles()) _ribbonIndices.push_back(base + static_cast<uint32_t>(index));
          const TextureInfo texture = _textures->Texture(r->texture);
          const bool blended = r->color.a < 0.999f || texture.translucent;
          // The vertices are already in world space, so the instance matrix is the identity. The
          // centre of the bounds stands in for the position when blended objects are sorted by
          // depth.
          Add(*r, SceneMesh::Ribbon, Mat4(1), Vec3(model * Vec4(m.GetBounds().center, 1)), false, blended, texture.id,
              r->sortingOrder, firstIndex, static_cast<uint32_t>(_ribbonIndices.size()) - firstIndex);
          break;
        }
        SceneMesh mesh = MeshOf(mr.shape);
        // A mesh name that is not built in is shown as a box fitted to the mesh's bounds. The
        // extents are doubled to get the scale, and since both factors are applied on the right
        // they act in the object's local space: centre (0, 1, 0) with extents (0.5, 1, 0.5) moves
        // the box up by 1 and scales it by (1, 2, 1).
        if (!mr.mesh.empty() && !MeshByName(mr.mesh, mesh)) {
          mesh = SceneMesh::Box;
          model = glm::scale(glm::translate(model, mr.meshBounds.center), mr.meshBounds.extents * 2.0f);
        }
        const TextureInfo texture = _textures->Texture(r->texture);
        const bool blended = r->color.a < 0.999f || texture.translucent;
        Add(*r, mesh, model, Vec3(model[3]), true, blended, texture.id, r->sortingOrder);
        break;
      }
      case RendererKind::Sprite: {
        const auto& sr = static_cast<const SpriteRenderer&>(*r);
        const TextureInfo texture = _textures->Texture(sr.sprite.empty() ? sr.texture : sr.sprite);
        const Vec3 scale = t.LossyScale();
        // A flip is a negative scale, so it mirrors the quad without touching the uvs. One flip
        // makes the determinant negative and thus gives a different batch key; two cancel out.
        const Vec3 size{sr.size.x * scale.x * (sr.flipX ? -1.0f : 1.0f), sr.size.y * scale.y * (sr.flipY ? -1.0f : 1.0f),
                        1.0f};
        // Takes position and scale from the object but rotation from the camera, so the sprite
        // faces the view whatever the object's own rotation.
        const Mat4 model = glm::scale(glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(cameraRotation), size);
        Add(*r, SceneMesh::Quad, model, t.Position(), false, true, texture.id, r->sortingOrder);
        const Vec2 offset = TextureOffset(*r);
        // Add has just appended this sprite's instance with the default rect, so back() is the
        // right one as long as nothing is added in between. Both corners move by the offset, which
        // keeps the size of the atlas part.
        _scratch.back().uvRect = texture.uv + Vec4(offset, offset);
        break;
      }
      case RendererKind::Line: {
        const auto& lr = static_cast<const LineRenderer&>(*r);
        _ribbonPoints.clear();
        const Mat4& m = t.LocalToWorld();
        for (const Vec3& p : lr.points) PushRibbonPoint(lr.useWorldSpace ? p : Vec3(m * Vec4(p, 1)));
        // Repeating the first point closes the loop, and AddRibbon recognises it by that repeat.
        // If the last point already meets the first, PushRibbonPoint drops the copy.
        if (lr.loop && _ribbonPoints.size() > 2) PushRibbonPoint(_ribbonPoints.front());
        AddRibbon(*r, lr.startWidth, lr.endWidth, cameraRight, cameraForward);
        break;
      }
      case RendererKind::Trail: {
        // From the head (the object, while it emits) back to the oldest point.
        const auto& tr = static_cast<const TrailRenderer&>(*r);
        _ribbonPoints.clear();
        if (tr.emitting) PushRibbonPoint(t.Position());
        for (auto p = tr.points.rbegin(); p != tr.points.rend(); ++p) PushRibbonPoint(*p);
        AddRibbon(*r, tr.startWidth, tr.endWidth, cameraRight, cameraForward);
        break;
      }
    }
  }

  // The depth buffer settles what hides what among opaque objects, so they are ordered purely to
  // bring equal state together.
  std::sort(_opaque.begin(), _opaque.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  // Blending depends on the order of drawing: sorting order first, then far to near, since depth
  // grows away from the camera. An object of order 1 at depth 50 is therefore drawn after one of
  // order 0 at depth 5. The key breaks ties, so equal depths can still merge.
  std::sort(_blended.begin(), _blended.end(), [](const Entry& a, const Entry& b) {
    if ((a.key >> ORDER_SHIFT) != (b.key >> ORDER_SHIFT)) return (a.key >> ORDER_SHIFT) < (b.key >> ORDER_SHIFT);
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.key < b.key;
  });
  // Opaque entries come first, so the depth buffer is complete when blended surfaces are tested
  // against it.
  for (const std::vector<Entry>* list : {&_opaque, &_blended}) {
    const bool blended = list == &_blended;
    for (const Entry& e : *list) {
      const uint64_t key = e.key & BATCH_MASK;
      const auto count = static_cast<uint32_t>(_instances.size());
      // Only neighbours merge, because pulling equal entries together would break the blended
      // order: keys A, A, B, A make three batches. An entry with its own index range always opens
      // a batch, as one call draws one range.
      if (_batches.empty() || _batches.back().blended != blended || e.indexCount ||
          BatchKey(_batches.back().mesh, _batches.back().mirrored, _batches.back().lit, _batches.back().texture) != key) {
        _batches.push_back({static_cast<SceneMesh>((key >> 40) & 0xFF), static_cast<uint32_t>(key & 0xFFFFFFFFu),
                            blended, ((key >> 38) & 1) != 0, ((key >> 39) & 1) != 0, count, 0, e.firstIndex,
                            e.indexCount});
      }
      // Copies the instance into sorted order, so that first and count describe one unbroken run
      // for each batch.
      _instances.push_back(_scratch[e.instance]);
      ++_batches.back().count;
    }
  }
}

// Hidden trails are recorded too, as neither visibility nor camera layers are asked here.
void SceneRenderer::RecordTrails(const RenderWorld& world, double now) {
  for (Renderer* r : world.Renderers())
    if (r && r->Kind() == RendererKind::Trail) static_cast<TrailRenderer*>(r)->Record(r->GetTransform().Position(), now);
}

void SceneRenderer::PushRibbonPoint(const Vec3& p) {
  // Repeated points have no direction to face.
  if (_ribbonPoints.empty() || glm::distance(_ribbonPoints.back(), p) > 1e-5f) _ribbonPoints.push_back(p);
}

// Builds a strip from _ribbonPoints, which the caller must have filled just before, with two
// vertices per point. Fewer than two distinct points, or no positive width at either end, add
// nothing.
void SceneRenderer::AddRibbon(const Renderer& renderer, float startWidth, float endWidth, const Vec3& cameraRight,
                              const Vec3& cameraForward) {
  const size_t n = _ribbonPoints.size();
  if (n < 2 || (startWidth <= 0 && endWidth <= 0)) return;
  float length = 0;
  Vec3 lo = _ribbonPoints[0], hi = _ribbonPoints[0];
  for (size_t i = 1; i < n; ++i) {
    length += glm::distance(_ribbonPoints[i - 1], _ribbonPoints[i]);
    lo = glm::min(lo, _ribbonPoints[i]);
    hi = glm::max(hi, _ribbonPoints[i]);
  }
  // Three distinct points and the repeated first are the least that count as closed. The end
  // points then take their neighbours from across the joint, at n - 2 and 1, because 0 and n - 1
  // are the same place. Both ends get the same direction and the strip meets without a gap. In an
  // open line an end uses itself as the missing neighbour, so its direction is that of its one
  // segment.
  const bool closed = n > 3 && glm::distance(_ribbonPoints.front(), _ribbonPoints.back()) <= 1e-5f;
  const auto base = static_cast<uint32_t>(_ribbonVertices.size());
  const auto firstIndex = static_cast<uint32_t>(_ribbonIndices.size());
  float along = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vec3& p = _ribbonPoints[i];
    if (i > 0) along += glm::distance(_ribbonPoints[i - 1], p);
    const Vec3& prev = i > 0 ? _ribbonPoints[i - 1] : closed ? _ribbonPoints[n - 2] : p;
    const Vec3& next = i + 1 < n ? _ribbonPoints[i + 1] : closed ? _ribbonPoints[1] : p;
    // Across the line and across the view: the strip shows its face to the eye. With no
    // side to take (seen end-on, or a line turning straight back) the camera's right.
    const Vec3 direction = next - prev;
    const Vec3 toEye = _orthographic ? -cameraForward : _eye - p;
    const Vec3 across = glm::cross(direction, toEye);
    const float acrossLength = glm::length(across);
    // The length of a cross product is both lengths times the sine of the angle, so this compares
    // the sine with 1e-4 whatever the scale, and avoids dividing by almost nothing.
    const Vec3 side =
        acrossLength > 1e-4f * glm::length(direction) * glm::length(toEye) ? across / acrossLength : cameraRight;
    // The share of the length covered so far sets both the width and the u coordinate, so uneven
    // spacing does not distort the taper. Points at 0, 1 and 4 give 0, 0.25 and 1; a width going
    // from 2 to 0 then has halves of 1, 0.75 and 0.
    const float f = length > 0 ? along / length : 0;
    const float half = 0.5f * math::Lerp(startWidth, endWidth, f);
    _ribbonVertices.push_back({p - side * half, {f, 0}});
    _ribbonVertices.push_back({p + side * half, {f, 1}});
  }
  // Each pair of neighbouring points makes two triangles that share their vertices with the next
  // pair. With base 10 and i = 1 they are 12, 13, 14 and 13, 15, 14.
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const uint32_t a = base + 2 * i;
    _ribbonIndices.insert(_ribbonIndices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  const TextureInfo texture = _textures->Texture(renderer.texture);
  const bool blended = renderer.color.a < 0.999f || texture.translucent;
  Add(renderer, SceneMesh::Ribbon, Mat4(1), (lo + hi) * 0.5f, false, blended, texture.id, renderer.sortingOrder,
      firstIndex, static_cast<uint32_t>(_ribbonIndices.size()) - firstIndex);
}

// Stores the instance and files an entry under opaque or blended. A non-zero indexCount marks
// geometry in the shared dynamic buffer; with zero the whole fixed mesh is drawn.
void SceneRenderer::Add(const Renderer& renderer, SceneMesh mesh, const Mat4& model, const Vec3& position, bool lit,
                        bool blended, uint32_t texture, int sortingOrder, uint32_t firstIndex, uint32_t indexCount) {
  const float depth = (_view * Vec4(position, 1)).z;
  if (mesh == SceneMesh::Sphere) {
    // Picks the coarser sphere when its radius on screen is small. The longest matrix column is
    // the largest scaled axis: scale 2 gives radius 1, which at 540 pixels per unit and depth 20
    // covers 27 pixels. The lower bound on depth makes a sphere at or behind the eye count as
    // large and prevents a division by zero.
    const float radius = 0.5f * std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                          glm::length(Vec3(model[2]))});
    const float pixels = radius * _pixelsPerUnitAtOne / (_orthographic ? 1.0f : std::max(depth, 1e-3f));
    if (pixels < SPHERE_DETAIL_PIXELS) mesh = SceneMesh::SphereLow;
  }
  const glm::mat3 linear(model);
  // A negative determinant means an odd number of axes is flipped, which reverses the winding of
  // the triangles. Draw swaps the front face for such batches.
  const bool mirrored = glm::determinant(linear) < 0;
  const Color& c = renderer.color;
  const auto instance = static_cast<uint32_t>(_scratch.size());
  const Vec2 offset = TextureOffset(renderer);
  // Ribbons must have tile size 0: their span attributes read as zero, so the tiled branch of the
  // shader would give every vertex the same uv.
  _scratch.push_back({model, Vec4(c.r, c.g, c.b, c.a), mesh == SceneMesh::Ribbon ? 0.0f : renderer.tileSize,
                      Vec4(offset, offset + Vec2(1))});
  // Shifts signed orders into 16 unsigned bits so that they compare correctly: -1 becomes 32767
  // and 0 becomes 32768, while values outside the range stick to its ends. Opaque keys leave the
  // order out.
  const uint64_t order = static_cast<uint64_t>(std::clamp(sortingOrder + 32768, 0, 65535));
  const uint64_t key = BatchKey(mesh, mirrored, lit, texture);
  if (blended) _blended.push_back({(order << ORDER_SHIFT) | key, depth, instance, firstIndex, indexCount});
  else _opaque.push_back({key, depth, instance, firstIndex, indexCount});
}

// Needs a current GL context. If the program does not build, it returns before any buffer is
// created.
bool SceneRenderer::InitGl(std::string& error) {
  _program = gl::BuildProgram(VERTEX_SHADER, FRAGMENT_SHADER, error);
  if (!_program) return false;
  _uViewProj = glGetUniformLocation(_program, "uViewProj");
  _uEye = glGetUniformLocation(_program, "uEye");
  _uLight = glGetUniformLocation(_program, "uLight");
  _uAmbient = glGetUniformLocation(_program, "uAmbient");
  _uLit = glGetUniformLocation(_program, "uLit");
  _uTexture = glGetUniformLocation(_program, "uTexture");
  glGenBuffers(1, &_instanceBuffer);
  // While bound, the sampler replaces the textures' own wrap and filter settings. Repeat is what
  // lets uvs beyond 1 tile. The mipmap filter requires a complete set of mip levels in the
  // textures drawn.
  glGenSamplers(1, &_sampler);
  glSamplerParameteri(_sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(_sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glSamplerParameteri(_sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(_sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

  const std::pair<SceneMesh, MeshData> meshes[] = {
      {SceneMesh::Box, BuildShapeMesh(PrimitiveShape::Box)},
      {SceneMesh::Sphere, BuildShapeMesh(PrimitiveShape::Sphere, 16)},
      {SceneMesh::SphereLow, BuildShapeMesh(PrimitiveShape::Sphere, 8)},
      {SceneMesh::Capsule, BuildShapeMesh(PrimitiveShape::Capsule, 12)},
      {SceneMesh::Cylinder, BuildShapeMesh(PrimitiveShape::Cylinder, 12)},
      {SceneMesh::Plane, BuildShapeMesh(PrimitiveShape::Plane)},
      {SceneMesh::Quad, BuildShapeMesh(PrimitiveShape::Quad)},
  };
  // Every mesh's vertex array: positions and uvs from its own buffers, model and colour
  // per instance from the shared instance buffer (pointed at per batch in Draw). Ribbons
  // fill their buffers each frame.
  for (GlMesh& m : _meshes) {
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    // Divisor 1 advances these once per instance instead of once per vertex. Their pointers are
    // not set yet, because they depend on where a batch starts. 7 and 8 are missing from the list
    // as they belong to the vertices.
    for (GLuint a : {2u, 3u, 4u, 5u, 6u, 9u, 10u}) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  for (const auto& [id, data] : meshes) {
    GlMesh& m = _meshes[static_cast<int>(id)];
    // The element buffer belongs to the vertex array, so binding the array is enough to send the
    // indices to the right buffer. The array buffer binding does not, and has to be set again.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    // Ribbons have no spans: their arrays stay off and read as zero.
    glGenBuffers(1, &m.tilingVbo);
    // An attribute pointer remembers the buffer bound at the time of the call, so the tiling
    // buffer must be bound before 7 and 8 are set.
    glBindBuffer(GL_ARRAY_BUFFER, m.tilingVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.tiling.size() * sizeof(MeshTiling)), data.tiling.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, sizeof(MeshTiling), reinterpret_cast<void*>(offsetof(MeshTiling, uSpan)));
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, sizeof(MeshTiling), reinterpret_cast<void*>(offsetof(MeshTiling, vSpan)));
    m.indexCount = static_cast<int>(data.indices.size());
    m.closed = data.closed;
  }
  // Not closed means not culled, so a strip shows from both sides and its winding does not matter.
  _meshes[static_cast<int>(SceneMesh::Ribbon)].closed = false;
  glBindVertexArray(0);
  return true;
}

void SceneRenderer::Draw(const Camera& camera, uint32_t whiteTexture) {
  if (_batches.empty()) return;
  gl::Upload(GL_ARRAY_BUFFER, _instanceBuffer, _instanceCapacity, _instances.data(),
             _instances.size() * sizeof(SceneInstance));
  if (!_ribbonIndices.empty()) {
    const GlMesh& ribbon = _meshes[static_cast<int>(SceneMesh::Ribbon)];
    glBindVertexArray(ribbon.vao);  // the element buffer binding is the vertex array's
    gl::Upload(GL_ARRAY_BUFFER, ribbon.vbo, _ribbonVertexCapacity, _ribbonVertices.data(),
               _ribbonVertices.size() * sizeof(MeshVertex));
    gl::Upload(GL_ELEMENT_ARRAY_BUFFER, ribbon.ibo, _ribbonIndexCapacity, _ribbonIndices.data(),
               _ribbonIndices.size() * sizeof(uint32_t));
  }
  const Mat4 viewProj = camera.ProjectionMatrix() * _view;
  // The w component tells the fragment shader what it gets: 1 for an eye position, 0 for the
  // single direction shared by all parallel rays of an orthographic camera.
  const Vec4 eye = camera.orthographic ? Vec4(-camera.GetTransform().Forward(), 0) : Vec4(_eye, 1);
  glUseProgram(_program);
  glUniformMatrix4fv(_uViewProj, 1, GL_FALSE, &viewProj[0][0]);
  glUniform4fv(_uEye, 1, &eye[0]);
  // The direction is the way the light travels, as the shader negates it. With ambient 0.3, a face
  // turned away keeps 0.3 of its colour and one facing the light keeps all of it.
  glUniform3fv(_uLight, 1, &light.direction[0]);
  glUniform1f(_uAmbient, light.ambient);
  glUniform1i(_uTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, _sampler);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Camera space is x right, y up, z forward, a frame of the other handedness than GL's
  // eye space, so outward faces wind clockwise on screen.
  for (const SceneBatch& b : _batches) {
    const GlMesh& m = _meshes[static_cast<int>(b.mesh)];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // GL 3.3 has no draw call with a base instance, so the instance attributes are pointed at the
    // batch's first element instead. The pointers are stored in the mesh's vertex array, which has
    // to be bound first.
    const size_t base = static_cast<size_t>(b.first) * sizeof(SceneInstance);
    for (GLuint a = 0; a < 4; ++a)
      glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(SceneInstance),
                            reinterpret_cast<void*>(base + offsetof(SceneInstance, model) + a * sizeof(Vec4)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(SceneInstance),
                          reinterpret_cast<void*>(base + offsetof(SceneInstance, color)));
    glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, sizeof(SceneInstance),
                          reinterpret_cast<void*>(base + offsetof(SceneInstance, tileSize)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(SceneInstance),
                          reinterpret_cast<void*>(base + offsetof(SceneInstance, uvRect)));
    // Texture 0 means none; white leaves the instance colour unchanged when multiplied.
    glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : whiteTexture);
    glUniform1f(_uLit, b.lit ? 1.0f : 0.0f);
    if (b.blended) {
      // Blended surfaces are tested against depth but do not write it, so one of them cannot hide
      // another drawn later.
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    // Back faces can be skipped only where the mesh is closed and opaque, since nobody sees them
    // there. Open meshes and blended ones are drawn from both sides.
    if (m.closed && !b.blended) {
      glEnable(GL_CULL_FACE);
      glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    } else {
      glDisable(GL_CULL_FACE);
    }
    // A ribbon batch is a single instance with 32-bit indices, and its start is given in bytes, so
    // firstIndex 6 is offset 24. The fixed meshes use 16-bit indices from the start of their own
    // buffer.
    if (b.mesh == SceneMesh::Ribbon)
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)), 1);
    else
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(b.count));
  }
  // Restores the state that would disturb later drawing. The depth mask matters most, since
  // clearing the depth buffer has no effect while it is off. The depth test stays enabled.
  glBindVertexArray(0);
  glBindSampler(0, 0);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
}

}  // namespace platform::window

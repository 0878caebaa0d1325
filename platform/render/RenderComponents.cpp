/*
 * Ties the render components to the form they have in content. Each Describe pairs settings keys
 * with the members they fill, and RegisterRenderComponents enters the component types in the
 * registry under the names that content uses. The derived renderers first take in the keys that
 * Renderer describes and then add their own.
 */
#include "platform/render/RenderComponents.h"

#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/serial/Serial.h"

namespace platform {

// Fields described with serial::EnumAsName use these names as text, so content writes "Sphere" for
// a shape.
PLATFORM_SERIAL_ENUM_NAMES(PrimitiveShape, Box, Sphere, Capsule, Cylinder, Plane, Quad)
using OffsetSpace = FollowCamera::OffsetSpace;
PLATFORM_SERIAL_ENUM_NAMES(FollowCamera::OffsetSpace, World, TargetYaw)

void Camera::Describe(serial::Fields<Camera>& f) {
  // The keys are what content is written against, so renaming one here breaks the content that
  // uses it, even if the member keeps its name.
  f("orthographic", &Camera::orthographic)("orthographicSize", &Camera::orthographicSize)(
      "fieldOfView", &Camera::fieldOfView)("nearClipPlane", &Camera::nearClipPlane)(
      "farClipPlane", &Camera::farClipPlane)("viewport", &Camera::viewport)("depth", &Camera::depth)("cullingMask", &Camera::cullingMask)(
      "backgroundColor", &Camera::backgroundColor)("targetTexture", &Camera::targetTexture);
}

void FollowCamera::Lens::Describe(serial::Fields<Lens>& f) {
  // These keys sit inside the "lens" object, so they do not clash with the camera's own keys of
  // the same names.
  f("fieldOfView", &Lens::fieldOfView)("orthographicSize", &Lens::orthographicSize)(
      "nearClipPlane", &Lens::nearClipPlane)("farClipPlane", &Lens::farClipPlane);
}

void FollowCamera::Describe(serial::Fields<FollowCamera>& f) {
  f("follow", &FollowCamera::follow)("lookAt", &FollowCamera::lookAt)(
      "hasFollowOffset", &FollowCamera::hasFollowOffset)("followOffset", &FollowCamera::followOffset)(
      "offsetSpace", &FollowCamera::offsetSpace, serial::EnumAsName)("damping", &FollowCamera::damping)(
      "lookAtDamping", &FollowCamera::lookAtDamping)("lens", &FollowCamera::lens)("output", &FollowCamera::output);
}

void Renderer::Describe(serial::Fields<Renderer>& f) {
  // The mesh, sprite, line and trail renderers take these keys in through f.Base, so a key added
  // here reaches all four and must not repeat one of theirs.
  f("color", &Renderer::color)("texture", &Renderer::texture)("material", &Renderer::material)(
      "sortingOrder", &Renderer::sortingOrder)("tileSize", &Renderer::tileSize);
}

void MeshRenderer::Describe(serial::Fields<MeshRenderer>& f) {
  f.Base<Renderer>();
  // "mesh" is a name written in content, such as "rock", and is separate from the run-time Mesh
  // that a MeshFilter points to.
  f("shape", &MeshRenderer::shape, serial::EnumAsName)("mesh", &MeshRenderer::mesh)("meshBounds", &MeshRenderer::meshBounds);
}

void SpriteRenderer::Describe(serial::Fields<SpriteRenderer>& f) {
  f.Base<Renderer>();
  f("sprite", &SpriteRenderer::sprite)("size", &SpriteRenderer::size)("flipX", &SpriteRenderer::flipX)(
      "flipY", &SpriteRenderer::flipY);
}

void LineRenderer::Describe(serial::Fields<LineRenderer>& f) {
  f.Base<Renderer>();
  f("points", &LineRenderer::points)("startWidth", &LineRenderer::startWidth)("endWidth", &LineRenderer::endWidth)(
      "useWorldSpace", &LineRenderer::useWorldSpace)("loop", &LineRenderer::loop);
}

void TrailRenderer::Describe(serial::Fields<TrailRenderer>& f) {
  f.Base<Renderer>();
  // The trail's points are not among the keys: they come from Record or from a script.
  f("time", &TrailRenderer::time)("startWidth", &TrailRenderer::startWidth)("endWidth", &TrailRenderer::endWidth)(
      "minVertexDistance", &TrailRenderer::minVertexDistance)("emitting", &TrailRenderer::emitting);
}

void RegisterRenderComponents() {
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<FollowCamera>("FollowCamera");
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  // MeshFilter describes no keys, so content can add the component but its mesh has to be set from
  // code.
  ComponentRegistry::Register<MeshFilter>("MeshFilter");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<LineRenderer>("LineRenderer");
  ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
}

}  // namespace platform

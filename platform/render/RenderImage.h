#pragma once
// The image a camera has rendered, as its post-render passes see it (Camera::
// AddPostRenderPass). A pass copies it to the camera's destination through a material.
#include <string_view>

namespace platform {

class Camera;

class RenderImage {
 public:
  explicit RenderImage(Camera& camera) : _camera(&camera) {}
  Camera& GetCamera() const { return *_camera; }
  // One full-screen pass of `material` from the image to the destination. Materials carry
  // no shader, so the image reaches the destination unchanged; the camera records the pass.
  void Blit(std::string_view material);

 private:
  Camera* _camera;
};

}  // namespace platform

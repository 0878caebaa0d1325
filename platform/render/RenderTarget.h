#pragma once
// A named render target of an engine's render world: what a camera with that
// targetTexture draws into, and the size its pixel rect and aspect come from. A target
// of size 0 leaves the camera on the screen's size.
namespace platform {

struct RenderTarget {
  int width = 0;
  int height = 0;
  bool HasSize() const { return width > 0 && height > 0; }
};

}  // namespace platform

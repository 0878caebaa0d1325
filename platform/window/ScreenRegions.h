#pragma once
// What a drawn frame shows where, written beside a screenshot so a check can compare the
// picture with the scene without knowing the game: the main camera's background; every
// visible mesh renderer with its colour, screen rect, depth and sample points (points
// inside the shape, projected, so they fall on it; for a flat shape, the points of a
// screen grid whose rays meet it); every graphic of the canvases in the
// order it was drawn, with its displayed colour and the screen rect of what it drew. Screen pixels have
// their origin bottom-left. Whether a texture was drawn is noted, since a texture's
// colours are not the renderer's; what a textured thing shows can be looked up in its
// file: a textured plane or quad gives each sample's texture coordinate and its change
// over one pixel, a textured graphic its triangles with their texture coordinates. The
// name of a texture or sprite is kept even when it did not load.
#include <filesystem>
#include <string>

#include "platform/serial/Fwd.h"

namespace platform {
class RenderWorld;
}

namespace platform::window {

class CanvasBatcher;
class ITextureSource;

// Describes the frame CanvasBatcher last built for world (call right after drawing it).
serial::Json DescribeScreenRegions(const RenderWorld& world, const CanvasBatcher& canvases, ITextureSource& textures,
                                   int pixelWidth, int pixelHeight);
bool WriteScreenRegions(const std::filesystem::path& file, const serial::Json& regions, std::string& error);

}  // namespace platform::window

#pragma once
// Checks a screenshot against what the run that took it says it drew where
// (DescribeScreenRegions), so any live scene can be checked without a stored picture.
//
// Renderers(part): the mesh renderers whose object path contains part, at their sample
// points that nothing else covers: an untextured one shows a lit shade of its colour, a
// textured plane or quad a lit shade of what its texture file holds there (times its
// colour).
// Graphics(part): the canvas graphics whose path contains part, at a grid of points of
// their rect: what the graphics drawn there give blended in order over whatever lies
// below, a solid one by its colour, a textured one by its sprite's file (times its
// colour) under the triangles it was drawn with.
// Either fails when something matched names a texture or sprite that was not drawn (its
// file is missing), when nothing gives points to check, or when fewer than most of the
// points match. Files are looked up under the assets root the way the window does.
#include <map>
#include <string>

#include "platform/core/Math.h"
#include "platform/serial/Fwd.h"
#include "platform/window/Png.h"

namespace platform::window {

// The mean colour of the 5 x 5 pixels around p (screen pixels, origin bottom-left).
Color SampleScreenshot(const Image8& image, Vec2 p);
// The same hue as expected, at least as bright as the scene light's ambient share.
bool IsLitShade(const Color& seen, const Color& expected);
std::string HexColor(const Color& c);

class ScreenshotCheck {
 public:
  // regions must outlive the check.
  ScreenshotCheck(const Image8& image, const serial::Json& regions);

  // False with the reason in Report() when the regions do not describe this picture.
  bool Valid();
  bool Renderers(const std::string& part);
  bool Graphics(const std::string& part);
  // A line per check and per point that failed.
  const std::string& Report() const { return _report; }

 private:
  // The texture file of a name, decoded once; nullptr when it cannot be read.
  const Image8* Picture(const std::string& name);
  // Over the 5 x 5 pixels around p, the mean of what graphics up to and including the
  // last one covering p give, per channel between lo and hi (what lies below is
  // unknown); false when a graphic there cannot be predicted.
  bool Predict(Vec2 p, Color& lo, Color& hi);
  void Line(const std::string& text);
  struct Tally {
    int ok, checked, matched, missing;
  };
  // The summary line of a check of part; whether it passed.
  bool Conclude(const char* what, const std::string& part, const Tally& tally);

  const Image8* _image;
  const serial::Json* _regions;
  std::map<std::string, Image8> _pictures;
  std::map<std::string, bool> _unreadable;
  std::string _report;
};

}  // namespace platform::window

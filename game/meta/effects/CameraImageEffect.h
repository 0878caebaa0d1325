#pragma once
// Passes the finished image of the camera on its object through an effect material, as
// one full-screen pass after the camera has rendered. Materials are names here, with no
// shader to run, so the image reaches the screen unchanged; the pass is recorded.
#include <string>

#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace game {

class CameraImageEffect : public platform::Component {
 public:
  std::string EffectMaterial;
  static void Describe(platform::serial::Fields<CameraImageEffect>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override { _pass.Dispose(); }

 private:
  platform::Connection _pass;
};

}  // namespace game

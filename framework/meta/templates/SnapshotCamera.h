#pragma once
// A camera that draws into a render target of the screen's size over the downsampling,
// switched on only for a snapshot: from TakeSnapshot for at least one frame and until
// the exposure time has passed. A snapshot asked while one is open restarts it.
#include <string>

#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Camera;
}

namespace framework {

class SnapshotCamera : public platform::Component {
 public:
  int resolutionDownsampling = 1;  // at least 1
  float exposureTime = 0;          // seconds
  std::string targetTexture = "Snapshot";
  static void Describe(platform::serial::Fields<SnapshotCamera>& f);

  void TakeSnapshot();
  bool IsSnapshotOpen() const { return _open; }
  platform::Camera* GetCamera() const;

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  float _elapsed = 0;
  bool _open = false;
  bool _initialized = false;
};

}  // namespace framework

#pragma once
// A plain clip player: plays its default clip once from the start, state only headless.
// It advances with game time once a frame and stops at the clip's end.
#include "platform/engine/Component.h"
#include "platform/media/AnimationClip.h"
#include "platform/serial/Fwd.h"

namespace platform {

class ClipPlayer : public Component {
 public:
  AnimationClip clip;
  bool playAutomatically = false;

  // From the start again, also while it plays.
  void Play();
  void Stop();
  bool IsPlaying() const { return _playing; }
  // Seconds into the clip.
  float Time() const { return _time; }
  int PlayCount() const { return _playCount; }

  static void Describe(serial::Fields<ClipPlayer>& f);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  float _time = 0;
  int _playCount = 0;
  bool _playing = false;
};

}  // namespace platform

#pragma once
// The video ad system's start-up tasks: one initialises it, one disposes of it, and the
// preload task completes at once without loading (the controllers load by themselves).
// Each completes also without a bound video ad system, with an error line.
#include <memory>

#include "framework/kernel/tasks/Task.h"
#include "platform/serial/Fwd.h"

namespace framework {

class VideoAdSystem;

class TaskInitVideoAds : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskInitVideoAds>& f);
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;

 private:
  std::shared_ptr<VideoAdSystem> _videoAdSystem;
};

class TaskStopVideoAds : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskStopVideoAds>& f);
  void Inject(platform::di::Container& container) override;

 protected:
  void DoStart() override;

 private:
  std::shared_ptr<VideoAdSystem> _videoAdSystem;
};

class TaskPreloadVideoAd : public Task {
 public:
  static void Describe(platform::serial::Fields<TaskPreloadVideoAd>& f);
};

}  // namespace framework

/*
 * Keeps the process-wide table of clips behind one mutex, which both registering and finding take.
 */
#include "platform/media/AudioClip.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/core/Log.h"

namespace platform {
namespace {

struct Registry {
  std::mutex mutex;
  // std::less<> lets find take a string_view without building a string, and the unique_ptr keeps a
  // clip's address fixed.
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

const AudioClip& AudioClips::Register(std::string_view name, float lengthSeconds) {
  if (lengthSeconds < 0) {
    Log::Warning("audio clip '" + std::string(name) + "' has a negative length; 0 is used");
    lengthSeconds = 0;
  }
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.clips.find(name);
  if (it == r.clips.end())
    it = r.clips.emplace(std::string(name), std::make_unique<AudioClip>(AudioClip{std::string(name), 0})).first;
  // Written for new and known clips alike, so references handed out earlier show the new length.
  it->second->length = lengthSeconds;
  return *it->second;
}

const AudioClip* AudioClips::Find(std::string_view name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.clips.find(name);
  return it == r.clips.end() ? nullptr : it->second.get();
}

}  // namespace platform

#pragma once
// The text downloader, a component on the server layer's installer object. Each download
// is a routine that tries the address up to `retries` times in a row: a reply with a 2xx
// status is the text; a network failure or any other status is a failed try, logged as
// "ERROR DOWNLOADING <url> Pending retries: <tries left>". After the last failed try
// onFail gets the last status (0 when no reply came); with no tries at all it gets 0 at
// once. Every try has the settings' request time limit.
#include <memory>
#include <vector>

#include "framework/server/session/IGenericDownloader.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace platform::net {
class IHttpClient;
class HttpOperation;
}  // namespace platform::net

namespace framework {

class CoreServerSettings;

class GenericDownloader : public platform::Component, public IGenericDownloader, public platform::di::IInjectable {
 public:
  static constexpr const char* ERROR_LINE = "ERROR DOWNLOADING ";

  void Inject(platform::di::Container& container) override;

  void InitEngine() override {}
  void StopEngine() override;
  void DownloadText(const std::string& url, int32_t retries, float seconds, OnOk onOk, OnFail onFail) override;

  // Downloads on the way; for tools and tests.
  size_t Running() const { return _running.size(); }

 protected:
  void OnDestroyed() override { StopEngine(); }

 private:
  platform::Routine Download(std::string url, int32_t retries, OnOk onOk, OnFail onFail);
  platform::net::IHttpClient& Client();

  std::shared_ptr<const CoreServerSettings> _settings;
  std::shared_ptr<platform::net::IHttpClient> _http;  // the engine's client unless one is bound
  std::vector<std::shared_ptr<platform::net::HttpOperation>> _running;
};

}  // namespace framework

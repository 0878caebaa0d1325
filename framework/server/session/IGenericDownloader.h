#pragma once
// Text downloads by plain GET with a number of tries; each download ends in exactly one of
// its callbacks (unless the downloader is stopped first).
#include <cstdint>
#include <functional>
#include <string>

namespace framework {

class IGenericDownloader {
 public:
  using OnOk = std::function<void(const std::string& text)>;
  // The HTTP status of the last try; 0 when no reply came (or no try was made).
  using OnFail = std::function<void(int32_t status)>;

  virtual ~IGenericDownloader() = default;
  virtual void InitEngine() = 0;
  // Stops every running download; none of them calls back.
  virtual void StopEngine() = 0;
  // Starts a download and returns at once. `seconds` is kept for callers; tries follow each
  // other without a pause.
  virtual void DownloadText(const std::string& url, int32_t retries, float seconds, OnOk onOk, OnFail onFail) = 0;
};

}  // namespace framework

#pragma once
// Marks a call whose outcome the call engine handles with the log's listeners muted: what
// its reply or failure logs (the engine, the call events' handlers, its own paths) is
// printed but not captured. The error capture's own reports are such calls, so a failing
// report never reports again.
namespace framework {

class IQuietCall {
 public:
  virtual ~IQuietCall() = default;
};

}  // namespace framework

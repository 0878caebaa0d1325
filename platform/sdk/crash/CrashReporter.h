#pragma once
// Stand-in of the crash-reporting SDK: it keeps the user id its reports are filed under.
// The id is the player's login credential, so nothing here writes it to the log. The error
// capture builds its reporting on this service. Main thread only.
#include <string>

namespace platform::sdk {

class ICrashReporter {
 public:
  virtual ~ICrashReporter() = default;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual std::string UserId() const = 0;
};

class CrashReporter : public ICrashReporter {
 public:
  // The process's one crash reporter.
  static ICrashReporter& Shared();

  void SetUserId(const std::string& userId) override { _userId = userId; }
  std::string UserId() const override { return _userId; }

 private:
  std::string _userId;
};

}  // namespace platform::sdk

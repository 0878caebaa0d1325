/*
 * Holds the one reporter, made on first use, behind its interface.
 */
#include "platform/sdk/crash/CrashReporter.h"

namespace platform::sdk {

ICrashReporter& CrashReporter::Shared() {
  static CrashReporter reporter;
  return reporter;
}

}  // namespace platform::sdk

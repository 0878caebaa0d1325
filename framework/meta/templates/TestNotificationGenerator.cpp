/*
 * Derives each reminder from its index: n = 0 gives TITLE_0 with a delay of 1 * 5.0 = 5 seconds, n
 * = 1 gives TITLE_1 with 10.
 */
#include "framework/meta/templates/TestNotificationGenerator.h"

#include <string>

namespace framework {

std::optional<std::vector<PendingNotification>> TestNotificationGenerator::GenerateNotifications() {
  std::vector<PendingNotification> out;
  for (int n = 0; n < 2; ++n) {
    const std::string i = std::to_string(n);
    out.emplace_back("TITLE_" + i, "SUBTITLE_" + i, "DESCRIPTION_" + i, "TEST_" + i, (n + 1) * 5.0, -1, false,
                     "IMAGEURL_" + i);
  }
  return out;
}

}  // namespace framework

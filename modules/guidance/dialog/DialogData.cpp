/*
 * Gives a dialog line its typing speed and looks up the localised text of lines and titles.
 */
#include "modules/guidance/dialog/DialogData.h"

#include "platform/text/Localization.h"

namespace modules::guidance {

float DialogMessageData::SpeedOf(eTextSpeed speed) {
  switch (speed) {
    case eTextSpeed::Slow:
      return 20;
    case eTextSpeed::Fast:
      return 45;
    // Leaves the switch for the 30 below, which also serves a value outside the enum.
    case eTextSpeed::Normal:
      break;
  }
  return 30;
}

std::string DialogMessageData::Message() const {
  std::string text = platform::Localization::Shared().GetText(messageKey, sheet);
  if (!format.empty()) text = platform::Localization::Format(text, {std::string_view(format)});
  return text;
}

std::string DialogTitleData::Title() const { return platform::Localization::Shared().GetText(titleKey, titleSheet); }

}  // namespace modules::guidance

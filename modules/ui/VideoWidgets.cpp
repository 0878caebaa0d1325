/*
 * Names the model's two flags for the serializer; these strings are the keys data must use.
 */
#include "modules/ui/VideoWidgets.h"

#include "platform/serial/Serial.h"

namespace modules::ui {

void TestVideoWidgetModel::Describe(platform::serial::Fields<TestVideoWidgetModel>& f) {
  f("hasNoAds", &TestVideoWidgetModel::hasNoAds)("isVideoAvailable", &TestVideoWidgetModel::isVideoAvailable);
}

}  // namespace modules::ui

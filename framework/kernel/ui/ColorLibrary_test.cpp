/*
 * Fills a library from JSON, checks its lookups, then installs it in a container and checks that
 * the binding gives the same answers.
 */
#include "framework/kernel/ui/ColorLibrary.h"

#include <gtest/gtest.h>

#include "platform/di/Container.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"

namespace framework {
namespace {

using platform::Color;

TEST(ColorLibrary, TheFirstExactKeyWinsElseTheDefault) {
  ColorLibrary library;
  ASSERT_TRUE(platform::serial::Populate(library, platform::serial::Json::parse(R"({
    "defaultColor": "#808080",
    "colors": [ { "key": "dialog_background_1", "color": "#FF0000" },
                { "key": "dialog_background_1", "color": "#00FF00" },
                { "key": "dialog_message_1", "color": { "r": 0, "g": 0, "b": 1, "a": 1 } } ] })"))
                  .ok());
  // Taken from the parsed library, so the fallback checks do not depend on how "#808080" is
  // rounded to floats.
  const Color grey = library.defaultColor;
  EXPECT_EQ(library.GetAssociatedColor("dialog_background_1"), Color(1, 0, 0, 1));
  EXPECT_EQ(library.GetAssociatedColor("dialog_message_1"), Color(0, 0, 1, 1));
  EXPECT_EQ(library.GetAssociatedColor("DIALOG_MESSAGE_1"), grey);
  EXPECT_EQ(library.GetAssociatedColor("missing"), grey);
  // A library without nodes falls through to its own default, which is white until data replaces
  // it.
  EXPECT_EQ(ColorLibrary{}.GetAssociatedColor("dialog_message_1"), Color::White());

  DIColorLibraryInstaller installer;
  installer.colorLibrary.asset = std::make_shared<ColorLibrary>(library);
  platform::di::Container container;
  container.Install({&installer});
  EXPECT_EQ(container.Resolve<IColorLibrary>()->GetAssociatedColor("dialog_message_1"), Color(0, 0, 1, 1));
  // Compares the pointers, not the colours: both calls must return the one instance made at
  // installation.
  EXPECT_EQ(container.Resolve<IColorLibrary>(), container.Resolve<IColorLibrary>());
}

}  // namespace
}  // namespace framework

/*
 * Runs the dialog popup end to end in simulated time, either from a script through the command
 * engine or by calling IDialogService directly. The fixture builds one popup from its template,
 * installs the dialog module around it and keeps direct access to its label, arrow and portraits.
 * Each test then starts something, ticks past the animations involved and looks at the widgets.
 * Progress is read from three places: the recorder's log and completions for scripts, and
 * linesFinished for lines shown in full. The waits add up the popup's show, the container's fade
 * and the typing time, so changing any of those durations moves the checks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kernel/collections/PoolSupport.h"
#include "framework/kernel/ui/ColorLibrary.h"
#include "framework/kernel/ui/FilteredInputModule.h"
#include "modules/guidance/commands/TxtCommandsTestKit.h"
#include "modules/guidance/dialog/DialogCommands.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Resources.h"
#include "platform/media/MediaComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/testing/LogCapture.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

namespace modules::guidance {
namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;
using ::testing::ElementsAre;

const std::string LINE60(60, 'a');
// Takes the letter as a string because one code point can span several bytes. Thirty repeats of a
// two-byte letter give 60 bytes but still 30 letters, the difference the typing tests rely on.
std::string Repeated(const std::string& letter, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += letter;
  return out;
}
// Thirty letters of two and of three bytes each.
const std::string ACCENTED30 = Repeated("\xC3\xA9", 30);
const std::string CJK30 = Repeated("\xE8\xAA\x9E", 30);

// The authored popup, installed with the dialog commands beside the command engine, and
// an event system that filters taps as the scripts restrict them.
class DialogTest : public testing::TxtCommandsTest {
 protected:
  // The order of the steps matters. Component types are registered before the template that uses
  // them is instantiated, the colour library is bound before the popup is injected from the
  // container, and the installer is given its popup before it is installed. The service is
  // resolved and initialized last, once everything it draws on is bound.
  DialogTest() {
    platform::Resources::SetRoot(SNAKE_TEST_ASSETS);
    platform::RegisterRenderComponents();
    platform::ui::RegisterUiComponents();
    platform::RegisterMediaComponents();
    RegisterDialogComponents();
    platform::Localization::Shared().LoadSheet(
        "DIALOG", R"({"EN": {"GUIDE": "Guide", "LINE60": ")" + LINE60 + R"(", "BOLD60": "<b>)" + LINE60 +
                      R"(</b>", "INTRO": "Once upon a time", "ACCENTED30": ")" + ACCENTED30 +
                      R"(", "CJK30": ")" + CJK30 + R"("}})");
    SceneObject& events = Make("EventSystem");
    events.AddComponent<platform::ui::EventSystem>();
    events.AddComponent<framework::FilteredInputModule>();
    auto colors = platform::Resources::Load<framework::ColorLibrary>("Settings/DialogColors");
    // The container gets its own copy of the loaded library, held by a shared pointer.
    container.Bind<framework::IColorLibrary>().FromInstance(std::make_shared<framework::ColorLibrary>(*colors));
    SceneObject& host = Make("Dialog Installers");
    container.Install(host.AddComponent<DialogTxtCommandsInstaller>());
    auto popupTemplate = platform::Resources::LoadTemplate("UI/Guidance/DialogPopup");
    SceneObject* popupObject =
        framework::detail::InstantiateInjected(*popupTemplate, &canvas->GetTransform(), &container);
    popup = popupObject->GetComponent<DialogPopup>();
    DialogModuleInstaller& installer = host.AddComponent<DialogModuleInstaller>();
    installer._popup = popup;
    container.Install(installer);
    dialog = container.Resolve<IDialogService>();
    dialog->Initialize();
    lineFinished = popup->OnLineFinishedDisplaying().Add([this] { ++linesFinished; });
    platform::ui::Canvas::ForceUpdateCanvases();
  }
  // A destructor's body runs before the members and the base fixture are destroyed, so the service
  // is disposed of while the popup and the container still exist.
  ~DialogTest() override { dialog->Dispose(); }

  DialogMessageWidget& Box() { return *popup->CurrentWidget(); }
  platform::ui::Text& Label() { return *Box()._messageLabel; }
  float ArrowAlpha() { return Box()._arrowCanvasGroup->alpha; }
  DialogPopupCharactersContent& Characters() { return *popup->_charactersContent; }
  // The slot is dereferenced unchecked, so the id must belong to a portrait that is on show.
  Vec3 RigOf(const std::string& id) { return Characters().ActiveSlot(id)->Displayer()->GetTransform().Position(); }
  // One tap has two meanings, depending on when it lands: it completes a line still typing and
  // dismisses one that is complete.
  void TapBackground() { Tap(Vec2(540, 1700)); }

  DialogPopup* popup = nullptr;
  std::shared_ptr<IDialogService> dialog;
  platform::Connection lineFinished;
  int linesFinished = 0;
};

// Follows one spoken line from the script to its dismissal. The log gains an entry after the
// popup's show, after the portrait's pause and after the line is dismissed. The closing WAIT_EVENT
// waits for an event the test does not raise, which keeps the script from running on to its end.
TEST_F(DialogTest, ALineTypesAtThirtyCharactersASecondAndTwoTapsCompleteItThenDismissIt) {
  Run("DIALOG SHOW\nCHARACTER GUIDE RIGHT FLIPPED happy ENTER\nSAY LINE60\nWAIT_EVENT never");
  TickSeconds(0.5f);  // the popup's show
  ASSERT_THAT(recorder->log, ElementsAre("1"));
  TickSeconds(0.3f);  // the portrait's pause; the line starts
  ASSERT_THAT(recorder->log, ElementsAre("1", "2"));
  EXPECT_EQ(Filter(), TxtCommandEngine::BACKGROUND_BUTTON_NAME);
  TickSeconds(0.2f);  // the line container fades out, then the line starts typing
  EXPECT_EQ(Label().GetText(), LINE60);
  TickSeconds(1.0f);
  // A second at thirty letters a second is about 30 letters, so these limits leave ten either way
  // for the fade and the frame steps. Both also lie well short of 60, which proves that the tap
  // below cuts the typing short.
  EXPECT_GT(Label().MaxVisibleCharacters(), 20);
  EXPECT_LT(Label().MaxVisibleCharacters(), 40);
  EXPECT_EQ(ArrowAlpha(), 0);
  TapBackground();  // completes the line: whole text, arrow shown, reported once
  EXPECT_EQ(Label().MaxVisibleCharacters(), 60);
  EXPECT_EQ(Label().VisibleText(), LINE60);
  EXPECT_EQ(ArrowAlpha(), 1);
  EXPECT_EQ(linesFinished, 1);
  TickSeconds(0.5f);
  // Completing the line is not dismissing it: half a second later the script still has not moved
  // on.
  EXPECT_THAT(recorder->log, ElementsAre("1", "2"));
  TapBackground();  // dismisses it
  Tick();
  EXPECT_THAT(recorder->log, ElementsAre("1", "2", "3"));
  EXPECT_EQ(linesFinished, 1);
  EXPECT_EQ(Box()._titleWidget->_label->GetText(), "Guide");

  // The portrait: from the right, flipped, the expression happy shown on its rig.
  DialogCharacterWidget* slot = Characters().ActiveSlot("GUIDE");
  // An assertion rather than an expectation, because the lines below dereference the slot.
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->GetTransform().LocalScale(), Vec3(-1, 1, 1));
  EXPECT_EQ(slot->CurrentData().expression, "happy");
}

// Separates the two counts behind typing: PlainLength sets how many characters are revealed, while
// the whole text, tags included, sets how long that takes.
TEST_F(DialogTest, MarkupIsTypedAsTimeButNotAsCharacters) {
  EXPECT_EQ(DialogMessageWidget::PlainLength("<b>ab</b><i>c</i><color=#ff00aa>d</color>"), 4);
  // The opening tag is not recognised, so its 15 characters stay and the d adds one, while the
  // closing tag is still dropped: 15 + 1 = 16.
  EXPECT_EQ(DialogMessageWidget::PlainLength("<color=#FF00AA>d</color>"), 16);  // upper-case hex counts
  dialog->Show(nullptr);
  TickSeconds(0.6f);
  dialog->ShowMessage(DialogMessageData("LINE60", "DIALOG"), std::nullopt, nullptr);
  Tick();
  TickSeconds(0.2f + 1.0f);  // the container's fade, then a second of typing
  EXPECT_NEAR(Label().MaxVisibleCharacters(), 30, 1);
  // Brings the typing to 2.1 seconds, just past the two seconds that 60 letters need.
  TickSeconds(1.1f);
  EXPECT_EQ(Label().MaxVisibleCharacters(), 60);
  TickSeconds(0.25f);
  EXPECT_EQ(ArrowAlpha(), 1);
  dialog->ShowMessage(DialogMessageData("BOLD60", "DIALOG"), std::nullopt, nullptr);
  Tick();
  // The tags add 3 + 4 = 7 characters, so the line takes 67 / 30, about 2.23 seconds. After the
  // 0.2 second fade only 2.0 seconds have been typed, which reveals about 54 of the 60 letters.
  // Were the tags left out of the time, all 60 would be visible here. The next 0.3 seconds pass
  // the end.
  TickSeconds(2.2f);  // the container's fade, then 60 visible characters, but 67 to type
  EXPECT_LT(Label().MaxVisibleCharacters(), 60);
  TickSeconds(0.3f);
  EXPECT_EQ(Label().MaxVisibleCharacters(), 60);
  EXPECT_EQ(Label().VisibleText(), LINE60);
}

// A letter of several bytes types as one: thirty letters take a second whatever script.
TEST_F(DialogTest, LinesTypeByLettersNotBytes) {
  dialog->Show(nullptr);
  TickSeconds(0.6f);
  for (const char* key : {"ACCENTED30", "CJK30"}) {
    SCOPED_TRACE(key);
    // Comparing with a std::string compares the characters; two plain char pointers would compare
    // addresses.
    const std::string text = key == std::string("CJK30") ? CJK30 : ACCENTED30;
    // Counted in bytes, the results would be 60 and 90.
    EXPECT_EQ(DialogMessageWidget::PlainLength("<b>" + text + "</b>"), 30);
    dialog->ShowMessage(DialogMessageData(key, "DIALOG"), std::nullopt, nullptr);
    Tick();
    TickSeconds(0.2f + 0.5f);  // the container's fade, then half a second of typing
    EXPECT_NEAR(Label().MaxVisibleCharacters(), 15, 1);
    EXPECT_TRUE(Box().IsTyping());
    // Typing has now had 1.1 seconds, enough for 30 letters. Timed by bytes, the lines would need
    // two and three seconds and still be typing.
    TickSeconds(0.6f);
    EXPECT_FALSE(Box().IsTyping()) << "a tap now dismisses the line";
    EXPECT_EQ(Label().VisibleText(), text);
  }
}

// With CHARACTER NONE the line belongs to the narrator: the title stays transparent, the popup's
// own arrow stands in for the box's, and the box's colours are looked up under the narrator's
// code.
TEST_F(DialogTest, ANarratorLineHasNoTitleAndNoBoxArrow) {
  Run("DIALOG SHOW\nCHARACTER NONE\nSAY INTRO");
  // Ample for the show, the fade and the 16 letters, which type in little over half a second.
  TickSeconds(3);
  EXPECT_EQ(Label().VisibleText(), "Once upon a time");
  EXPECT_EQ(ArrowAlpha(), 0);
  EXPECT_TRUE(popup->_arrow->ActiveSelf());
  EXPECT_EQ(Box()._titleWidget->GetComponent<platform::ui::CanvasGroup>()->alpha, 0);
  auto colors = platform::Resources::Load<framework::ColorLibrary>("Settings/DialogColors");
  EXPECT_EQ(Label().color, colors->GetAssociatedColor("dialog_message_NARRATOR"));
  TapBackground();
  Tick();
  // SAY is the last command, so dismissing its line also completes the script.
  EXPECT_EQ(completions, 1);
}

// Follows lanes as portraits come and go. A lane stays taken until its portrait's rig is back in
// the pool, so one that is still leaving does not yet give up its place.
TEST_F(DialogTest, PortraitsStandInLanesOfTheirOwn) {
  auto show = [&](const std::string& id, bool focus = true) {
    dialog->ShowCharacter(DialogCharacterData(id, "TALK_01", focus, false, eCharacterAlignment::Left,
                                              eCharacterAlignment::Left, Vec2(0), "DEFAULT"));
  };
  show("A");
  TickSeconds(0.5f);
  show("B", false);
  TickSeconds(0.5f);
  // No tick separates this hide from the next show, so A is still on its way out when C looks for
  // a lane.
  dialog->HideCharacter("A", eCharacterAlignment::Left);
  show("C");
  TickSeconds(0.5f);
  EXPECT_EQ(Characters().ActiveSlot("A"), nullptr);
  EXPECT_NE(RigOf("B"), RigOf("C"));
  EXPECT_EQ(Characters().ActiveCount(), 2u);
  EXPECT_EQ(Characters().ActiveSlot("B")->GetTransform().LocalScale(), Vec3(0.95f));
  // The focused portrait is drawn above the unfocused one.
  EXPECT_GT(Characters().ActiveSlot("C")->GetTransform().SiblingIndex(),
            Characters().ActiveSlot("B")->GetTransform().SiblingIndex());
  show("D");  // A's rig is back in its pool: D takes the lane A left
  TickSeconds(0.5f);
  std::vector<float> xs = {RigOf("B").x, RigOf("C").x, RigOf("D").x};
  // Which portrait stands in which lane is not fixed here, only the spacing. Two portraits sharing
  // a lane would give a gap of 0.
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(xs[1] - xs[0], DialogCharacterDisplayer::LANE_WIDTH, 0.01f);
  EXPECT_NEAR(xs[2] - xs[1], DialogCharacterDisplayer::LANE_WIDTH, 0.01f);
  EXPECT_EQ(dialog->GetActiveCharacterData("A"), nullptr);
  dialog->Hide(nullptr);
  TickSeconds(0.5f);
  EXPECT_EQ(Characters().ActiveCount(), 0u);  // the hide clears every portrait at once
}

// The script spells the name in two ways and the model is asked in a third, yet all of them reach
// the same character. CHARACTER GUIDE EXIT names no side, so the RIGHT given earlier must survive
// it.
TEST_F(DialogTest, NamesMatchWithoutRegardToCaseAndUnsaidWordsKeepTheLastState) {
  Run("DIALOG SHOW\nCHARACTER Guide RIGHT\nSAY LINE60 happy NO_WAIT\nCHARACTER GUIDE EXIT");
  // Shorter than the two seconds LINE60 takes to type, so the completion checked below shows that
  // NO_WAIT let the script run past the line.
  TickSeconds(1.5f);
  auto model = container.Resolve<DialogModelService>();
  EXPECT_EQ(model->LastCharacter(), "GUIDE");
  EXPECT_EQ(model->GetCharacterAlignment("guide"), eCharacterAlignment::Right);  // EXIT left it right
  EXPECT_EQ(dialog->GetActiveCharacterData("Guide"), nullptr);
  EXPECT_EQ(completions, 1);
}

// The three images are asked for with no tick between them, so B and C arrive while A is still
// animating. Each must wait its turn, and none may be skipped.
TEST_F(DialogTest, ExtraImagesQueueBehindTheirAnimations) {
  platform::ui::Image& image = *popup->_extraImageContent->_image;
  std::vector<std::string> shown;
  dialog->Show(nullptr);
  TickSeconds(0.5f);
  dialog->ShowExtraImage("A");
  dialog->ShowExtraImage("B");
  dialog->ShowExtraImage("C");
  // Notes the sprite only when it changes, which turns 200 frames into the order of appearance.
  // The first frame's sprite is noted whatever it is, so A must already be in place by then.
  for (int i = 0; i < 200; ++i) {
    Tick();
    if (shown.empty() || shown.back() != image.sprite) shown.push_back(image.sprite);
  }
  EXPECT_THAT(shown, ElementsAre("A", "B", "C"));
  EXPECT_TRUE(popup->_extraImageContent->IsImageVisible());
  dialog->HideExtraImage();
  TickSeconds(0.5f);
  EXPECT_FALSE(popup->_extraImageContent->IsImageVisible());
}

// None of the three commands may hold the script up, the unknown word included: it is logged and
// passed over. The capture is created before Run so that it sees that message.
TEST_F(DialogTest, ADialogWordOtherThanShowOrHideEndsAtOnce) {
  platform::testing::LogCapture log;
  Run("DIALOG OPEN\nBOX 1\nBOX_OFFSET (10,20)");
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(log.Contains("DIALOG: expected SHOW or HIDE"));
  EXPECT_FALSE(popup->_backgroundButton->Owner().ActiveSelf());  // box 1 turns it off
  // Box numbers count from zero, so BOX 1 selects the second widget.
  EXPECT_EQ(popup->CurrentWidget(), popup->_messageWidgets[1].Get());
}

}  // namespace
}  // namespace modules::guidance

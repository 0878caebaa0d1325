/*
 * Turns script lines into calls on the dialog service in two steps: Parse reads a line's words
 * into fields, and Process later acts on them. The commands share state only through
 * DialogModelService. CHARACTER completes its line from that model and writes the result back, and
 * SAY takes its speaker, title side and portrait from it, so a CHARACTER line has to run before
 * the SAY that relies on it. The model is read when Process runs, not while parsing, so the
 * effects of earlier lines are seen.
 */
#include "modules/guidance/dialog/DialogCommands.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"

namespace modules::guidance {

// The lambda takes unsigned char because std::toupper is undefined for negative values, which a
// plain char can give for bytes above 127.
std::string DialogModelService::Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Null for a name never set. The pointer aims into the map: adding other characters leaves it
// valid, but SetCharacter for the same name overwrites the record behind it.
const DialogCharacterModel* DialogModelService::GetCharacter(const std::string& characterId) const {
  auto it = _states.find(Upper(characterId));
  return it == _states.end() ? nullptr : &it->second;
}

// A character not yet set stands Left; the next two getters likewise fall back to not flipped and
// TALK_01, so a first CHARACTER line may name nothing but the character.
eCharacterAlignment DialogModelService::GetCharacterAlignment(const std::string& characterName) const {
  const DialogCharacterModel* state = GetCharacter(characterName);
  return state ? state->Position : eCharacterAlignment::Left;
}

bool DialogModelService::GetFlipped(const std::string& characterName) const {
  const DialogCharacterModel* state = GetCharacter(characterName);
  return state && state->Flipped;
}

std::string DialogModelService::GetExpression(const std::string& characterName) const {
  const DialogCharacterModel* state = GetCharacter(characterName);
  return state ? state->Expression : DEFAULT_EXPRESSION;
}

// Replaces the whole record, so the caller fills in every field first. It also makes this
// character the last speaker, even when the line is an EXIT.
void DialogModelService::SetCharacter(const std::string& characterName, const DialogCharacterModel& model) {
  _lastCharacter = Upper(characterName);
  _states.insert_or_assign(_lastCharacter, model);
}

// A service that cannot be resolved is no error here; each Process tests for null before using it.
void TxtDialogCommand::Inject(platform::di::Container& container) {
  _dialog = container.TryResolve<IDialogService>();
  _model = container.TryResolve<DialogModelService>();
}

// Words after the name may come in any order, and a later one overrides an earlier one of its
// kind. ENTER and EXIT are compared as written, the other keywords in upper case, and a word
// matching none is the expression: "CHARACTER Ana right HAPPY" gives Right and HAPPY and leaves
// flipped unset.
void TxtCommandCharacter::Parse(const std::string& line) {
  const auto words = GetParsedLine(line);
  if (!RequireWord(words, 1, "a character name")) return;
  name = words[1];
  for (size_t i = 2; i < words.size(); ++i) {
    const std::string upper = DialogModelService::Upper(words[i]);
    if (upper == "LEFT") alignment = eCharacterAlignment::Left;
    else if (upper == "RIGHT") alignment = eCharacterAlignment::Right;
    else if (upper == "CENTER") alignment = eCharacterAlignment::Center;
    else if (upper == "FLIPPED") flipped = true;
    else if (upper == "NOT_FLIPPED") flipped = false;
    else if (upper == "FOCUS") focus = true;
    else if (upper == "LOST_FOCUS") focus = false;
    else if (words[i] == "ENTER") commandType = eCommandType::Enter;
    else if (words[i] == "EXIT") commandType = eCommandType::Exit;
    else expression = words[i];
  }
}

platform::Routine TxtCommandCharacter::Process() {
  if (!_model || !_dialog) {
    platform::Log::Error("CHARACTER: the dialog module is not installed");
    co_return;
  }
  // What the line leaves unsaid is as the character was when the line runs; its portrait
  // keeps the name it was first shown under, whatever the case of this line.
  const DialogCharacterModel* previous = _model->GetCharacter(name);
  // Copied, not referenced, because SetCharacter below overwrites the record that previous points
  // to.
  const std::string portraitId = previous ? previous->Character : name;
  DialogCharacterModel state;
  state.Character = portraitId;
  // These lookups must come before SetCharacter. After "CHARACTER Ana RIGHT", the line "CHARACTER
  // ana HAPPY" yields portrait Ana, Right, HAPPY. Focus is not remembered: it is true unless the
  // line says LOST_FOCUS.
  state.Position = alignment.value_or(_model->GetCharacterAlignment(name));
  state.Flipped = flipped.value_or(_model->GetFlipped(name));
  state.Expression = expression.value_or(_model->GetExpression(name));
  state.Focus = focus;
  _model->SetCharacter(name, state);
  if (name == DialogModelService::NARRATOR) {
    _dialog->ShowCharacter(DialogCharacterData(DialogModelService::NARRATOR, DialogModelService::NARRATOR, state.Focus,
                                               state.Flipped, state.Position, state.Position, platform::Vec2(0),
                                               DialogMessageWidget::NARRATOR));
    co_return;
  }
  if (commandType == eCommandType::Exit) {
    // The position doubles as the exit point, and it was stored above: "EXIT RIGHT" leaves by the
    // right, and a later line naming no side stands there again.
    _dialog->HideCharacter(portraitId, state.Position);
  } else {
    _dialog->ShowCharacter(DialogCharacterData(portraitId, state.Expression, state.Focus, state.Flipped, state.Position,
                                               state.Position, platform::Vec2(0), DialogMessageData::DEFAULT_COLOR));
  }
  // Entering and leaving both hold the routine for 0.3 seconds; the narrator has returned already.
  co_await platform::WaitSeconds(0.3f);
}

void TxtCommandSay::Parse(const std::string& line) {
  const auto words = GetParsedLine(line);
  if (!RequireWord(words, 1, "a message key")) return;
  messageKey = words[1];
  // The third word is the expression unless it is NO_WAIT: "SAY HELLO NO_WAIT" sets no expression,
  // "SAY HELLO HAPPY NO_WAIT" sets both.
  if (words.size() > 2 && words[2] != "NO_WAIT") expression = words[2];
  noWait = HasExactWord(words, "NO_WAIT");
}

platform::Routine TxtCommandSay::Process() {
  if (!_model || !_dialog) {
    platform::Log::Error("SAY: the dialog module is not installed");
    co_return;
  }
  // Shared with the callback, which may outlive this routine when NO_WAIT returns early; a plain
  // local would then be written after its end.
  auto finished = std::make_shared<bool>(false);
  // A reference to the model's own string, so it is used only before the routine suspends; a later
  // CHARACTER line changes it. For the narrator the title stays unset.
  const std::string& speaker = _model->LastCharacter();
  std::optional<DialogTitleData> title;
  DialogMessageData message(messageKey, DialogModelService::SHEET, DialogMessageData::eTextSpeed::Normal,
                            DialogMessageData::DEFAULT_COLOR);
  if (speaker == DialogModelService::NARRATOR) {
    message.colorCode = DialogMessageWidget::NARRATOR;
  } else {
    if (expression) {
      // The portrait is keyed by the name as the script wrote it.
      const DialogCharacterModel* state = _model->GetCharacter(speaker);
      // Changes the look of a portrait only if it is on screen. The new expression is not written
      // to the model here, and ShowCharacter gets a copy, not a reference to the record just
      // edited.
      if (DialogCharacterData* active = _dialog->GetActiveCharacterData(state ? state->Character : speaker)) {
        active->expression = *expression;
        const DialogCharacterData shown = *active;
        _dialog->ShowCharacter(shown);
      }
    }
    // The cast between the two alignment enums relies on both numbering Left 0, Right 1 and Center
    // 2; change them together.
    title = DialogTitleData(speaker, DialogModelService::SHEET,
                            static_cast<DialogTitleData::eAlignment>(_model->GetCharacterAlignment(speaker)),
                            DialogMessageData::DEFAULT_COLOR);
  }
  _dialog->ShowMessage(message, title, [finished] { *finished = true; });
  if (noWait) {
    _dialog->HideArrow();
    co_return;
  }
  _dialog->ShowArrow();
  // The raw pointer stays valid while waiting, since finished lives in the suspended routine.
  const bool* flag = finished.get();
  co_await platform::WaitUntil([flag] { return *flag; });
}

void TxtCommandVisibility::Parse(const std::string& line) {
  const auto words = GetParsedLine(line);
  if (RequireWord(words, 1, "SHOW or HIDE")) commandWord = DialogModelService::Upper(words[1]);
}

platform::Routine TxtCommandVisibility::Process() {
  if (!_dialog || (commandWord != "SHOW" && commandWord != "HIDE")) {
    platform::Log::Error("DIALOG: expected SHOW or HIDE, not '" + commandWord + "'");
    co_return;
  }
  auto finished = std::make_shared<bool>(false);
  auto done = [finished] { *finished = true; };
  if (commandWord == "SHOW") _dialog->Show(done);
  else _dialog->Hide(done);
  const bool* flag = finished.get();
  // The callback may already have run inside Show or Hide, as when the popup is visible; then
  // there is nothing to wait for.
  if (!*flag) co_await platform::WaitUntil([flag] { return *flag; });
}

void TxtCommandDialogBox::Parse(const std::string& line) {
  const auto words = GetParsedLine(line);
  if (!RequireWord(words, 1, "a box type")) return;
  // "2" gives box 2; "1.5" truncates to 1, which differs from 1.5, so it gives box 0, as does a
  // word that is no number.
  float value = 0;
  // Not a whole number: box 0.
  boxType = TryParseFloat(words[1], value) && value == static_cast<float>(static_cast<int32_t>(value))
                ? static_cast<int32_t>(value)
                : 0;
}

platform::Routine TxtCommandDialogBox::Process() {
  if (_dialog) _dialog->SetBoxData(DialogBoxData{boxType});
  co_return;
}

// Without an offset word the field keeps zero, and Process then sets a zero offset.
void TxtCommandDialogBoxOffset::Parse(const std::string& line) {
  const auto words = GetParsedLine(line);
  if (RequireWord(words, 1, "an offset (x,y)")) offset = ParseToVector2(words[1]);
}

platform::Routine TxtCommandDialogBoxOffset::Process() {
  if (_dialog) _dialog->SetBoxOffset(offset);
  co_return;
}

// HIDE wins over an image name wherever it stands; of several names the last counts.
void TxtCommandImage::Parse(const std::string& line) {
  const auto words = GetParsedLine(line);
  for (size_t i = 1; i < words.size(); ++i) {
    if (DialogModelService::Upper(words[i]) == "HIDE") hide = true;
    else imageName = words[i];
  }
}

platform::Routine TxtCommandImage::Process() {
  if (_dialog) {
    if (hide) _dialog->HideExtraImage();
    else if (imageName) _dialog->ShowExtraImage(*imageName);
    else platform::Log::Error("IMAGE: no image name");
  }
  co_await platform::WaitNextFrame();
}

// The model is bound as a single instance because the commands talk through it: with one each, SAY
// would not see the speaker CHARACTER stored.
void DialogTxtCommandsInstaller::InstallBindings(platform::di::Container& container) {
  container.Bind<TxtCommandBase>().WithId("CHARACTER").To<TxtCommandCharacter>();
  container.Bind<TxtCommandBase>().WithId("SAY").To<TxtCommandSay>();
  container.Bind<TxtCommandBase>().WithId("DIALOG").To<TxtCommandVisibility>();
  container.Bind<TxtCommandBase>().WithId("BOX").To<TxtCommandDialogBox>();
  container.Bind<TxtCommandBase>().WithId("BOX_OFFSET").To<TxtCommandDialogBoxOffset>();
  container.Bind<TxtCommandBase>().WithId("IMAGE").To<TxtCommandImage>();
  container.Bind<DialogModelService>().AsSingle();
}

// Content finds a component by the string given here, so renaming a class must not change its
// string unless the content changes too.
void RegisterDialogComponents() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<DialogPopup>("DialogPopup");
  ComponentRegistry::Register<DialogPopupExtraImageContent>("DialogPopupExtraImageContent");
  ComponentRegistry::Register<DialogPopupCharactersContent>("DialogPopupCharactersContent");
  ComponentRegistry::Register<DialogMessageWidget>("DialogMessageWidget");
  ComponentRegistry::Register<DialogTitleWidget>("DialogTitleWidget");
  ComponentRegistry::Register<DefaultDialogAnimation>("DefaultDialogAnimation");
  ComponentRegistry::Register<DialogCharacter2D>("DialogCharacter2D");
  ComponentRegistry::Register<DialogCharacter3D>("DialogCharacter3D");
  ComponentRegistry::Register<DialogCharacterDisplayer>("DialogCharacterDisplayer");
  ComponentRegistry::Register<DialogCharacterWidget>("DialogCharacterWidget");
  ComponentRegistry::Register<DialogModuleInstaller>("DialogModuleInstaller");
  ComponentRegistry::Register<DialogTxtCommandsInstaller>("DialogTxtCommandsInstaller");
}

}  // namespace modules::guidance

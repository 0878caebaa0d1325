#pragma once
// The script commands that drive the dialog popup — CHARACTER, SAY, DIALOG, BOX,
// BOX_OFFSET, IMAGE — and the state they share across scripts: where each character
// stands, its look, and who spoke last. Character names match without regard to case;
// the last speaker is kept in upper case, the key of its title and of the narrator.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "modules/guidance/commands/TxtCommandBase.h"
#include "modules/guidance/dialog/DialogService.h"
#include "platform/di/Installer.h"

namespace modules::guidance {

struct DialogCharacterModel {
  std::string Character;  // as written in the script
  eCharacterAlignment Position = eCharacterAlignment::Left;
  bool Flipped = false;
  std::string Expression;
  bool Focus = true;
};

class DialogModelService {
 public:
  static constexpr const char* DEFAULT_EXPRESSION = "TALK_01";
  static constexpr const char* NARRATOR = "NONE";
  static constexpr const char* SHEET = "DIALOG";

  eCharacterAlignment GetCharacterAlignment(const std::string& characterName) const;
  bool GetFlipped(const std::string& characterName) const;
  std::string GetExpression(const std::string& characterName) const;
  void SetCharacter(const std::string& characterName, const DialogCharacterModel& model);
  const DialogCharacterModel* GetCharacter(const std::string& characterId) const;
  const std::string& LastCharacter() const { return _lastCharacter; }

  static std::string Upper(std::string text);

 private:
  std::map<std::string, DialogCharacterModel> _states;  // by upper-cased name
  std::string _lastCharacter;
};

class TxtDialogCommand : public TxtCommandBase {
 public:
  void Inject(platform::di::Container& container) override;

 protected:
  std::shared_ptr<IDialogService> _dialog;
  std::shared_ptr<DialogModelService> _model;
};

class TxtCommandCharacter : public TxtDialogCommand {
 public:
  enum class eCommandType { Unknown = 0, Enter = 1, Exit = 2 };

  std::string name;
  std::optional<eCharacterAlignment> alignment;  // unset: as remembered when the line runs
  std::optional<bool> flipped;
  std::optional<std::string> expression;
  bool focus = true;
  eCommandType commandType = eCommandType::Unknown;

  void Parse(const std::string& line) override;
  platform::Routine Process() override;
};

class TxtCommandSay : public TxtDialogCommand {
 public:
  std::string messageKey;
  std::optional<std::string> expression;
  bool noWait = false;

  eLockType BlockType() const override { return eLockType::Background; }
  void Parse(const std::string& line) override;
  platform::Routine Process() override;
};

class TxtCommandVisibility : public TxtDialogCommand {
 public:
  std::string commandWord;
  void Parse(const std::string& line) override;
  platform::Routine Process() override;
};

class TxtCommandDialogBox : public TxtDialogCommand {
 public:
  int32_t boxType = 0;
  void Parse(const std::string& line) override;
  platform::Routine Process() override;
};

class TxtCommandDialogBoxOffset : public TxtDialogCommand {
 public:
  platform::Vec2 offset{0};
  void Parse(const std::string& line) override;
  platform::Routine Process() override;
};

class TxtCommandImage : public TxtDialogCommand {
 public:
  bool hide = false;
  std::optional<std::string> imageName;
  void Parse(const std::string& line) override;
  platform::Routine Process() override;
};

// Binds the six commands by id and one DialogModelService.
class DialogTxtCommandsInstaller : public platform::Component, public platform::di::IInstaller {
 public:
  void InstallBindings(platform::di::Container& container) override;
};

// Makes the dialog module's components known to content. Call once at start.
void RegisterDialogComponents();

}  // namespace modules::guidance

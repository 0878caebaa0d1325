#pragma once
// The in-game help: the support chat's conversation and its questions and answers.
namespace framework {

class IHelpSystem {
 public:
  virtual ~IHelpSystem() = default;
  virtual void ShowConversation() = 0;
  // Opens the help screens' questions and answers.
  virtual void ShowFAQS() = 0;
};

}  // namespace framework

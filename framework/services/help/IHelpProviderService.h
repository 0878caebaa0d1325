#pragma once
// What the help system forwards to: the support-chat provider in use.
#include "platform/core/Errors.h"

namespace framework {

class IHelpProviderService {
 public:
  virtual ~IHelpProviderService() = default;
  virtual void ShowConversation() = 0;
  virtual void ShowFAQS() = 0;
};

// A provider for hosts without a support chat; nothing binds it.
class DummyProviderService : public IHelpProviderService {
 public:
  void ShowConversation() override { throw platform::MisuseError("DummyProviderService: ShowConversation is not implemented"); }
  void ShowFAQS() override { throw platform::MisuseError("DummyProviderService: ShowFAQS is not implemented"); }
};

}  // namespace framework

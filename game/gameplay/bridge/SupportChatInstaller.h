#pragma once
// The support chat's bindings in the project container: the help provider service over
// the local support-chat stand-in, and the help system. A stand-in until the services
// layer carries a support chat; nothing calls them yet.
namespace platform::di {
class Container;
}

namespace game {

class IHelpProviderService {
 public:
  virtual ~IHelpProviderService() = default;
};

class IHelpSystem {
 public:
  virtual ~IHelpSystem() = default;
};

// The local stand-in of the support-chat SDK.
class HelpshiftAdapter : public IHelpProviderService {};

class HelpSystem : public IHelpSystem {};

class HelpshiftCoreInstaller {
 public:
  // Binds each once, as single instances; a container that has them keeps its own.
  static void Install(platform::di::Container& container);
};

}  // namespace game

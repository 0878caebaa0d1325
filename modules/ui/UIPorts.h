#pragma once
// The ports a host of the module's menu stack implements; the system has none.
#include <string>
#include <vector>

namespace modules::ui {

// The host's input filter. The stack locks it at each successful show or hide and
// unlocks it when that sequence ends (pairs may overlap), and asks it whether the back
// key may act in the current frame; the rest belongs to the host's own filtering.
class IFilterInputService {
 public:
  virtual ~IFilterInputService() = default;
  virtual void Unlock() = 0;
  virtual void Lock() = 0;
  virtual bool IsFilterEnabled() = 0;
  virtual std::string GetClickableObject() = 0;
  virtual bool IsBackButtonAllowed() = 0;
};

// Every menu once, in the order they are to be registered; read once at Initialize.
template <class MENU_CONTROLLER>
class IMenuControllerRepository {
 public:
  virtual ~IMenuControllerRepository() = default;
  virtual std::vector<MENU_CONTROLLER*> GetMenuControllers() = 0;
};

}  // namespace modules::ui

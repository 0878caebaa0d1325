#pragma once
// The profile controller's view: it keeps the shown profile and draws nothing.
#include "framework/kernel/data/UserModel.h"
#include "framework/kernel/mvc/View.h"

namespace framework {

class UserView : public View<UserModel> {
 public:
  static void Describe(platform::serial::Fields<UserView>&) {}

 protected:
  void Show(std::shared_ptr<UserModel>) override {}
};

}  // namespace framework

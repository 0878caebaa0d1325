#pragma once
// Which run-time mesh an object shows; its MeshRenderer draws it. Two filters may show
// the same mesh.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"
#include "platform/serial/Fwd.h"

namespace platform {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;

  static void Describe(serial::Fields<MeshFilter>&) {}
};

}  // namespace platform

/*
 * Decides which of two objects the UI draws first by listing each one's ancestors and walking both
 * lists down from the root to the first difference.
 */
#include "platform/ui/Hierarchy.h"

#include "platform/engine/Scene.h"

namespace platform::ui {
namespace {
constexpr int MAX_DEPTH = 128;

// Fills out from the object upwards, which puts the topmost ancestor reached at the last index.
int Chain(const SceneObject& o, const SceneObject* (&out)[MAX_DEPTH]) {
  int n = 0;
  for (const SceneObject* p = &o; p && n < MAX_DEPTH; p = p->Parent()) out[n++] = p;
  return n;
}

int RootIndex(const SceneObject& root) {
  const Scene* scene = root.GetScene();
  if (!scene) return 0;
  const auto& roots = scene->RootObjects();
  for (size_t i = 0; i < roots.size(); ++i)
    if (roots[i].get() == &root) return static_cast<int>(i);
  return 0;
}
}  // namespace

int CompareDrawOrder(const SceneObject& a, const SceneObject& b) {
  if (&a == &b) return 0;
  const SceneObject* ca[MAX_DEPTH];
  const SceneObject* cb[MAX_DEPTH];
  int i = Chain(a, ca) - 1;
  int j = Chain(b, cb) - 1;
  // Under different roots the scene handles decide first, with 0 standing for no scene.
  if (ca[i] != cb[j]) {
    const Scene* sa = ca[i]->GetScene();
    const Scene* sb = cb[j]->GetScene();
    const int ha = sa ? sa->Handle() : 0;
    const int hb = sb ? sb->Handle() : 0;
    if (ha != hb) return ha < hb ? -1 : 1;
    return RootIndex(*ca[i]) < RootIndex(*cb[j]) ? -1 : 1;
  }
  // Afterwards ca[i] and cb[j] are the deepest object both chains share.
  while (i > 0 && j > 0 && ca[i - 1] == cb[j - 1]) {
    --i;
    --j;
  }
  if (i == 0) return -1;  // a is an ancestor of b
  if (j == 0) return 1;
  return ca[i - 1]->GetTransform().SiblingIndex() < cb[j - 1]->GetTransform().SiblingIndex() ? -1 : 1;
}

}  // namespace platform::ui

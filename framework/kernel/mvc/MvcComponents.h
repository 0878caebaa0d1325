#pragma once
namespace framework {
// The object pool and the untyped pooled controllers, by the names content uses.
void RegisterMvcComponents();
}  // namespace framework

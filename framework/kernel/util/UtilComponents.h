#pragma once
// Registers the utility components content can name.
namespace framework {
void RegisterUtilComponents();
}  // namespace framework

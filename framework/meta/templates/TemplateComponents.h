#pragma once
// Makes the template game's screens and views known to content. Again is harmless.
namespace framework {

void RegisterTemplateComponents();

}  // namespace framework

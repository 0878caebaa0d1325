#pragma once
// Makes the framework's screen components known to content ("FilteredInputModule", ...).
// Call once at start; again is harmless.
namespace framework {

void RegisterKernelUiComponents();

}  // namespace framework

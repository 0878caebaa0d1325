#pragma once
// Makes the task components known to content by type name ("Task", "TaskCacheable",
// "TaskManager"), so scenes and templates can author graphs: dependencies and the
// manager's tasks and container are object paths. Call once at start; again is harmless.
namespace framework {

void RegisterTaskComponents();

}  // namespace framework

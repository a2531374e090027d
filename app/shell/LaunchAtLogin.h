#pragma once
// The program's start at login.
namespace quillory {

class Autostart;

// Registers or removes the start at login; does nothing when it is already so. Throws
// std::runtime_error with a readable message when the entry cannot be written or removed.
void setLaunchAtLogin(Autostart& autostart, bool enabled);

}  // namespace quillory

#pragma once
// The applications that receive text by paste only (browsers and desktop programs built on web
// views): writing the selection through the accessibility interface is skipped for them.
#include <set>
#include <string>

namespace quillory {

// The built-in list: the program's own identifiers and, beside them, the desktop-file ids of the
// same applications on Linux.
const std::set<std::string>& builtInPasteOnlyApps();

// Whether an application is paste-only: on the user's own list or on the built-in one. Exact,
// case-sensitive comparison.
bool isPasteOnly(const std::string& identifier, const std::set<std::string>& userList);

}  // namespace quillory

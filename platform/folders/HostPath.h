#pragma once
// Engine paths are narrow strings with backslashes, written for a file system
// that ignores case. These functions turn them into paths the host can open.
#include <string>
#include <vector>

namespace platform {

// The names of a host path between its slashes, in order; empty names (from
// doubled or trailing slashes) are left out.
std::vector<std::string> PathNames(const std::string& hostPath);

// True when the path starts with a slash or a backslash, or has a drive
// letter's ':' as its second character.
bool IsAbsolutePath(const std::string& enginePath);

// The host path of an engine path: backslashes become slashes, and each
// component that does not exist with the exact case given is looked up
// ignoring case in its parent folder. A name that exists nowhere keeps the
// case given, so writing creates it as given.
std::string ToHostPath(const std::string& enginePath);

// The form of an engine path shown to the user in messages: the host's
// separators, and the names the file has on disk. A path from the root is the
// one ToHostPath opens; a relative path lies below a folder the message does
// not name, so only its separators change and the case stays as given.
std::string ToShownPath(const std::string& enginePath);

} // namespace platform

#pragma once
// A symbolic link is followed only when the running user or root owns it. A
// link another user put in a folder of theirs would otherwise lead a program
// run by root (or by anyone else) to read, replace or move files that user
// may not touch. Every link met on the way counts: those standing for a
// folder above the file, and each link of a chain. The user's own links, and
// the system's, are followed as always. Paths are host paths.
#include <string>

namespace platform {

// The first link met on the way to the path whose owner is neither the
// running user nor root; empty when there is none (a path that does not lead
// anywhere is followed as far as it goes).
std::string ForeignLink(const std::string& hostPath);
// Why the path is not followed, for messages ("it is a link owned by another
// user (nobody), which is not followed"); empty when ForeignLink is.
std::string ForeignLinkReason(const std::string& hostPath);
// The name of the user with that number, for messages ("nobody"), else
// "number 1234".
std::string UserName(unsigned userNumber);

} // namespace platform

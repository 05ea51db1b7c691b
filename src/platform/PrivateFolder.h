// Folders that only the running user can write, for the Setup's files inside the shared
// temporary folder. Whoever can write a folder can swap or link the files in it; as root,
// a swapped installer would run as root.
#pragma once

#include <cstdio>
#include <string>

namespace qm::platform {

// Whether path is a real folder (not a link) owned by the effective user, and neither its
// group nor anyone else may write it.
bool isPrivateFolder(const std::string& path);

// The folder <parent><name>/ made private to the effective user: created with mode 0700
// when missing, taken as it is when it is already private (so a later run finds what an
// earlier one left there), and otherwise replaced, for the rest of this process, by a
// fresh private folder beside it (<parent><name>.XXXXXX/). parent ends with '/'. The
// answer ends with '/'; empty when no private folder can be made.
std::string privateFolder(const std::string& parent, const std::string& name);

// Opens path, a file of ours in a folder others may write (the shared temporary folder),
// for appending: created with mode 0600 when missing, and taken only when it is a regular
// file the effective user owns, not a symbolic link and with no other name (a hard link
// would make us write into another file). Null otherwise; the caller closes the file.
std::FILE* openOwnFileToAppend(const std::string& path);

}  // namespace qm::platform

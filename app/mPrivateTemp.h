// The run's private temporary folder: made once with mkdtemp (mode 0700)
// inside a base folder, so no other user can read, replace or redirect the
// files kept there (undo snapshots, the update file); removed with its
// contents at exit.
#pragma once

#include <string>

namespace mPrivateTemp {

// The base folder the way the program looks for it: the variable "tmp",
// then "temp", then the system's temporary folder; with a trailing "/".
std::string BaseFolder();
// The private folder inside base (made on the first call and kept for the
// run; a later call with another base gives the same folder), with a
// trailing "/"; "" when it cannot be made.
std::string Folder(const std::string& base);
// Removes the folder and everything in it (also run at exit).
void Remove();
// Copies a file into the private folder under name (replacing one of that
// name): a new file made exclusively, without following links, filled,
// closed and renamed over the target. False on any failure (the target is
// then as it was).
bool CopyInto(const std::string& from, const std::string& target);

}  // namespace mPrivateTemp

#pragma once
// Saving a file so that the old one is never lost: the new file is written
// beside its destination and renamed over it only when it is complete.
#include <cstdio>
#include <functional>
#include <string>

namespace ORX {

// Creates a new file in the folder of `dest`, lets `write` fill it (the FILE*
// is open for reading and writing), checks the result of `write`, fflush,
// ferror, fsync and fclose, and renames the file over `dest`. On any failure
// the new file is removed, `dest` is left as it was and the result is false.
// The new file gets the permissions of the file it replaces, or 0666 less
// the umask.
bool saveBeside(const std::string& dest, const std::function<bool(FILE*)>& write);

} // namespace ORX

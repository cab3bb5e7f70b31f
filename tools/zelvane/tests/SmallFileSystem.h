#pragma once
// Small file systems of the tests' own, for writes that must fail (a full
// disk): mounted in a mount namespace of the test program, private all
// through, so that they are seen by it and its children alone and go away
// with it whatever happens. Only root can make them.
#include <string>

namespace zvtest {

// A small tmpfs (256 KiB) mounted at folder; false where the system does
// not let this program mount one.
bool mountSmall(const std::string& folder);
// Fills the file system holding folder: a file "filler" in it grows until
// no block more fits.
void fillUp(const std::string& folder);

} // namespace zvtest

#pragma once
// Helpers of the package tests: the Python-made package and a look into the
// process's private temporary folder.
#include <string>
#include <vector>

namespace packagetest {

std::string scriptPath(const std::string& name); // foundation/package/tests/<name>

// Writes the package of make_package.py to `path`; with `slashMember` it also
// holds a member named "/lead.xml".
void makePackage(const std::string& path, bool slashMember = false);

// The names directly inside the private temporary folder.
std::vector<std::string> temporaryEntries();

} // namespace packagetest

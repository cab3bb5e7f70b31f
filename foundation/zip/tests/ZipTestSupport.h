#pragma once
// Helpers of the zip tests: fixture paths, scratch folders, files, and running
// Python or unzip with their output captured.
#include <string>
#include <vector>

#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/zvstring.h"

namespace ziptest {

std::string dataPath(const std::string& name); // foundation/zip/tests/data/<name>
std::string scriptPath(const std::string& name); // foundation/zip/tests/<name>

// A new empty folder for one test, removed when the object dies.
struct ScratchFolder
{
    ScratchFolder();
    ~ScratchFolder();
    std::string path; // no final "/"
};

using zvtest::readFile;
void writeFile(const std::string& path, const std::string& bytes);

// Runs a program with arguments (no shell); stdout and stderr are returned, the exit
// status stored in `status` (-1 when it did not exit normally).
std::string run(const std::vector<std::string>& argv, int* status);

ORX::zvstring zv(const std::string& ascii);

} // namespace ziptest

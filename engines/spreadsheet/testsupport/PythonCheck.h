#pragma once
// Runs a Python check script of the spreadsheet tests on lines of input.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/base/tests/TestTools.h"

namespace zvsheet {

// Writes the lines (UTF-8) to a file, runs Debian's python3 with the script
// (relative to the repository) and that file's path, and returns the lines it
// printed; empty when it failed.
inline std::vector<std::string> runPythonOnLines(const std::string& script, const std::vector<std::string>& lines)
{
    const std::string dir = zvtest::makeTempDir("zvsheet");
    const std::string inPath = dir + "/input.txt";
    const std::string outPath = dir + "/output.txt";
    {
        std::ofstream in(inPath, std::ios::binary);
        for (const std::string& line : lines)
            in << line << '\n';
    }
    std::vector<std::string> result;
    if (zvtest::runCommand({ZV_PYTHON, std::string(ZV_SOURCE_DIR) + "/" + script, inPath}, outPath, 120) != 0)
        return result;
    std::ifstream out(outPath, std::ios::binary);
    std::string line;
    while (std::getline(out, line))
        result.push_back(line);
    return result;
}

} // namespace zvsheet

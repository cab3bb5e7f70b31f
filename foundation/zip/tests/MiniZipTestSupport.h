#pragma once
// Helpers of the application-layer zip tests: a private folder per test and
// Python (zipfile) to make and check archives.
#include <gtest/gtest.h>

#include "foundation/base/tests/TestTools.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace minizip_test {

inline void WriteFileText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Names in a folder, sorted, "." and ".." left out.
std::vector<std::string> ListFolder(const std::string& path);

// A fresh folder for one test, removed afterwards.
class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zv-minizip-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(mkdtemp(buffer.data()), nullptr);
        dir = buffer.data();
    }
    void TearDown() override
    {
        const std::string command = "rm -rf '" + dir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    // Runs the Python code with DIR set to the test's folder; answers its
    // exit status and keeps what it printed in pythonOutput.
    int Python(const std::string& code)
    {
        const std::string script = dir + "/script.py";
        WriteFileText(script, "import os, sys, zipfile, zlib, struct\nsys.dont_write_bytecode = True\nsys.path.insert(0, " +
                                  Quote(std::string(ZV_SOURCE_DIR) + "/foundation/zip/tests") +
                                  ")\nimport minizip_archives as A\nDIR = " + Quote(dir) + "\n" + code);
        const std::string command = std::string(ZV_PYTHON) + " " + script + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return -1;
        pythonOutput.clear();
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            pythonOutput.append(buffer, n);
        const int status = pclose(pipe);
        unlink(script.c_str());
        return status;
    }

    static std::string Quote(const std::string& s) { return "'" + s + "'"; }

    std::string dir;
    std::string pythonOutput;
};

inline std::vector<std::string> ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    const std::string command = "ls -A '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return names;
    char line[4096];
    while (fgets(line, sizeof line, pipe)) {
        std::string name(line);
        if (!name.empty() && name.back() == '\n')
            name.pop_back();
        names.push_back(name);
    }
    pclose(pipe);
    return names;
}

} // namespace minizip_test

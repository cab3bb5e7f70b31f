#pragma once
// Runs a Python check script beside the tests and captures its output.
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct PythonOutput
{
    int status = -1;
    std::string out;
};

// script is relative to the repository; args are passed unquoted, so they
// must be plain words (numbers, paths without blanks).
inline PythonOutput runPythonScript(const std::string& script, const std::string& args)
{
    PythonOutput r;
    std::string command = std::string(ZV_PYTHON) + " " + ZV_SOURCE_DIR + "/" + script + " " + args;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        r.out.append(buf, n);
    int ws = pclose(pipe);
    if (ws != -1 && WIFEXITED(ws))
        r.status = WEXITSTATUS(ws);
    return r;
}

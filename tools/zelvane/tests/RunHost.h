#pragma once
// Runs the zelvane host as a child process and captures what it prints.
#include <string>
#include <vector>

struct HostResult
{
    int status = -1; // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
    long peakKb = 0; // the child's peak resident memory
};

HostResult runHost(const std::vector<std::string>& args);

// Runs any program with arguments (used to call /usr/bin/python3 and unzip).
HostResult runProgram(const std::string& program, const std::vector<std::string>& args);

#pragma once
// Runs the zelvane host as a child process and captures what it prints.
#include <functional>
#include <string>
#include <vector>

struct HostResult
{
    int status = -1; // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
    long peakKb = 0; // the child's peak resident memory
};

// Runs the host's dispatch on ARGS (the verb first) in a forked child of the
// test program; peakKb then counts the test program's own memory as well.
// With outputPath, the child's standard output goes to that file (opened
// for writing, such as /dev/full) instead of being captured. inChild, when
// given, runs in the child before the verb (a limit set for it alone).
HostResult runHost(const std::vector<std::string>& args, const char* outputPath = nullptr,
                   const std::function<void()>& inChild = nullptr);
// Runs the host program itself: for checks of the host's own peak memory.
HostResult runHostProgram(const std::vector<std::string>& args);

// Runs any program with arguments (used to call /usr/bin/python3 and unzip).
HostResult runProgram(const std::string& program, const std::vector<std::string>& args);

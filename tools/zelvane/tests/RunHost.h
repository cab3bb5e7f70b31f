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

// The host program the tests run as a process: the one built beside the
// tests, or the one named by the environment variable ZV_HOST_PROGRAM (such
// as the release program, which tools/test --release checks this way).
const char* hostProgram();

// Runs the host's dispatch on ARGS (the verb first) in a forked child of the
// test program; peakKb then counts the test program's own memory as well.
// With outputPath, the child's standard output goes to that file (opened
// for writing, such as /dev/full) instead of being captured. inChild, when
// given, runs in the child before the verb (a limit set for it alone).
// Where ZV_HOST_PROGRAM names a program, that program runs instead, except
// with inChild (what it sets for the child would not outlive the program's
// start), which runs the verb in-process as without it.
HostResult runHost(const std::vector<std::string>& args, const char* outputPath = nullptr,
                   const std::function<void()>& inChild = nullptr);
// Runs the host program itself (hostProgram): for checks of the program's
// own peak memory and of how it ends.
HostResult runHostProgram(const std::vector<std::string>& args);

// Runs any program with arguments (used to call /usr/bin/python3 and unzip).
HostResult runProgram(const std::string& program, const std::vector<std::string>& args);

// tools/imgdiff ARGS, answered by the test program's one comparer
// (foundation/base/tests/ImageDiff.h) as the command line would answer.
HostResult runImageDiff(const std::vector<std::string>& args);

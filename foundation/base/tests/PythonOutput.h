#pragma once
// Runs a Python check script beside the tests and captures its output.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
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

// The outputs of a script that ran several commands in one call, printed in
// order with a line "+" between two of them; each ends with a newline, as
// the output of a call with one command does.
inline std::vector<std::string> commandOutputs(const std::string& text)
{
    std::vector<std::string> out;
    std::string rest = text;
    if (!rest.empty() && rest.back() == '\n')
        rest.pop_back();
    size_t from = 0;
    for (size_t at; (at = rest.find("\n+\n", from)) != std::string::npos; from = at + 3)
        out.push_back(rest.substr(from, at - from) + "\n");
    out.push_back(rest.substr(from) + "\n");
    return out;
}

// The lines of a script's output whose first word is kind, each split into
// its words (kind first).
inline std::vector<std::vector<std::string>> outputLines(const std::string& text, const std::string& kind)
{
    std::vector<std::vector<std::string>> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::vector<std::string> w;
        std::string word;
        while (words >> word)
            w.push_back(word);
        if (!w.empty() && w[0] == kind)
            out.push_back(w);
    }
    return out;
}

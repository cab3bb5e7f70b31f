// Converting several documents with LibreOffice in one start: a start costs
// seconds on a busy machine. Kept apart from TestTools.h so that a change here
// rebuilds only the tests that use it.
#pragma once

#include "foundation/base/tests/TestTools.h"

#include <string>
#include <vector>

namespace zvtest {

// Converts copies of several inputs in one LibreOffice start (a start costs
// seconds on a busy machine) into outDir. Returns the converted paths in the
// order of inputs, "" for each that failed; inputs must differ in name.
inline std::vector<std::string> convertAllWithLibreOffice(const std::vector<std::string>& inputs,
                                                          const std::string& filter, const std::string& outDir,
                                                          int timeoutSeconds = 600)
{
    std::vector<std::string> outs(inputs.size());
    std::string work = makeTempDir("zvtest-lo-in");
    if (work.empty())
        return outs;
    ::mkdir(outDir.c_str(), 0700);
    std::vector<std::string> args = {"--convert-to", filter, "--outdir", outDir};
    std::vector<std::string> names;
    for (const std::string& input : inputs)
    {
        std::string name = input.substr(input.find_last_of('/') + 1);
        names.push_back(name);
        args.push_back(work + "/" + name);
        if (runCommand({"cp", input, args.back()}) != 0)
            return outs;
    }
    int status = runLibreOffice(args, outDir, timeoutSeconds);
    runCommand({"rm", "-rf", work});
    std::string extension = filter.substr(0, filter.find(':'));
    for (size_t i = 0; i < names.size(); ++i)
    {
        std::string out = outDir + "/" + names[i].substr(0, names[i].find_last_of('.')) + "." + extension;
        if (status == 0 && ::access(out.c_str(), R_OK) == 0)
            outs[i] = out;
    }
    return outs;
}

} // namespace zvtest

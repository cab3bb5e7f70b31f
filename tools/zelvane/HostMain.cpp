// The command-line host's dispatch: the verb named by the first argument
// runs on the rest. main() calls it, and so do the host's tests, in a child
// process they fork, which spares each run the start-up of a new program.
#include "foundation/base/CsException.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace {

void printHelp()
{
    std::printf("usage: zelvane VERB [ARGS...]\n"
                "       zelvane --help | --version\n\n"
                "Zelvane office suite: documents, spreadsheets, presentations and files.\n\n"
                "verbs:\n");
    for (const zelvane::Verb& v : zelvane::allVerbs())
    {
        std::string head = std::string(v.name) + " " + v.usage;
        std::printf("  %-28s %s\n", head.c_str(), v.summary);
    }
}

} // namespace

int zelvane::hostMain(int argc, char** argv)
{
    if (argc < 2)
    {
        printHelp();
        return zelvane::kExitFailure;
    }
    std::string verbName = argv[1];
    if (verbName == "--help" || verbName == "-h" || verbName == "help")
    {
        printHelp();
        return 0;
    }
    if (verbName == "--version")
    {
        std::printf("zelvane %s\n", ZV_VERSION);
        return 0;
    }
    const zelvane::Verb* verb = zelvane::findVerb(verbName);
    if (!verb)
        return zelvane::fail("unknown verb '" + verbName + "' (see zelvane --help)");

    std::vector<std::string> args(argv + 2, argv + argc);
    try
    {
        return verb->run(args);
    }
    catch (const CsException& e)
    {
        return zelvane::fail(verbName + ": failed with error " + std::to_string(e.m_code));
    }
    catch (const std::bad_alloc&)
    {
        return zelvane::fail(verbName + ": out of memory");
    }
    catch (const std::exception& e)
    {
        return zelvane::fail(verbName + ": " + e.what());
    }
}

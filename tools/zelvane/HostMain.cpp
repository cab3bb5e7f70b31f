// The command-line host's dispatch: the verb named by the first argument
// runs on the rest. main() calls it, and so do the host's tests, in a child
// process they fork, which spares each run the start-up of a new program.
#include "foundation/base/CsException.h"
#include "tools/zelvane/HelpText.h"
#include "tools/zelvane/Verb.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace {

void printHelp()
{
    std::printf("usage: zelvane VERB [ARGS...]\n"
                "       zelvane --help | --version | help VERB\n\n"
                "Zelvane office suite: documents, spreadsheets, presentations and files.\n\n"
                "verbs:\n");
    for (const zelvane::Verb& v : zelvane::allVerbs())
    {
        std::string head = std::string(v.name) + " " + v.usage;
        std::printf("  %-28s %s\n", head.c_str(), v.summary);
    }
    std::printf("\nzelvane help VERB prints the whole description of a verb.\n");
}

// zelvane help VERB: the verb's section of the verb reference.
int printVerbHelp(const std::string& name)
{
    const zelvane::Verb* verb = zelvane::findVerb(name);
    if (!verb)
        return zelvane::fail("unknown verb '" + name + "' (see zelvane --help)");
    if (const char* text = zelvane::helpText(verb->name))
        std::printf("%s\n", text);
    else // a verb the reference does not describe yet
        std::printf("usage: zelvane %s %s\n\n%s\n", verb->name, verb->usage, verb->summary);
    return zelvane::outputWritten() ? 0 : zelvane::fail("cannot write the help text");
}

} // namespace

const char* zelvane::helpText(const char* verb)
{
    const HelpSection* end = kHelpSections + kHelpSectionCount;
    const HelpSection* at = std::lower_bound(kHelpSections, end, verb, [](const HelpSection& s, const char* name) {
        return std::strcmp(s.verb, name) < 0;
    });
    return at != end && std::strcmp(at->verb, verb) == 0 ? at->text : nullptr;
}

int zelvane::hostMain(int argc, char** argv)
{
    if (argc < 2)
    {
        printHelp();
        return zelvane::kExitFailure;
    }
    std::string verbName = argv[1];
    if (verbName == "help" && argc > 2)
    {
        if (argc != 3)
            return zelvane::fail("usage: zelvane help [VERB]");
        return printVerbHelp(argv[2]);
    }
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
    // zelvane VERB --help (anywhere before "--", which ends the options of
    // the verbs that take it) or VERB -h (first, as a verb's own values may
    // be "-h"): the verb's help, as zelvane help VERB.
    const auto end = std::find(args.begin(), args.end(), "--");
    if (std::find(args.begin(), end, "--help") != end || (!args.empty() && args[0] == "-h"))
        return printVerbHelp(verbName);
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

#include "tools/zelvane/Verb.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace zelvane {

namespace {
std::vector<Verb>& registry()
{
    static std::vector<Verb> verbs;
    return verbs;
}
} // namespace

VerbRegistrar::VerbRegistrar(const Verb& verb)
{
    registry().push_back(verb);
}

const Verb* findVerb(const std::string& name)
{
    for (const Verb& v : registry())
        if (name == v.name)
            return &v;
    return nullptr;
}

std::vector<Verb> allVerbs()
{
    std::vector<Verb> verbs = registry();
    std::sort(verbs.begin(), verbs.end(),
              [](const Verb& a, const Verb& b) { return std::string(a.name) < b.name; });
    return verbs;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "zelvane: %s\n", message.c_str());
    return kExitFailure;
}

FILE* openInput(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f)
    {
        fail(path + ": cannot open");
        return nullptr;
    }
    struct stat st;
    if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode))
    {
        std::fclose(f);
        fail(path + ": cannot read");
        return nullptr;
    }
    return f;
}

} // namespace zelvane

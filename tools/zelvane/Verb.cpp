#include "tools/zelvane/Verb.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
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

bool parseScale(const std::string& text, float& scale)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || !end || *end || !std::isfinite(v) || v < 0.05 || v > 20)
        return false;
    scale = static_cast<float>(v);
    return true;
}

bool ensureFolder(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
    {
        if (S_ISDIR(st.st_mode))
            return true;
        fail(path + ": not a folder");
        return false;
    }
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
    {
        fail(path + ": cannot make the folder");
        return false;
    }
    return true;
}

} // namespace zelvane

/*
 * Keeps the process-wide table of the tool's verbs and the helpers verbs share for reading input,
 * reporting failure and ending. Registrars fill the table, and findVerb and allVerbs read it.
 * Failures go to standard error through fail, whose exit status a verb can return directly. A
 * verb's status passes through endVerb, which returns it or, once allowQuickEnd was called, ends
 * the process there.
 */
#include "tools/zelvane/Verb.h"

#include "foundation/engine/FileHelpers.h"
#include "foundation/engine/SaveBeside.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test is nested because a compiler without __has_feature could not parse it in one
// condition. Should both tests hold, defining the macro twice with the same value is allowed.
#define ZV_END_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZV_END_LEAK_CHECK 1
#endif
#ifdef ZV_END_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace zelvane {

namespace {
std::vector<Verb>& registry()
{
    // Made on first use, so registrars that run during static initialization in other sources find
    // it ready whatever their order.
    static std::vector<Verb> verbs;
    return verbs;
}
} // namespace

VerbRegistrar::VerbRegistrar(const Verb& verb)
{
    registry().push_back(verb);
}

// Null when no verb has the name; the first registered wins among equals. The pointer goes into
// the table, so a later registration may leave it dangling.
const Verb* findVerb(const std::string& name)
{
    for (const Verb& v : registry())
        if (name == v.name)
            return &v;
    return nullptr;
}

std::vector<Verb> allVerbs()
{
    // Sorts a copy, which leaves the table and pointers from findVerb alone.
    std::vector<Verb> verbs = registry();
    std::sort(verbs.begin(), verbs.end(),
              [](const Verb& a, const Verb& b) { return std::string(a.name) < b.name; });
    return verbs;
}

namespace {
bool g_quickEnd = false;
} // namespace

void allowQuickEnd()
{
    g_quickEnd = true;
}

bool quickEndAllowed()
{
    return g_quickEnd;
}

int endVerb(int status)
{
    if (!g_quickEnd)
        return status;
    // What exit would flush; a verb that prints checked its output before.
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef ZV_END_LEAK_CHECK
    // quick_exit passes by the leak check made at exit: under the address
    // sanitizer it is made here, where what the verb still holds is
    // reachable from its frames and only what nothing refers to is a leak
    // (which ends the process with the checker's status).
    __lsan_do_leak_check();
#endif
    // Skips static destructors and exit handlers and flushes no streams, hence the flushes above.
    std::quick_exit(status);
}

// The flush brings out errors still waiting in the buffer, such as a full disk; ferror remembers
// those of earlier writes.
bool outputWritten()
{
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "zelvane: %s\n", message.c_str());
    return kExitFailure;
}

int failWrite(const std::string& out, const ORX::SaveFailure& failure)
{
    return fail(ORX::saveFailureLine(out, failure));
}

bool failedTemporaryFolder()
{
    std::string base;
    const int error = ORX::TemporaryFolderFailure(&base);
    if (error == 0)
        return false;
    fail(base + ": cannot write a temporary file: " + std::strerror(error));
    return true;
}

namespace {

// The file opened for reading when it is a regular file; else null with
// the reason.
FILE* openRegular(const std::string& path, std::string& reason)
{
    FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f)
    {
        reason = "cannot open";
        return nullptr;
    }
    struct stat st;
    // Opening a folder for reading can succeed, so the type is checked, and on the open file
    // rather than the path, which could change in between.
    if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode))
    {
        std::fclose(f);
        reason = "cannot read";
        return nullptr;
    }
    return f;
}

} // namespace

FILE* openInput(const std::string& path)
{
    std::string reason;
    FILE* f = openRegular(path, reason);
    if (!f)
        fail(path + ": " + reason);
    return f;
}

bool parseScale(const std::string& text, float& scale)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Empty text needs its own test, as strtod then stops at a terminator as if all was read.
    // "1.5" passes, "1.5x" and "0.04" do not, and `scale` is then left unchanged.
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
    // Makes one level only, so the parent must exist. EEXIST is accepted because another process
    // may have made the folder since the stat.
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
    {
        fail(path + ": cannot make the folder");
        return false;
    }
    return true;
}

// Appends to `out` without clearing it, and a failure leaves what was read so far. The reason goes
// to `why` if given, else to standard error.
bool readSmallFile(const std::string& path, std::string& out, size_t limitMb, std::string* why)
{
    const auto refuse = [&](const std::string& reason) {
        if (why)
            *why = reason;
        else
            fail(path + ": " + reason);
        return false;
    };
    std::string reason;
    FILE* f = openRegular(path, reason);
    if (!f)
        return refuse(reason);
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    {
        out.append(buffer, n);
        // The shift turns megabytes into bytes: 2 gives 2097152. A size of exactly the limit
        // passes.
        if (out.size() > (limitMb << 20))
        {
            std::fclose(f);
            return refuse("larger than " + std::to_string(limitMb) + " MB");
        }
    }
    // fread gives 0 at the end and on an error alike; only ferror tells them apart, and it must be
    // asked before the close.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? refuse("cannot read") : true;
}

} // namespace zelvane

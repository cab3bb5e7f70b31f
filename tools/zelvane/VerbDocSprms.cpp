// zelvane doc-sprms FILE [--password P] [--rewrite]: the property modifiers
// of a .doc: one line per formatted disk page run ("chp" or "pap" with its
// page and FC range, "pap" with its paragraph style) and per section ("sep"
// with its index and start CP), each followed by OPCODE:SIZE:HEX for every
// modifier; a huge paragraph list is followed into "Data" (huge:...), and a
// modifier that runs past its group ends the line with "damaged".
// --rewrite appends, per line, the result of applying the group to a fresh
// property set and writing it back: "same", "changed", or "-" while the
// property set of the kind has no parser and writer.
#include "formats/storage/SecureWipe.h"
#include "formats/word/WrdDocumentWalk.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/engine/zvstring.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <vector>

namespace {

int run(const std::vector<std::string>& args)
{
    std::string path, password;
    bool given = false, rewrite = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--password" && !given && i + 1 < args.size()) {
            password = args[++i];
            given = true;
        } else if (args[i] == "--rewrite") {
            rewrite = true;
        } else if (path.empty()) {
            path = args[i];
        } else {
            return zelvane::fail("usage: zelvane doc-sprms FILE [--password P] [--rewrite]");
        }
    }
    if (path.empty())
        return zelvane::fail("usage: zelvane doc-sprms FILE [--password P] [--rewrite]");
    std::vector<unsigned short> units;
    try {
        ORX::zvstring wide = ORX::FromUtf8(password);
        units.assign(wide.begin(), wide.end());
        if (!wide.empty())
            SecureWipe(&wide[0], wide.size() * sizeof(unsigned short));
    } catch (const CsException&) {
        return zelvane::fail("the password is not valid UTF-8");
    }
    units.push_back(0);
    if (!password.empty())
        SecureWipe(&password[0], password.size());
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    WrdDocumentWalk walk;
    try {
        walkWordDocument(f, given ? units.data() : nullptr, walk);
    } catch (const CsException& e) {
        SecureWipe(units.data(), units.size() * sizeof(unsigned short));
        std::fclose(f);
        return zelvane::fail(path + ": " + describeWordError(e.m_code, walk));
    }
    SecureWipe(units.data(), units.size() * sizeof(unsigned short));
    std::fclose(f);
    if (walk.encrypted)
        return zelvane::fail(path + (given ? ": wrong password" : ": password needed"));
    std::string out;
    size_t start = 0;
    while (start < walk.sprms.size()) {
        size_t end = walk.sprms.find('\n', start);
        if (end == std::string::npos)
            end = walk.sprms.size();
        out.append(walk.sprms, start, end - start);
        // No property set of this library has its parser and writer yet.
        if (rewrite)
            out += " -";
        out += '\n';
        start = end + 1;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

zelvane::VerbRegistrar reg({"doc-sprms", "FILE [--password P] [--rewrite]",
                            "list the property modifiers of every disk-page run and section of a .doc", run});

} // namespace

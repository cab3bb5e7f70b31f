// zelvane doc-roundtrip IN OUT [--password P]: reads the Word document IN and
// writes it as OUT through the Word writer: the text of every story, the
// header and text-box story tables, and the section, character and paragraph
// runs. OUT is written beside itself and renamed into place only when
// complete; on any failure it is left as it was. The password is never
// printed and is wiped after use.
#include "formats/storage/SecureWipe.h"
#include "formats/word/WrdDocumentWalk.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/engine/zvstring.h"
#include "tools/zelvane/DocRoundtrip.h"
#include "tools/zelvane/SaveBeside.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {

struct Secret
{
    std::string utf8;
    ORX::zvstring units;
    bool given = false;
    ~Secret()
    {
        if (!utf8.empty())
            SecureWipe(&utf8[0], utf8.size());
        if (!units.empty())
            SecureWipe(&units[0], units.size() * sizeof(unsigned short));
    }
};

int run(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane doc-roundtrip IN OUT [--password P]";
    std::vector<std::string> positional;
    Secret password;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--password") {
            if (i + 1 >= args.size() || password.given)
                return zelvane::fail(usage);
            password.utf8 = args[++i];
            password.given = true;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2)
        return zelvane::fail(usage);
    const std::string& path = positional[0];
    const std::string& dest = positional[1];
    try {
        password.units = ORX::FromUtf8(password.utf8);
    } catch (const CsException&) {
        return zelvane::fail("the password is not valid UTF-8");
    }
    password.units.push_back(0);
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    int result = 0;
    int code = 0;
    bool outOfMemory = false;
    const bool saved = zelvane::saveBeside(dest, [&](FILE* out) {
        try {
            result = zelvane::copyWordDocument(f, password.given ? password.units.data() : nullptr, out);
            return result == 0;
        } catch (const CsException& e) {
            // A failed write of the copy shows in its stream's error flag.
            code = std::ferror(out) ? 1 : e.m_code ? e.m_code : -3;
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
        return false;
    });
    std::fclose(f);
    if (result == -1)
        return zelvane::fail(path + ": password needed");
    if (result == -2)
        return zelvane::fail(path + ": wrong password");
    if (outOfMemory)
        return zelvane::fail(path + ": too large");
    if (code == 1)
        return zelvane::fail(dest + ": cannot write");
    if (code != 0) {
        WrdDocumentWalk walk;
        walk.stage = "document";
        return zelvane::fail(path + ": " + describeWordError(code, walk));
    }
    if (!saved)
        return zelvane::fail(dest + ": cannot write");
    return 0;
}

zelvane::VerbRegistrar reg({"doc-roundtrip", "IN OUT [--password P]",
                            "read a .doc and write it again through the Word writer", run});

} // namespace

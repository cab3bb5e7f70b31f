// zelvane doc-roundtrip IN OUT [--password P]: reads the Word document IN and
// writes it as OUT through the Word writer as the engine saves over a
// source: what the reader reads is written, the rest is copied from IN. A
// protected IN is saved without protection, with a note on stderr. OUT is written beside itself and renamed into place only when
// complete; on any failure it is left as it was. The password is never
// printed and is wiped after use.
#include "formats/word/WrdDocumentWalk.h"
#include "formats/word/WrdSaveOver.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {

int runDocRoundtrip(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane doc-roundtrip IN OUT [--password P]";
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    if (!zelvane::readFilesAndPassword(args, 2, usage, files, password))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    const std::string& dest = files[1];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    int result = 0;
    int code = 0;
    bool outOfMemory = false;
    bool wasProtected = false;
    ORX::SaveFailure failure;
    // What the copy had to leave out, printed once OUT is in place.
    struct CopyAll : WrdSaveOverParts
    {
        void warn(const std::string& message) override { lines.push_back(message); }
        std::vector<std::string> lines;
    } copyAll;
    const bool saved = ORX::saveBeside(dest, [&](FILE* out) {
        copyAll.lines.clear();
        try {
            result = WrdSaveOver(f, password.unitsOrNull(), out, copyAll, &wasProtected);
            return result == 0;
        } catch (const CsException& e) {
            // A failed write of the copy shows in its stream's error flag.
            code = std::ferror(out) ? 1 : e.m_code ? e.m_code : -3;
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
        return false;
    }, &failure);
    std::fclose(f);
    if (failure)
        return zelvane::failWrite(dest, failure);
    const std::string refusal = zelvane::passwordRefusal(path, result);
    if (!refusal.empty())
        return zelvane::fail(refusal);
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
    for (const std::string& line : copyAll.lines)
        std::fprintf(stderr, "zelvane: %s: %s\n", dest.c_str(), line.c_str());
    if (wasProtected)
        std::fprintf(stderr, "zelvane: %s: saved without protection\n", dest.c_str());
    return 0;
}

zelvane::VerbRegistrar registerDocRoundtrip({"doc-roundtrip", "IN OUT [--password P]",
                                             "read a .doc and write it again through the Word writer", runDocRoundtrip});

} // namespace

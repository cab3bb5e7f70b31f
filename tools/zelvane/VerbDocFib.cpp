// zelvane doc-fib FILE: the structures of a Word 97-2003 document: the file
// information block (header, story lengths, non-empty offset/length pairs),
// the pieces, both bin tables, every run of every formatted disk page and the
// section descriptors. An encrypted document prints its header line and
// "encrypted".
#include "formats/word/WrdDocumentWalk.h"
#include "foundation/base/CsException.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>

namespace {

int runDocFib(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return zelvane::fail("usage: zelvane doc-fib FILE");
    const std::string& path = args[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    WrdDocumentWalk walk;
    try {
        walkWordDocument(f, walk);
    } catch (const CsException& e) {
        std::fclose(f);
        return zelvane::fail(path + ": " + describeWordError(e.m_code, walk));
    }
    std::fclose(f);
    std::fwrite(walk.structure.data(), 1, walk.structure.size(), stdout);
    return 0;
}

zelvane::VerbRegistrar registerDocFib({"doc-fib", "FILE",
                                       "print the file information block, pieces, bin tables, disk pages and sections of a .doc",
                                       runDocFib});

} // namespace

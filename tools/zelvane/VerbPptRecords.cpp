// zelvane ppt-records FILE: the record tree of the "PowerPoint Document"
// stream of a .ppt, one line per record: two spaces per depth, stream offset,
// record type, instance, version and body length. Records of version 15 are
// containers; their children follow them one level deeper.
#include "formats/powerpoint/PptRecordTree.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsException.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kStreamName[] = "PowerPoint Document";

bool readStream(SsrwOORootStorage& root, std::vector<unsigned char>& out)
{
    if (root.findChild(kStreamName) != 1)
        return false;
    std::unique_ptr<SsrwOOStgStream> s(root.openStream(kStreamName));
    out.resize(s->getBytesAvailableToRead());
    uint32_t n = static_cast<uint32_t>(out.size());
    if (n)
        s->read(out.data(), &n);
    out.resize(n);
    s->close(true);
    return true;
}

int run(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return zelvane::fail("usage: zelvane ppt-records FILE");
    const std::string& path = args[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::string out;
    std::string error;
    SsrwOORootStorage root;
    try
    {
        root.openInStream(f, STG_READ);
        std::vector<unsigned char> bytes;
        if (!readStream(root, bytes))
            error = path + ": no PowerPoint Document stream";
        else
        {
            const PptRecordTree::Result result =
                PptRecordTree::walk(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                    [&out](const PptRecordTree::Entry& e) {
                                        out += PptRecordTree::line(e);
                                        out += '\n';
                                    });
            if (result.status != PptRecordTree::Status::Complete)
                error = path + ": " + result.message();
        }
    }
    catch (const CsException& e)
    {
        error = path + ": bad compound file (error " + std::to_string(e.m_code) + ")";
    }
    try
    {
        root.close(true);
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    if (!error.empty())
        return zelvane::fail(error);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : zelvane::fail("cannot write the listing");
}

zelvane::VerbRegistrar reg({"ppt-records", "FILE", "list the record tree of a .ppt file's document stream", run});

} // namespace

// zelvane ppt-records FILE [--classes | --clone]: the record tree of the
// "PowerPoint Document" stream of a .ppt, one line per record: two spaces per
// depth, stream offset, record type, instance, version and body length.
// Records of version 15 are containers; their children follow them one level
// deeper. --classes adds the class the record factory makes for the header;
// --clone also clones that object and says how (clone-ok, clone-atom or
// clone-CODE).
#include "formats/powerpoint/PptObjectFactory.h"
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
    bool classes = false, clone = false;
    std::string path;
    for (const std::string& a : args)
    {
        if (a == "--classes")
            classes = true;
        else if (a == "--clone")
            classes = clone = true;
        else if (path.empty() && !a.empty() && a[0] != '-')
            path = a;
        else
            return zelvane::fail("usage: zelvane ppt-records FILE [--classes | --clone]");
    }
    if (path.empty())
        return zelvane::fail("usage: zelvane ppt-records FILE [--classes | --clone]");
    PptObjectFactory factory;
    factory.init();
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
                                    [&](const PptRecordTree::Entry& e) {
                                        out += PptRecordTree::line(e);
                                        if (classes)
                                            out += PptRecordTree::classColumn(factory, e, clone);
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

zelvane::VerbRegistrar reg({"ppt-records", "FILE [--classes | --clone]",
                            "list the record tree of a .ppt file's document stream", run});

} // namespace

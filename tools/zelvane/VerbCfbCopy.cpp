// zelvane cfb-copy IN OUT [--replace STREAM FILE]...: copies every storage
// and stream of a compound file (names, bytes, class ids) into a new compound
// file made by our writer; a stream named by --replace (its path from the
// root, names separated by "/", control characters as they are) gets the
// bytes of FILE instead; one that names no stream of IN fails the copy. OUT is written beside itself and renamed into place
// only when complete, so a failure leaves any existing OUT as it was.
#include "formats/storage/CompoundFileCopy.h"
#include "formats/storage/StructuredStorage.h"
#include "foundation/engine/SaveBeside.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

const char kCfbCopyUsage[] = "usage: zelvane cfb-copy IN OUT [--replace STREAM FILE]...";

// The bytes of the streams named on the command line.
class Replacements : public SsrwCopyFilter
{
public:
    std::map<std::string, std::vector<uint8_t>> streams;
    std::set<std::string> used;
    const std::vector<uint8_t>* replacement(const std::vector<const wchar_t*>& path) override
    {
        std::string joined;
        for (const wchar_t* name : path)
        {
            joined += "/";
            for (const wchar_t* c = name; *c; ++c)
                joined += *c < 0x80 ? static_cast<char>(*c) : '?';
        }
        const auto found = streams.find(joined);
        if (found == streams.end())
            return nullptr;
        used.insert(joined);
        return &found->second;
    }
};

int runCfbCopy(const std::vector<std::string>& args)
{
    if (args.size() < 2 || (args.size() - 2) % 3 != 0)
        return zelvane::fail(kCfbCopyUsage);
    Replacements replacements;
    for (size_t i = 2; i < args.size(); i += 3)
    {
        if (args[i] != "--replace")
            return zelvane::fail(kCfbCopyUsage);
        std::ifstream in(args[i + 2], std::ios::binary);
        if (!in)
            return zelvane::fail(args[i + 2] + ": cannot open");
        const std::string& stream = args[i + 1];
        replacements.streams[stream.empty() || stream[0] != '/' ? "/" + stream : stream] =
            std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string& path = args[0];
    const std::string& dest = args[1];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    _RootStorage* in = nullptr;
    int rc = openStructuredStorageInStream(f, STG_READ, &in);
    if (rc != SSTG_OK)
    {
        std::fclose(f);
        return zelvane::fail(path + ": " + ssrwErrorText(rc));
    }

    int readRc = SSTG_OK;
    ORX::SaveFailure failure;
    const bool saved = ORX::saveBeside(dest, [&](FILE* file) {
        _RootStorage* out = nullptr;
        if (createStructuredStorageInStream(file, STG_WRITE, &out) != SSTG_OK)
            return false;
        bool outFailed = false;
        int copied = copyStructuredStorage(in, out, &outFailed, &replacements);
        if (copied != SSTG_OK && !outFailed)
            readRc = copied;
        int closed = closeStructuredStorage(&out);
        return copied == SSTG_OK && closed == SSTG_OK && replacements.used.size() == replacements.streams.size();
    }, &failure);
    closeStructuredStorage(&in);
    std::fclose(f);
    if (failure)
        return zelvane::failWrite(dest, failure);
    if (readRc != SSTG_OK)
        return zelvane::fail(path + ": " + ssrwErrorText(readRc));
    for (const auto& r : replacements.streams)
        if (!replacements.used.count(r.first))
            return zelvane::fail(path + ": no stream " + r.first + " to replace");
    if (!saved)
        return zelvane::fail(dest + ": cannot write");
    return 0;
}

zelvane::VerbRegistrar registerCfbCopy({"cfb-copy", "IN OUT [--replace STREAM FILE]...", "copy a compound file through our compound-file writer", runCfbCopy});

} // namespace

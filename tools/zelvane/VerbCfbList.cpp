// zelvane cfb-list FILE: every storage and stream of a compound file, depth
// first, with sizes and the SHA-256 of each stream's bytes.
#include "formats/storage/CompoundFileWalk.h"
#include "formats/storage/StructuredStorage.h"
#include "tools/zelvane/CfbPath.h"
#include "tools/zelvane/Sha256.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <memory>

namespace {

// Builds the listing while the file is walked. A storage's line is added at once, but a stream's
// line needs the digest of all its bytes, so it waits until the next entry or the final finish()
// call.
class Lister : public SsrwWalkVisitor
{
public:
    void entry(const std::vector<const wchar_t*>& path, bool isStream, uint64_t size) override
    {
        // Must come first: it writes the previous stream's line before its pending size, path and
        // hash are replaced, which also keeps the lines in walk order.
        finish();
        std::string joined;
        for (const wchar_t* name : path)
        {
            if (!joined.empty())
                joined += '/';
            joined += zelvane::cfbNameToText(name);
        }
        if (isStream)
        {
            m_pendingSize = size;
            m_pendingPath = joined;
            m_sha.reset(new zelvane::Sha256);
        }
        else
            out += "storage\t" + std::to_string(size) + "\t-\t" + joined + "\n";
    }

    void data(const uint8_t* bytes, size_t count) override
    {
        if (m_sha)
            m_sha->update(bytes, count);
    }

    // Completes the line of the stream read last.
    void finish()
    {
        if (!m_sha)
            return;
        out += "stream\t" + std::to_string(m_pendingSize) + "\t" + m_sha->hexDigest() + "\t" + m_pendingPath + "\n";
        // Clearing the hash marks that no stream is pending, so another finish() adds no second
        // line.
        m_sha.reset();
    }

    std::string out;

private:
    // Non-null exactly while a stream's line is pending; the two fields below have meaning only
    // then.
    std::unique_ptr<zelvane::Sha256> m_sha;
    uint64_t m_pendingSize = 0;
    std::string m_pendingPath;
};

int runCfbList(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return zelvane::fail("usage: zelvane cfb-list FILE");
    const std::string& path = args[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    Lister lister;
    int rc = walkStructuredStorageInStream(f, &lister);
    std::fclose(f);
    if (rc != SSTG_OK)
        return zelvane::fail(path + ": " + ssrwErrorText(rc));
    // No further entry follows the last stream, so without this call its line would be missing.
    lister.finish();
    std::fwrite(lister.out.data(), 1, lister.out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : zelvane::fail("cannot write the listing");
}

zelvane::VerbRegistrar registerCfbList({"cfb-list", "FILE", "list the storages and streams of a compound file", runCfbList});

} // namespace

#include "formats/storage/CompoundFileCopy.h"

#include "formats/storage/CompoundFileWalk.h"
#include "formats/storage/StructuredStorage.h"

#include <vector>

namespace {

// Mirrors the walk: each entry is created below the output storage of its
// parent path, each stream's bytes are written as they are read.
class Copier : public SsrwWalkVisitor
{
public:
    Copier(_Storage* outRoot, SsrwCopyFilter* filter) : m_filter(filter) { m_storages.push_back(outRoot); }

    void entry(const std::vector<const wchar_t*>&, bool, uint64_t) override {}

    void entryInfo(const std::vector<const wchar_t*>& path, const _StgInfo& info) override
    {
        if (rc != SSTG_OK)
            return;
        closeOpen(path.size());
        if (rc != SSTG_OK)
            return;
        _Storage* parent = m_storages.back();
        if (info.type == 1)
        {
            rc = createStream(parent, info.sName, &m_stream);
            if (rc == SSTG_OK)
                rc = streamSetClass(m_stream, &info.clsid);
            m_replaced = false;
            if (rc == SSTG_OK && m_filter)
            {
                if (const std::vector<uint8_t>* bytes = m_filter->replacement(path))
                {
                    write(bytes->data(), bytes->size());
                    m_replaced = true;
                }
            }
        }
        else
        {
            _Storage* storage = nullptr;
            rc = createStorage(parent, info.sName, &storage);
            if (rc == SSTG_OK)
            {
                m_storages.push_back(storage);
                rc = storageSetClass(storage, &info.clsid);
            }
        }
    }

    void data(const uint8_t* bytes, size_t count) override
    {
        if (!m_replaced)
            write(bytes, count);
    }

    void write(const uint8_t* bytes, size_t count)
    {
        while (rc == SSTG_OK && m_stream && count)
        {
            uint32_t n = count > 0x10000000u ? 0x10000000u : static_cast<uint32_t>(count);
            const uint32_t asked = n;
            rc = streamWrite(m_stream, bytes, &n);
            if (rc == SSTG_OK && n != asked)
                rc = SSTG_ERROR_FILEIO;
            bytes += n;
            count -= n;
        }
    }

    // Closes the open stream and the storages deeper than `depth` entries.
    void closeOpen(size_t depth)
    {
        if (m_stream)
        {
            int r = closeStream(&m_stream);
            if (rc == SSTG_OK)
                rc = r;
        }
        while (m_storages.size() > depth)
        {
            int r = closeStorage(&m_storages.back());
            m_storages.pop_back();
            if (rc == SSTG_OK)
                rc = r;
        }
    }

    int rc = SSTG_OK;

private:
    std::vector<_Storage*> m_storages; // the output root, then one per level
    _Stream* m_stream = nullptr;
    SsrwCopyFilter* m_filter;
    bool m_replaced = false; // the open stream got the filter's bytes
};

} // namespace

int copyStructuredStorage(_RootStorage* in, _RootStorage* out, bool* outFailed, SsrwCopyFilter* filter)
{
    *outFailed = false;
    _Storage* inRoot = nullptr;
    _Storage* outRoot = nullptr;
    int rc = getStorageFromRoot(in, &inRoot);
    if (rc != SSTG_OK)
        return rc;
    _StgInfo* rootInfo = nullptr;
    rc = getStorageInfo(inRoot, &rootInfo);
    if (rc != SSTG_OK)
        return rc;
    const _SsrwOO_GUID rootClass = rootInfo->clsid;
    freeInfo(&rootInfo, 1);

    rc = getStorageFromRoot(out, &outRoot);
    if (rc == SSTG_OK)
        rc = storageSetClass(outRoot, &rootClass);
    if (rc != SSTG_OK)
    {
        *outFailed = true;
        return rc;
    }
    Copier copier(outRoot, filter);
    rc = walkStructuredStorage(in, &copier);
    copier.closeOpen(1);
    if (copier.rc != SSTG_OK)
    {
        *outFailed = true;
        return copier.rc;
    }
    return rc;
}

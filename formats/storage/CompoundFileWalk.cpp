#include "formats/storage/CompoundFileWalk.h"

#include "formats/storage/StructuredStorageInternal.h"

#include <cstdlib>

namespace {

struct Frame
{
    _Storage* storage;
    _StgInfo* infos;
    int count;
    int next;
};

int readAll(_Stream* stream, SsrwWalkVisitor* visitor)
{
    // Up to 1 MB at a time (one call per run of sectors); the size was
    // checked against the file when the stream was opened.
    const uint64_t size = stream->pS->ullSize;
    const uint32_t chunk = size < (1u << 20) ? (size ? static_cast<uint32_t>(size) : 1u) : 1u << 20;
    uint8_t* buf = static_cast<uint8_t*>(safeMalloc(chunk));
    if (!buf)
        return SSTG_ERROR_MEMORY;
    int rc = SSTG_OK;
    for (;;)
    {
        uint32_t n = chunk;
        rc = streamRead(stream, buf, &n);
        if (n)
            visitor->data(buf, n);
        if (rc == SSTG_ERROR_END_OF_STREAM)
        {
            rc = SSTG_OK;
            break;
        }
        if (rc != SSTG_OK)
            break;
    }
    std::free(buf);
    return rc;
}

} // namespace

void SsrwWalkVisitor::entryInfo(const std::vector<const wchar_t*>& path, const _StgInfo& info)
{
    entry(path, info.type == 1, info.size);
}

int walkStructuredStorage(_RootStorage* root, SsrwWalkVisitor* visitor)
{
    if (!root || !visitor)
        return SSTG_ERROR_ILLEGAL_CALL;
    _Storage* top = nullptr;
    int rc = getStorageFromRoot(root, &top);
    if (rc != SSTG_OK)
        return rc;

    // Children are opened by name, and a lookup may land on another entry of
    // the same name (even an ancestor); a storage already on the path, or more
    // entries than the directory holds, means the tree cannot be walked.
    const uint32_t limit = root->pTOC->cEntries;
    uint32_t visited = 0;
    std::vector<Frame> stack;
    std::vector<const wchar_t*> path;
    stack.push_back({top, nullptr, 0, 0});
    rc = getChildrenInfo(top, &stack.back().infos, &stack.back().count);

    while (rc == SSTG_OK && !stack.empty())
    {
        Frame& f = stack.back();
        if (f.next >= f.count)
        {
            freeInfo(&f.infos, f.count);
            if (f.storage != top)
                closeStorage(&f.storage);
            stack.pop_back();
            if (!path.empty())
                path.pop_back();
            continue;
        }
        const _StgInfo& info = f.infos[f.next++];
        if (++visited > limit)
        {
            rc = SSTG_ERROR_CORRUPT_DIRECTORY;
            break;
        }
        path.push_back(info.sName);
        const bool isStream = info.type == 1;
        visitor->entryInfo(path, info);
        if (isStream)
        {
            _Stream* stream = nullptr;
            rc = openStream(f.storage, info.sName, &stream);
            if (rc == SSTG_OK)
            {
                rc = readAll(stream, visitor);
                closeStream(&stream);
            }
            path.pop_back();
            continue;
        }
        _Storage* child = nullptr;
        rc = openStorage(f.storage, info.sName, &child);
        if (rc != SSTG_OK)
            break;
        for (const Frame& up : stack)
            if (up.storage->index == child->index)
                rc = SSTG_ERROR_CORRUPT_DIRECTORY;
        Frame next{child, nullptr, 0, 0};
        if (rc == SSTG_OK)
            rc = getChildrenInfo(child, &next.infos, &next.count);
        stack.push_back(next);
    }
    // On failure, release what is still open (the root storage closes with the file).
    for (Frame& f : stack)
        freeInfo(&f.infos, f.count);
    return rc;
}

namespace {

int walkAndClose(int openRc, _RootStorage* root, SsrwWalkVisitor* visitor)
{
    if (openRc != SSTG_OK)
        return openRc;
    int rc = walkStructuredStorage(root, visitor);
    closeStructuredStorage(&root);
    return rc;
}

} // namespace

int walkStructuredStorageInBuf(const void* bytes, uint64_t size, SsrwWalkVisitor* visitor)
{
    static const uint8_t kEmpty = 0;
    const void* p = bytes ? bytes : &kEmpty;
    _RootStorage* root = nullptr;
    int rc = openStructuredStorageInBuf(&p, size, STG_READ, &root);
    return walkAndClose(rc, root, visitor);
}

int walkStructuredStorageInStream(FILE* file, SsrwWalkVisitor* visitor)
{
    _RootStorage* root = nullptr;
    int rc = openStructuredStorageInStream(file, STG_READ, &root);
    return walkAndClose(rc, root, visitor);
}

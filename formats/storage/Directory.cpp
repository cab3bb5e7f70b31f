// The directory: reading its entries, checking the sibling trees, looking
// children up by name and enumerating them.
#include "formats/storage/StructuredStorageInternal.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// A bitmap of directory indexes, used to refuse an entry reached twice.
struct Visited
{
    uint8_t* bits = nullptr;
    explicit Visited(uint32_t count) : bits(static_cast<uint8_t*>(safeCalloc(count / 8 + 1, 1))) {}
    ~Visited() { std::free(bits); }
    Visited(const Visited&) = delete;
    Visited& operator=(const Visited&) = delete;
    bool ok() const { return bits != nullptr; }
    // Marks i; false when it was marked already.
    bool mark(uint32_t i)
    {
        uint8_t m = static_cast<uint8_t>(1u << (i & 7));
        if (bits[i >> 3] & m)
            return false;
        bits[i >> 3] |= m;
        return true;
    }
};

// A stack of directory indexes; at most one push per entry, so count bounds it.
struct IndexStack
{
    int32_t* items = nullptr;
    uint32_t size = 0;
    explicit IndexStack(uint32_t capacity) : items(static_cast<int32_t*>(safeCalloc(capacity + 1, sizeof(int32_t)))) {}
    ~IndexStack() { std::free(items); }
    IndexStack(const IndexStack&) = delete;
    IndexStack& operator=(const IndexStack&) = delete;
    bool ok() const { return items != nullptr; }
    void push(int32_t v) { items[size++] = v; }
    int32_t pop() { return items[--size]; }
};

bool linkInRange(int32_t link, uint32_t count)
{
    return link >= 0 && static_cast<uint32_t>(link) < count;
}

void decodeEntry(const uint8_t* p, uint16_t majorVersion, _Directory* d)
{
    uint32_t k = 0;
    for (; k < 32; ++k)
    {
        uint16_t unit = leReadUnsignedShort(p + 2 * k);
        if (unit == 0)
            break;
        d->name[k] = static_cast<wchar_t>(unit);
    }
    d->name[k] = 0;
    d->nameLength = leReadUnsignedShort(p + 64);
    d->type = static_cast<int8_t>(p[66]);
    d->colour = p[67];
    d->left = leReadLong(p + 68);
    d->right = leReadLong(p + 72);
    d->child = leReadLong(p + 76);
    d->clsid.data1 = leReadUnsignedLong(p + 80);
    d->clsid.data2 = leReadUnsignedShort(p + 84);
    d->clsid.data3 = leReadUnsignedShort(p + 86);
    std::memcpy(d->clsid.data4, p + 88, 8);
    d->userFlags = leReadUnsignedLong(p + 96);
    d->creationTime = leReadTime(p + 100);
    d->modificationTime = leReadTime(p + 108);
    d->startSector = leReadUnsignedLong(p + 116);
    d->size = majorVersion <= 3 ? leReadUnsignedLong(p + 120) : leReadUnsignedLongLong(p + 120);
    d->pSharedBlock = nullptr;
}

// Visits the tree from entry 0: every link reached must name an existing
// entry not reached before; records each entry's tree parent.
int checkTree(_TOC* toc)
{
    const uint32_t count = toc->cEntries;
    if (count == 0)
        return SSTG_OK;
    Visited visited(count);
    IndexStack stack(count);
    if (!visited.ok() || !stack.ok())
        return SSTG_ERROR_MEMORY;
    visited.mark(0);
    stack.push(0);
    while (stack.size)
    {
        int32_t e = stack.pop();
        _Directory& d = toc->aTOC[e];
        const int32_t links[3] = {d.child, d.left, d.right};
        for (int k = 0; k < 3; ++k)
        {
            int32_t link = links[k];
            if (link == SSRW_NOSTREAM)
                continue;
            if (!linkInRange(link, count) || !visited.mark(static_cast<uint32_t>(link)))
                return SSTG_ERROR_CORRUPT_DIRECTORY;
            toc->aTOC[link].treeParent = k == 0 ? -1 : e;
            stack.push(link);
        }
    }
    return SSTG_OK;
}

wchar_t foldAscii(wchar_t c)
{
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - (L'a' - L'A')) : c;
}

size_t nameLength(const wchar_t* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

} // namespace

void tocFree(_TOC** toc)
{
    if (!toc || !*toc)
        return;
    if ((*toc)->aTOC)
        std::free((*toc)->aTOC - 1);
    std::free(*toc);
    *toc = nullptr;
}

_Directory* tocGetEntry(_TOC* toc, int32_t index)
{
    if (!toc || !toc->aTOC || index < -1 || (index >= 0 && static_cast<uint32_t>(index) >= toc->cEntries))
        return nullptr;
    return &toc->aTOC[index];
}

int tocRead(_RootStorage* root, _TOC** out)
{
    SSRW_ASSERT(root && out);
    if (!root || !out)
        return SSTG_ERROR_ILLEGAL_CALL;
    const uint32_t sectorSize = rootSectorSize(root);
    const uint32_t perSector = sectorSize / SSRW_DIR_ENTRY_SIZE;
    const uint64_t entries = static_cast<uint64_t>(root->directoryChainLen) * perSector;
    if (entries >= 0x7FFFFFFF)
        return SSTG_ERROR_MEMORY;
    const uint32_t count = static_cast<uint32_t>(entries);

    _TOC* toc = static_cast<_TOC*>(safeCalloc(1, sizeof(_TOC)));
    _Directory* block = static_cast<_Directory*>(safeCalloc(count + 1, sizeof(_Directory)));
    if (!toc || !block)
    {
        std::free(toc);
        std::free(block);
        return SSTG_ERROR_MEMORY;
    }
    toc->aTOC = block + 1;
    toc->cEntries = count;
    toc->capacity = count;
    toc->sectorSize = sectorSize;

    _Directory* nil = &toc->aTOC[-1];
    nil->pRoot = root;
    nil->index = -1;
    nil->treeParent = -1;
    nil->colour = DIR_BLACK;
    nil->left = nil->right = nil->child = SSRW_NOSTREAM;

    int rc = SSTG_OK;
    for (uint32_t i = 0; i < count && rc == SSTG_OK; ++i)
    {
        const uint8_t* bytes = nullptr;
        rc = rootStorageReadSector(root, root->directoryChain[i / perSector], &bytes);
        if (rc != SSTG_OK)
            break;
        _Directory* d = &toc->aTOC[i];
        decodeEntry(bytes + (i % perSector) * SSRW_DIR_ENTRY_SIZE, root->pHeader->majorVersion, d);
        d->pRoot = root;
        d->index = static_cast<int32_t>(i);
        d->treeParent = -1;
        if (d->left < -1 || d->right < -1 || d->child < -1)
            rc = SSTG_ERROR_CORRUPT_DIRECTORY;
    }
    if (rc == SSTG_OK)
        rc = checkTree(toc);
    if (rc != SSTG_OK)
    {
        tocFree(&toc);
        return rc;
    }
    *out = toc;
    return SSTG_OK;
}

int compareNames(const wchar_t* a, const wchar_t* b)
{
    size_t la = nameLength(a), lb = nameLength(b);
    if (la != lb)
        return la < lb ? -1 : 1;
    for (size_t i = 0; i < la; ++i)
    {
        int32_t ca = static_cast<int32_t>(foldAscii(a[i]));
        int32_t cb = static_cast<int32_t>(foldAscii(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

int legacyDirectoryFindChild(_RootStorage* root, int32_t parent, const wchar_t* name, int32_t* outIndex)
{
    _TOC* toc = root->pTOC;
    _Directory* p = tocGetEntry(toc, parent);
    if (!p || parent < 0)
        return SSTG_ERROR_ILLEGAL_CALL;
    Visited visited(toc->cEntries);
    if (!visited.ok())
        return SSTG_ERROR_MEMORY;
    int32_t cur = p->child;
    while (cur != SSRW_NOSTREAM)
    {
        if (!linkInRange(cur, toc->cEntries) || !visited.mark(static_cast<uint32_t>(cur)))
            return SSTG_ERROR_CORRUPT_DIRECTORY;
        const _Directory& d = toc->aTOC[cur];
        int cmp = compareNames(d.name, name);
        if (cmp == 0)
        {
            *outIndex = cur;
            return SSTG_OK;
        }
        cur = cmp > 0 ? d.left : d.right;
    }
    return SSTG_ERROR_CHILD_NOT_FOUND;
}

int directoryFindChild(_RootStorage* root, int32_t parent, const wchar_t* name, int32_t* outIndex)
{
    SSRW_ASSERT(root && name && outIndex);
    if (!root || !root->pTOC || !name || !outIndex)
        return SSTG_ERROR_ILLEGAL_CALL;
    _TOC* toc = root->pTOC;
    _Directory* p = tocGetEntry(toc, parent);
    if (!p || parent < 0 || (p->type != DIR_STORAGE && p->type != DIR_ROOT))
        return SSTG_ERROR_ILLEGAL_CALL;
    if (p->child == SSRW_NOSTREAM)
        return SSTG_ERROR_CHILD_NOT_FOUND;
    int rc = legacyDirectoryFindChild(root, parent, name, outIndex);
    if (rc != SSTG_ERROR_CHILD_NOT_FOUND)
        return rc;
    // A badly sorted tree: fall back to every entry in index order. This may
    // find an entry of the same name under another storage; callers rely on
    // finding children that sit in the wrong branch.
    for (uint32_t i = 0; i < toc->cEntries; ++i)
    {
        if (compareNames(toc->aTOC[i].name, name) == 0)
        {
            *outIndex = static_cast<int32_t>(i);
            return SSTG_OK;
        }
    }
    return SSTG_ERROR_CHILD_NOT_FOUND;
}

int directoryFillInfo(_RootStorage* root, const _Directory* d, _StgInfo* info)
{
    size_t len = nameLength(d->name);
    info->sName = static_cast<wchar_t*>(safeCalloc(len + 1, sizeof(wchar_t)));
    if (!info->sName)
        return SSTG_ERROR_MEMORY;
    std::memcpy(info->sName, d->name, len * sizeof(wchar_t));
    info->type = d->type == DIR_STREAM ? 1 : 0;
    info->userFlags = d->userFlags;
    info->size = d->size;
    info->creationTime = d->creationTime;
    info->modificationTime = d->modificationTime;
    info->mode = root->mode;
    info->clsid = d->clsid;
    return SSTG_OK;
}

int directoryNewInfo(_RootStorage* root, int32_t index, _StgInfo** out)
{
    const _Directory* d = root && root->pTOC ? tocGetEntry(root->pTOC, index) : nullptr;
    if (!d || index < 0)
        return SSTG_ERROR_ILLEGAL_CALL;
    _StgInfo* info = static_cast<_StgInfo*>(safeCalloc(1, sizeof(_StgInfo)));
    if (!info)
        return SSTG_ERROR_MEMORY;
    const int rc = directoryFillInfo(root, d, info);
    if (rc != SSTG_OK)
    {
        std::free(info);
        return rc;
    }
    *out = info;
    return SSTG_OK;
}

int getChildrenInfo(_Storage* storage, _StgInfo** outArray, int* outCount)
{
    SSRW_ASSERT(storage && outArray && outCount);
    if (!storage || !outArray || !outCount || !storage->pRoot || !storage->pRoot->pTOC)
        return SSTG_ERROR_ILLEGAL_CALL;
    _RootStorage* root = storage->pRoot;
    _TOC* toc = root->pTOC;
    _Directory* parent = tocGetEntry(toc, storage->index);
    if (!parent || storage->index < 0)
        return SSTG_ERROR_ILLEGAL_CALL;
    *outCount = 0;
    if (parent->child == SSRW_NOSTREAM)
        return SSTG_OK;

    // Count the sibling tree, refusing bad links and entries reached twice.
    uint32_t count = 0;
    {
        Visited visited(toc->cEntries);
        IndexStack stack(toc->cEntries);
        if (!visited.ok() || !stack.ok())
            return SSTG_ERROR_MEMORY;
        if (!linkInRange(parent->child, toc->cEntries))
            return SSTG_ERROR_CORRUPT_DIRECTORY;
        visited.mark(static_cast<uint32_t>(parent->child));
        stack.push(parent->child);
        while (stack.size)
        {
            const _Directory& d = toc->aTOC[stack.pop()];
            ++count;
            for (int32_t link : {d.left, d.right})
            {
                if (link == SSRW_NOSTREAM)
                    continue;
                if (!linkInRange(link, toc->cEntries) || !visited.mark(static_cast<uint32_t>(link)))
                    return SSTG_ERROR_CORRUPT_DIRECTORY;
                stack.push(link);
            }
        }
    }

    _StgInfo* infos = static_cast<_StgInfo*>(safeCalloc(count, sizeof(_StgInfo)));
    IndexStack stack(toc->cEntries);
    if (!infos || !stack.ok())
    {
        std::free(infos);
        return SSTG_ERROR_MEMORY;
    }
    // Pre-order: the entry, its left subtree, then its right subtree.
    uint32_t filled = 0;
    int rc = SSTG_OK;
    stack.push(parent->child);
    while (stack.size && filled < count)
    {
        const _Directory& d = toc->aTOC[stack.pop()];
        if (d.type != DIR_STREAM && d.type != DIR_STORAGE && d.type != DIR_ROOT)
            break;
        rc = directoryFillInfo(root, &d, &infos[filled]);
        if (rc != SSTG_OK)
            break;
        ++filled;
        if (d.right != SSRW_NOSTREAM)
            stack.push(d.right);
        if (d.left != SSRW_NOSTREAM)
            stack.push(d.left);
    }
    if (filled != count)
    {
        freeInfo(&infos, static_cast<int>(filled));
        return SSTG_ERROR_MEMORY;
    }
    *outArray = infos;
    *outCount = static_cast<int>(count);
    return SSTG_OK;
}

int freeInfo(_StgInfo** array, int count)
{
    SSRW_ASSERT(array && count >= 0);
    if (!array || count < 0)
        return SSTG_ERROR_ILLEGAL_CALL;
    if (*array)
    {
        for (int i = 0; i < count; ++i)
            std::free((*array)[i].sName);
        std::free(*array);
    }
    *array = nullptr;
    return SSTG_OK;
}

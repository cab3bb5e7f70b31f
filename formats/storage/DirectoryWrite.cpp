// The directory while a file is written: new entries, inserting them among
// their siblings, creating storages and streams, and encoding the entries
// into new sectors at close.
#include "formats/storage/StructuredStorageInternal.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kMaxNameChars = 31; // the 32nd unit is the terminator

void initEmpty(_Directory* d, _RootStorage* root, int32_t index)
{
    std::memset(d, 0, sizeof *d);
    d->pRoot = root;
    d->index = index;
    d->treeParent = -1;
    d->type = DIR_EMPTY;
    d->colour = DIR_RED;
    d->left = d->right = d->child = SSRW_NOSTREAM;
    d->startSector = SSRW_FREESECT;
}

// Appends an empty entry, growing the table by one sector's worth of entries.
int tocAppend(_TOC* toc, _RootStorage* root, int32_t* outIndex)
{
    if (toc->cEntries >= 0x7FFFFFF0u)
        return SSTG_ERROR_MEMORY;
    if (toc->cEntries == toc->capacity)
    {
        const uint64_t capacity = static_cast<uint64_t>(toc->capacity) + toc->sectorSize / SSRW_DIR_ENTRY_SIZE;
        if ((capacity + 1) * sizeof(_Directory) > SSRW_MAX_ALLOC)
            return SSTG_ERROR_MEMORY;
        _Directory* block = toc->aTOC ? toc->aTOC - 1 : nullptr;
        block = static_cast<_Directory*>(std::realloc(block, static_cast<size_t>((capacity + 1) * sizeof(_Directory))));
        if (!block)
            return SSTG_ERROR_MEMORY;
        if (!toc->aTOC)
        {
            initEmpty(block, root, -1); // the nil entry in front
            block[0].colour = DIR_BLACK;
        }
        toc->aTOC = block + 1;
        toc->capacity = static_cast<uint32_t>(capacity);
    }
    const int32_t index = static_cast<int32_t>(toc->cEntries++);
    initEmpty(&toc->aTOC[index], root, index);
    *outIndex = index;
    return SSTG_OK;
}

size_t wideLength(const wchar_t* s)
{
    size_t n = 0;
    while (s[n] && n <= kMaxNameChars)
        ++n;
    return n;
}

// True when `name` is already among the children of `parent` (the whole
// sibling tree is searched, so a badly sorted tree of an opened file is too).
int findSibling(_TOC* toc, int32_t parent, const wchar_t* name, bool* found)
{
    *found = false;
    int32_t start = toc->aTOC[parent].child;
    if (start == SSRW_NOSTREAM)
        return SSTG_OK;
    const uint32_t count = toc->cEntries;
    int32_t* stack = static_cast<int32_t*>(safeCalloc(count + 1, sizeof(int32_t)));
    uint8_t* seen = static_cast<uint8_t*>(safeCalloc(count / 8 + 1, 1));
    int rc = stack && seen ? SSTG_OK : SSTG_ERROR_MEMORY;
    uint32_t top = 0;
    // Each entry is pushed once; one reached again means a cycle.
    auto push = [&](int32_t e) {
        if (e < 0 || static_cast<uint32_t>(e) >= count || (seen[e >> 3] & (1u << (e & 7))))
            return false;
        seen[e >> 3] |= static_cast<uint8_t>(1u << (e & 7));
        stack[top++] = e;
        return true;
    };
    if (rc == SSTG_OK && !push(start))
        rc = SSTG_ERROR_CORRUPT_DIRECTORY;
    while (rc == SSTG_OK && top && !*found)
    {
        const _Directory& d = toc->aTOC[stack[--top]];
        if (d.type != DIR_EMPTY && compareNames(d.name, name) == 0)
            *found = true;
        if ((d.left != SSRW_NOSTREAM && !push(d.left)) || (d.right != SSRW_NOSTREAM && !push(d.right)))
            rc = SSTG_ERROR_CORRUPT_DIRECTORY;
    }
    std::free(stack);
    std::free(seen);
    return rc;
}

} // namespace

int tocAddEntry(_TOC* toc, _RootStorage* root, int32_t* outIndex)
{
    for (uint32_t i = 1; i < toc->cEntries; ++i)
    {
        if (toc->aTOC[i].type == DIR_EMPTY)
        {
            initEmpty(&toc->aTOC[i], root, static_cast<int32_t>(i));
            *outIndex = static_cast<int32_t>(i);
            return SSTG_OK;
        }
    }
    return tocAppend(toc, root, outIndex);
}

void tocInvalidateEntry(_TOC* toc, int32_t index)
{
    _Directory* d = tocGetEntry(toc, index);
    if (!d || index < 0)
        return;
    initEmpty(d, d->pRoot, index);
    if (static_cast<uint32_t>(index) + 1 == toc->cEntries)
        --toc->cEntries;
}

void directoryInitEntry(_Directory* d, const wchar_t* name, int32_t type)
{
    size_t n = wideLength(name);
    if (n > kMaxNameChars)
        n = kMaxNameChars;
    std::memset(d->name, 0, sizeof d->name);
    std::memcpy(d->name, name, n * sizeof(wchar_t));
    d->nameLength = static_cast<uint16_t>((n + 1) * 2);
    d->type = type;
    d->left = d->right = d->child = SSRW_NOSTREAM;
    // An empty stream names no sector (END_OF_CHAIN, as readers of the
    // format require); storages and the root keep FREESECT.
    d->startSector = type == DIR_STREAM ? END_OF_CHAIN : SSRW_FREESECT;
    d->size = 0;
    d->creationTime = d->modificationTime = 0;
    std::memset(&d->clsid, 0, sizeof d->clsid);
    d->userFlags = 0;
}

int directoryInsertChild(_TOC* toc, int32_t parent, int32_t child)
{
    _Directory* p = tocGetEntry(toc, parent);
    _Directory* c = tocGetEntry(toc, child);
    if (!p || !c || parent < 0 || child < 0)
        return SSTG_ERROR_ILLEGAL_CALL;
    bool duplicate = false;
    int rc = findSibling(toc, parent, c->name, &duplicate);
    if (rc != SSTG_OK)
        return rc;
    if (duplicate)
        return SSTG_ERROR_ILLEGAL_ACCESS;
    if (p->child == SSRW_NOSTREAM)
    {
        p->child = child;
        c->colour = DIR_BLACK;
        c->treeParent = -1;
        return SSTG_OK;
    }
    // Walk down as a search would and attach where it ends; no rebalancing.
    int32_t cur = p->child;
    for (uint32_t steps = 0; steps <= toc->cEntries; ++steps)
    {
        _Directory& node = toc->aTOC[cur];
        const int cmp = compareNames(node.name, c->name);
        if (cmp == 0)
            return SSTG_ERROR_ILLEGAL_ACCESS;
        int32_t& link = cmp > 0 ? node.left : node.right;
        if (link == SSRW_NOSTREAM)
        {
            link = child;
            c->colour = DIR_RED;
            c->treeParent = cur;
            return SSTG_OK;
        }
        if (link < 0 || static_cast<uint32_t>(link) >= toc->cEntries)
            return SSTG_ERROR_CORRUPT_DIRECTORY;
        cur = link;
    }
    return SSTG_ERROR_CORRUPT_DIRECTORY;
}

void directoryEntryWrite(const _Directory* d, uint8_t* p)
{
    std::memset(p, 0, SSRW_DIR_ENTRY_SIZE);
    for (uint32_t k = 0; k < 32 && d->name[k]; ++k)
        leWriteUnsignedShort(static_cast<uint16_t>(d->name[k]), p + 2 * k);
    leWriteUnsignedShort(d->nameLength, p + 64);
    p[66] = static_cast<uint8_t>(d->type);
    p[67] = d->colour;
    leWriteLong(d->left, p + 68);
    leWriteLong(d->right, p + 72);
    leWriteLong(d->child, p + 76);
    leWriteUnsignedLong(d->clsid.data1, p + 80);
    leWriteUnsignedShort(d->clsid.data2, p + 84);
    leWriteUnsignedShort(d->clsid.data3, p + 86);
    std::memcpy(p + 88, d->clsid.data4, 8);
    leWriteUnsignedLong(d->userFlags, p + 96);
    leWriteTime(d->creationTime, p + 100);
    leWriteTime(d->modificationTime, p + 108);
    leWriteUnsignedLong(d->startSector, p + 116);
    leWriteUnsignedLongLong(d->size, p + 120);
}

int tocWrite(_RootStorage* root)
{
    _TOC* toc = root->pTOC;
    _Header* h = root->pHeader;
    const uint32_t sectorSize = rootSectorSize(root);
    const uint32_t perSector = sectorSize / SSRW_DIR_ENTRY_SIZE;
    // Fill the last sector with empty entries.
    while (toc->cEntries % perSector != 0)
    {
        int32_t index = -1;
        int rc = tocAppend(toc, root, &index);
        if (rc != SSTG_OK)
            return rc;
    }
    const uint32_t sectors = toc->cEntries / perSector;
    h->numDirectorySectors = h->sectorShift == 9 ? 0 : sectors;
    uint8_t* buf = static_cast<uint8_t*>(safeMalloc(sectorSize));
    if (!buf)
        return SSTG_ERROR_MEMORY;
    int rc = SSTG_OK;
    uint32_t previous = SSRW_FREESECT;
    for (uint32_t k = 0; k < sectors && rc == SSTG_OK; ++k)
    {
        for (uint32_t i = 0; i < perSector; ++i)
            directoryEntryWrite(&toc->aTOC[k * perSector + i], buf + i * SSRW_DIR_ENTRY_SIZE);
        uint32_t n = 0;
        rc = rootStorageWriteSector(root, buf, true, &n);
        if (rc != SSTG_OK)
            break;
        if (k == 0)
        {
            h->firstDirectorySector = n;
            rc = fatTerminateChain(root->fat, n);
        }
        else
            rc = fatUpdate(root->fat, previous, n);
        previous = n;
    }
    std::free(buf);
    return rc;
}

namespace {

// Checks, marks the file changed, and makes an initialised entry that is not
// yet linked into the tree.
int newChildEntry(_Storage* parent, const wchar_t* name, int32_t type, int32_t* outIndex)
{
    if (!parent || !name || !STG_CANWRITE(parent->mode) || name[0] == 0 || wideLength(name) > kMaxNameChars)
        return SSTG_ERROR_ILLEGAL_CALL;
    _RootStorage* root = parent->pRoot;
    int rc = rootStorageSetDirty(root);
    if (rc != SSTG_OK)
        return rc;
    int32_t index = -1;
    rc = tocAddEntry(root->pTOC, root, &index);
    if (rc != SSTG_OK)
        return rc;
    directoryInitEntry(&root->pTOC->aTOC[index], name, type);
    *outIndex = index;
    return SSTG_OK;
}

} // namespace

int createStorage(_Storage* parent, const wchar_t* name, _Storage** out)
{
    SSRW_ASSERT(parent && name && out);
    if (!out)
        return SSTG_ERROR_ILLEGAL_CALL;
    int32_t index = -1;
    int rc = newChildEntry(parent, name, DIR_STORAGE, &index);
    if (rc != SSTG_OK)
        return rc;
    _RootStorage* root = parent->pRoot;
    _Storage* s = nullptr;
    rc = storageConstruct(root, index, parent, parent->mode, &s);
    if (rc == SSTG_OK)
    {
        rc = openListAppend(&parent->openChildren, 0, s);
        if (rc == SSTG_OK)
        {
            rc = directoryInsertChild(root->pTOC, parent->index, index);
            if (rc != SSTG_OK)
                openListRemove(&parent->openChildren, 0, s);
        }
        if (rc != SSTG_OK)
            storageDestroy(s);
    }
    if (rc != SSTG_OK)
    {
        tocInvalidateEntry(root->pTOC, index);
        return rc;
    }
    *out = s;
    return SSTG_OK;
}

int createStream(_Storage* parent, const wchar_t* name, _Stream** out)
{
    SSRW_ASSERT(parent && name && out);
    if (!out)
        return SSTG_ERROR_ILLEGAL_CALL;
    int32_t index = -1;
    int rc = newChildEntry(parent, name, DIR_STREAM, &index);
    if (rc != SSTG_OK)
        return rc;
    _RootStorage* root = parent->pRoot;
    _Stream* s = nullptr;
    rc = streamConstruct(root, index, parent, parent->mode, &s);
    if (rc == SSTG_OK)
    {
        // New data always goes to regular sectors first.
        s->pS->miniDecided = true;
        s->pS->isMini = false;
        rc = openListAppend(&parent->openChildren, 1, s);
        if (rc == SSTG_OK)
        {
            rc = directoryInsertChild(root->pTOC, parent->index, index);
            if (rc != SSTG_OK)
                openListRemove(&parent->openChildren, 1, s);
        }
        if (rc != SSTG_OK)
            streamDestroy(s);
    }
    if (rc != SSTG_OK)
    {
        tocInvalidateEntry(root->pTOC, index);
        return rc;
    }
    *out = s;
    return SSTG_OK;
}

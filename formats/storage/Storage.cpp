// Storage objects and the list of children each keeps open.
#include "formats/storage/PropertySet.h"
#include "formats/storage/StructuredStorageInternal.h"

#include <cstdlib>

// Adds at the tail, so list order is opening order, which the closing loops rely on. The list owns
// the item but not the object it points to.
int openListAppend(_OpenList* list, int kind, void* pointer)
{
    _OpenListItem* item = static_cast<_OpenListItem*>(safeCalloc(1, sizeof(_OpenListItem)));
    if (!item)
        return SSTG_ERROR_MEMORY;
    item->kind = kind;
    item->pointer = pointer;
    // tail points at the link to fill, either head or the last next, so an empty list needs no
    // special case.
    _OpenListItem** tail = &list->head;
    while (*tail)
        tail = &(*tail)->next;
    *tail = item;
    ++list->nItems;
    return SSTG_OK;
}

// Frees the list item only; the object stays with the caller. A pair that isn't in the list is
// ignored.
void openListRemove(_OpenList* list, int kind, void* pointer)
{
    for (_OpenListItem** p = &list->head; *p; p = &(*p)->next)
    {
        if ((*p)->kind == kind && (*p)->pointer == pointer)
        {
            _OpenListItem* dead = *p;
            *p = dead->next;
            std::free(dead);
            --list->nItems;
            return;
        }
    }
}

int storageConstruct(_RootStorage* root, int32_t index, _Storage* parent, uint32_t mode, _Storage** out)
{
    _Storage* s = static_cast<_Storage*>(safeCalloc(1, sizeof(_Storage)));
    if (!s)
        return SSTG_ERROR_MEMORY;
    s->pRoot = root;
    s->index = index;
    s->parent = parent;
    s->mode = mode;
    *out = s;
    return SSTG_OK;
}

// Frees the storage and what is still open below it, without the streamFinish step that
// closeStream gives written streams. It doesn't unlink the storage from its parent's list, so a
// caller that has listed it must do that first.
void storageDestroy(_Storage* storage)
{
    // Children are closed last opened first.
    while (storage->openChildren.head)
    {
        _OpenListItem* last = storage->openChildren.head;
        while (last->next)
            last = last->next;
        // Copied out because openListRemove frees the item.
        int kind = last->kind;
        void* pointer = last->pointer;
        openListRemove(&storage->openChildren, kind, pointer);
        if (kind == 1)
            streamDestroy(static_cast<_Stream*>(pointer));
        else
            storageDestroy(static_cast<_Storage*>(pointer));
    }
    documentPropertiesFree(storage);
    std::free(storage);
}

int openStorage(_Storage* parent, const wchar_t* name, _Storage** out)
{
    SSRW_ASSERT(parent && name && out);
    if (!parent || !name || !out || name[0] == 0 || !STG_CANREAD(parent->mode))
        return SSTG_ERROR_ILLEGAL_CALL;
    _RootStorage* root = parent->pRoot;
    int32_t index = -1;
    int rc = directoryFindChild(root, parent->index, name, &index);
    if (rc != SSTG_OK)
        return rc;
    const _Directory* d = tocGetEntry(root->pTOC, index);
    if (d->type != DIR_STORAGE && d->type != DIR_ROOT)
        return SSTG_ERROR_NOT_STORAGE;
    _Storage* s = nullptr;
    rc = storageConstruct(root, index, parent, parent->mode, &s);
    if (rc != SSTG_OK)
        return rc;
    // Listing the child lets the parent close it later. If this fails the child was never linked,
    // so destroying it is enough.
    rc = openListAppend(&parent->openChildren, 0, s);
    if (rc != SSTG_OK)
    {
        storageDestroy(s);
        return rc;
    }
    *out = s;
    return SSTG_OK;
}

// Returns the first error but goes on closing the rest. The loop ends because closeStream and
// closeStorage take their item off this list even when they report an error.
int storageCloseChildren(_Storage* storage)
{
    int rc = SSTG_OK;
    while (storage->openChildren.head)
    {
        _OpenListItem* last = storage->openChildren.head;
        while (last->next)
            last = last->next;
        int r = SSTG_OK;
        if (last->kind == 1)
        {
            _Stream* stream = static_cast<_Stream*>(last->pointer);
            r = closeStream(&stream);
        }
        else
        {
            _Storage* child = static_cast<_Storage*>(last->pointer);
            r = closeStorage(&child);
        }
        if (rc == SSTG_OK)
            rc = r;
    }
    return rc;
}

// Past the argument checks the storage is freed and *io cleared even when a write fails, so the
// handle can't be used for another try; the result is the first error met.
int closeStorage(_Storage** io)
{
    SSRW_ASSERT(io && *io);
    if (!io || !*io)
        return SSTG_ERROR_ILLEGAL_CALL;
    _Storage* s = *io;
    if (!s->parent)
        return SSTG_ERROR_ILLEGAL_CALL; // the root storage closes with its file
    // Property sets are written, then children are finished (written streams
    // cut, small ones moved into the mini stream) before the storage goes.
    int rc = documentPropertiesWrite(s);
    const int closed = storageCloseChildren(s);
    if (rc == SSTG_OK)
        rc = closed;
    if (STG_CANWRITE(s->mode))
        tocGetEntry(s->pRoot->pTOC, s->index)->modificationTime = 0;
    // Unlinked while s and its parent are still valid; a leftover item would make the parent
    // destroy s a second time.
    openListRemove(&s->parent->openChildren, 0, s);
    storageDestroy(s);
    *io = nullptr;
    return rc;
}

int getStorageInfo(_Storage* storage, _StgInfo** out)
{
    SSRW_ASSERT(storage && out);
    if (!storage || !out)
        return SSTG_ERROR_ILLEGAL_CALL;
    return directoryNewInfo(storage->pRoot, storage->index, out);
}

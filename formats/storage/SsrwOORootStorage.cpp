/*
 * Ties the lifetime of a compound file to one object. Each of the three ways to open hands the
 * library's return code and root to adopt, which fills m_pRoot and the inherited m_pStorage
 * together or throws and leaves both as they were. A non-null m_pRoot marks the object as open: a
 * second open is refused, and the property calls require it. After close the object can be opened
 * again.
 */
#include "formats/storage/SsrwOORootStorage.h"

#include "foundation/base/CsException.h"

#include <cstdlib>

SsrwOORootStorage::SsrwOORootStorage() : SsrwOOStorage(nullptr), m_pRoot(nullptr) {}

SsrwOORootStorage::~SsrwOORootStorage()
{
    // Errors are ignored here because a destructor must not throw; a caller who needs to know
    // whether writing succeeded calls close(false) first.
    if (m_pRoot)
        close(true);
}

void SsrwOORootStorage::adopt(int rc, _RootStorage* root)
{
    if (rc != SSTG_OK)
        throw CsException(rc);
    _Storage* storage = nullptr;
    rc = getStorageFromRoot(root, &storage);
    if (rc != SSTG_OK)
    {
        // The root is already open but not yet stored in m_pRoot, so it would leak if it were not
        // closed here.
        closeStructuredStorage(&root);
        throw CsException(rc);
    }
    m_pRoot = root;
    m_pStorage = storage;
}

void SsrwOORootStorage::openInStream(FILE* file, SsrwOOStgMode mode)
{
    // One file per object: a second open would leak the first.
    if (m_pRoot)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    _RootStorage* root = nullptr;
    int rc = openStructuredStorageInStream(file, mode, &root);
    adopt(rc, root);
}

void SsrwOORootStorage::openInBuf(const void** ppBuf, uint32_t size)
{
    if (m_pRoot)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    _RootStorage* root = nullptr;
    int rc = openStructuredStorageInBuf(ppBuf, size, STG_READ, &root);
    adopt(rc, root);
}

void SsrwOORootStorage::createInStream(FILE* file)
{
    if (m_pRoot)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    _RootStorage* root = nullptr;
    int rc = createStructuredStorageInStream(file, STG_WRITE, &root);
    adopt(rc, root);
}

bool SsrwOORootStorage::isOpen() const
{
    return m_pRoot != nullptr;
}

void SsrwOORootStorage::close(bool ignoreErrors)
{
    if (!m_pRoot)
        return;
    // The library frees the root and its storage whatever the outcome.
    int rc = closeStructuredStorage(&m_pRoot);
    // Both pointers are cleared before the throw, so after a failed close the object counts as
    // closed and the destructor does not close the root again.
    m_pRoot = nullptr;
    m_pStorage = nullptr;
    if (rc != SSTG_OK && !ignoreErrors)
        throw CsException(rc);
}

void SsrwOORootStorage::setDocumentProperty(SsrwOOPropertyStreamType streamType, uint32_t id, SsrwOOTypeTag tag,
                                            const void* value)
{
    if (!m_pRoot)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    // The leading :: selects the library function; without it the name would find this method.
    int rc = ::setDocumentProperty(m_pRoot, streamType, id, tag, value);
    if (rc != SSTG_OK)
        throw CsException(rc);
}

void SsrwOORootStorage::getDocumentProperty(SsrwOOPropertyStreamType streamType, uint32_t id, SsrwOOTypeTag* outTag,
                                            void** outValue)
{
    if (!m_pRoot || !outTag || !outValue)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    // *outTag is written on success alone. For an absent property it keeps its old content, so
    // callers test *outValue first.
    int32_t tag = 0;
    int rc = ::getDocumentProperty(m_pRoot, streamType, id, &tag, outValue);
    if (rc == SSTG_ERROR_PROPERTY_NOT_FOUND)
    {
        // An absent property is no error here: the value is simply null.
        ::freeDocumentProperty(outValue);
        return;
    }
    if (rc != SSTG_OK)
        throw CsException(rc);
    *outTag = static_cast<SsrwOOTypeTag>(tag);
}

void SsrwOORootStorage::freeDocumentProperty(void** value)
{
    ::freeDocumentProperty(value);
}

#pragma once
// An open compound file: its root storage plus the file itself. The storage
// operations act on the root storage; the document properties are read on
// first use and written when a writable file is closed.
#include "formats/storage/PropertySet.h"
#include "formats/storage/SsrwOOStorage.h"

#include <cstdio>

class SsrwOORootStorage : public SsrwOOStorage
{
public:
    SsrwOORootStorage();
    ~SsrwOORootStorage() override;

    // The FILE* stays the caller's and must stay open until close.
    void openInStream(FILE* file, SsrwOOStgMode mode);
    // Read only; *ppBuf must stay valid until close.
    void openInBuf(const void** ppBuf, uint32_t size);
    // A new compound file on an empty, writable FILE*.
    void createInStream(FILE* file);
    bool isOpen() const;
    // Writes a writable file out and frees everything, even on failure.
    void close(bool ignoreErrors);

    // Property `id` of set `streamType`, given by tag: short and boolean
    // 16-bit, long 32-bit, string zero-terminated 8-bit, time an int32_t of
    // seconds since 1970, clipboard {LE size, LE format, size - 4 bytes},
    // blob {LE size, size bytes}.
    void setDocumentProperty(SsrwOOPropertyStreamType streamType, uint32_t id, SsrwOOTypeTag tag,
                             const void* value);
    // A new block in the layout of the tag (blob: native 32-bit size then
    // the bytes; double: 8 bytes), freed with freeDocumentProperty. An absent
    // property gives *outValue null instead of throwing.
    void getDocumentProperty(SsrwOOPropertyStreamType streamType, uint32_t id, SsrwOOTypeTag* outTag,
                             void** outValue);
    void freeDocumentProperty(void** value);

private:
    void adopt(int rc, _RootStorage* root); // takes an opened root or throws

    _RootStorage* m_pRoot; // null while no file is open
};

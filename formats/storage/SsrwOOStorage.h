#pragma once
// A storage of a compound file, owning the library storage it wraps. Names
// are UTF-16 (or 8-bit, each byte widened as a signed value); everything
// returned is owned by the caller; failures are thrown as CsException with
// the library's code.
#include "formats/storage/StructuredStorage.h"

#include <cstdint>
#include <vector>

class SsrwOOPropertyStorage;
class SsrwOOStgInfo;
class SsrwOOStgStream;

class SsrwOOStorage
{
public:
    explicit SsrwOOStorage(_Storage* storage);
    virtual ~SsrwOOStorage();
    SsrwOOStorage(const SsrwOOStorage&) = delete;
    SsrwOOStorage& operator=(const SsrwOOStorage&) = delete;

    // Nothing when already closed. A failure keeps the storage unless
    // ignoreErrors is set.
    void close(bool ignoreErrors);

    SsrwOOStgStream* openStream(const unsigned short* name);
    SsrwOOStgStream* openStream(const char* name);
    SsrwOOStgStream* createStream(const unsigned short* name);
    SsrwOOStgStream* createStream(const char* name);
    SsrwOOStorage* openStorage(const unsigned short* name);
    SsrwOOStorage* openStorage(const char* name);
    SsrwOOStorage* createStorage(const unsigned short* name);
    SsrwOOStorage* createStorage(const char* name);
    // Creates a stream, writes *ioCount bytes and closes it; *ioCount becomes
    // the number written.
    void createWholeStream(const unsigned short* name, const void* data, uint32_t* ioCount);

    // Exact, case-sensitive comparison with the direct children's names
    // (opening folds a-z). Readers looking for a stream or storage use
    // findChild.
    bool hasChild(const unsigned short* name);
    // The direct child that `name` names as compound files compare names
    // (a-z upper-cased, as opening does; see SsrwOOStgInfo::isNamed): 1 a
    // stream, 0 a storage, -1 none. The one lookup of a stream or storage by
    // name for every reader, whatever case the file's writer chose.
    int findChild(const unsigned short* name);
    int findChild(const char* name);
    // The direct children, in an array made with new[] (null when there are
    // none) that the caller frees with delete[].
    void getChildrenInfo(SsrwOOStgInfo** outArray, int* outCount);
    SsrwOOStgInfo* getInfo();
    void setClass(const _SsrwOO_GUID* clsid);

    // A handle on one of the three document property sets of this storage.
    SsrwOOPropertyStorage* openPropertyStorage(const _SsrwOO_GUID* formatId);

protected:
    _Storage* m_pStorage; // null once closed
    unsigned short m_nameBuffer[36]; // 8-bit names widened here when they fit

private:
    _Storage* held(); // the library storage, or 6 thrown once closed
    // An 8-bit name as UTF-16: in m_nameBuffer, or in `spill` when too long.
    const unsigned short* widen(const char* name, std::vector<unsigned short>& spill);
};

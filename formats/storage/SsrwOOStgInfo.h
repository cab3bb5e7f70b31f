#pragma once
// The description of one compound-file entry: name, kind, size, times and
// class id, copied out of the library's record.
#include "formats/storage/StructuredStorage.h"

#include <cstdint>

class SsrwOOStgInfo
{
public:
    SsrwOOStgInfo();
    explicit SsrwOOStgInfo(const _StgInfo* info);
    SsrwOOStgInfo(const SsrwOOStgInfo& other);
    SsrwOOStgInfo& operator=(const SsrwOOStgInfo& other);
    SsrwOOStgInfo& operator=(const _StgInfo& info);
    virtual ~SsrwOOStgInfo();

    // A new description copied from one record of the library, which is freed
    // (with freeInfo) whether or not the copy is made.
    static SsrwOOStgInfo* adopt(_StgInfo* info);

    // 1 for a stream, 0 for a storage or the root.
    int32_t getType() const;
    // The low 32 bits of the size.
    uint32_t getSize() const;
    // The name with each character cut to 16 bits, zero-terminated.
    const unsigned short* getWcsName();
    // The name with each character cut to 8 bits, zero-terminated.
    const char* getName();
    void getCLSID(_SsrwOO_GUID* out) const;
    // Whether `name` names this entry as compound files compare names: the
    // same length and the same characters once a-z are upper-cased. An
    // 8-bit name has each byte widened as a signed value, as opening does.
    bool isNamed(const unsigned short* name) const;
    bool isNamed(const char* name) const;

private:
    enum { kNameLength = 36 };
    void copyFrom(const _StgInfo& info);

    _StgInfo m_info;           // its name points at m_wideName
    [[maybe_unused]] _StgInfo* m_pInfo;
    char m_name[kNameLength];  // made on first request; a zero first unit means not yet
    unsigned short m_wcsName[kNameLength];
    wchar_t m_wideName[kNameLength];
};

/*
 * Holds a self-contained copy of a directory entry, so that the library's record can be freed at
 * once. m_info.sName must point at this object's own m_wideName, which is why copies run through
 * copyFrom instead of a plain member copy. The narrower forms of the name are made on request and
 * dropped whenever a new record is copied in.
 */
#include "formats/storage/SsrwOOStgInfo.h"

#include "formats/storage/StructuredStorageInternal.h"

#include <cstring>

SsrwOOStgInfo::SsrwOOStgInfo() : m_info(), m_pInfo(&m_info)
{
    std::memset(m_name, 0, sizeof m_name);
    std::memset(m_wcsName, 0, sizeof m_wcsName);
    std::memset(m_wideName, 0, sizeof m_wideName);
    m_info.sName = m_wideName;
}

SsrwOOStgInfo::SsrwOOStgInfo(const _StgInfo* info) : SsrwOOStgInfo()
{
    if (info)
        copyFrom(*info);
}

SsrwOOStgInfo::SsrwOOStgInfo(const SsrwOOStgInfo& other) : SsrwOOStgInfo()
{
    copyFrom(other.m_info);
}

SsrwOOStgInfo& SsrwOOStgInfo::operator=(const SsrwOOStgInfo& other)
{
    if (this != &other)
        copyFrom(other.m_info);
    return *this;
}

SsrwOOStgInfo& SsrwOOStgInfo::operator=(const _StgInfo& info)
{
    copyFrom(info);
    return *this;
}

SsrwOOStgInfo::~SsrwOOStgInfo() {}

void SsrwOOStgInfo::copyFrom(const _StgInfo& info)
{
    // The name is gathered in a zero-filled local array, so it always ends in a zero: kNameLength
    // is 36 and at most 35 characters are kept.
    wchar_t name[kNameLength] = {};
    // Directory names hold at most 32 characters; anything longer is cut.
    if (info.sName)
        for (size_t i = 0; i + 1 < kNameLength && info.sName[i] != 0; ++i)
            name[i] = info.sName[i];
    m_info = info;
    std::memcpy(m_wideName, name, sizeof m_wideName);
    // The assignment above copied the source's name pointer, which must be turned back to this
    // object's buffer.
    m_info.sName = m_wideName;
    // A zero first unit makes getName and getWcsName build their text again from the new name.
    m_name[0] = 0;
    m_wcsName[0] = 0;
}

int32_t SsrwOOStgInfo::getType() const
{
    return m_info.type;
}

uint32_t SsrwOOStgInfo::getSize() const
{
    return static_cast<uint32_t>(m_info.size);
}

const unsigned short* SsrwOOStgInfo::getWcsName()
{
    if (m_wcsName[0] == 0)
        for (size_t i = 0; i < kNameLength; ++i)
            m_wcsName[i] = static_cast<unsigned short>(m_wideName[i]);
    return m_wcsName;
}

const char* SsrwOOStgInfo::getName()
{
    if (m_name[0] == 0)
        for (size_t i = 0; i < kNameLength; ++i)
            m_name[i] = static_cast<char>(static_cast<unsigned char>(m_wideName[i]));
    // The pointer stays valid until this object is assigned to or destroyed.
    return m_name;
}

void SsrwOOStgInfo::getCLSID(_SsrwOO_GUID* out) const
{
    if (out)
        *out = m_info.clsid;
}

SsrwOOStgInfo* SsrwOOStgInfo::adopt(_StgInfo* info)
{
    SsrwOOStgInfo* result = nullptr;
    try
    {
        result = new SsrwOOStgInfo(info);
    }
    catch (...)
    {
        // The record is freed on this path too, so the caller never frees it, even after an
        // exception.
        freeInfo(&info, 1);
        throw;
    }
    freeInfo(&info, 1);
    return result;
}

bool SsrwOOStgInfo::isNamed(const unsigned short* name) const
{
    if (!name)
        return false;
    // There is room for 36 units and a terminator. A name of 36 units is still compared; a 37th
    // makes the loop return false.
    wchar_t wide[kNameLength + 1] = {};
    for (size_t i = 0; name[i] != 0; ++i)
    {
        // Longer than any entry name: nothing matches.
        if (i == kNameLength)
            return false;
        wide[i] = name[i];
    }
    return compareNames(m_wideName, wide) == 0;
}

bool SsrwOOStgInfo::isNamed(const char* name) const
{
    if (!name)
        return false;
    unsigned short units[kNameLength + 1] = {};
    for (size_t i = 0; name[i] != 0; ++i)
    {
        if (i == kNameLength)
            return false;
        // Byte 0xE9 is -23 as a signed value and becomes the unit 0xFFE9, not 0x00E9.
        units[i] = static_cast<unsigned short>(static_cast<int16_t>(static_cast<signed char>(name[i])));
    }
    return isNamed(units);
}

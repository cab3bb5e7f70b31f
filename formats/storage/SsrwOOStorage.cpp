#include "formats/storage/SsrwOOStorage.h"

#include "formats/storage/PropertySet.h"
#include "formats/storage/SsrwOOPropertyStorage.h"
#include "formats/storage/SsrwOOStgInfo.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/ChWideText.h"
#include "formats/storage/SsrwOOCheck.h"
#include "foundation/base/CsException.h"

#include <cstring>
#include <vector>

namespace {

// A UTF-16 name widened unit by unit for the library, on the heap whatever
// its length.
std::vector<wchar_t> wideName(const unsigned short* name)
{
    if (!name)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    std::vector<wchar_t> wide(_ChWcslen(name) + 1);
    ChCHAR2ToWchar(wide.data(), name);
    return wide;
}

SsrwOOStgStream* wrapStream(_Stream* stream)
{
    try
    {
        return new SsrwOOStgStream(stream);
    }
    catch (...)
    {
        closeStream(&stream);
        throw;
    }
}

SsrwOOStorage* wrapStorage(_Storage* storage)
{
    try
    {
        return new SsrwOOStorage(storage);
    }
    catch (...)
    {
        closeStorage(&storage);
        throw;
    }
}

// The type of the first direct child that `matches` takes (1 a stream, 0 a
// storage), -1 when none does.
template <class Matches>
int firstChild(_Storage* storage, Matches matches)
{
    _StgInfo* infos = nullptr;
    int count = 0;
    ssrwCheck(::getChildrenInfo(storage, &infos, &count));
    int type = -1;
    try
    {
        for (int i = 0; i < count && type < 0; ++i)
            if (matches(infos[i]))
                type = infos[i].type == 1 ? 1 : 0;
    }
    catch (...)
    {
        freeInfo(&infos, count);
        throw;
    }
    freeInfo(&infos, count);
    return type;
}

} // namespace

SsrwOOStorage::SsrwOOStorage(_Storage* storage) : m_pStorage(storage)
{
    std::memset(m_nameBuffer, 0, sizeof m_nameBuffer);
}

SsrwOOStorage::~SsrwOOStorage()
{
    if (m_pStorage)
        close(true);
}

_Storage* SsrwOOStorage::held()
{
    if (!m_pStorage)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    return m_pStorage;
}

void SsrwOOStorage::close(bool ignoreErrors)
{
    if (!m_pStorage)
        return;
    _Storage* s = m_pStorage;
    int rc = closeStorage(&s);
    if (rc == SSTG_OK || ignoreErrors)
    {
        m_pStorage = nullptr;
        return;
    }
    throw CsException(rc);
}

const unsigned short* SsrwOOStorage::widen(const char* name, std::vector<unsigned short>& spill)
{
    if (!name)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    const size_t length = std::strlen(name);
    unsigned short* out = m_nameBuffer;
    if (length + 1 > sizeof m_nameBuffer / sizeof m_nameBuffer[0])
    {
        spill.resize(length + 1);
        out = spill.data();
    }
    // Each byte is taken as a signed value, so bytes above 0x7F become
    // 0xFF80 to 0xFFFF.
    for (size_t i = 0; i <= length; ++i)
        out[i] = static_cast<unsigned short>(static_cast<int16_t>(static_cast<signed char>(name[i])));
    return out;
}

SsrwOOStgStream* SsrwOOStorage::openStream(const unsigned short* name)
{
    std::vector<wchar_t> wide = wideName(name);
    _Storage* s = held();
    _Stream* stream = nullptr;
    ssrwCheck(::openStream(s, wide.data(), &stream));
    return wrapStream(stream);
}

SsrwOOStgStream* SsrwOOStorage::createStream(const unsigned short* name)
{
    std::vector<wchar_t> wide = wideName(name);
    _Storage* s = held();
    _Stream* stream = nullptr;
    ssrwCheck(::createStream(s, wide.data(), &stream));
    return wrapStream(stream);
}

SsrwOOStorage* SsrwOOStorage::openStorage(const unsigned short* name)
{
    std::vector<wchar_t> wide = wideName(name);
    _Storage* s = held();
    _Storage* child = nullptr;
    ssrwCheck(::openStorage(s, wide.data(), &child));
    return wrapStorage(child);
}

SsrwOOStorage* SsrwOOStorage::createStorage(const unsigned short* name)
{
    std::vector<wchar_t> wide = wideName(name);
    _Storage* s = held();
    _Storage* child = nullptr;
    ssrwCheck(::createStorage(s, wide.data(), &child));
    return wrapStorage(child);
}

SsrwOOStgStream* SsrwOOStorage::openStream(const char* name)
{
    std::vector<unsigned short> spill;
    return openStream(widen(name, spill));
}

SsrwOOStgStream* SsrwOOStorage::createStream(const char* name)
{
    std::vector<unsigned short> spill;
    return createStream(widen(name, spill));
}

SsrwOOStorage* SsrwOOStorage::openStorage(const char* name)
{
    std::vector<unsigned short> spill;
    return openStorage(widen(name, spill));
}

SsrwOOStorage* SsrwOOStorage::createStorage(const char* name)
{
    std::vector<unsigned short> spill;
    return createStorage(widen(name, spill));
}

void SsrwOOStorage::createWholeStream(const unsigned short* name, const void* data, uint32_t* ioCount)
{
    std::vector<wchar_t> wide = wideName(name);
    ssrwCheck(flushStream(held(), wide.data(), data, ioCount));
}

bool SsrwOOStorage::hasChild(const unsigned short* name)
{
    if (!name)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    return firstChild(held(), [name](const _StgInfo& info) {
               const wchar_t* wide = info.sName ? info.sName : L"";
               std::vector<unsigned short> units(_ChWcslenA(wide) + 1);
               WcharToChCHAR2(units.data(), wide);
               return _ChWcscmp(units.data(), name) == 0;
           }) >= 0;
}

int SsrwOOStorage::findChild(const unsigned short* name)
{
    if (!name)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    return firstChild(held(), [name](const _StgInfo& info) { return SsrwOOStgInfo(&info).isNamed(name); });
}

int SsrwOOStorage::findChild(const char* name)
{
    std::vector<unsigned short> spill;
    return findChild(widen(name, spill));
}

void SsrwOOStorage::getChildrenInfo(SsrwOOStgInfo** outArray, int* outCount)
{
    if (!outArray || !outCount)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    _StgInfo* infos = nullptr;
    int count = 0;
    ssrwCheck(::getChildrenInfo(held(), &infos, &count));
    SsrwOOStgInfo* array = nullptr;
    if (count > 0)
    {
        try
        {
            array = new SsrwOOStgInfo[count];
        }
        catch (...)
        {
            freeInfo(&infos, count);
            throw;
        }
        for (int i = 0; i < count; ++i)
            array[i] = infos[i];
    }
    freeInfo(&infos, count);
    *outArray = array;
    *outCount = count;
}

SsrwOOStgInfo* SsrwOOStorage::getInfo()
{
    _StgInfo* info = nullptr;
    ssrwCheck(getStorageInfo(held(), &info));
    return SsrwOOStgInfo::adopt(info);
}

void SsrwOOStorage::setClass(const _SsrwOO_GUID* clsid)
{
    if (m_pStorage)
        ssrwCheck(storageSetClass(m_pStorage, clsid));
}

SsrwOOPropertyStorage* SsrwOOStorage::openPropertyStorage(const _SsrwOO_GUID* formatId)
{
    _PropertyStorage* ps = nullptr;
    ssrwCheck(propertyStorageOpen(held(), formatId, &ps));
    try
    {
        return new SsrwOOPropertyStorage(ps);
    }
    catch (...)
    {
        propertyStorageClose(&ps);
        throw;
    }
}

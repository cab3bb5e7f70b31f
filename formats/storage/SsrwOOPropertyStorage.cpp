/*
 * Wraps the library's property values and property set handles in classes that release what they
 * hold and turn failed calls into exceptions. SsrwOOPropVariant keeps its value initialised from
 * construction on, because its setters and its destructor clean up the old value.
 * SsrwOOPropertyStorage passes its handle through held, so that calls after close throw instead of
 * reaching the library. Values cross between the two as deep copies, so neither side depends on
 * how long the other lives.
 */
#include "formats/storage/SsrwOOPropertyStorage.h"

#include "formats/storage/SsrwOOCheck.h"
#include "foundation/base/CsException.h"

#include <cstdlib>
#include <cstring>

const _SsrwOO_GUID SsrwOO_FMTID_SummaryInformation = {
    0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
const _SsrwOO_GUID SsrwOO_FMTID_DocumentSummaryInformation = {
    0xD5CDD502, 0x2E9C, 0x101B, {0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};
const _SsrwOO_GUID SsrwOO_FMTID_UserDefinedProperties = {
    0xD5CDD505, 0x2E9C, 0x101B, {0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};

// ---- SsrwOOPropVariant -------------------------------------------------------

SsrwOOPropVariant::SsrwOOPropVariant()
{
    std::memset(&m_value, 0, sizeof m_value);
}

// Delegating to the default constructor comes first because assign cleans up m_value, which must
// not hold garbage by then.
SsrwOOPropVariant::SsrwOOPropVariant(const SsrwOOPropVariant& other) : SsrwOOPropVariant()
{
    assign(other.m_value);
}

SsrwOOPropVariant& SsrwOOPropVariant::operator=(const SsrwOOPropVariant& other)
{
    if (this != &other)
        assign(other.m_value);
    return *this;
}

SsrwOOPropVariant::~SsrwOOPropVariant()
{
    propVariantCleanup(&m_value);
}

// The copy is made before the old value is released. A failed copy therefore throws with the old
// value intact, and v may point into memory this object itself holds, such as its own string.
void SsrwOOPropVariant::assign(const _PropVariant& v)
{
    _PropVariant copy;
    ssrwCheck(propVariantCopyContents(&copy, &v));
    propVariantCleanup(&m_value);
    m_value = copy;
}

uint16_t SsrwOOPropVariant::getType() const
{
    return m_value.vt;
}

// The type is not checked: the result means something only while getType gives VT_I2.
int16_t SsrwOOPropVariant::getSInt2Value() const
{
    return m_value.iVal;
}

void SsrwOOPropVariant::setSInt2Value(int16_t value)
{
    // The cleanup must come before vt changes, since the old type tells what the old value owns.
    // The other simple setters keep the same order.
    propVariantCleanup(&m_value);
    m_value.vt = VT_I2;
    m_value.iVal = value;
}

uint32_t SsrwOOPropVariant::getBlobValueSize() const
{
    return m_value.vt == VT_BLOB ? m_value.blob.cbSize : 0;
}

const uint8_t* SsrwOOPropVariant::getBlobValueData() const
{
    return m_value.vt == VT_BLOB ? m_value.blob.pBlobData : nullptr;
}

void SsrwOOPropVariant::setSInt4Value(int32_t value)
{
    propVariantCleanup(&m_value);
    m_value.vt = VT_I4;
    m_value.lVal = value;
}

void SsrwOOPropVariant::setBoolValue(bool value)
{
    propVariantCleanup(&m_value);
    m_value.vt = VT_BOOL;
    // True is stored with all 16 bits set, the VARIANT_TRUE convention, and not as 1.
    m_value.boolVal = value ? 0xFFFF : 0;
}

void SsrwOOPropVariant::setDoubleValue(double value)
{
    propVariantCleanup(&m_value);
    m_value.vt = VT_R8;
    m_value.dblVal = value;
}

void SsrwOOPropVariant::setStringValue(const char* text)
{
    _PropVariant v;
    std::memset(&v, 0, sizeof v);
    v.vt = VT_LPSTR;
    // The temporary variant only borrows the text, so it is not cleaned up; assign makes the copy
    // that is kept. A null text is replaced by the literal, so pszVal is not null here.
    v.pszVal = const_cast<char*>(text ? text : "");
    assign(v);
}

void SsrwOOPropVariant::setFileTimeValue(uint64_t fileTime)
{
    propVariantCleanup(&m_value);
    m_value.vt = VT_FILETIME;
    // The value is split into halves: 0x0000000100000002 gives low 2 and high 1.
    m_value.filetime.dwLowDateTime = static_cast<uint32_t>(fileTime);
    m_value.filetime.dwHighDateTime = static_cast<uint32_t>(fileTime >> 32);
}

void SsrwOOPropVariant::setBlobValue(const void* data, uint32_t size)
{
    _PropVariant v;
    std::memset(&v, 0, sizeof v);
    v.vt = VT_BLOB;
    v.blob.cbSize = size;
    v.blob.pBlobData = static_cast<uint8_t*>(const_cast<void*>(data));
    assign(v);
}

// ---- SsrwOOPropertyStorage ------------------------------------------------------

SsrwOOPropertyStorage::SsrwOOPropertyStorage(_PropertyStorage* handle) : m_pHandle(handle) {}

SsrwOOPropertyStorage::~SsrwOOPropertyStorage()
{
    close();
}

_PropertyStorage* SsrwOOPropertyStorage::held()
{
    if (!m_pHandle)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    return m_pHandle;
}

const _SsrwOO_GUID* SsrwOOPropertyStorage::getFMTIDForStreamType(SsrwOOPropertyStreamType type)
{
    switch (type)
    {
    case SUMMARY_INFO: return &SsrwOO_FMTID_SummaryInformation;
    case DOC_SUMMARY_INFO: return &SsrwOO_FMTID_DocumentSummaryInformation;
    case USER_PROPERTIES: return &SsrwOO_FMTID_UserDefinedProperties;
    default: return nullptr;
    }
}

uint32_t SsrwOOPropertyStorage::getNumberOfProperties()
{
    return held()->set->count;
}

void SsrwOOPropertyStorage::getPropertyValue(uint32_t id, SsrwOOPropVariant& out)
{
    _PropVariant v;
    std::memset(&v, 0, sizeof v);
    ssrwCheck(propertySetGet(held()->set, id, &v));
    // v owns what propertySetGet put into it, so it is released on both paths, including when the
    // copy into out throws. In that case out keeps its former value.
    try
    {
        out.assign(v);
    }
    catch (...)
    {
        propVariantCleanup(&v);
        throw;
    }
    propVariantCleanup(&v);
}

void SsrwOOPropertyStorage::setPropertyValueWithID(uint32_t id, const SsrwOOPropVariant& value)
{
    ssrwCheck(propertyStorageSetValue(held(), id, &value.value()));
}

// The name is released with std::free in freePropertyName, so it must not be passed to delete.
unsigned char* SsrwOOPropertyStorage::getPropertyNameAndIDByIndex(uint32_t index, uint32_t& outId)
{
    char* name = nullptr;
    ssrwCheck(propertyStorageGetNameAndId(held(), index, &name, &outId));
    return reinterpret_cast<unsigned char*>(name);
}

void SsrwOOPropertyStorage::setPropertyName(uint32_t id, const unsigned char* name)
{
    ssrwCheck(propertyStorageSetName(held(), id, reinterpret_cast<const char*>(name)));
}

void SsrwOOPropertyStorage::freePropertyName(unsigned char* name)
{
    std::free(name);
}

void SsrwOOPropertyStorage::close()
{
    // Closing twice does nothing the second time, so the destructor can call this after an
    // explicit close.
    if (m_pHandle)
        propertyStorageClose(&m_pHandle);
    m_pHandle = nullptr;
}

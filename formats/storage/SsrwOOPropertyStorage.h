#pragma once
// A handle on one document property set of a storage (summary information,
// document summary information or user-defined properties), and the variant
// that carries one value in and out. Closing the handle leaves the set with
// its root storage, which writes it when a writable file is closed.
#include "formats/storage/PropertySet.h"

#include <cstdint>

extern const _SsrwOO_GUID SsrwOO_FMTID_SummaryInformation;
extern const _SsrwOO_GUID SsrwOO_FMTID_DocumentSummaryInformation;
extern const _SsrwOO_GUID SsrwOO_FMTID_UserDefinedProperties;

// Owns one value; copies are deep.
class SsrwOOPropVariant
{
public:
    SsrwOOPropVariant();
    SsrwOOPropVariant(const SsrwOOPropVariant& other);
    SsrwOOPropVariant& operator=(const SsrwOOPropVariant& other);
    virtual ~SsrwOOPropVariant();

    uint16_t getType() const;
    int16_t getSInt2Value() const;
    void setSInt2Value(int16_t value);
    uint32_t getBlobValueSize() const;
    const uint8_t* getBlobValueData() const;

    // Further typed setters; each replaces the value held.
    void setSInt4Value(int32_t value);
    void setBoolValue(bool value);
    void setDoubleValue(double value);
    void setStringValue(const char* text);      // VT_LPSTR, copied
    void setFileTimeValue(uint64_t fileTime);   // 100 ns ticks since 1601
    void setBlobValue(const void* data, uint32_t size);

    // The value itself, for reading every type.
    const _PropVariant& value() const { return m_value; }
    // Replaces the value by a deep copy of v (12 thrown for an unknown type).
    void assign(const _PropVariant& v);

private:
    _PropVariant m_value;
};

class SsrwOOPropertyStorage
{
public:
    explicit SsrwOOPropertyStorage(_PropertyStorage* handle);
    virtual ~SsrwOOPropertyStorage();
    SsrwOOPropertyStorage(const SsrwOOPropertyStorage&) = delete;
    SsrwOOPropertyStorage& operator=(const SsrwOOPropertyStorage&) = delete;

    // The format id of stream type 1, 2 or 3; null for any other.
    static const _SsrwOO_GUID* getFMTIDForStreamType(SsrwOOPropertyStreamType type);

    // Records in use (in the user-defined set the dictionary counts as one).
    uint32_t getNumberOfProperties();
    // 13 thrown when the property is absent or holds no value.
    void getPropertyValue(uint32_t id, SsrwOOPropVariant& out);
    void setPropertyValueWithID(uint32_t id, const SsrwOOPropVariant& value);
    // The dictionary name of the index-th record (a new copy freed with
    // freePropertyName, null when unnamed) and its id.
    unsigned char* getPropertyNameAndIDByIndex(uint32_t index, uint32_t& outId);
    void setPropertyName(uint32_t id, const unsigned char* name);
    static void freePropertyName(unsigned char* name);
    void close();

private:
    _PropertyStorage* held();
    _PropertyStorage* m_pHandle;
};

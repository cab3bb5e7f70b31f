#pragma once
// The descriptor (FLD) of a field character: which character it belongs to
// (19 begin, 20 separator, 21 end), the field's type for a begin or
// separator, the flags for an end; and the FLD array of a field PLC.
#include "formats/word/WrdObject.h"
#include "foundation/base/ChAutoPointable.h"

#include <cstdint>

// Field types (flt); any value 0-255 may be stored.
enum FieldTypeEnums : int32_t
{
    eFieldRef = 3,
    eFieldTableOfContents = 13,
    eFieldDate = 31,
    eFieldPage = 33,
    eFieldPageRef = 37,
    eFieldHyperlink = 88,
    eFieldUnknown = 255,
};

class WrdFieldDescriptor : public WrdObject
{
public:
    WrdFieldDescriptor()
        : characterType(19), m_fieldType(eFieldUnknown), m_zombieEmbed(0), m_resultDirty(0), m_resultEdited(0),
          m_locked(0), m_privateResult(0), m_nested(0), m_hasSeparator(0)
    {
    }
    WrdFieldDescriptor(const WrdFieldDescriptor& other) = default;
    WrdFieldDescriptor& operator=(const WrdFieldDescriptor& other) = default;
    virtual WrdFieldDescriptor* clone() const { return new WrdFieldDescriptor(*this); }

    FieldTypeEnums getFieldType() const { return m_fieldType; }
    void setFieldType(FieldTypeEnums type) { m_fieldType = type; }
#define ZV_WRD_FLD_BIT(Name, member)                                                                                   \
    unsigned short get##Name() const { return member; }                                                              \
    void set##Name(unsigned short value) { member = static_cast<uint8_t>(value & 1u); }
    ZV_WRD_FLD_BIT(ZombieEmbed, m_zombieEmbed)
    ZV_WRD_FLD_BIT(ResultDirty, m_resultDirty)
    ZV_WRD_FLD_BIT(ResultEdited, m_resultEdited)
    ZV_WRD_FLD_BIT(Locked, m_locked)
    ZV_WRD_FLD_BIT(PrivateResult, m_privateResult)
    ZV_WRD_FLD_BIT(Nested, m_nested)
    ZV_WRD_FLD_BIT(HasSeparator, m_hasSeparator)
#undef ZV_WRD_FLD_BIT

    // The field character: 19, 20 or 21 (what the file says, 5 bits).
    int32_t characterType;

private:
    FieldTypeEnums m_fieldType;
    uint8_t m_zombieEmbed;
    uint8_t m_resultDirty;
    uint8_t m_resultEdited;
    uint8_t m_locked;
    uint8_t m_privateResult;
    uint8_t m_nested;
    uint8_t m_hasSeparator;
};

class WrdFieldDescriptorTable : public ChAutoPointable
{
public:
    WrdFieldDescriptorTable() : m_count(0), m_pDescriptors(nullptr) {}
    ~WrdFieldDescriptorTable() override { cleanup(); }
    WrdFieldDescriptorTable(const WrdFieldDescriptorTable&) = delete;
    WrdFieldDescriptorTable& operator=(const WrdFieldDescriptorTable&) = delete;

    // n default descriptors in place of the old ones.
    void setNumberOfFieldDescriptors(uint32_t n);
    uint32_t getNumberOfFieldDescriptors() const { return m_count; }
    // No range test: the index must be below the count.
    const WrdFieldDescriptor& getFieldDescriptor(uint32_t i) const { return m_pDescriptors[i]; }
    WrdFieldDescriptor& getFieldDescriptorReference(uint32_t i) { return m_pDescriptors[i]; }
    void cleanup();

private:
    uint32_t m_count;
    WrdFieldDescriptor* m_pDescriptors;
};

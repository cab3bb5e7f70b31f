#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshBlip.h"

// A blip store entry: one picture of the document's blip store; the record
// instance is the blip type. The entry describes the picture and either holds
// the picture record right after its fixed part or points to it in another
// stream by its delay offset.
//
// Body: Win32 type, Mac OS type (a byte each), unique id (16 bytes), tag
// (16-bit), size (the picture record's length, header included), reference
// count, delay offset, usage, name length in bytes, two unused bytes, the
// name (UTF-16), then the optional picture record. In memory the name length
// counts 16-bit units; on disk it counts bytes (twice the units).
class EshBSE : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF007 };
    enum : uint8_t { DefaultVersion = 2 };
    // The most units a name can have: its byte count is one byte on disk.
    enum : uint8_t { MaxNameUnits = 127 };

    EshBSE() : EshAtom(RecordType, DefaultVersion), m_uid() {}
    explicit EshBSE(const EshHeader& header) : EshAtom(header), m_uid() {}
    ~EshBSE() override;

    bool accept(EshVisitor& visitor) override;

    int16_t getBlipType() const { return getInstance(); }

    EshBlipTypeEnums getWin32Type() const { return static_cast<EshBlipTypeEnums>(m_win32Type); }
    void setWin32Type(EshBlipTypeEnums type) { m_win32Type = static_cast<uint8_t>(type); }
    EshBlipTypeEnums getMacOSType() const { return static_cast<EshBlipTypeEnums>(m_macOSType); }
    void setMacOSType(EshBlipTypeEnums type) { m_macOSType = static_cast<uint8_t>(type); }
    EshBlip::UID& getUid() { return m_uid; }
    const EshBlip::UID& getUid() const { return m_uid; }
    uint16_t getTag() const { return m_tag; }
    void setTag(uint16_t tag) { m_tag = tag; }
    uint32_t getSize() const { return m_size; }
    void setSize(uint32_t size) { m_size = size; }
    uint32_t getRef() const { return m_ref; }
    void setCRef(uint32_t ref) { m_ref = ref; }
    uint32_t getFoDelay() const { return m_foDelay; }
    void setFoDelay(uint32_t offset) { m_foDelay = offset; }
    EshBlipUsageEnums getUsage() const { return static_cast<EshBlipUsageEnums>(m_usage); }
    void setUsage(EshBlipUsageEnums usage) { m_usage = static_cast<uint8_t>(usage); }
    // The number of 16-bit units of the name.
    uint8_t getNameLen() const { return m_nameLen; }
    void setNameLen(uint8_t units) { m_nameLen = units; }
    uint8_t getUnused2() const { return m_unused2; }
    void setUnused2(uint8_t value) { m_unused2 = value; }
    uint8_t getUnused3() const { return m_unused3; }
    void setUnused3(uint8_t value) { m_unused3 = value; }

    // The name's units (getNameLen of them), or null.
    const uint16_t* getBlipName() const { return m_name; }
    // Owns the units from now on (made with array new); frees the old name.
    void takeBlipName(uint16_t* name);
    EshBlip* getBlip() const { return m_blip; }
    // Owns the picture from now on; deletes the old one.
    void takeBlip(EshBlip* blip);

private:
    EshBSE(const EshBSE&) = delete;
    EshBSE& operator=(const EshBSE&) = delete;

    uint8_t m_win32Type = EshBlipType_unknown;
    uint8_t m_macOSType = EshBlipType_unknown;
    EshBlip::UID m_uid;
    uint16_t m_tag = 0;
    uint32_t m_size = 0;
    uint32_t m_ref = 0;
    uint32_t m_foDelay = 0;
    uint8_t m_usage = 0;
    uint8_t m_nameLen = 0;
    uint8_t m_unused2 = 0;
    uint8_t m_unused3 = 0;
    uint16_t* m_name = nullptr;
    EshBlip* m_blip = nullptr;
};

#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// An entry of the deleted shape list. Body: one word holding a shape id in
// bits 0 to 29, flag A in bit 30 and flag B (the "last" mark) in bit 31.
class EshDeletedPspl : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF11D };
    enum : uint8_t { DefaultVersion = 0 };

    EshDeletedPspl() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshDeletedPspl(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;

    uint32_t getValue() const { return m_value; }
    // Keeps the 30 significant bits.
    void setValue(uint32_t value) { m_value = value & 0x3FFFFFFFu; }
    bool getFlagA() const { return m_flagA; }
    void setFlagA(bool on) { m_flagA = on; }
    bool getFlagB() const { return m_flagB; }
    void setFlagB(bool on) { m_flagB = on; }

    uint32_t getWord() const { return m_value | (m_flagA ? 0x40000000u : 0u) | (m_flagB ? 0x80000000u : 0u); }
    void setWord(uint32_t word)
    {
        m_value = word & 0x3FFFFFFFu;
        m_flagA = (word >> 30) & 1u;
        m_flagB = (word >> 31) & 1u;
    }

private:
    uint32_t m_value = 0;
    bool m_flagA = false;
    bool m_flagB = false;
};

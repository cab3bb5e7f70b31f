#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"
#include "foundation/containers/ChVector.h"

// An alignment rule of the drawing's solver. Body: rule id; a word with value
// A in bits 0 to 3, value B in bits 4 to 7 and the flag in bit 9; the number
// of proxies; the proxies.
class EshAlignRule : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF013 };
    enum : uint8_t { DefaultVersion = 0 };

    EshAlignRule() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshAlignRule(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;

    uint32_t getRuleId() const { return m_ruleId; }
    void setRuleId(uint32_t id) { m_ruleId = id; }
    uint32_t getAlignA() const { return m_alignA; }
    void setAlignA(uint32_t value) { m_alignA = value & 0xFu; }
    uint32_t getAlignB() const { return m_alignB; }
    void setAlignB(uint32_t value) { m_alignB = value & 0xFu; }
    bool getFlag() const { return m_flag; }
    void setFlag(bool on) { m_flag = on; }
    ChVector<uint32_t>& getProxies() { return m_proxies; }
    const ChVector<uint32_t>& getProxies() const { return m_proxies; }

    uint32_t getFlagWord() const { return m_alignA | (m_alignB << 4) | (m_flag ? 0x200u : 0u); }
    void setFlagWord(uint32_t word)
    {
        m_alignA = word & 0xFu;
        m_alignB = (word >> 4) & 0xFu;
        m_flag = (word >> 9) & 1u;
    }

private:
    uint32_t m_ruleId = 0;
    uint32_t m_alignA = 0;
    uint32_t m_alignB = 0;
    bool m_flag = false;
    ChVector<uint32_t> m_proxies{10};
};

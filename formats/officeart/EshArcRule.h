#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// An arc rule: the shape the rule applies to. Body: rule id, shape id.
class EshArcRule : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF014 };
    enum : uint8_t { DefaultVersion = 0 };

    EshArcRule() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshArcRule(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;

    uint32_t getRuleId() const { return m_ruleId; }
    void setRuleId(uint32_t id) { m_ruleId = id; }
    uint32_t getShapeId() const { return m_shapeId; }
    void setShapeId(uint32_t id) { m_shapeId = id; }

private:
    uint32_t m_ruleId = 0;
    uint32_t m_shapeId = 0;
};

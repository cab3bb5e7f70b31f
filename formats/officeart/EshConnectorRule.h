/*
 * Holds the six numbers of one connector rule as plain 32-bit values. The setters store what they
 * are given, without checking that an id names a shape or that the two shapes differ.
 */
#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// A connector rule: which connector joins which two shapes at which
// connection sites. Body: the six 32-bit fields in declaration order.
class EshConnectorRule : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF012 };
    enum : uint8_t { DefaultVersion = 1 };

    EshConnectorRule() : EshAtom(RecordType, DefaultVersion) {}
    // The header is passed on without comparing its type with RecordType, and the six fields stay
    // zero until they are set.
    explicit EshConnectorRule(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;

    uint32_t getRuleId() const { return m_ruleId; }
    void setRuleId(uint32_t id) { m_ruleId = id; }
    uint32_t getShapeA() const { return m_shapeA; }
    void setShapeA(uint32_t id) { m_shapeA = id; }
    uint32_t getShapeB() const { return m_shapeB; }
    void setShapeB(uint32_t id) { m_shapeB = id; }
    uint32_t getConnector() const { return m_connector; }
    void setConnector(uint32_t id) { m_connector = id; }
    uint32_t getSiteA() const { return m_siteA; }
    void setSiteA(uint32_t site) { m_siteA = site; }
    uint32_t getSiteB() const { return m_siteB; }
    void setSiteB(uint32_t site) { m_siteB = site; }

private:
    // Keep this order in step with the body: the connector comes after both shapes and before both
    // sites.
    uint32_t m_ruleId = 0;
    uint32_t m_shapeA = 0;
    uint32_t m_shapeB = 0;
    uint32_t m_connector = 0;
    uint32_t m_siteA = 0;
    uint32_t m_siteB = 0;
};

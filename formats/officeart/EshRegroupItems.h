#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"
#include "foundation/containers/ChVector.h"

// Regrouping information: pairs of new and old shape ids, two 16-bit values
// each. The record instance is the number of pairs.
class EshRegroupItems : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF118 };
    enum : uint8_t { DefaultVersion = 0 };

    struct Item
    {
        uint16_t m_newId;
        uint16_t m_oldId;
    };

    EshRegroupItems() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshRegroupItems(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;

    ChVector<Item>& getItems() { return m_items; }
    const ChVector<Item>& getItems() const { return m_items; }
    void addItem(uint16_t newId, uint16_t oldId) { m_items.push_back({newId, oldId}); }

private:
    ChVector<Item> m_items{10};
};

#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"
#include "foundation/containers/ChVector.h"

// The selection of a drawing. Body: the number of shape ids, the selection
// kind, the focus shape id, then the shape ids.
class EshSelection : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF119 };
    enum : uint8_t { DefaultVersion = 0 };

    EshSelection() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshSelection(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;

    uint32_t getSelectionKind() const { return m_kind; }
    void setSelectionKind(uint32_t kind) { m_kind = kind; }
    uint32_t getFocusShapeId() const { return m_focus; }
    void setFocusShapeId(uint32_t id) { m_focus = id; }
    ChVector<uint32_t>& getShapeIds() { return m_shapeIds; }
    const ChVector<uint32_t>& getShapeIds() const { return m_shapeIds; }

private:
    uint32_t m_kind = 0;
    uint32_t m_focus = 0;
    ChVector<uint32_t> m_shapeIds{10};
};

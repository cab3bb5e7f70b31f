#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// The shape record: shape id and twelve shape flags; the record instance is
// the shape type. Body: shape id, then a flag word with the flags in bits 0
// to 11 (bits 12 to 31 are written as 0 and ignored on reading).
class EshSp : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF00A };
    enum : uint8_t { DefaultVersion = 2 };

    // Bit numbers of the flag word.
    enum Flag : uint32_t
    {
        Group = 0,
        Child = 1,
        Patriarch = 2,
        Deleted = 3,
        OleShape = 4,
        HaveMaster = 5,
        FlipH = 6,
        FlipV = 7,
        Connector = 8,
        HaveAnchor = 9,
        Background = 10,
        HaveShapeType = 11,
        FlagCount = 12,
    };

    EshSp() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshSp(const EshHeader& header) : EshAtom(header) {}
    EshSp(const EshSp& other) : EshAtom(other), m_shapeId(other.m_shapeId), m_flags(other.m_flags) {}

    bool accept(EshVisitor& visitor) override;

    // Copies the header, the shape id and all twelve flags.
    EshSp& operator=(const EshSp& other);

    uint32_t getShapeId() const { return m_shapeId; }
    void setShapeId(uint32_t id) { m_shapeId = id; }

    bool getFlag(Flag flag) const { return (m_flags >> flag) & 1u; }
    void setFlag(Flag flag, bool on);
    // The twelve flags as the low bits of a flag word; setting ignores bits 12 to 31.
    uint32_t getFlagWord() const { return m_flags; }
    void setFlagWord(uint32_t word) { m_flags = word & 0xFFFu; }

    bool isGroup() const { return getFlag(Group); }
    bool isChild() const { return getFlag(Child); }
    bool isPatriarch() const { return getFlag(Patriarch); }
    bool isDeleted() const { return getFlag(Deleted); }
    bool isOleShape() const { return getFlag(OleShape); }
    bool hasMaster() const { return getFlag(HaveMaster); }
    bool isFlipH() const { return getFlag(FlipH); }
    bool isFlipV() const { return getFlag(FlipV); }
    bool isConnector() const { return getFlag(Connector); }
    bool hasAnchor() const { return getFlag(HaveAnchor); }
    bool isBackground() const { return getFlag(Background); }
    bool hasShapeType() const { return getFlag(HaveShapeType); }

private:
    uint32_t m_shapeId = 0;
    uint32_t m_flags = 0;
};

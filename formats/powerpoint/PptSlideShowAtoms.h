#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptColor.h"
#include "foundation/base/CsString.h"
#include "foundation/containers/ChVector.h"

enum PptSlideTransSpeedType : int32_t
{
    PptSlideTransSpeed_slow = 0,
    PptSlideTransSpeed_medium = 1,
    PptSlideTransSpeed_fast = 2
};

// A slide's transition and timing in a slide show (type 1017).
class PptSSSlideInfoAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x03F9 };

    PptSSSlideInfoAtom() : PptAtom(RecordType, 0) { clearFields(); }
    explicit PptSSSlideInfoAtom(const EshHeader& header) : PptAtom(header) { clearFields(); }
    bool accept(EshVisitor& visitor) override;

    // A speed outside slow to fast is stored as fast.
    void setSpeed(PptSlideTransSpeedType speed);
    PptSlideTransSpeedType getSpeed() const { return m_speed; }

    int32_t m_slideTime;
    int32_t m_soundId;
    uint8_t m_direction;
    int32_t m_effectType; // a byte value
    uint16_t m_flags;

private:
    void clearFields();

    PptSlideTransSpeedType m_speed;
};

// How the slide show runs (type 1025). The slide-range and named-show bits
// (0x4, 0x8) and the browse and kiosk bits (0x10, 0x20) are kept unshifted.
class PptSSDocInfoAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0401 };

    PptSSDocInfoAtom() : PptAtom(RecordType, 0) { clearFields(); }
    explicit PptSSDocInfoAtom(const EshHeader& header) : PptAtom(header) { clearFields(); }
    bool accept(EshVisitor& visitor) override;

    PptColor m_penColour;
    uint16_t m_firstSlide;
    uint16_t m_lastSlide;
    CsString m_namedShow;
    bool m_autoAdvance;
    bool m_skipBuilds;
    uint32_t m_rangeBits;
    uint32_t m_browseBits;
    bool m_skipNarration;
    bool m_loop;
    bool m_hideScrollBar;

private:
    void clearFields();
};

// The slide ids of a named (custom) show (type 1042).
class PptNamedShowSlidesAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0412 };

    PptNamedShowSlidesAtom() : PptAtom(RecordType, 0), m_ids(10) {}
    explicit PptNamedShowSlidesAtom(const EshHeader& header) : PptAtom(header), m_ids(10) {}
    bool accept(EshVisitor& visitor) override;

    uint32_t getSlideIDCount() const { return m_ids.m_count; }
    // CsException 1005 for an index not below the count.
    uint32_t getSlideIDAt(uint32_t index) const { return m_ids.at(index); }
    void setSlideIDAt(uint32_t index, uint32_t id) { m_ids.at(index) = id; }
    // New entries are 0; existing ones stay.
    void setSlideIDCount(uint32_t count);

private:
    ChVector<uint32_t> m_ids;
};

// The slide view's guide and snap settings (type 1022).
class PptSlideViewInfoAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x03FE };

    PptSlideViewInfoAtom() : PptAtom(RecordType, 0), m_showGuides(false), m_snapToGrid(false), m_snapToShape(false) {}
    explicit PptSlideViewInfoAtom(const EshHeader& header)
        : PptAtom(header), m_showGuides(false), m_snapToGrid(false), m_snapToShape(false)
    {
    }
    bool accept(EshVisitor& visitor) override;

    bool m_showGuides;
    bool m_snapToGrid;
    bool m_snapToShape;
};

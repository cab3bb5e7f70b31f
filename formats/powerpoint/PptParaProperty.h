#pragma once
#include <cstdint>

#include "formats/powerpoint/PptColor.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/ChVector.h"

class PptTextRulerAtom;

// A tab stop: its kind and its position.
class PptTab : public ChAutoPointable
{
public:
    PptTab() : m_type(0), m_position(0) {}
    PptTab(int16_t type, uint16_t position) : m_type(type), m_position(position) {}
    PptTab(const PptTab&) = default;
    PptTab& operator=(const PptTab&) = default;

    int16_t m_type;
    uint16_t m_position;
};

// A sparse set of paragraph attributes: a bit of the mask says the attribute
// is present and overrides what the master style gives.
class PptParaProperty : public ChAutoPointable
{
public:
    enum : uint32_t
    {
        HasBullet = 0x1,
        BulletHasFont = 0x2,
        BulletHasColour = 0x4,
        BulletHasSize = 0x8,
        BulletFontDefined = 0x10,
        BulletColourDefined = 0x20,
        BulletSizeDefined = 0x40,
        BulletCharDefined = 0x80,
        LeftMarginDefined = 0x100,
        MemoryValueDefined = 0x200,
        IndentDefined = 0x400,
        AlignmentDefined = 0x800,
        LineSpacingDefined = 0x1000,
        SpaceBeforeDefined = 0x2000,
        SpaceAfterDefined = 0x4000,
        DefaultTabDefined = 0x8000,
        FontAlignmentDefined = 0x10000,
        CharWrapDefined = 0x20000,
        WordWrapDefined = 0x40000,
        OverflowDefined = 0x80000,
        TabStopsDefined = 0x100000,
        TextDirectionDefined = 0x200000
    };

    PptParaProperty();
    PptParaProperty(const PptParaProperty&) = delete;
    ~PptParaProperty() override;
    virtual PptParaProperty& operator=(const PptParaProperty& other);

    // Every attribute to its default, the mask to 0, no tab stops.
    void reset();
    // The mask becomes exactly mask, then each attribute it names takes a
    // default (some bits bring others along); other attributes stay.
    void reset(uint32_t mask);
    // Overlays the attributes other defines; the masks are joined.
    void apply(const PptParaProperty& other);
    // Takes one level (0 to 4) of a text ruler; another level takes nothing.
    void apply(const PptTextRulerAtom& ruler, uint16_t level);

    uint32_t getTabCount() const { return m_tabs.m_count; }
    // Stop i, or null when i is not below the count.
    PptTab* getTab(int16_t index) const;
    // Appends a copy of the stop.
    void addTab(const PptTab& tab);
    void clearTabs();

    // Character wrap 1, word wrap 2, overflow 4, from the mask bits.
    int16_t getWrapFlags() const;
    // Stores the value and adds the mask bits of its set bits.
    void setWrapFlags(int16_t flags);

    uint32_t m_mask;
    uint16_t m_bulletFlags;
    uint16_t m_bulletChar;
    uint16_t m_bulletFont;
    uint16_t m_bulletSize;
    PptColor m_bulletColour;
    int32_t m_alignment;
    int16_t m_lineSpacing;
    int16_t m_spaceBefore;
    int16_t m_spaceAfter;
    int16_t m_leftMargin;
    int16_t m_memoryValue; // kept in memory only, never read or written
    int16_t m_indent;
    int32_t m_fontAlignment;
    int16_t m_defaultTab;
    uint16_t m_wrapFlags; // as last set
    int16_t m_textDirection;
    uint8_t m_flag; // stored and copied for the style reader and writer
    // A file's set that gave bullet flags without the has-bullet bit: the
    // mask bits it gave (0 otherwise) and the flags, so that the writer
    // leaves has-bullet out again while the flags are unchanged.
    uint8_t m_readBulletMask;
    uint16_t m_readBulletFlags;
    // A file's set that gave some of the three wrap bits, not all: those
    // bits (shifted to bits 0-2; 0 otherwise), so that the writer gives the
    // file's set back as it was read.
    uint8_t m_readWrapBits;

private:
    ChVector<PptTab*> m_tabs;
};

// A run of characters at one indent level with one paragraph property set.
class PptParaRun : public ChAutoPointable
{
public:
    PptParaRun() : m_length(0), m_level(0), m_noProperties(false) {}
    PptParaRun(const PptParaRun&) = delete;
    virtual PptParaRun& operator=(const PptParaRun& other);

    uint32_t m_length;
    uint16_t m_level;
    PptParaProperty m_properties;
    // The run was read from a record that carries no paragraph properties.
    bool m_noProperties;
};

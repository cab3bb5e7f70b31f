/*
 * Holds a sparse set of paragraph attributes and layers one set over another: a value overrides
 * what lies below it where its bit in m_mask is set. Values reach a set by assignment, by apply()
 * from another set, or by apply() from one level of a text ruler, and the later layer wins. The
 * set owns its tab stops as heap copies, so the paths that replace them go through clearTabs() and
 * addTab().
 */
#include "formats/powerpoint/PptParaProperty.h"

#include "formats/powerpoint/PptTextRulerAtom.h"

PptParaProperty::PptParaProperty() : m_tabs(10)
{
    m_bulletColour.m_colour = CsColour(0u);
    m_bulletColour.m_index = PptColor::Undefined;
    m_flag = 0;
    reset();
}

PptParaProperty::~PptParaProperty()
{
    clearTabs();
}

void PptParaProperty::reset()
{
    clearTabs();
    m_mask = 0;
    m_bulletFlags = 0;
    m_bulletChar = 0x2022;
    m_bulletFont = 0;
    m_bulletSize = 100;
    m_bulletColour.m_colour = CsColour(0u);
    m_bulletColour.m_index = 0;
    m_alignment = 0;
    m_lineSpacing = 100;
    m_spaceBefore = 0;
    m_spaceAfter = 0;
    m_leftMargin = 0;
    m_memoryValue = 0;
    m_indent = 288;
    m_fontAlignment = 0;
    m_defaultTab = 576;
    m_wrapFlags = 0;
    m_textDirection = 0;
    m_flag = 0;
    m_readBulletMask = 0;
    m_readBulletFlags = 0;
    m_readWrapBits = 0;
}

// The tests read the argument, not m_mask, so bits added on the way trigger no further defaults.
// The left margin and the colour index become 288 and Undefined here, where the full reset() gives
// 0.
void PptParaProperty::reset(uint32_t mask)
{
    m_mask = mask;
    m_readBulletMask = 0;
    m_readWrapBits = 0;
    if (mask & BulletCharDefined)
        m_bulletChar = 0x2022;
    if (mask & BulletFontDefined)
    {
        m_bulletFont = 0;
        m_bulletFlags |= 2;
        // 0x12 is BulletFontDefined with BulletHasFont: reset(0x10) leaves m_mask at 0x12. The
        // size step below pairs its bits in the same way with 0x48.
        m_mask |= 0x12;
    }
    if (mask & BulletSizeDefined)
    {
        m_bulletSize = 100;
        m_bulletFlags |= 8;
        m_mask |= 0x48;
    }
    if (mask & BulletColourDefined)
    {
        m_bulletColour.m_colour = CsColour(0u);
        m_bulletColour.m_index = PptColor::Undefined;
    }
    if (mask & AlignmentDefined)
        m_alignment = 0;
    if (mask & LineSpacingDefined)
        m_lineSpacing = 100;
    if (mask & SpaceBeforeDefined)
        m_spaceBefore = 0;
    if (mask & SpaceAfterDefined)
        m_spaceAfter = 0;
    if (mask & LeftMarginDefined)
        m_leftMargin = 288;
    if (mask & MemoryValueDefined)
        m_memoryValue = 0;
    if (mask & IndentDefined)
        m_indent = 288;
    if (mask & FontAlignmentDefined)
        m_fontAlignment = 0;
    if (mask & WordWrapDefined)
    {
        m_wrapFlags = 7;
        m_mask |= CharWrapDefined;
    }
    if (mask & DefaultTabDefined)
        m_defaultTab = 576;
    if (mask & TextDirectionDefined)
        m_textDirection = 0;
}

PptParaProperty& PptParaProperty::operator=(const PptParaProperty& other)
{
    // Without this test reset() would delete the source's own tab stops before they are copied.
    if (this == &other)
        return *this;
    reset();
    m_flag = other.m_flag;
    m_mask = other.m_mask;
    m_bulletFlags = other.m_bulletFlags;
    m_bulletChar = other.m_bulletChar;
    m_bulletFont = other.m_bulletFont;
    m_bulletSize = other.m_bulletSize;
    m_bulletColour = other.m_bulletColour;
    m_alignment = other.m_alignment;
    m_lineSpacing = other.m_lineSpacing;
    m_spaceBefore = other.m_spaceBefore;
    m_spaceAfter = other.m_spaceAfter;
    m_leftMargin = other.m_leftMargin;
    m_memoryValue = other.m_memoryValue;
    m_indent = other.m_indent;
    m_fontAlignment = other.m_fontAlignment;
    m_defaultTab = other.m_defaultTab;
    m_wrapFlags = other.m_wrapFlags;
    m_textDirection = other.m_textDirection;
    m_readBulletMask = other.m_readBulletMask;
    m_readBulletFlags = other.m_readBulletFlags;
    m_readWrapBits = other.m_readWrapBits;
    // Both sets delete their own stops, so sharing the pointers would free each stop twice.
    for (uint32_t i = 0; i < other.m_tabs.m_count; ++i)
        addTab(*other.m_tabs.m_vector[i]);
    return *this;
}

void PptParaProperty::apply(const PptParaProperty& other)
{
    if (this == &other)
        return;
    const uint32_t m = other.m_mask;
    if (m & HasBullet)
    {
        // Flags taken whole keep what the file left out; mixed with flags of
        // this set they are written as the set now has them.
        const bool own = (m_mask & 0xFu) != 0;
        // With m_mask 0x2 here, a kept mask of 0x4 in other becomes 0; with none of the low four
        // bits set here it stays 0x4.
        m_readBulletMask = own ? 0 : other.m_readBulletMask;
        m_readBulletFlags = other.m_readBulletFlags;
        m_bulletFlags = other.m_bulletFlags;
    }
    if (m & BulletFontDefined)
        m_bulletFont = other.m_bulletFont;
    if (m & BulletColourDefined)
        m_bulletColour = other.m_bulletColour;
    if (m & BulletSizeDefined)
        m_bulletSize = other.m_bulletSize;
    if (m & BulletCharDefined)
        m_bulletChar = other.m_bulletChar;
    if (m & LeftMarginDefined)
        m_leftMargin = other.m_leftMargin;
    if (m & MemoryValueDefined)
        m_memoryValue = other.m_memoryValue;
    if (m & IndentDefined)
        m_indent = other.m_indent;
    if (m & FontAlignmentDefined)
        m_fontAlignment = other.m_fontAlignment;
    if (m & AlignmentDefined)
        m_alignment = other.m_alignment;
    if (m & LineSpacingDefined)
        m_lineSpacing = other.m_lineSpacing;
    if (m & SpaceBeforeDefined)
        m_spaceBefore = other.m_spaceBefore;
    if (m & SpaceAfterDefined)
        m_spaceAfter = other.m_spaceAfter;
    if (m & TabStopsDefined)
    {
        clearTabs();
        for (uint32_t i = 0; i < other.m_tabs.m_count; ++i)
            addTab(*other.m_tabs.m_vector[i]);
    }
    if (m & DefaultTabDefined)
        m_defaultTab = other.m_defaultTab;
    if (m & TextDirectionDefined)
        m_textDirection = other.m_textDirection;
    // Joined last, because the bullet step above needs the mask from before this layer.
    m_mask |= m;
}

void PptParaProperty::apply(const PptTextRulerAtom& ruler, uint16_t level)
{
    // A level past the end would index outside the per-level arrays and test bits with another
    // meaning.
    if (level >= PptTextRulerAtom::LevelCount)
        return;
    // Bits 3 to 7 flag the left indents and bits 8 to 12 the first-line indents: level 2 tests bit
    // 5 here and bit 10 below.
    if (ruler.m_mask & (1u << (level + 3)))
    {
        m_leftMargin = static_cast<int16_t>(ruler.m_leftIndent[level]);
        m_mask |= LeftMarginDefined;
    }
    if (ruler.m_mask & (1u << (level + 8)))
    {
        m_indent = static_cast<int16_t>(ruler.m_firstLine[level]);
        m_mask |= IndentDefined;
    }
    if (ruler.m_mask & PptTextRulerAtom::DefaultTabPresent)
    {
        m_defaultTab = static_cast<int16_t>(ruler.m_defaultTab);
        m_mask |= DefaultTabDefined;
    }
    if (ruler.m_mask & PptTextRulerAtom::TabStopsPresent)
    {
        clearTabs();
        // A null from getTab() ends the list. The mask bit is set per stop, so a ruler with an
        // empty list removes the old stops without adding the bit.
        for (int16_t i = 0; const PptTab* tab = ruler.getTab(i); ++i)
        {
            addTab(*tab);
            m_mask |= TabStopsDefined;
            // Leaves before ++i could carry the 16-bit index past 32767.
            if (i == INT16_MAX)
                break;
        }
    }
}

PptTab* PptParaProperty::getTab(int16_t index) const
{
    if (index < 0 || index >= static_cast<int16_t>(m_tabs.m_count))
        return nullptr;
    // The set stays the owner; the pointer is dead after clearTabs(), which reset() and assignment
    // also call.
    return m_tabs.m_vector[index];
}

void PptParaProperty::addTab(const PptTab& tab)
{
    PptTab* copy = new PptTab(tab);
    // Until push_back() succeeds nothing else owns the copy, so a failure has to free it here.
    try
    {
        m_tabs.push_back(copy);
    }
    catch (...)
    {
        delete copy;
        throw;
    }
}

void PptParaProperty::clearTabs()
{
    for (uint32_t i = 0; i < m_tabs.m_count; ++i)
        delete m_tabs.m_vector[i];
    // Old pointers may remain in m_vector beyond the count, so loops must stop at m_count.
    m_tabs.m_count = 0;
}

int16_t PptParaProperty::getWrapFlags() const
{
    // Built from the mask and not from m_wrapFlags, so bits joined in by apply() show up too.
    int16_t flags = 0;
    if (m_mask & CharWrapDefined)
        flags |= 1;
    if (m_mask & WordWrapDefined)
        flags |= 2;
    if (m_mask & OverflowDefined)
        flags |= 4;
    return flags;
}

void PptParaProperty::setWrapFlags(int16_t flags)
{
    m_wrapFlags = static_cast<uint16_t>(flags);
    // Mask bits are added and not removed: after setWrapFlags(6) and then setWrapFlags(1) on a new
    // set, m_wrapFlags is 1 but getWrapFlags() returns 7.
    if (flags & 1)
        m_mask |= CharWrapDefined;
    if (flags & 2)
        m_mask |= WordWrapDefined;
    if (flags & 4)
        m_mask |= OverflowDefined;
}

PptParaRun& PptParaRun::operator=(const PptParaRun& other)
{
    if (this == &other)
        return *this;
    m_length = other.m_length;
    m_level = other.m_level;
    // Goes through the property set's own assignment, so the two runs share no tab stops.
    m_properties = other.m_properties;
    m_noProperties = other.m_noProperties;
    return *this;
}

/*
 * Turns PowerPoint character and paragraph properties into the device's runs, then edits text and
 * runs together for bullets, symbol fonts and build steps. The driver must be set and the font
 * table filled before runs are appended, because map uses both at once. A paragraph run has its
 * entry at the same index in the bullet lists, and a character run in m_symbolFonts; code that
 * adds, splits or removes a run must do the same to its lists. The resolve passes take a text that
 * begins at offset within the runs, so a text position plus offset is a run position.
 */
#include "engines/presentation/renderer/PptFlowLayout.h"

#include <cstdlib>

#include "engines/presentation/renderer/PptAnimationResolver.h"
#include "engines/presentation/renderer/PptListCounter.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/powerpoint/PptBulletStyle.h"
#include "formats/powerpoint/PptCharProperty.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "foundation/base/ChCharSet.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {
namespace Renderer {

CsColour pptSchemeColour(const EshColorScheme& scheme, uint16_t index)
{
    const EshHostColorScheme* host = scheme.getHostScheme();
    const CsColour* colour = host ? host->getSchemeColor(index) : nullptr;
    return colour ? *colour : CsColour(0x000000u);
}

PptFlowLayout::PptFlowLayout()
    : m_fonts(10), m_bulletStyles(10), m_levels(10), m_bulletChars(10), m_bulletHasFont(10), m_bulletFonts(10),
      m_bulletHasColour(10), m_bulletColours(10), m_bulletSizes(10), m_symbolFonts(10), m_textLength(0)
{
}

PptFlowLayout::~PptFlowLayout()
{
    reset();
}

// The bullet styles are owned through plain pointers and have to be deleted before their list is
// emptied. The font table outlives a reset; clearFontTable empties it.
void PptFlowLayout::reset()
{
    TlFlowLayout::reset();
    for (uint32_t i = 0; i < m_bulletStyles.m_count; ++i)
        delete m_bulletStyles[i];
    m_bulletStyles.resize(0);
    m_levels.resize(0);
    m_bulletChars.resize(0);
    m_bulletHasFont.resize(0);
    m_bulletFonts.resize(0);
    m_bulletHasColour.resize(0);
    m_bulletColours.resize(0);
    m_bulletSizes.resize(0);
    m_symbolFonts.resize(0);
    m_textLength = 0;
}

// Only the pointer is kept and it is not deleted here, so the atom must live as long as the table
// is used. Its place in the table is the index the properties refer to, which makes the order of
// the calls matter.
void PptFlowLayout::appendFont(const PptFontEntityAtom* font)
{
    if (!font)
        throw CsException(1004);
    m_fonts.push_back(font);
}

void PptFlowLayout::clearFontTable()
{
    m_fonts.resize(0);
}

// An index outside the table leaves the format as it was: a bullet then stays in its text's font,
// and a run made by map keeps the empty face.
void PptFlowLayout::takeFont(MfGdiCharacterRun::CHARACTER_FORMAT& format, uint32_t fontIndex) const
{
    if (fontIndex >= m_fonts.m_count)
        return;
    const PptFontEntityAtom& font = *m_fonts[fontIndex];
    format.m_charSet = font.m_charSet;
    // 0xF3 keeps the pitch in bits 0 and 1 and the family in bits 4 to 7 and clears the two
    // between: 0x26 becomes 0x22.
    format.m_pitchAndFamily = static_cast<uint8_t>(font.m_pitchAndFamily & 0xF3u);
    format.m_faceName = font.getFaceName();
}

// Chooses one font index, fills a format from the table and the property, and has the driver make
// a run of the given count. An index past the end of the table falls back to font 0, and sizes are
// multiplied to eighths, so 18 becomes 144.
MfGdiCharacterRun* PptFlowLayout::map(const PptCharProperty& property, uint32_t count,
                                      const EshColorScheme& scheme) const
{
    if (!m_driver)
        throw CsException(1004);
    const uint16_t none = 0xFFFFu;
    // The run's own typeface first, as LibreOffice sets Latin text: the
    // ANSI and east-Asian typefaces only stand in when it names none (a
    // .ppt LibreOffice writes gives DejaVu Sans as the east-Asian typeface
    // of text set in Arial).
    uint32_t font;
    if ((property.m_attributeMask & PptCharProperty::FontDefined) && property.m_font != none)
        font = property.m_font;
    else if ((property.m_attributeMask & PptCharProperty::AnsiFontDefined) && property.m_ansiFont != none)
        font = property.m_ansiFont;
    else if ((property.m_attributeMask & PptCharProperty::EastAsianFontDefined) && property.m_eastAsianFont != none)
        font = property.m_eastAsianFont;
    else
        font = property.m_font == none ? 0u : property.m_font;
    if (font >= m_fonts.m_count)
        font = 0;

    MfGdiCharacterRun::CHARACTER_FORMAT format;
    // Without a font table the face stays empty and the device takes its
    // default family.
    format.m_charSet = 0;
    format.m_pitchAndFamily = 0;
    takeFont(format, font);
    format.m_size = static_cast<uint32_t>(property.m_size) * 8u;
    const uint16_t style = property.m_style;
    format.m_weight = (style & PptCharProperty::Bold) ? 700 : 400;
    uint16_t flags = 0;
    if (style & PptCharProperty::Bold)
        flags |= MfGdiCharacterRun::STYLE_BOLD;
    if (style & PptCharProperty::Italic)
        flags |= MfGdiCharacterRun::STYLE_ITALIC;
    if (style & PptCharProperty::Underline)
        flags |= MfGdiCharacterRun::STYLE_UNDERLINE;
    if (style & PptCharProperty::Extended)
        flags |= MfGdiCharacterRun::STYLE_STRIKE;
    if (style & (PptCharProperty::Shadowed | PptCharProperty::Embossed))
        flags |= MfGdiCharacterRun::STYLE_SHADOW;
    // Just the sign of the position is used; how far the text is raised or lowered is not passed
    // on.
    if (property.m_position < 0)
        flags |= MfGdiCharacterRun::STYLE_SUBSCRIPT;
    else if (property.m_position > 0)
        flags |= MfGdiCharacterRun::STYLE_SUPERSCRIPT;
    format.m_styleFlags = flags;
    // A colour is either explicit or an index into the scheme. Without one the text takes scheme
    // entry 1, the entry bulletColour ends on too.
    if (property.m_attributeMask & PptCharProperty::ColourDefined)
        format.m_textColour = property.m_colour.m_index == PptColor::Explicit
                                  ? property.m_colour.m_colour
                                  : pptSchemeColour(scheme, static_cast<uint16_t>(property.m_colour.m_index));
    else
        format.m_textColour = pptSchemeColour(scheme, 1);
    format.m_backgroundColour = pptSchemeColour(scheme, 0);
    format.m_secondColour = pptSchemeColour(scheme, 5);
    format.m_underlineColourSet = property.isUnderlineColourDefined();
    format.m_underlineColour = property.m_underlineColour;
    format.m_heavyUnderline = property.isHeavyUnderline();
    format.m_reserved1 = 0;
    format.m_reserved2 = 0;
    return m_driver->CreateCharacterRun(count, format);
}

MfGdiParagraphRun* PptFlowLayout::map(const PptParaProperty& property, uint32_t count) const
{
    if (!m_driver)
        throw CsException(1004);
    MfGdiParagraphRun::PARAGRAPH_FORMAT format;
    format.m_flags = 0;
    format.m_bulletFlags = static_cast<uint16_t>(property.m_bulletFlags & 1u);
    format.m_rightIndent = (property.m_mask & PptParaProperty::MemoryValueDefined) ? property.m_memoryValue : 0;
    format.m_leftIndent = property.m_leftMargin;
    // Relative to the left indent: a margin of 216 with an indent of 0 gives -216, a first line
    // that hangs to the left by the margin's width.
    format.m_firstLineOffset = static_cast<int32_t>(property.m_indent) - property.m_leftMargin;
    switch (property.m_alignment)
    {
    case 0:
        format.m_alignment = MfGdiParagraphRun::ALIGN_LEFT;
        break;
    case 2:
        format.m_alignment = MfGdiParagraphRun::ALIGN_RIGHT;
        break;
    case 3:
        format.m_alignment = MfGdiParagraphRun::ALIGN_JUSTIFY;
        break;
    default:
        format.m_alignment = MfGdiParagraphRun::ALIGN_CENTRE;
        break;
    }
    for (uint32_t i = 0; i < property.getTabCount(); ++i)
    {
        const PptTab* tab = property.getTab(static_cast<int16_t>(i));
        if (!tab)
            break;
        const uint8_t kind = tab->m_type == 1   ? MfGdiTabStop::TAB_CENTRE
                             : tab->m_type == 2 ? MfGdiTabStop::TAB_RIGHT
                                                : MfGdiTabStop::TAB_LEFT;
        format.m_tabStops.push_back(MfGdiTabStop(kind, static_cast<int16_t>(tab->m_position)));
    }
    format.m_spaceBefore = std::abs(static_cast<int32_t>(property.m_spaceBefore));
    format.m_spaceAfter = std::abs(static_cast<int32_t>(property.m_spaceAfter));
    // Line spacing in percent of a line (1.2 times the font size, as the
    // presentation program measures a single line; 100 when the text does
    // not say), or below zero an exact height in master units.
    const int32_t spacing =
        (property.m_mask & PptParaProperty::LineSpacingDefined) ? static_cast<int16_t>(property.m_lineSpacing) : 100;
    // The sign picks the rule: 90 is 90 percent, -288 an exact height of 288, and 0 goes the
    // percent way.
    if (spacing < 0)
    {
        format.m_lineSpacingRule = MfGdiParagraphRun::SPACING_EXACT;
        format.m_lineSpacingValue = -spacing;
    }
    else
    {
        format.m_lineSpacingRule = MfGdiParagraphRun::SPACING_PERCENT_OF_SIZE;
        format.m_lineSpacingValue = spacing;
    }
    format.m_reserved4 = 0;
    format.m_defaultTabWidth = property.m_defaultTab;
    format.m_flagByte = property.m_textDirection != 0 ? 1 : 0;
    return m_driver->CreateParagraphRun(count, format);
}

// map comes first because it may throw, and nothing has been appended by then. The run then gets
// one entry in each of the eight lists, even where the property defines no value, since the lists
// are read by the run's index. The bullet style is a merged copy that this object deletes.
void PptFlowLayout::appendRun(const PptParaProperty& property, const PptBulletStyle& bulletStyle, uint16_t level,
                              uint32_t count)
{
    MfGdiParagraphRun* run = map(property, count);
    TlFlowLayout::appendRun(run);
    PptBulletStyle* style = new PptBulletStyle;
    style->merge(bulletStyle);
    m_bulletStyles.push_back(style);
    m_levels.push_back(level);
    m_bulletChars.push_back(property.m_bulletChar);
    m_bulletHasFont.push_back((property.m_bulletFlags & 2u) != 0);
    m_bulletFonts.push_back(property.m_bulletFont);
    m_bulletHasColour.push_back((property.m_bulletFlags & 4u) != 0);
    m_bulletColours.push_back(property.m_bulletColour);
    // 0 stands for no size of its own and makes bulletSize keep the text's size.
    m_bulletSizes.push_back((property.m_bulletFlags & 8u) ? static_cast<int16_t>(property.m_bulletSize) : 0);
}

void PptFlowLayout::appendRun(const PptCharProperty& property, uint32_t count, const EshColorScheme& scheme)
{
    MfGdiCharacterRun* run = map(property, count, scheme);
    TlFlowLayout::appendRun(run);
    m_symbolFonts.push_back(static_cast<int16_t>(property.m_symbolFont));
}

void PptFlowLayout::setDefault(const PptParaProperty& property)
{
    takeDefaults(map(property, m_textLength));
}

void PptFlowLayout::setDefault(const PptCharProperty& property, const EshColorScheme& scheme)
{
    takeDefaults(map(property, m_textLength, scheme));
}

const MfGdiParagraphRun::PARAGRAPH_FORMAT& PptFlowLayout::getParagraphFormat(uint32_t index) const
{
    return m_paraRuns.at(index)->GetParagraphFormat();
}

void PptFlowLayout::setParagraphFormat(uint32_t index, const MfGdiParagraphRun::PARAGRAPH_FORMAT& format)
{
    m_paraRuns.at(index)->SetParagraphFormat(format);
}

// Checks the rule the other methods depend on: eight lists as long as the paragraph runs, and the
// symbol fonts as long as the character runs. Lengths are compared, not contents.
bool PptFlowLayout::listsParallel() const
{
    const uint32_t n = m_paraRuns.m_count;
    return m_bulletStyles.m_count == n && m_levels.m_count == n && m_bulletChars.m_count == n &&
           m_bulletHasFont.m_count == n && m_bulletFonts.m_count == n && m_bulletHasColour.m_count == n &&
           m_bulletColours.m_count == n && m_bulletSizes.m_count == n && m_symbolFonts.m_count == m_charRuns.m_count;
}

// Drops the symbol font with its run; otherwise each later run would read its neighbour's entry.
// The test lets a list that is shorter than the runs pass without an error.
void PptFlowLayout::removeCharRun(uint32_t index)
{
    TlFlowLayout::removeCharRun(index);
    if (index < m_symbolFonts.m_count)
        m_symbolFonts.erase(index);
}

void PptFlowLayout::removeParaRun(uint32_t index)
{
    TlFlowLayout::removeParaRun(index);
    if (index < m_bulletStyles.m_count)
    {
        delete m_bulletStyles[index];
        m_bulletStyles.erase(index);
    }
    if (index < m_levels.m_count)
        m_levels.erase(index);
    if (index < m_bulletChars.m_count)
        m_bulletChars.erase(index);
    if (index < m_bulletHasFont.m_count)
        m_bulletHasFont.erase(index);
    if (index < m_bulletFonts.m_count)
        m_bulletFonts.erase(index);
    if (index < m_bulletHasColour.m_count)
        m_bulletHasColour.erase(index);
    if (index < m_bulletColours.m_count)
        m_bulletColours.erase(index);
    if (index < m_bulletSizes.m_count)
        m_bulletSizes.erase(index);
}

// The resolve passes call this before they walk the runs, with offset plus the text's length,
// because the runs also cover the text in front of offset.
void PptFlowLayout::fitToText(uint32_t length)
{
    // A text nobody appended character runs for gets its default as a run,
    // so that the passes can split it.
    if (m_charRuns.m_count == 0 && m_defaultCharRun)
    {
        MfGdiCharacterRun* run = m_defaultCharRun->clone();
        run->m_count = length;
        m_charRuns.push_back(run);
        m_symbolFonts.push_back(-1);
    }
    fitRunsTo(length);
}

// A paragraph ends at a carriage return or a line feed. A vertical tab (0x000B) does not end one,
// so text with such a line break inside gets a single bullet.
bool PptFlowLayout::isFlowBreak(unsigned short c) const
{
    return c == 0x000D || c == 0x000A;
}

uint32_t PptFlowLayout::findBreak(const CsString& text, uint32_t from, uint32_t to) const
{
    if (to > text.m_ulCount)
        to = text.m_ulCount;
    for (uint32_t i = from; i < to; ++i)
        if (isFlowBreak(text.m_pBuffer[i]))
            return i;
    return CsStringNotFound;
}

namespace {

// The run holding the position; the last run for a position at the end.
template <class Runs>
bool runAt(const Runs& runs, uint32_t position, uint32_t& index)
{
    if (runs.m_count == 0)
        return false;
    // 64 bits wide, so that the counts of many runs cannot wrap the sum. With counts 5 and 7,
    // position 4 is in run 0, position 5 in run 1, and 12 or more gives run 1 as well.
    uint64_t sum = 0;
    for (uint32_t i = 0; i < runs.m_count; ++i)
    {
        sum += runs[i]->m_count;
        if (position < sum)
        {
            index = i;
            return true;
        }
    }
    index = runs.m_count - 1;
    return true;
}

} // namespace

// Both kinds of run cover the same text, so a change of its length goes into one run of each kind.
// At a border the later run takes it: with character runs of 5 and 7, two units put in at position
// 5 make the second 9, which is how a bullet first gets the format of the text it precedes.
// Negative results stop at 0, and a run that reaches 0 is removed with its list entries.
void PptFlowLayout::adjustRunLengths(uint32_t position, int32_t delta)
{
    const int64_t length = static_cast<int64_t>(m_textLength) + delta;
    m_textLength = length < 0 ? 0u : static_cast<uint32_t>(length);
    uint32_t index = 0;
    if (runAt(m_paraRuns, position, index))
    {
        MfGdiParagraphRun* run = m_paraRuns[index];
        const int64_t count = static_cast<int64_t>(run->m_count) + delta;
        run->m_count = count < 0 ? 0u : static_cast<uint32_t>(count);
        if (run->m_count == 0)
            removeParaRun(index);
    }
    if (runAt(m_charRuns, position, index))
    {
        MfGdiCharacterRun* run = m_charRuns[index];
        const int64_t count = static_cast<int64_t>(run->m_count) + delta;
        run->m_count = count < 0 ? 0u : static_cast<uint32_t>(count);
        if (run->m_count == 0)
            removeCharRun(index);
    }
}

// Cuts the run holding the position into up to three and returns the index of the middle one. A
// run of 10 cut at offset 3 for 4 units becomes 3, 4 and 3, and the result is the old index plus
// one; at offset 0 there is no head and the index stays. The count is limited to what is left of
// the run, so a range over several runs takes one call for each.
uint32_t PptFlowLayout::splitCharRuns(uint32_t position, uint32_t count)
{
    uint32_t index = 0, offset = 0;
    charRunIndex(position, index, offset);
    MfGdiCharacterRun* run = m_charRuns.at(index);
    const int16_t symbol = m_symbolFonts.at(index);
    const uint32_t old = run->m_count;
    if (offset > old)
        offset = old;
    if (count > old - offset)
        count = old - offset;
    const uint32_t tail = old - count - offset;
    m_charRuns.erase(index);
    m_symbolFonts.erase(index);
    uint32_t at = index;
    if (offset != 0)
    {
        MfGdiCharacterRun* head = run->clone();
        head->m_count = offset;
        m_charRuns.insert(at, head);
        m_symbolFonts.insert(at, symbol);
        ++at;
    }
    // The original object becomes the middle piece, while head and tail are clones; the pieces
    // share the old run's symbol font.
    run->m_count = count;
    m_charRuns.insert(at, run);
    m_symbolFonts.insert(at, symbol);
    if (tail != 0)
    {
        MfGdiCharacterRun* rest = run->clone();
        rest->m_count = tail;
        m_charRuns.insert(at + 1, rest);
        m_symbolFonts.insert(at + 1, symbol);
    }
    return at;
}

// Copies the list entries of the run at from for a new run at at; from is the index before the
// insertion. Values go through a local first, so that insert is not handed a reference into the
// list it is changing. The style is a new object because reset and removeParaRun delete the
// entries one by one.
void PptFlowLayout::insertParaLists(uint32_t at, uint32_t from)
{
    PptBulletStyle* style = new PptBulletStyle;
    style->merge(*m_bulletStyles.at(from));
    m_bulletStyles.insert(at, style);
    const uint16_t level = m_levels.at(from);
    m_levels.insert(at, level);
    const uint16_t character = m_bulletChars.at(from);
    m_bulletChars.insert(at, character);
    const bool hasFont = m_bulletHasFont.at(from);
    m_bulletHasFont.insert(at, hasFont);
    const uint16_t font = m_bulletFonts.at(from);
    m_bulletFonts.insert(at, font);
    const bool hasColour = m_bulletHasColour.at(from);
    m_bulletHasColour.insert(at, hasColour);
    const PptColor colour = m_bulletColours.at(from);
    m_bulletColours.insert(at, colour);
    const int16_t size = m_bulletSizes.at(from);
    m_bulletSizes.insert(at, size);
}

// Makes the first paragraph a run by itself, so that it can be formatted apart from the rest: a
// run of 10 with its break at 3 becomes 4, break included, and 6. Nothing is cut when the first
// run has no break or the break is its last unit.
void PptFlowLayout::splitOffFirstParagraph(const CsString& text)
{
    fitToText(text.m_ulCount);
    if (m_paraRuns.m_count == 0)
        return;
    MfGdiParagraphRun* first = m_paraRuns[0];
    const uint32_t count = first->m_count;
    const uint32_t found = findBreak(text, 0, count);
    if (found == CsStringNotFound || found + 1 >= count)
        return;
    MfGdiParagraphRun* head = first->clone();
    head->m_count = found + 1;
    first->m_count = count - head->m_count;
    m_paraRuns.insert(0, head);
    insertParaLists(0, 0);

    // Cuts the character runs at the same place, unless one already starts there. A count up to
    // the end of the run leaves no tail.
    const uint32_t position = found + 1;
    uint32_t index = 0, offset = 0;
    charRunIndex(position, index, offset);
    if (offset != 0 && index < m_charRuns.m_count)
        splitCharRuns(position, m_charRuns[index]->m_count - offset);
}

namespace {

// The bullet character the paragraph asks for, in the bullet's font: the
// device draws a code of a symbol font (Wingdings, Symbol, ...) as the
// character it stands for, any other as itself. A control code, or none,
// draws the round bullet.
uint16_t drawnBullet(uint16_t stored)
{
    // A section sign some writers store as its two UTF-8 bytes in one unit.
    if (stored == 0xC2A7)
        return 0x25AA;
    return stored >= 0x20 && stored != 0xFFFF ? stored : 0x2022;
}

// The bullet's character size for a text of the size given: a share of
// it, or a size of its own; values outside both ranges leave it as it is.
uint32_t bulletSize(uint32_t textSize, int16_t stored)
{
    // The share is in percent, rounded to the nearest: 144 at 80 gives 115. A stored 0 is in
    // neither range. The product is taken in 64 bits so that a large text size cannot overflow it.
    if (stored >= 25 && stored <= 400)
        return static_cast<uint32_t>((uint64_t(textSize) * static_cast<uint32_t>(stored) + 50u) / 100u);
    // A negative size is whole points (as LibreOffice reads it, and as the
    // .pptx converter writes a size in points); sizes are in eighths.
    if (stored < 0 && stored >= -4000)
        return static_cast<uint32_t>(-stored) * 8u;
    return textSize;
}

} // namespace

// Walks back from the paragraph's run to run 0 and takes the first colour that is defined, so a
// run flagged for a bullet colour but without one inherits it from an earlier run. The loop tests
// and decrements in one step, which lets the unsigned index visit 0 and stop.
CsColour PptFlowLayout::bulletColour(uint32_t paraIndex, const EshColorScheme& scheme) const
{
    for (uint32_t j = paraIndex + 1; j-- > 0;)
    {
        const PptColor& colour = m_bulletColours.at(j);
        if (colour.m_index == PptColor::Undefined)
            continue;
        if (colour.m_index == PptColor::Explicit)
            return colour.m_colour;
        return pptSchemeColour(scheme, static_cast<uint16_t>(colour.m_index));
    }
    return pptSchemeColour(scheme, 1);
}

// Writes each bullet into the text itself, as a character run of its own in front of the
// paragraph, and keeps text, run lengths and loop positions in step as it goes. Call it once for a
// text, as a second call would put another bullet in front of the first.
void PptFlowLayout::resolveBullets(CsString& text, const EshColorScheme& scheme, uint32_t offset)
{
    fitToText(offset + text.m_ulCount);
    PptListCounter counter;
    // The numbering scheme and start number that each level's count runs
    // under: a numbered paragraph with another scheme or start begins a new
    // list at its level, as PowerPoint and LibreOffice number it.
    struct ListKey
    {
        bool set = false;
        int32_t scheme = 0;
        int16_t start = 0;
    } keys[PptListCounter::LevelCount];
    uint32_t sum = 0;
    for (uint32_t i = 0; i < m_paraRuns.m_count; ++i)
    {
        MfGdiParagraphRun* run = m_paraRuns[i];
        const MfGdiParagraphRun::PARAGRAPH_FORMAT& format = run->GetParagraphFormat();
        const PptBulletStyle& style = *m_bulletStyles.at(i);
        // A run that starts before offset belongs to earlier text and is skipped whole, but its
        // length still counts. With offset 10 and runs of 10 and 8, the second starts at text
        // position 0.
        if (sum < offset)
        {
            sum += run->m_count;
            continue;
        }
        if (!(format.m_bulletFlags & 1u))
        {
            counter.reset();
            sum += run->m_count;
            continue;
        }
        // Whether the run's bullets are characters (centred on their line)
        // or numbers (on the baseline).
        const bool numbered = (style.m_mask & PptBulletStyle::NumberedDefined) && (style.m_numberedFlag & 1u);
        if (!numbered)
        {
            // Bit 1 in the run's format asks for centring, whereas the same bit of
            // PptParaProperty's bullet flags says that the bullet has a font; map therefore passes
            // on bit 0 alone.
            MfGdiParagraphRun::PARAGRAPH_FORMAT centred = format;
            centred.m_bulletFlags = static_cast<uint16_t>(centred.m_bulletFlags | 2u);
            run->SetParagraphFormat(centred);
        }
        uint32_t s = sum - offset;
        uint32_t end = s + run->m_count;
        while (s < end)
        {
            const uint32_t found = findBreak(text, s, end);
            uint32_t paraEnd = found == CsStringNotFound ? end : found;
            // An empty paragraph, or a single unit left at the end of the run, gets no bullet or
            // number and leaves the counter as it was.
            if (!isFlowBreak(text.m_pBuffer[s]) && s + 1 != end)
            {
                CsString bullet;
                std::shared_ptr<const MfGdiRasterBitmap> picture;
                // Levels above 4 from a file number as level 4.
                const uint16_t level = m_levels.at(i) > 4 ? 4 : m_levels.at(i);
                if (numbered)
                {
                    // Compared with the level's last numbered paragraph: going from start 1 to
                    // start 5 at level 0 resets that level and leaves the others counting.
                    ListKey& key = keys[level];
                    if (key.set && (key.scheme != style.m_scheme || key.start != style.m_startNumber))
                        counter.reset(level);
                    key.set = true;
                    key.scheme = style.m_scheme;
                    key.start = style.m_startNumber;
                    style.getListBulletString(counter.nextCount(level), bullet);
                    // Numbers take the text's own font.
                    m_bulletHasFont.at(i) = false;
                }
                else
                {
                    // A character or picture bullet between two numbered paragraphs makes the
                    // second start over.
                    counter.reset();
                    if (style.isGraphical() && m_pictureBullets)
                        picture = m_pictureBullets(style.m_pictureIndex);
                    if (picture)
                    {
                        // Laid out as a bullet character of the text's
                        // font, drawn as the picture.
                        bullet.append(static_cast<unsigned short>(0x2022));
                    }
                    else if (style.isGraphical())
                    {
                        uint16_t character = 0;
                        style.getGraphicalBulletString(character);
                        if (character)
                            bullet.append(character);
                    }
                }
                // Still empty for a plain character bullet, and also when a numbering or picture
                // style gave no text, so the paragraph gets a bullet in each case.
                if (bullet.m_ulCount == 0)
                    bullet.append(drawnBullet(m_bulletChars.at(i)));
                bullet.append(static_cast<unsigned short>(' '));
                const uint32_t inserted = bullet.m_ulCount;
                // For "One" and its break with a bullet of 2 units, s is 0, end goes from 4 to 6
                // and paraEnd from 3 to 5. The runs must grow before the split, which then cuts
                // the 2 new units out of the run they were added to.
                insert(text, s, bullet);
                adjustRunLengths(offset + s, static_cast<int32_t>(inserted));
                end += inserted;
                paraEnd += inserted;
                const uint32_t index = splitCharRuns(offset + s, inserted);
                // A bullet in a font of its own keeps it: the symbol font of
                // the text it was split from is not applied to its codes.
                if (m_bulletHasFont.at(i) || picture)
                    m_symbolFonts.at(index) = -1;
                MfGdiCharacterRun* bulletRun = m_charRuns.at(index);
                MfGdiCharacterRun::CHARACTER_FORMAT characterFormat = bulletRun->m_format;
                // Bullets are neither underlined nor shadowed with their text.
                characterFormat.m_styleFlags = static_cast<uint16_t>(
                    characterFormat.m_styleFlags & ~(MfGdiCharacterRun::STYLE_UNDERLINE | MfGdiCharacterRun::STYLE_SHADOW));
                if (m_bulletHasFont.at(i) && !picture)
                    takeFont(characterFormat, m_bulletFonts.at(i));
                characterFormat.m_picture = picture;
                if (m_bulletHasColour.at(i))
                    characterFormat.m_textColour = bulletColour(i, scheme);
                // Based on the text run's size, which came with its format: 144 at 80 percent
                // gives 115, and a picture then 86.
                characterFormat.m_size = bulletSize(characterFormat.m_size, m_bulletSizes.at(i));
                // A picture bullet is drawn three quarters of the bullet's
                // size high, as LibreOffice draws it; its run takes that
                // size, so it makes its line no taller than a character
                // of it would.
                if (picture)
                    characterFormat.m_size = (characterFormat.m_size * 3u + 2u) / 4u;
                bulletRun->SetCharacterFormat(characterFormat);
            }
            s = paraEnd + 1;
        }
        // The count already includes the bullets put in above, so the sum still gives the next
        // run's start.
        sum += run->m_count;
    }
}

// Gives the characters from 0xF000 to 0xF0FF the symbol font of their run, splitting the run
// around them, before the text's codes are modified in place.
void PptFlowLayout::resolveMSUserDefinedUnicodeCharacters(CsString& text, uint32_t offset)
{
    fitToText(offset + text.m_ulCount);
    const uint32_t length = text.m_ulCount;
    auto isPrivate = [&text](uint32_t i) { return text.m_pBuffer[i] >= 0xF000 && text.m_pBuffer[i] <= 0xF0FF; };
    uint32_t i = 0;
    while (i < length && m_charRuns.m_count != 0)
    {
        if (!isPrivate(i))
        {
            ++i;
            continue;
        }
        uint32_t j = i;
        while (j < length && isPrivate(j))
            ++j;
        // Cut along the runs: each piece keeps its own run's symbol font.
        for (uint32_t p = i; p < j;)
        {
            uint32_t index = 0, within = 0;
            // Looked up again for each piece, as a split shifts the indexes. Six such characters
            // with 4 left in their run and the rest in the next are handled as 4 and 2.
            charRunIndex(offset + p, index, within);
            const uint32_t left = m_charRuns[index]->m_count - within;
            // The position is past the runs; without this the piece would be 0 and the loop would
            // not end.
            if (left == 0)
                break;
            const uint32_t piece = left < j - p ? left : j - p;
            // A run without a symbol font stays whole (a bullet keeps the
            // space that follows it in its own piece).
            const int16_t symbol = m_symbolFonts.at(index);
            if (symbol != -1)
            {
                const uint32_t at = splitCharRuns(offset + p, piece);
                MfGdiCharacterRun* run = m_charRuns[at];
                MfGdiCharacterRun::CHARACTER_FORMAT format = run->m_format;
                takeFont(format, static_cast<uint16_t>(symbol));
                run->SetCharacterFormat(format);
            }
            p += piece;
        }
        i = j;
    }
    // Has to come after the loop, which finds the characters by the codes they have before this
    // call.
    ChModifyMSUserDefinedChars(text.m_pBuffer, text.m_ulCount);
}

// Hides paragraphs whose build step has not come by blanking them, which leaves the text's length,
// the runs and the breaks unchanged. Run it after resolveBullets: the bullet's characters are then
// blanked too, while a paragraph blanked earlier would still get a bullet, since spaces do not
// make it empty.
void PptFlowLayout::resolveParaAnimation(CsString& text, PptAnimationResolver& resolver, uint32_t offset)
{
    if (text.m_ulCount == 0)
        return;
    fitToText(offset + text.m_ulCount);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < m_paraRuns.m_count; ++i)
    {
        const uint32_t count = m_paraRuns[i]->m_count;
        if (sum >= offset)
        {
            uint32_t s = sum - offset;
            const uint32_t end = s + count;
            while (s < end)
            {
                const uint32_t found = findBreak(text, s, end);
                const uint32_t paraEnd = found == CsStringNotFound ? end : found;
                // The level is the run's, but the resolver is asked once for each paragraph in it
                // that is not empty.
                if (paraEnd > s && !resolver.isParagraphRendered(m_levels.at(i)))
                    erase(text, s, paraEnd);
                s = paraEnd + 1;
            }
        }
        sum += count;
    }
}

void PptFlowLayout::erase(CsString& text, uint32_t from, uint32_t to)
{
    if (to > text.m_ulCount)
        to = text.m_ulCount;
    for (uint32_t i = from; i < to; ++i)
        if (!isFlowBreak(text.m_pBuffer[i]))
            text.m_pBuffer[i] = ' ';
}

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX

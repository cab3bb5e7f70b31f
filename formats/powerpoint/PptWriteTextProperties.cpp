// The sparse property sets of .ppt text and the records that hold them,
// written in the layouts the parser reads.
#include "formats/powerpoint/PptBinaryWriterVisitor.h"

#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBulletStyle.h"
#include "formats/powerpoint/PptCharFormatAtom.h"
#include "formats/powerpoint/PptCharProperty.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptMasterBulletStyleAtom.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptSmallTextAtoms.h"
#include "formats/powerpoint/PptTextRulerAtom.h"
#include "formats/powerpoint/PptTextSpecInfoAtom.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "formats/storage/SsrwOOStream.h"

namespace {

// Text properties go out as a mask followed by the fields whose bits it sets, so a reader finds a
// field only by walking the same bits in the same order. The record visits write what their layout
// puts first, such as a count, a length or a level number, and hand each run, level or set to the
// visits of the paragraph, character, special-info and bullet sets. Those share writeCharFields
// and writeTabs where layouts overlap. The order of the put calls is therefore the layout itself,
// and moving one shifts all that follows. Writing is not free of side effects: the visit of a
// paragraph set stores a new flag and a trimmed mask back into it.
const uint16_t kFont = 0x1;
const uint16_t kSize = 0x2;
const uint16_t kColour = 0x4;
const uint16_t kPosition = 0x8;
const uint16_t kEastAsianFont = 0x20;
const uint16_t kAnsiFont = 0x40;
const uint16_t kSymbolFont = 0x80;

// The two orders differ in where the further fonts stand. For the mask 0x23 the standard order
// gives font, East Asian font, size, and the master order gives font, size, East Asian font.
const uint16_t kStandardOrder[] = {kFont, kEastAsianFont, kAnsiFont, kSymbolFont, kSize, kColour, kPosition};
const uint16_t kMasterOrder[] = {kFont, kSize, kColour, kPosition, kEastAsianFont, kAnsiFont, kSymbolFont};
// Holds all sixteen bits once, also those without a field here, so that writeCharFields can
// account for every bit of a PptTxCFStyleAtom mask.
const uint16_t kFlagTable[] = {0x80,  0x40,  0x20,  0x1,    0x2,    0x4,    0x8,    0x10,
                               0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};

// The paragraph mask bits written: those with a field and those carried
// through without one (0x800000 to 0x2000000).
const uint32_t kWrittenParagraphMask = 0x03BFFDFFu;

} // namespace

// ---------------------------------------------------------------------------
// Property sets and runs

void PptBinaryWriterVisitor::writeCharFields(const PptCharProperty& set, const uint16_t* order, uint32_t count,
                                             bool zeroOthers)
{
    // The table decides the order of the fields, the mask only which of them appear. The count is
    // in entries, not bytes.
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint16_t bit = order[i];
        if (!(set.m_attributeMask & bit))
            continue;
        switch (bit)
        {
        case kFont: put(set.m_font); break;
        case kEastAsianFont: put(set.m_eastAsianFont); break;
        case kAnsiFont: put(set.m_ansiFont); break;
        case kSymbolFont: put(set.m_symbolFont); break;
        case kSize: put(set.m_size); break;
        case kColour: putColour(set.m_colour); break;
        case kPosition: put(set.m_position); break;
        // Reached only through kFlagTable, as the other two tables hold nothing but the bits
        // handled above. With zeroOthers a set bit without a field still takes a zero word, so the
        // fields after it keep their place: the mask 0x18 gives the position and then one zero
        // word.
        default:
            if (zeroOthers)
                put(uint16_t(0));
            break;
        }
    }
}

// Both masks are written even when zero, and the fields follow only where a mask calls for them.
// Plain runs come here with both switches false and get the standard order; only a derived master
// style asks for the master order.
void PptBinaryWriterVisitor::visit(PptCharProperty& set, bool master, bool standard)
{
    put(set.m_styleMask);
    put(set.m_attributeMask);
    // One style value serves all the bits of the style mask, so it is written once however many
    // are set.
    if (set.m_styleMask != 0)
        put(set.m_style);
    if (set.m_attributeMask == 0)
        return;
    if (master && !standard)
        writeCharFields(set, kMasterOrder, sizeof kMasterOrder / sizeof kMasterOrder[0], false);
    else
        writeCharFields(set, kStandardOrder, sizeof kStandardOrder / sizeof kStandardOrder[0], false);
}

// Serves the paragraph set and the ruler atom, which store their tabs alike; a holder needs
// getTabCount and getTab.
template <class Holder>
void PptBinaryWriterVisitor::writeTabs(const Holder& holder)
{
    // The count is stored as a signed 16-bit number, so it is capped at 32767. The loop uses the
    // same capped value, which keeps the count and the entries in step: of 40000 tabs the first
    // 32767 are written.
    const uint32_t count = holder.getTabCount() < 0x7FFFu ? holder.getTabCount() : 0x7FFFu;
    put(static_cast<int16_t>(count));
    for (uint32_t i = 0; i < count; ++i)
    {
        const PptTab* tab = holder.getTab(static_cast<int16_t>(i));
        put(tab->m_position);
        put(tab->m_type);
    }
}

// The last argument ends up in m_flag and does not affect the bytes written here.
void PptBinaryWriterVisitor::visit(PptParaProperty& set, bool, bool last)
{
    set.m_flag = last ? 1 : 0;
    // Clears bit 9, bit 22 and the bits from 26 up in the set itself, not just in the output.
    set.m_mask &= kWrittenParagraphMask;
    // From here on the work is done on local copies, so wrap bits added below reach the file but
    // leave the set defining only what it did before.
    uint32_t mask = set.m_mask;
    uint16_t wrapFlags = set.m_wrapFlags;
    // The wrap flags' word follows when any of its three bits is set, but
    // LibreOffice reads a master style's word only with all three bits: a
    // set giving one or two of them shifts every later field there (the
    // master's text read white at 1 pt). The missing bits go out with the
    // values a set defining them takes by default: character and word wrap
    // on, the overflow (hanging punctuation) off; a file's set read so goes
    // back as it was.
    const uint32_t wraps =
        PptParaProperty::CharWrapDefined | PptParaProperty::WordWrapDefined | PptParaProperty::OverflowDefined;
    const uint32_t partialWrap = mask & wraps;
    // The completion is skipped when no wrap bit or all three are set, and also when the bits
    // equal those the file gave, which m_readWrapBits keeps shifted down by 17.
    if (partialWrap && partialWrap != wraps && (partialWrap >> 17) != set.m_readWrapBits)
    {
        // In the flags' word 1 is character wrap, 2 word wrap and 4 overflow. A set that defines
        // only word wrap, with the word 2, goes out as 3; with word wrap off, 0 goes out as 1.
        if (!(mask & PptParaProperty::CharWrapDefined))
            wrapFlags |= 1;
        if (!(mask & PptParaProperty::WordWrapDefined))
            wrapFlags |= 2;
        if (!(mask & PptParaProperty::OverflowDefined))
            wrapFlags &= ~uint16_t(4);
        // The mask must gain the bits before it is written below, or it would not announce the
        // values just filled in.
        mask |= wraps;
    }
    // Has-bullet goes out only where the file gave it or the flags changed.
    const bool asRead = set.m_readBulletMask != 0 && set.m_bulletFlags == set.m_readBulletFlags &&
                        (mask & 0xFu) == (set.m_readBulletMask | PptParaProperty::HasBullet);
    // Only the written mask loses the has-bullet bit. The local mask keeps it, so the tests below
    // behave the same either way.
    put(asRead ? mask & ~static_cast<uint32_t>(PptParaProperty::HasBullet) : mask);
    // The four bullet flags share one word, present as soon as any of their mask bits is set. The
    // fields after it each hang on their own bit, in the order of these tests.
    if (mask & 0xFu)
        put(static_cast<uint16_t>(set.m_bulletFlags & 0xFu));
    if (mask & PptParaProperty::BulletCharDefined)
        put(set.m_bulletChar);
    if (mask & PptParaProperty::BulletFontDefined)
        put(set.m_bulletFont);
    if (mask & PptParaProperty::BulletSizeDefined)
        put(set.m_bulletSize);
    if (mask & PptParaProperty::BulletColourDefined)
        putColour(set.m_bulletColour);
    if (mask & PptParaProperty::AlignmentDefined)
        putAs<int16_t>(set.m_alignment);
    if (mask & PptParaProperty::LineSpacingDefined)
        put(set.m_lineSpacing);
    if (mask & PptParaProperty::SpaceBeforeDefined)
        put(set.m_spaceBefore);
    if (mask & PptParaProperty::SpaceAfterDefined)
        put(set.m_spaceAfter);
    if (mask & PptParaProperty::LeftMarginDefined)
        put(set.m_leftMargin);
    if (mask & PptParaProperty::IndentDefined)
        put(set.m_indent);
    if (mask & PptParaProperty::DefaultTabDefined)
        put(set.m_defaultTab);
    if (mask & PptParaProperty::TabStopsDefined)
        writeTabs(set);
    if (mask & PptParaProperty::FontAlignmentDefined)
        putAs<int16_t>(set.m_fontAlignment);
    // Tests the completed local mask, so a partial set that was filled in above also writes its
    // word here.
    if (mask & (PptParaProperty::CharWrapDefined | PptParaProperty::WordWrapDefined | PptParaProperty::OverflowDefined))
        put(static_cast<int16_t>(wrapFlags)); // the values; the mask says which are defined
    if (mask & PptParaProperty::TextDirectionDefined)
        putAs<uint16_t>(set.m_textDirection);
}

void PptBinaryWriterVisitor::visit(PptCharRun& run)
{
    put(run.m_length);
    visit(run.m_properties, false, false);
}

void PptBinaryWriterVisitor::visit(PptParaRun& run, bool noProperties)
{
    put(run.m_length);
    put(run.m_level);
    // The runs of a record without paragraph properties end at the level.
    if (!noProperties)
        visit(run.m_properties, false, false);
}

// Writes no length: PptTextSpecInfoAtom puts that before each run, while PptTxSIStyleAtom holds a
// single set without one.
void PptBinaryWriterVisitor::visit(PptSpecialInfo& info)
{
    // The mask is built anew from the m_has members, so a value whose member is false is left out
    // whatever it holds.
    uint32_t mask = 0;
    if (info.m_hasSpelling)
        mask |= PptSpecialInfo::SpellingPresent;
    if (info.m_hasLanguage)
        mask |= PptSpecialInfo::LanguagePresent;
    if (info.m_hasAltLanguage)
        mask |= PptSpecialInfo::AltLanguagePresent;
    put(mask);
    if (info.m_hasSpelling)
        putAs<uint16_t>(info.m_spelling);
    if (info.m_hasLanguage)
        putAs<uint16_t>(info.m_language);
    if (info.m_hasAltLanguage)
        putAs<uint16_t>(info.m_altLanguage);
}

void PptBinaryWriterVisitor::visit(PptBulletStyle& style, bool master)
{
    putAs<int16_t>(style.m_lowMask);
    putAs<int16_t>(style.m_mask);
    if (style.m_mask & PptBulletStyle::PictureDefined)
        put(style.m_pictureIndex);
    if (style.m_mask & PptBulletStyle::NumberedDefined)
        putAs<int16_t>(style.m_numberedFlag);
    // One bit covers two values: the scheme and its start number come together or not at all.
    if (style.m_mask & PptBulletStyle::SchemeDefined)
    {
        putAs<int16_t>(style.m_scheme);
        put(style.m_startNumber);
    }
    put(style.m_further[0]);
    put(style.m_further[1]);
    // A master style stores two further values and others store four, and CharExtension in
    // m_further[1] adds two more. The extension thus lies in m_further[2] and [3] for a master but
    // in [4] and [5] otherwise, so the same index means different things in the two layouts.
    if (master)
    {
        if (style.m_further[1] & PptBulletStyle::CharExtension)
        {
            put(style.m_further[2]);
            put(style.m_further[3]);
        }
        return;
    }
    put(style.m_further[2]);
    put(style.m_further[3]);
    if (style.m_further[1] & PptBulletStyle::CharExtension)
    {
        put(style.m_further[4]);
        put(style.m_further[5]);
    }
}

// ---------------------------------------------------------------------------
// Records

void PptBinaryWriterVisitor::writeStyleRuns(PptStyleTextPropertyAtom& record, bool noParagraphProperties)
{
    // A run read cut to its text's end goes back with the length it was
    // stored with.
    bool paraStored = false;
    for (uint32_t i = 0; i < record.getParaRunCount(); ++i)
    {
        PptParaRun& run = record.getParaRun(i);
        const uint32_t length = record.lengthToWrite(true, i);
        // Overwritten in each turn, so after the loop it tells about the last paragraph run only,
        // and stays false when there are none.
        paraStored = length != run.m_length;
        if (!paraStored)
            visit(run, noParagraphProperties);
        else
        {
            // The stored length goes into a copy, so the record's own run keeps the length cut to
            // the text. A run cut from 12 to 10 is written as 12 and stays 10 in memory.
            PptParaRun stored;
            stored = run;
            stored.m_length = length;
            visit(stored, noParagraphProperties);
        }
    }
    // The paragraph runs read past the text follow the one stored past it.
    if (paraStored)
        putBytes(record.getParaRunsPastText());
    // Character runs start only after all paragraph runs, including those read past the text. No
    // count is written for either kind.
    for (uint32_t i = 0; i < record.getCharRunCount(); ++i)
    {
        PptCharRun& run = record.getCharRun(i);
        const uint32_t length = record.lengthToWrite(false, i);
        if (length == run.m_length)
            visit(run);
        else
        {
            PptCharRun stored;
            stored = run;
            stored.m_length = length;
            visit(stored);
        }
    }
    // Must stay last, since these bytes follow the final character run.
    putBytes(record.getUnreadTail());
}

bool PptBinaryWriterVisitor::visit(PptStyleTextPropertyAtom& r)
{
    writeStyleRuns(r, false);
    return true;
}

// Paragraph runs shrink to length and level here, while the character runs are written in full.
bool PptBinaryWriterVisitor::visit(PptBaseTextPropertyAtom& r)
{
    writeStyleRuns(r, true);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptTxMasterStyleAtom& r)
{
    // The levels held (a short read keeps fewer than the count it read).
    const uint32_t levels = r.getParaPropertyCount() < r.getCharPropertyCount() ? r.getParaPropertyCount()
                                                                                  : r.getCharPropertyCount();
    // The lower of the two counts is used because each level needs both a paragraph and a
    // character set: with five of one and four of the other, four levels are written.
    put(static_cast<int16_t>(levels));
    for (uint32_t i = 0; i < levels; ++i)
    {
        // A derived style names the level before each pair of sets; otherwise the level follows
        // from its position.
        if (r.m_derived)
            put(static_cast<uint16_t>(i));
        // Just the first level of a style that is not derived gets its m_flag set to 1; the others
        // get 0.
        visit(r.getParaPropertyReference(static_cast<int16_t>(i)), false, !r.m_derived && i == 0);
        visit(r.getCharPropertyReference(static_cast<int16_t>(i)), true, !r.m_derived);
    }
    return true;
}

bool PptBinaryWriterVisitor::visit(PptTxCFStyleAtom& r)
{
    PptCharProperty& set = r.m_properties;
    put(set.m_styleMask);
    put(set.m_attributeMask);
    if (set.m_styleMask != 0)
        put(set.m_style);
    // Goes past the visit of PptCharProperty on purpose of layout: this atom has its own field
    // order and needs zero words for bits without a field.
    writeCharFields(set, kFlagTable, sizeof kFlagTable / sizeof kFlagTable[0], true);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptTxPFStyleAtom& r)
{
    zeros(r, 2);
    visit(r.m_properties, false, false);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptTxSIStyleAtom& r)
{
    visit(r.m_info);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptTextSpecInfoAtom& r)
{
    for (uint32_t i = 0; i < r.m_runs.m_count; ++i)
    {
        PptSpecialInfo& info = r.m_runs.at(i);
        put(info.m_length);
        visit(info);
    }
    return true;
}

bool PptBinaryWriterVisitor::visit(PptTextRulerAtom& r)
{
    put(r.m_mask);
    if (r.m_mask & PptTextRulerAtom::DefaultTabPresent)
        put(r.m_defaultTab);
    if (r.m_mask & PptTextRulerAtom::TabStopsPresent)
        writeTabs(r);
    for (uint32_t level = 0; level < PptTextRulerAtom::LevelCount; ++level)
    {
        // Level 0 uses bits 3 and 8, level 1 bits 4 and 9, and so on. The values are grouped by
        // level rather than by bit: the mask 0x118 gives the left indent and first line of level
        // 0, then the left indent of level 1.
        if (r.m_mask & (1u << (level + 3)))
            put(r.m_leftIndent[level]);
        if (r.m_mask & (1u << (level + 8)))
            put(r.m_firstLine[level]);
    }
    return true;
}

bool PptBinaryWriterVisitor::visit(PptTxBulletStyleAtom& r)
{
    // No count goes ahead of the styles, unlike in PptMasterBulletStyleAtom.
    for (uint32_t i = 0; i < r.getBulletStyleCount(); ++i)
        visit(r.getBulletStyleReference(i), false);
    fillToEnd(r);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptMasterBulletStyleAtom& r)
{
    put(static_cast<int16_t>(r.getLevelCount()));
    for (uint32_t i = 0; i < r.getLevelCount(); ++i)
        visit(r.getBulletStyleReference(static_cast<int16_t>(i)), true);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptCharFormatAtom& r)
{
    // There is no mask in this record, so every value is written each time, in this fixed order.
    putAs<int16_t>(r.m_value1);
    putAs<int16_t>(r.m_value2);
    putAs<int32_t>(r.m_value3);
    putAs<int16_t>(r.m_value4);
    putColour(r.m_colour);
    zeros(r, 2);
    putAs<int32_t>(r.m_value5);
    putAs<int32_t>(r.m_value6);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptParaFormatAtom& r)
{
    // The four flags take every second bit, 0, 2, 4 and 6. With the first and last set the value
    // is 0x41.
    uint32_t flags = 0;
    for (uint32_t i = 0; i < 4; ++i)
        if (r.m_flags[i])
            flags |= 1u << (2 * i);
    put(flags);
    zeros(r, 1);
    putColour(r.m_colour);
    for (int16_t v : r.m_shorts)
        put(v);
    for (int32_t v : r.m_longs)
        put(v);
    putAs<uint8_t>(r.m_byteValue);
    for (uint8_t b : r.m_bytes)
        put(b);
    return true;
}

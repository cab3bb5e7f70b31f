// The sparse property sets of .ppt text and the records that hold them: text
// style runs, master styles, default styles, special info, the ruler, the
// bullet-style extension records and the older format records.
#include "formats/powerpoint/PptParserVisitor.h"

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

#include <initializer_list>

namespace {

// High mask word bits of a character set.
const uint16_t kFont = 0x1;
const uint16_t kSize = 0x2;
const uint16_t kColour = 0x4;
const uint16_t kPosition = 0x8;
const uint16_t kEastAsianFont = 0x20;
const uint16_t kAnsiFont = 0x40;
const uint16_t kSymbolFont = 0x80;

// The three orders of a character set's fields.
const uint16_t kStandardOrder[] = {kFont, kEastAsianFont, kAnsiFont, kSymbolFont, kSize, kColour, kPosition};
const uint16_t kMasterOrder[] = {kFont, kSize, kColour, kPosition, kEastAsianFont, kAnsiFont, kSymbolFont};
// The default character style record tests every bit of the high word; a
// bit without a field consumes an i16.
const uint16_t kFlagTable[] = {0x80,  0x40,  0x20,  0x1,    0x2,    0x4,    0x8,    0x10,
                               0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};

// A bullet-style record holds another style only when this much is left.
const uint32_t kBulletStyleTail = 12;

} // namespace

// ---------------------------------------------------------------------------
// Property sets and runs

void PptParserVisitor::readCharFields(PptCharProperty& set, const uint16_t* order, uint32_t count, bool dropOthers)
{
    const uint16_t high = set.m_attributeMask;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint16_t bit = order[i];
        if (!(high & bit))
            continue;
        bool ok = true;
        switch (bit)
        {
        case kFont: ok = get(set.m_font); break;
        case kEastAsianFont: ok = get(set.m_eastAsianFont); break;
        case kAnsiFont: ok = get(set.m_ansiFont); break;
        case kSymbolFont: ok = get(set.m_symbolFont); break;
        case kSize: ok = get(set.m_size); break;
        case kColour:
        {
            uint32_t colour;
            ok = get(colour);
            if (ok)
                set.m_colour.setColor(colour);
            break;
        }
        case kPosition: ok = get(set.m_position); break;
        default:
            if (dropOthers)
            {
                int16_t dropped;
                ok = get(dropped);
            }
            break;
        }
        if (!ok)
            return;
    }
}

uint32_t PptParserVisitor::visit(PptCharProperty& set, uint32_t offset, bool master, bool standard)
{
    if (!seekInBody(offset))
        return 0;
    uint16_t low, high;
    if (get(low) && get(high))
    {
        set.m_styleMask = low;
        set.m_attributeMask = high;
        set.m_style = 0;
        if (low == 0 || get(set.m_style))
        {
            if (master && !standard)
                readCharFields(set, kMasterOrder, sizeof kMasterOrder / sizeof kMasterOrder[0], false);
            else
                readCharFields(set, kStandardOrder, sizeof kStandardOrder / sizeof kStandardOrder[0], false);
        }
    }
    return position() - offset;
}

template <class Holder>
void PptParserVisitor::readTabs(Holder& holder)
{
    int16_t count;
    if (!get(count))
        return;
    holder.clearTabs();
    // A stop takes 4 bytes; the count never reaches past the body.
    for (int32_t i = 0; i < count && bytesLeft() >= 4; ++i)
    {
        uint16_t tabPosition = 0;
        int16_t type = 0;
        get(tabPosition);
        get(type);
        holder.addTab(PptTab(type, tabPosition));
    }
}

uint32_t PptParserVisitor::visit(PptParaProperty& set, uint32_t offset, bool, bool last)
{
    if (!seekInBody(offset))
        return 0;
    set.reset();
    set.m_flag = last ? 1 : 0;
    uint32_t mask;
    if (!get(mask))
        return position() - offset;
    set.m_mask = mask;
    // Each field in file order; a read that does not fit ends the set.
    if (mask & 0xFu)
    {
        if (!get(set.m_bulletFlags))
            return position() - offset;
        if (!(mask & PptParaProperty::HasBullet))
        {
            set.m_readBulletMask = static_cast<uint8_t>(mask & 0xFu);
            set.m_readBulletFlags = set.m_bulletFlags;
        }
        set.m_mask |= PptParaProperty::HasBullet;
    }
    if (mask & PptParaProperty::BulletCharDefined)
    {
        uint16_t c;
        if (!get(c))
            return position() - offset;
        if (c != 0)
            set.m_bulletChar = c;
        else
            set.m_mask &= ~static_cast<uint32_t>(PptParaProperty::BulletCharDefined);
    }
    // The bullet font, size and colour are kept whether or not the set
    // also gives the flag that switches them on: a deeper level of a master
    // style gives its own colour and size under the flags of the level
    // below it (drawn so, and written back as read).
    for (const uint32_t defined : {uint32_t(PptParaProperty::BulletFontDefined),
                                   uint32_t(PptParaProperty::BulletSizeDefined),
                                   uint32_t(PptParaProperty::BulletColourDefined)})
    {
        if (!(mask & defined))
            continue;
        uint32_t value = 0;
        bool ok;
        if (defined == PptParaProperty::BulletColourDefined)
            ok = get(value);
        else
            ok = getAs<uint16_t>(value);
        if (!ok)
            return position() - offset;
        if (defined == PptParaProperty::BulletFontDefined)
            set.m_bulletFont = static_cast<uint16_t>(value);
        else if (defined == PptParaProperty::BulletSizeDefined)
            set.m_bulletSize = static_cast<uint16_t>(value);
        else
            set.m_bulletColour.setColor(value);
    }
    if ((mask & PptParaProperty::AlignmentDefined) && !getAs<int16_t>(set.m_alignment))
        return position() - offset;
    if ((mask & PptParaProperty::LineSpacingDefined) && !get(set.m_lineSpacing))
        return position() - offset;
    if ((mask & PptParaProperty::SpaceBeforeDefined) && !get(set.m_spaceBefore))
        return position() - offset;
    if ((mask & PptParaProperty::SpaceAfterDefined) && !get(set.m_spaceAfter))
        return position() - offset;
    if ((mask & PptParaProperty::LeftMarginDefined) && !get(set.m_leftMargin))
        return position() - offset;
    if ((mask & PptParaProperty::IndentDefined) && !get(set.m_indent))
        return position() - offset;
    if ((mask & PptParaProperty::DefaultTabDefined) && !get(set.m_defaultTab))
        return position() - offset;
    if (mask & PptParaProperty::TabStopsDefined)
        readTabs(set);
    if ((mask & PptParaProperty::FontAlignmentDefined) && !getAs<int16_t>(set.m_fontAlignment))
        return position() - offset;
    const uint32_t wrap =
            PptParaProperty::CharWrapDefined | PptParaProperty::WordWrapDefined | PptParaProperty::OverflowDefined;
    // The field holds the three values; the mask alone says which of them
    // are defined (a value set beside an undefined bit stays undefined, so
    // that the set is written back with the mask it was read with).
    if (mask & wrap)
    {
        int16_t flags;
        if (!get(flags))
            return position() - offset;
        set.m_wrapFlags = static_cast<uint16_t>(flags);
        if ((mask & wrap) != wrap)
            set.m_readWrapBits = static_cast<uint8_t>((mask & wrap) >> 17);
    }
    if (mask & PptParaProperty::TextDirectionDefined)
        get(set.m_textDirection);
    return position() - offset;
}

uint32_t PptParserVisitor::visit(PptCharRun& run, uint32_t offset, int32_t remaining)
{
    if (!seekInBody(offset))
        return 0;
    int32_t count;
    if (!get(count))
        return 0;
    // A run longer than the rest of the text is cut to the text's end.
    run.m_length = static_cast<uint32_t>(count > remaining ? remaining : count);
    if (count == 0 || remaining <= 0)
        return 0;
    visit(run.m_properties, position(), false, false);
    return position() - offset;
}

uint32_t PptParserVisitor::visit(PptParaRun& run, uint32_t offset, int32_t remaining, bool noProperties)
{
    run.m_noProperties = noProperties;
    if (!seekInBody(offset))
        return 0;
    int32_t count;
    if (!get(count))
        return 0;
    if (count == 0 || remaining <= 0)
    {
        run.m_length = 0;
        return 0;
    }
    // A run longer than the rest of the text is cut to the text's end.
    run.m_length = static_cast<uint32_t>(count > remaining ? remaining : count);
    int16_t level;
    if (get(level))
    {
        run.m_level = static_cast<uint16_t>(level);
        if (!noProperties)
            visit(run.m_properties, position(), false, false);
    }
    return position() - offset;
}

uint32_t PptParserVisitor::visit(PptSpecialInfo& info)
{
    const uint32_t start = position();
    uint32_t mask;
    if (!get(mask))
        return 0;
    if ((mask & PptSpecialInfo::SpellingPresent) && getAs<uint16_t>(info.m_spelling))
        info.m_hasSpelling = true;
    if ((mask & PptSpecialInfo::LanguagePresent) && getAs<uint16_t>(info.m_language))
        info.m_hasLanguage = true;
    if ((mask & PptSpecialInfo::AltLanguagePresent) && getAs<uint16_t>(info.m_altLanguage))
        info.m_hasAltLanguage = true;
    return position() - start;
}

uint32_t PptParserVisitor::visit(PptBulletStyle& style, uint32_t offset, bool master)
{
    if (!seekInBody(offset))
        return 0;
    int16_t low, high;
    if (!get(low) || !get(high))
        return position() - offset;
    style.m_lowMask = static_cast<uint16_t>(low);
    style.m_mask = static_cast<uint16_t>(high);
    const uint16_t mask = style.m_mask;
    if ((mask & PptBulletStyle::PictureDefined) && !get(style.m_pictureIndex))
        return position() - offset;
    if ((mask & PptBulletStyle::NumberedDefined) && !getAs<int16_t>(style.m_numberedFlag))
        return position() - offset;
    if ((mask & PptBulletStyle::SchemeDefined) && !(getAs<int16_t>(style.m_scheme) && get(style.m_startNumber)))
        return position() - offset;
    // The character mask words, then (not in the master form) the values
    // the extension carries, kept to be written back.
    if (!get(style.m_further[0]) || !get(style.m_further[1]))
        return position() - offset;
    if (master)
    {
        // A level's character mask that says a run id of the later format
        // follows is followed by that word: the next level starts after it.
        if (style.m_further[1] & PptBulletStyle::CharExtension)
            (void)(get(style.m_further[2]) && get(style.m_further[3]));
        return position() - offset;
    }
    if (!get(style.m_further[2]))
        return position() - offset;
    style.m_extensionRead = true;
    if (get(style.m_further[3]) && (style.m_further[1] & PptBulletStyle::CharExtension))
        (void)(get(style.m_further[4]) && get(style.m_further[5]));
    return position() - offset;
}

// ---------------------------------------------------------------------------
// Records

void PptParserVisitor::readStyleRuns(PptStyleTextPropertyAtom& record, bool noParagraphProperties)
{
    beginRead(record);
    record.removeParaRuns();
    record.removeCharRuns();
    const uint16_t total = static_cast<uint16_t>(record.m_textLength + 1u);
    bool paragraphs = true;
    uint16_t covered = 0;
    uint32_t at = position();
    while (at < m_end && !m_short)
    {
        const int32_t remaining = static_cast<uint16_t>(total - covered);
        // A run cut to the text's end keeps the count it was stored with,
        // to be written back (read before the run, which leaves the
        // position after itself).
        int32_t stored = 0;
        if (!seekInBody(at) || !get(stored))
            stored = 0;
        uint32_t used;
        uint32_t count;
        if (paragraphs)
        {
            PptParaRun run;
            used = visit(run, at, remaining, noParagraphProperties);
            count = run.m_length;
            if (used == 0 || count == 0)
                break;
            record.addParaRun(run);
        }
        else
        {
            PptCharRun run;
            used = visit(run, at, remaining);
            count = run.m_length;
            if (used == 0 || count == 0)
                break;
            record.addCharRun(run);
        }
        if (stored > 0 && uint32_t(stored) > count)
            record.keepStoredLength(paragraphs,
                                    (paragraphs ? record.getParaRunCount() : record.getCharRunCount()) - 1, count,
                                    uint32_t(stored));
        covered = static_cast<uint16_t>(covered + count);
        at += used;
        if (covered >= total)
        {
            if (!paragraphs)
                break;
            if (stored > 0 && uint32_t(stored) > count)
                at = skipParaRunsPastText(record, at, total, noParagraphProperties);
            paragraphs = false;
            covered = 0;
        }
    }
    // What no run took stays with the record, so that it is written back:
    // the runs of a record read without its text's length, or bytes after
    // the runs.
    if (!m_short && at < m_end && seekInBody(at))
        record.setUnreadTail(getRest());
    endRead(record);
}

namespace {

// How many runs stored wholly past the text a list may hold after the one
// cut to the text's end (each is read again with every other guess).
const int kMaxRunsPastText = 16;

} // namespace

int PptParserVisitor::charRunsPastText(uint32_t at, uint16_t total)
{
    const bool wasShort = m_short;
    uint16_t covered = 0;
    int past = 0;
    int found = -1;
    // Each step moves on by the bytes of a run; after the text's end a few
    // runs past it are looked for.
    while (at < m_end && !m_short && past <= kMaxRunsPastText)
    {
        const int32_t remaining = covered < total ? static_cast<uint16_t>(total - covered) : 0x7FFFFFFF;
        int32_t stored = 0;
        if (!seekInBody(at) || !get(stored))
            break;
        PptCharRun run;
        const uint32_t used = visit(run, at, remaining);
        if (used == 0 || m_short)
            break;
        at += used;
        if (covered >= total || stored > remaining)
            ++past;
        covered = static_cast<uint16_t>(covered + (covered < total ? run.m_length : 0));
        if (at == m_end)
        {
            found = past;
            break;
        }
    }
    m_short = wasShort;
    return found;
}

uint32_t PptParserVisitor::skipParaRunsPastText(PptStyleTextPropertyAtom& record, uint32_t at, uint16_t total,
                                                bool noParagraphProperties)
{
    // Paragraph runs after the one cut to the text's end lie wholly past
    // it, before the character runs: the reading whose character runs end
    // with the body with the fewest runs cut or past the text is taken, the
    // one with no more paragraph runs where they tie.
    int best = charRunsPastText(at, total);
    uint32_t bestAt = at;
    const bool wasShort = m_short;
    uint32_t past = at;
    // Each try reads the character runs again: a few runs are looked for.
    for (int tries = 0; best != 0 && tries < kMaxRunsPastText && past < m_end && !m_short; ++tries)
    {
        PptParaRun run;
        const uint32_t used = visit(run, past, 0x7FFFFFFF, noParagraphProperties);
        if (used == 0 || run.m_length == 0 || m_short)
            break;
        past += used;
        const int found = charRunsPastText(past, total);
        if (found >= 0 && (best < 0 || found < best))
        {
            best = found;
            bestAt = past;
        }
    }
    m_short = wasShort;
    if (bestAt == at || !seekInBody(at))
        return at;
    std::vector<unsigned char> bytes = getRest();
    if (bytes.size() < bestAt - at)
        return at;
    bytes.resize(bestAt - at);
    record.setParaRunsPastText(std::move(bytes));
    return bestAt;
}

bool PptParserVisitor::visit(PptStyleTextPropertyAtom& r)
{
    readStyleRuns(r, false);
    return true;
}

bool PptParserVisitor::visit(PptBaseTextPropertyAtom& r)
{
    readStyleRuns(r, true);
    return true;
}

bool PptParserVisitor::visit(PptTxMasterStyleAtom& r)
{
    beginRead(r);
    r.reset();
    r.m_derived = PptTxMasterStyleAtom::isDerivedInstance(r.getInstance());
    int16_t levels;
    if (get(levels))
    {
        r.m_levelCount = static_cast<uint16_t>(levels);
        // Every level takes bytes of the body, so the count cannot outrun it.
        for (int32_t i = 0; i < levels && bytesLeft() > 0; ++i)
        {
            uint16_t dropped;
            if (r.m_derived && !get(dropped))
                break;
            PptParaProperty para;
            PptCharProperty chars;
            visit(para, position(), false, !r.m_derived && i == 0);
            visit(chars, position(), true, !r.m_derived);
            if (m_short)
                break;
            r.addLevel(para, chars);
        }
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptTxCFStyleAtom& r)
{
    beginRead(r);
    PptCharProperty& set = r.m_properties;
    uint16_t low, high;
    if (get(low) && get(high))
    {
        set.m_styleMask = low;
        set.m_attributeMask = high;
        set.m_style = 0;
        if (low == 0 || get(set.m_style))
            readCharFields(set, kFlagTable, sizeof kFlagTable / sizeof kFlagTable[0], true);
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptTxPFStyleAtom& r)
{
    beginRead(r);
    skipKnown(r, 2);
    visit(r.m_properties, position(), false, false);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptTxSIStyleAtom& r)
{
    beginRead(r);
    r.m_info.m_length = 0;
    visit(r.m_info);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptTextSpecInfoAtom& r)
{
    beginRead(r);
    r.m_runs.resize(0);
    while (bytesLeft() > 0)
    {
        // A run cut by the body's end is kept as bytes after the runs.
        const uint64_t at = position();
        PptSpecialInfo info;
        if (get(info.m_length))
            visit(info);
        if (m_short)
        {
            m_short = false;
            seekInBody(at);
            break;
        }
        r.m_runs.push_back(info);
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptTextRulerAtom& r)
{
    beginRead(r);
    int32_t mask;
    if (get(mask))
    {
        r.m_mask = static_cast<uint32_t>(mask);
        bool ok = true;
        if (mask & PptTextRulerAtom::DefaultTabPresent)
            ok = get(r.m_defaultTab);
        if (ok && (mask & PptTextRulerAtom::TabStopsPresent))
            readTabs(r);
        for (int16_t level = 0; ok && level < static_cast<int16_t>(PptTextRulerAtom::LevelCount); ++level)
        {
            uint16_t v;
            if (mask & (1 << (level + 3)))
            {
                ok = get(v);
                if (ok)
                    r.setIndent(level, v);
            }
            if (ok && (mask & (1 << (level + 8))))
            {
                ok = get(v);
                if (ok)
                    r.setFirstLine(level, v);
            }
        }
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptTxBulletStyleAtom& r)
{
    beginRead(r);
    r.clear();
    while (bytesLeft() > 0)
    {
        PptBulletStyle style;
        const uint32_t used = visit(style, position(), false);
        if (used == 0 || m_short)
            break;
        r.addBulletStyle(style);
        if (bytesLeft() < kBulletStyleTail)
        {
            // Too short for another style: kept as read.
            r.m_rest = getRest();
            break;
        }
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptMasterBulletStyleAtom& r)
{
    beginRead(r);
    r.cleanup();
    int16_t levels;
    if (get(levels))
    {
        for (int32_t i = 0; i < levels && bytesLeft() > 0; ++i)
        {
            PptBulletStyle style;
            visit(style, position(), true);
            if (m_short)
                break;
            r.addBulletStyle(style);
        }
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptCharFormatAtom& r)
{
    beginRead(r);
    uint32_t colour;
    if (getAs<int16_t>(r.m_value1) && getAs<int16_t>(r.m_value2) && getAs<int32_t>(r.m_value3) &&
        getAs<int16_t>(r.m_value4) && get(colour))
    {
        r.m_colour.setColor(colour);
        skipUnknown(r, 2);
        (void)(getAs<int32_t>(r.m_value5) && getAs<int32_t>(r.m_value6));
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptParaFormatAtom& r)
{
    beginRead(r);
    int32_t flags;
    if (get(flags))
    {
        for (uint32_t i = 0; i < 4; ++i)
            r.m_flags[i] = ((static_cast<uint32_t>(flags) >> (2 * i)) & 3u) != 0;
        skipKnown(r, 1);
        uint32_t colour;
        if (get(colour))
        {
            r.m_colour.setColor(colour);
            bool ok = true;
            for (int16_t& v : r.m_shorts)
                ok = ok && get(v);
            for (int32_t& v : r.m_longs)
                ok = ok && get(v);
            if (ok && getAs<uint8_t>(r.m_byteValue))
                for (uint8_t& b : r.m_bytes)
                    get(b);
        }
    }
    endRead(r);
    return true;
}

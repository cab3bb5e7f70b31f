// The record bodies of the document-level, slide-content, text-link and
// external-object records.
#include "formats/powerpoint/PptParserVisitor.h"

#include "formats/common/OcParser.h"
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshParserVisitor.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/powerpoint/PptAnimationInfoAtom.h"
#include "formats/powerpoint/PptBPTMsoEnvelopeAtom.h"
#include "formats/powerpoint/PptBinaryTagBlipAtom.h"
#include "formats/powerpoint/PptBookmarkAtoms.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptCommentAtom.h"
#include "formats/powerpoint/PptCorePictAtom.h"
#include "formats/powerpoint/PptCurrentUserAtom.h"
#include "formats/powerpoint/PptDocRoutingSlip.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptDocumentLevelAtoms.h"
#include "formats/powerpoint/PptEmFormatAtom.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptExOleObjStg.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptFontEmbedDataAtom.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptGeometryAtoms.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptInt4ArrayAtom.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptPersistPtrIncrAtom.h"
#include "formats/powerpoint/PptRecolorInfoAtom.h"
#include "formats/powerpoint/PptRecordBounds.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptSlideShowAtoms.h"
#include "formats/powerpoint/PptSmallTextAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptUserEditAtom.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <memory>
#include <vector>

namespace {

// The first OfficeArt record type and the last.
const uint16_t kFirstOfficeArtType = 0xF000;
// Both ends belong to the range; visit(PptBinaryTagBlipAtom&) uses it to decide whether the nested
// bytes are a picture record at all.
const uint16_t kLastOfficeArtType = 0xF122;
// A recolour entry and the head before the entries.
const uint32_t kRecolorEntry = 44;
// An entry is 2 + 8 + 2 + 2 + 6 + 24 = 44 bytes; the head is three 16-bit values and 6 skipped
// bytes, 12 in all.
const uint32_t kRecolorHead = 12;

} // namespace

// ---------------------------------------------------------------------------
// Document-level records

bool PptParserVisitor::visit(PptDocumentAtom& r)
{
    // getAs<T>() names the width in the file where the member has another type; plain get() goes
    // by the member's own type.
    beginRead(r);
    (void)(getAs<uint32_t>(r.m_slideSize[0]) && getAs<uint32_t>(r.m_slideSize[1]) &&
           getAs<uint32_t>(r.m_notesSize[0]) && getAs<uint32_t>(r.m_notesSize[1]));
    // The four sizes fill bytes 0 to 15 of the body. These 8 must be passed, or the persist
    // references would be read from the wrong place.
    skipUnknown(r, 8);
    (void)(get(r.m_notesMasterPersist) && get(r.m_handoutMasterPersist) && get(r.m_firstSlideNumber) &&
           getAs<uint16_t>(r.m_slideSizeType) && get(r.m_saveWithFonts) && get(r.m_omitTitlePlace));
    skipKnown(r, 1);
    get(r.m_showComments);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptSlideAtom& r)
{
    beginRead(r);
    get(r.m_geometry);
    // Each placeholder is one byte in the file though the member is 32 bits wide; plain get()
    // would take four bytes apiece and run into the master id.
    for (int32_t& placeholder : r.m_placeholders)
        getAs<uint8_t>(placeholder);
    int32_t flags;
    if (get(r.m_masterId) && get(r.m_notesId) && get(flags))
    {
        // Flags of 5 follow the master's objects (bit 0) and background (bit 2) but not its scheme
        // (bit 1).
        r.m_followMasterObjects = bit(static_cast<uint32_t>(flags), 0);
        r.m_followMasterScheme = bit(static_cast<uint32_t>(flags), 1);
        r.m_followMasterBackground = bit(static_cast<uint32_t>(flags), 2);
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptNotesAtom& r)
{
    beginRead(r);
    getAs<int32_t>(r.m_slideId);
    skipUnknown(r, 4);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptSSlideLayoutAtom& r)
{
    beginRead(r);
    get(r.m_layout);
    for (int32_t& placeholder : r.m_placeholders)
        getAs<uint8_t>(placeholder);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptSlidePersistAtom& r)
{
    beginRead(r);
    uint32_t flags;
    if (get(r.m_persistId) && get(flags))
    {
        // Bit 1 goes to m_collapse and the rest to m_otherFlags, so no bit is lost: flags of 6
        // give true and 4.
        r.m_collapse = bit(flags, 1);
        r.m_otherFlags = flags & ~2u;
    }
    (void)(get(r.m_textCount) && get(r.m_slideId));
    skipKnown(r, 4);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptSlideBaseAtom& r)
{
    beginRead(r);
    for (uint32_t i = 0; i < 4; ++i)
        get(r.m_rect.m_rect[i]);
    for (bool& flag : r.m_flags)
        getAs<uint8_t>(flag);
    skipKnown(r, 3);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptSSSlideInfoAtom& r)
{
    beginRead(r);
    uint8_t speed;
    // Speed is the last link, so setSpeed() runs only when the whole chain was read.
    if (get(r.m_slideTime) && get(r.m_soundId) && get(r.m_direction) && getAs<uint8_t>(r.m_effectType) &&
        get(r.m_flags) && get(speed))
        r.setSpeed(static_cast<PptSlideTransSpeedType>(speed));
    skipUnknown(r, 3);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptSSDocInfoAtom& r)
{
    beginRead(r);
    uint32_t colour;
    if (get(colour))
        r.m_penColour.setColor(colour);
    skipKnown(r, 4);
    if (get(r.m_firstSlide) && get(r.m_lastSlide))
    {
        // The named show: at most 32 units in a 64-byte field.
        r.m_namedShow.clear();
        const uint32_t units = readUnits(r.m_namedShow, 32, false);
        // Moves to the end of the 64-byte field whatever the length of the name: 5 units read
        // leave 64 - 10 = 54 bytes. Without it the flags would be read out of the field's tail.
        skipKnown(r, 64 - 2 * units);
        uint16_t flags;
        if (get(flags))
        {
            // Two pairs of bits keep their place instead of being shifted down: flags of 0x95 give
            // m_autoAdvance, m_rangeBits 0x04, m_browseBits 0x10 and m_loop.
            r.m_autoAdvance = bit(flags, 0);
            r.m_skipBuilds = bit(flags, 1);
            r.m_rangeBits = flags & 0x0Cu;
            r.m_browseBits = flags & 0x30u;
            r.m_skipNarration = bit(flags, 6);
            r.m_loop = bit(flags, 7);
            r.m_hideScrollBar = bit(flags, 8);
        }
    }
    skipUnknown(r, 2);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptColorSchemeAtom& r)
{
    beginRead(r);
    for (CsColour& colour : r.m_colours)
    {
        uint32_t v;
        if (!get(v))
            break;
        // Red is in the lowest byte: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF. The top
        // byte is dropped, and the components stay within 0 to 255 although they are stored as
        // 16-bit numbers.
        colour.red = static_cast<uint16_t>(v & 0xFFu);
        colour.green = static_cast<uint16_t>((v >> 8) & 0xFFu);
        colour.blue = static_cast<uint16_t>((v >> 16) & 0xFFu);
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptFontEntityAtom& r)
{
    beginRead(r);
    // At most 32 units; a last unit 0 is dropped, so a name of 32 units
    // without a terminator keeps all of them.
    CsString name;
    const uint32_t units = readUnits(name, 32, true);
    // With no units there is no last unit to look at, and the face name is left as it was.
    if (units)
    {
        if (name.m_pBuffer[units - 1] == 0)
        {
            CsString kept;
            kept.append(name.m_pBuffer, units - 1);
            name = kept;
        }
        r.setFaceName(name);
    }
    // units still counts a dropped terminator: a name of five letters and its 0 is 6 units, so 52
    // bytes are skipped and m_charSet is read from byte 64.
    skipKnown(r, 64 - 2 * units);
    get(r.m_charSet);
    get(r.m_embedding);
    get(r.m_fontType);
    get(r.m_pitchAndFamily);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptHeadersFootersAtom& r)
{
    beginRead(r);
    uint16_t flags;
    if (get(r.m_formatId) && get(flags))
    {
        // Flags of 0x29 give date (bit 0), slide number (bit 3) and footer (bit 5).
        r.m_hasDate = bit(flags, 0);
        r.m_hasTodayDate = bit(flags, 1);
        r.m_hasUserDate = bit(flags, 2);
        r.m_hasSlideNumber = bit(flags, 3);
        r.m_hasHeader = bit(flags, 4);
        r.m_hasFooter = bit(flags, 5);
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptPrintOptions& r)
{
    beginRead(r);
    (void)(getAs<uint8_t>(r.m_printWhat) && getAs<uint8_t>(r.m_colourMode) && getAs<uint8_t>(r.m_printHidden) &&
           getAs<uint8_t>(r.m_scaleToFit) && getAs<uint8_t>(r.m_frameSlides));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptViewInfoAtom& r)
{
    beginRead(r);
    // The current scale comes first, then the previous one, 16 bytes each.
    for (PptGScalingAtom* scale : {&r.m_currentScale, &r.m_previousScale})
        (void)(getAs<uint32_t>(scale->m_x.m_numerator) && getAs<uint32_t>(scale->m_x.m_denominator) &&
               getAs<uint32_t>(scale->m_y.m_numerator) && getAs<uint32_t>(scale->m_y.m_denominator));
    (void)(get(r.m_viewSize.m_point[0]) && get(r.m_viewSize.m_point[1]) && get(r.m_origin.m_point[0]) &&
           get(r.m_origin.m_point[1]) && getAs<uint8_t>(r.m_zoomToFit) && getAs<uint8_t>(r.m_draftMode));
    skipKnown(r, 2);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptSlideViewInfoAtom& r)
{
    beginRead(r);
    (void)(getAs<uint8_t>(r.m_showGuides) && getAs<uint8_t>(r.m_snapToGrid) && getAs<uint8_t>(r.m_snapToShape));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptViewSettingsAtom& r)
{
    beginRead(r);
    for (uint32_t& v : r.m_values)
        get(v);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptGuideAtom& r)
{
    beginRead(r);
    (void)(get(r.m_kind) && get(r.m_position));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptSrKinsokuAtom& r)
{
    beginRead(r);
    get(r.m_level);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptSoundCollAtom& r)
{
    beginRead(r);
    get(r.m_seed);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptExObjListAtom& r)
{
    beginRead(r);
    get(r.m_seed);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBookmarkSeedAtom& r)
{
    beginRead(r);
    get(r.m_seed);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptVBAInfoAtom& r)
{
    beginRead(r);
    (void)(get(r.m_persistId) && get(r.m_hasMacros) && get(r.m_version));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptNamedShowSlidesAtom& r)
{
    beginRead(r);
    // Body length / 4 references, of which the body holds every one.
    const uint32_t count = bytesLeft() / 4;
    // The count is set before the slots are filled by index. A body of 14 bytes holds 3
    // references, with 2 bytes over.
    r.setSlideIDCount(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t id = 0;
        get(id);
        r.setSlideIDAt(i, id);
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBookmarkEntityAtom& r)
{
    beginRead(r);
    if (get(r.m_bookmarkId))
    {
        const int32_t length = r.getDataLength();
        // Four bytes go to the id: a length of 20 allows (20 - 4) / 2 = 8 units. A shorter body
        // gives 0 instead of a wrapped unsigned number.
        const uint32_t maxUnits = length > 4 ? static_cast<uint32_t>(length - 4) / 2 : 0u;
        CsString name;
        const uint32_t units = readUnits(name, maxUnits, true);
        // The count read less one: the terminating 0 is not kept.
        r.m_name.clear();
        // The test also covers 0 units, where units - 1 would wrap to a huge length. A lone
        // terminator gives an empty name.
        if (units > 1)
            r.m_name.append(name.m_pBuffer, units - 1);
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptCommentAtom& r)
{
    beginRead(r);
    uint16_t year, month, weekDay, day, hour, minute, second;
    if (get(r.m_index) && get(year) && get(month) && get(weekDay) && get(day) && get(hour) && get(minute) &&
        get(second))
    {
        // The tm structure counts years from 1900 and months from 0: a stored 2004 and 3 become
        // 104 and 2. The file has the weekday between month and day, so the read order above must
        // not be rearranged into that of a date.
        r.m_time.tm_year = year - 1900;
        r.m_time.tm_mon = month - 1;
        r.m_time.tm_wday = weekDay;
        r.m_time.tm_mday = day;
        r.m_time.tm_hour = hour;
        r.m_time.tm_min = minute;
        r.m_time.tm_sec = second;
        (void)(get(r.m_milliseconds[0]) && get(r.m_milliseconds[1]) && get(r.m_anchor[0]) && get(r.m_anchor[1]));
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptDocRoutingSlip& r)
{
    beginRead(r);
    int32_t dropped, flags, count;
    if (get(r.m_value1) && get(r.m_value2) && get(dropped) && get(r.m_value3) && get(flags) && get(count))
    {
        // Bit 0 is stored inverted and the others as they are: flags of 0 make m_flags[0] true and
        // the rest false.
        r.m_flags[0] = !bit(static_cast<uint32_t>(flags), 0);
        for (uint32_t i = 1; i < PptDocRoutingSlip::FlagCount; ++i)
            r.m_flags[i] = bit(static_cast<uint32_t>(flags), i);
        // Each entry takes at least five bytes; one that does not fit ends
        // the list.
        for (int32_t i = 0; i < count && bytesLeft() >= 5; ++i)
        {
            uint16_t number, chars;
            get(number);
            get(chars);
            // The characters and the flag byte after them must both fit: 6 characters need 7
            // bytes. Entries already taken stay when the list ends here.
            if (bytesLeft() < static_cast<uint32_t>(chars) + 1u)
                break;
            CsString text;
            for (uint32_t c = 0; c < chars; ++c)
            {
                uint8_t byte = 0;
                get(byte);
                // A 0 is left out only as the last character; one in the middle is kept, so the
                // characters after it hold their positions. Each byte becomes one 16-bit unit.
                if (byte != 0 || c + 1 < chars)
                    text.append(static_cast<unsigned short>(byte));
            }
            uint8_t entryFlags = 0;
            get(entryFlags);
            // The place in the list decides the role, measured against the declared count: with 5
            // entries, 0 is the first text, 1 and 2 are recipients, 3 is next to last and 4 is
            // last. The order of the tests matters for short lists: a single entry becomes the
            // first text and nothing else.
            if (i == 0)
                r.m_firstText = text;
            else if (i == count - 1)
                r.m_lastText = text;
            else if (i == count - 2)
                r.m_nextToLastText = text;
            else
                r.addRecipient(text, static_cast<int16_t>(number), entryFlags);
        }
        // Nine unused bytes after the entries, written as zeros.
        skipKnown(r, 9);
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptRecolorInfoAtom& r)
{
    beginRead(r);
    const int32_t length = r.getDataLength();
    const uint32_t entries = length > static_cast<int32_t>(kRecolorHead) ? static_cast<uint32_t>(length) - kRecolorHead : 0u;
    // Whole entries may be followed by nothing or by 4 bytes: lengths of 100 (12 + 88) and 104
    // pass, 102 throws. A body shorter than the head is not rejected here and counts as having no
    // entries.
    if (length >= static_cast<int32_t>(kRecolorHead) && entries % kRecolorEntry != 0 && entries % kRecolorEntry != 4)
        throw CsException(4006);
    uint16_t colourCount, fillCount;
    if (getAs<int16_t>(r.m_flags) && get(colourCount) && get(fillCount))
    {
        skipKnown(r, 6);
        r.clearColors();
        r.clearFills();
        // The number of entries comes from the body length, not from colourCount and fillCount,
        // which are read to get past them.
        for (uint32_t i = 0; i < entries / kRecolorEntry && bytesLeft() >= kRecolorEntry; ++i)
        {
            uint16_t selected, kind, dropped;
            uint8_t from[8], to[6];
            get(selected);
            for (uint8_t& b : from)
                get(b);
            get(kind);
            if (kind > 1)
                throw CsException(4006);
            std::unique_ptr<PptRecolorSpec> entry(new PptRecolorSpec(kind == 1));
            // Kind 1 has 2 dropped bytes before the target colour, kind 0 has them after it.
            // Either way the entry takes 44 bytes, so the next one starts in step.
            if (kind == 1)
                get(dropped);
            for (uint8_t& b : to)
                get(b);
            if (kind == 0)
                get(dropped);
            skipKnown(r, 24);
            entry->m_flag = selected != 0;
            // A value below 8 in from[6] names a scheme colour by its index; otherwise the source
            // colour is built from bytes 1, 3 and 5, as the target colour is in both cases.
            if (from[6] < 8)
                EshColor::schemeIndex(from[6], entry->m_from);
            else
                EshColor::rgb(from[1], from[3], from[5], entry->m_from);
            EshColor::rgb(to[1], to[3], to[5], entry->m_to);
            // The record takes the entry over; release() keeps the unique_ptr from deleting it as
            // well.
            r.addSpec(entry.release());
        }
        // The bytes after the entries (a 4-byte tail) come back as read.
        r.m_rest = getRest();
    }
    endRead(r);
    return true;
}

// ---------------------------------------------------------------------------
// Slide-content and text-link records

bool PptParserVisitor::visit(PptTextHeaderAtom& r)
{
    beginRead(r);
    getAs<uint32_t>(r.m_textType);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptTextCharsAtom& r)
{
    readText(r, r.m_text);
    return true;
}

bool PptParserVisitor::visit(PptCString& r)
{
    readText(r, r.m_text);
    return true;
}

bool PptParserVisitor::visit(PptTextBytesAtom& r)
{
    beginRead(r);
    const uint32_t n = bytesLeft();
    if (n > 0)
    {
        // One byte more than the body and zeroed at first, so the text ends in a 0 even when the
        // stream gives fewer bytes than asked. got then holds the number really read.
        std::unique_ptr<char[]> text(new char[n + 1]());
        uint32_t got = n;
        m_stream->read(text.get(), &got);
        // takeText() gets the buffer itself, not a copy to free here; with nothing read the buffer
        // goes away with the unique_ptr and the record gets no text.
        if (got > 0)
            r.takeText(text.release(), got);
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptOutlineTextRefAtom& r)
{
    beginRead(r);
    getAs<uint32_t>(r.m_index);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptOutlineBulletAtom& r)
{
    beginRead(r);
    (void)(get(r.m_slideId) && get(r.m_textType));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptTextBookmarkAtom& r)
{
    beginRead(r);
    (void)(get(r.m_begin) && get(r.m_end) && get(r.m_bookmarkId));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptTxInteracInfoAtom& r)
{
    beginRead(r);
    (void)(get(r.m_begin) && get(r.m_end));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptSlideNumberMCAtom& r)
{
    beginRead(r);
    get(r.m_position);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptHeaderMCAtom& r)
{
    beginRead(r);
    get(r.m_position);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptFooterMCAtom& r)
{
    beginRead(r);
    get(r.m_position);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptGenericDateMCAtom& r)
{
    beginRead(r);
    get(r.m_position);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptDateTimeMCAtom& r)
{
    beginRead(r);
    (void)(get(r.m_position) && getAs<uint8_t>(r.m_formatIndex));
    skipKnown(r, 3);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptRTFDateTimeMCAtom& r)
{
    beginRead(r);
    get(r.m_position);
    // Reads the full fixed length of m_format, without stopping at a 0 unit.
    for (uint16_t& unit : r.m_format)
        get(unit);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptOEPlaceholderAtom& r)
{
    beginRead(r);
    (void)(get(r.m_position) && get(r.m_type) && getAs<int16_t>(r.m_size));
    skipKnown(r, 1);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptOEShapeAtom& r)
{
    beginRead(r);
    get(r.m_value);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptInteractiveInfoAtom& r)
{
    beginRead(r);
    uint8_t action, jump, flags;
    if (get(r.m_soundIdRef) && get(r.m_hyperlinkIdRef) && get(action) && get(r.m_oleVerb) && get(jump) &&
        get(flags))
    {
        r.m_action = action;
        r.m_jump = jump;
        r.m_animated = bit(flags, 0);
        r.m_stopSound = bit(flags, 1);
        r.m_customShowReturn = bit(flags, 2);
        // Bits 3 to 7 are kept apart so that nothing of the byte is lost: flags of 0x09 give
        // m_animated and m_otherFlags 0x08.
        r.m_otherFlags = static_cast<uint8_t>(flags & 0xF8u);
        get(r.m_hyperlinkType);
    }
    // Three unused bytes end the fields.
    skipKnown(r, 3);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptExHyperlinkAtom& r)
{
    beginRead(r);
    get(r.m_hyperlinkId);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptExHyperlinkExtraAtom& r)
{
    beginRead(r);
    get(r.m_flags);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptGRColorAtom& r)
{
    beginRead(r);
    uint32_t colour;
    if (get(colour))
        r.m_colour.setColor(colour);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptGPointAtom& r)
{
    beginRead(r);
    (void)(get(r.m_point[0]) && get(r.m_point[1]));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptGRatioAtom& r)
{
    beginRead(r);
    (void)(get(r.m_numerator) && get(r.m_denominator));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptRulerIndentAtom& r)
{
    beginRead(r);
    (void)(get(r.m_first) && get(r.m_second));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptGRectAtom& r)
{
    beginRead(r);
    for (uint32_t i = 0; i < 4; ++i)
        get(r.m_rect[i]);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptGScalingAtom& r)
{
    beginRead(r);
    (void)(getAs<uint32_t>(r.m_x.m_numerator) && getAs<uint32_t>(r.m_x.m_denominator) &&
           getAs<uint32_t>(r.m_y.m_numerator) && getAs<uint32_t>(r.m_y.m_denominator));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptGLineAtom& r)
{
    beginRead(r);
    (void)(getAs<uint32_t>(r.m_first.m_point[0]) && getAs<uint32_t>(r.m_first.m_point[1]) &&
           getAs<uint32_t>(r.m_second.m_point[0]) && getAs<uint32_t>(r.m_second.m_point[1]));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptCorePictAtom& r)
{
    beginRead(r);
    get(r.m_leadingByte);
    for (uint32_t i = 0; i < 4; ++i)
        get(r.m_rect.m_rect[i]);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptEmFormatAtom& r)
{
    beginRead(r);
    get(r.m_value);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptInt4ArrayAtom& r)
{
    beginRead(r);
    (void)(get(r.m_value1) && get(r.m_value2));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptReviewAtom& r)
{
    beginRead(r);
    getAs<uint8_t>(r.m_showReviewing);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptEshClientAnchor& r)
{
    // The OfficeArt visitor must be set before an anchor is read, since the whole read is handed
    // to it.
    if (!m_esh)
        throw CsException(4001);
    // The cast to EshRectAtom picks the rectangle overload of that visitor; this method calls no
    // beginRead() or endRead() itself.
    return m_esh->visit(static_cast<EshRectAtom&>(r));
}

// ---------------------------------------------------------------------------
// External objects, sounds and binary payloads

bool PptParserVisitor::visit(PptExOleObjAtom& r)
{
    beginRead(r);
    (void)(get(r.m_drawAspect) && get(r.m_objectType) && get(r.m_objectId) && getAs<uint8_t>(r.m_subType));
    // Three bytes follow the one-byte sub-type. m_persistId is then tried on its own, even if the
    // chain above stopped early.
    skipKnown(r, 3);
    get(r.m_persistId);
    skipKnown(r, 4);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptExOleObj& r)
{
    beginRead(r);
    get(r.m_value);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptExObjRefAtom& r)
{
    beginRead(r);
    get(r.m_objectId);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptExEmbedAtom& r)
{
    beginRead(r);
    uint8_t a, b, c;
    if (get(r.m_followColorScheme) && get(a) && get(b) && get(c))
    {
        // Only bit 0 of each byte counts: a byte of 2 reads as false.
        r.m_cantLockServer = bit(a, 0);
        r.m_noSizeToServer = bit(b, 0);
        r.m_isTable = bit(c, 0);
    }
    skipKnown(r, 1);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptExLinkAtom& r)
{
    beginRead(r);
    uint32_t first;
    if (get(first))
    {
        // Bit 0 becomes m_flag and the other 31 bits stay unshifted in m_otherBits: 5 gives true
        // and 4.
        r.m_flag = bit(first, 0);
        r.m_otherBits = first & ~1u;
    }
    get(r.m_value);
    skipKnown(r, 4);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptExControlAtom& r)
{
    beginRead(r);
    get(r.m_slideId);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptExMediaAtom& r)
{
    beginRead(r);
    int32_t flags;
    if (get(r.m_objectId) && get(flags))
    {
        // Flags of 5 set m_loop (bit 0) and m_narration (bit 2) but not m_rewind (bit 1). Higher
        // bits are not kept.
        r.m_loop = bit(static_cast<uint32_t>(flags), 0);
        r.m_rewind = bit(static_cast<uint32_t>(flags), 1);
        r.m_narration = bit(static_cast<uint32_t>(flags), 2);
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptExCDAudioAtom& r)
{
    beginRead(r);
    (void)(get(r.m_start) && get(r.m_end));
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptExWaveAudioEmbeddedAtom& r)
{
    beginRead(r);
    (void)(get(r.m_soundIdRef) && get(r.m_soundLength));
    endRead(r);
    return true;
}

// The payload records leave their payload in the stream: no endRead.
bool PptParserVisitor::visit(PptExOleObjStg& r)
{
    beginRead(r);
    get(r.m_uncompressedSize);
    // Marks where the payload begins, which is not the start of the body as the size comes first.
    r.startAt(PptExOleObjStg::PayloadStart);
    return true;
}

bool PptParserVisitor::visit(PptSoundDataAtom& r)
{
    beginRead(r);
    // No fields come before the payload, so it starts with the first byte of the body.
    r.startAt(0);
    return true;
}

bool PptParserVisitor::visit(PptFontEmbedDataAtom& r)
{
    beginRead(r);
    r.startAt(0);
    return true;
}

bool PptParserVisitor::visit(PptBinaryTagBlipAtom& r)
{
    beginRead(r);
    if (get(r.m_blipType) && get(r.m_secondByte) && bytesLeft() >= EshHeader::Size)
    {
        // The picture: an OfficeArt record that must fit in this body.
        EshHeader header;
        parse(header, -1);
        // Worked out in 64 bits, because offset, header size and length together could pass the
        // 32-bit range.
        const uint64_t nestedEnd =
                static_cast<uint64_t>(header.m_offset) + EshHeader::Size + static_cast<uint64_t>(header.m_dataLength);
        const bool officeArt =
                header.m_recordType >= kFirstOfficeArtType && header.m_recordType <= kLastOfficeArtType;
        // The sign test has to stand before nestedEnd is compared: a negative length was widened
        // to a huge unsigned number above, so the sum means nothing then. A nested record of
        // another type, or one that reaches past m_end, is not read and the atom gets no picture.
        if (officeArt && header.m_dataLength >= 0 && nestedEnd <= m_end)
        {
            std::unique_ptr<EshObject> made(m_factory.createObject(header.m_recordType, header.m_version));
            // When the factory's object is not a record, made frees it at the end of the block.
            if (EshRecord* blip = dynamic_cast<EshRecord*>(made.get()))
            {
                blip->setHeader(header);
                const uint64_t end = m_end;
                blip->accept(*m_esh);
                // Given up only after accept() has returned, so an exception during the nested
                // read still frees the record.
                made.release();
                r.takeBlip(blip);
                // Back to this record's frame after the nested read.
                m_end = end;
                // Goes by the length in the nested header and not by how far the nested read got,
                // so a read that stopped early does not shift what follows.
                m_stream->seek(static_cast<int32_t>(nestedEnd), STG_START);
            }
        }
    }
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptBPTMsoEnvelopeAtom& r)
{
    beginRead(r);
    // The body is read as a Word document's envelope record; a damaged one
    // keeps what was read before the fault and, when the stream holds the
    // whole body, the body as it was.
    const int32_t declared = r.getDataLength();
    // m_short tells that a read has already failed; then, or with a declared length of 0 or less,
    // the envelope is not parsed.
    if (declared > 0 && !m_short)
    {
        OcParser parser;
        parser.parse(r.m_envelope, m_stream, position(), static_cast<uint32_t>(declared));
    }
    endRead(r);
    return true;
}

// ---------------------------------------------------------------------------
// Current user, user edits and persist directory fragments

bool PptParserVisitor::visit(PptCurrentUserAtom& r)
{
    beginRead(r);
    int16_t nameLength;
    if (get(r.m_size) && get(r.m_headerToken) && get(r.m_offsetToCurrentEdit) && get(nameLength) &&
        get(r.m_docFileVersion) && get(r.m_majorVersion) && get(r.m_minorVersion))
    {
        // Read as signed but stored as unsigned: a raw 0xFFFE becomes 65534, not -2. The declared
        // length is kept here even when the body holds fewer bytes.
        r.m_userNameLength = static_cast<uint16_t>(nameLength);
        skipKnown(r, 2);
        // The 8-bit name: never more than the body holds.
        uint32_t n = r.m_userNameLength;
        if (n > bytesLeft())
            n = bytesLeft();
        std::unique_ptr<char[]> name(new char[n + 1]());
        uint32_t got = n;
        if (n)
            m_stream->read(name.get(), &got);
        // got may be below n, so the end is marked after what really arrived; the extra byte in
        // the buffer leaves room for it.
        name[got] = 0;
        r.setSingleByteUserName(name.get());
        skipKnown(r, 4);
    }
    // The UTF-16 name follows the declared body: counted up to its first 0,
    // at most half the bytes the stream still holds.
    const uint32_t saved = position();
    const uint64_t end = bodyEnd(r);
    const uint64_t streamEnd = static_cast<uint64_t>(position()) + m_stream->getBytesAvailableToRead();
    std::vector<uint16_t> units;
    // The body must end inside the stream and at an offset seek() can take, as its argument is a
    // signed 32-bit number. Otherwise the UTF-16 name is set empty.
    if (end <= streamEnd && end <= kMaxSeek)
    {
        m_stream->seek(static_cast<int32_t>(end), STG_START);
        // With 11 bytes after the body at most 5 units are read, so a name without a terminator
        // ends with the stream.
        const uint64_t most = (streamEnd - end) / 2;
        for (uint64_t i = 0; i < most; ++i)
        {
            const uint16_t unit = m_stream->readLEwchar();
            if (unit == 0)
                break;
            units.push_back(unit);
        }
    }
    // The terminator read from the stream was not stored, so one is added in every case; an empty
    // name is a lone 0.
    units.push_back(0);
    r.setDoubleByteUserName(units.data());
    // The UTF-16 name lies outside the body, so the stream goes back to where the fields ended
    // before endRead() closes the record.
    m_stream->seek(static_cast<int32_t>(saved), STG_START);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptUserEditAtom& r)
{
    beginRead(r);
    (void)(get(r.m_lastSlideId) && get(r.m_version) && get(r.m_previousOffset) && get(r.m_directoryOffset) &&
           get(r.m_documentRef) && get(r.m_persistIdSeed) && getAs<int16_t>(r.m_lastView));
    skipKnown(r, 2);
    endRead(r);
    return true;
}

bool PptParserVisitor::visit(PptPersistPtrIncrAtom& r)
{
    beginRead(r);
    // Entries while words of the body are left: a word packing the first
    // reference (low 20 bits) and the count (high 12), then the offsets.
    uint32_t words = bytesLeft() / 4;
    while (words > 0)
    {
        uint32_t entry;
        if (!get(entry))
            break;
        --words;
        // The packing word itself is kept in m_words, while the offsets go to addReference().
        r.m_words.push_back(entry);
        // The word 0x00300005 means first reference 5 and count 3: the next three words are the
        // offsets of references 5, 6 and 7.
        const uint32_t first = entry & PptPersistPtrIncrAtom::MaxPersistId;
        const uint32_t count = entry >> 20;
        // Each offset uses up one word of the body, so a count larger than what is left ends with
        // the body. If words remain afterwards, the outer loop takes the next one as a new packing
        // word.
        for (uint32_t i = 0; i < count && words > 0; ++i, --words)
        {
            uint32_t offset = 0;
            get(offset);
            r.addReference(first + i, offset);
        }
    }
    endRead(r);
    return true;
}

// The record bodies of the document-level, slide-content, text-link,
// external-object and animation records, written as the parser reads them.
#include "formats/powerpoint/PptBinaryWriterVisitor.h"

#include "formats/common/OcMsoEnvelope.h"
#include "formats/common/OcRecordWriter.h"
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshRecordWriterVisitor.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/powerpoint/PptAnimationInfoAtom.h"
#include "formats/powerpoint/PptBPTMsoEnvelopeAtom.h"
#include "formats/powerpoint/PptBPTUnknownAtom.h"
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
#include "formats/powerpoint/PptPersistPtrIncrAtom.h"
#include "formats/powerpoint/PptRecolorInfoAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptSlideShowAtoms.h"
#include "formats/powerpoint/PptSmallTextAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTimingAtoms.h"
#include "formats/powerpoint/PptUserEditAtom.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsString.h"

#include <initializer_list>

namespace {

// A face name and a named show hold at most 32 units in a 64-byte field.
const uint32_t kNameUnits = 32;
const uint32_t kNameField = 64;
// A face name ends with its 0 inside the field (readers copy it into a
// 32-unit logical font name), so a longer one keeps 31 units.
const uint32_t kFaceNameUnits = kNameUnits - 1;
// The restart times of a kiosk show and of any other.
const uint32_t kKioskRestart = 300000;
const uint32_t kNoRestart = 0x7FFFFFFF;
// Compared with the whole browse value when the restart time is chosen.
const uint32_t kKioskBrowse = 0x20;

// Builds a flag word: each true flag sets the bit whose position stands at the same place in the
// second list. Flags true, false, true with positions 0, 1, 2 give 5. The second list must be at
// least as long as the first, as only the flags end the loop.
uint32_t bits(std::initializer_list<bool> flags, std::initializer_list<uint32_t> at)
{
    uint32_t v = 0;
    auto b = at.begin();
    for (bool f : flags)
    {
        if (f)
            v |= 1u << *b;
        ++b;
    }
    return v;
}

} // namespace

// ---------------------------------------------------------------------------
// Document-level records

bool PptBinaryWriterVisitor::visit(PptDocumentAtom& r)
{
    putAs<uint32_t>(r.m_slideSize[0]);
    putAs<uint32_t>(r.m_slideSize[1]);
    putAs<uint32_t>(r.m_notesSize[0]);
    putAs<uint32_t>(r.m_notesSize[1]);
    // The server zoom, always 1/2.
    put(int32_t(1));
    put(int32_t(2));
    put(r.m_notesMasterPersist);
    put(r.m_handoutMasterPersist);
    put(r.m_firstSlideNumber);
    putAs<uint16_t>(r.m_slideSizeType);
    put(r.m_saveWithFonts);
    put(r.m_omitTitlePlace);
    put(uint8_t(0)); // right to left
    put(r.m_showComments);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptSlideAtom& r)
{
    put(r.m_geometry);
    for (int32_t placeholder : r.m_placeholders)
        putAs<uint8_t>(placeholder);
    put(r.m_masterId);
    put(r.m_notesId);
    // bits returns 32 bits and put takes its width from the argument, so this flag field fills
    // four bytes; records with narrower flags cast the result first.
    put(bits({r.m_followMasterObjects, r.m_followMasterScheme, r.m_followMasterBackground}, {0, 1, 2}));
    return true;
}

bool PptBinaryWriterVisitor::visit(PptNotesAtom& r)
{
    putAs<int32_t>(r.m_slideId);
    // A notes page follows its master's objects, scheme and background.
    put(static_cast<uint16_t>(r.isMaster() ? 0 : 7));
    zeros(r, 2);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptSSlideLayoutAtom& r)
{
    put(r.m_layout);
    // One byte for each placeholder slot, empty ones included, so the position in the array is the
    // position in the file.
    for (int32_t placeholder : r.m_placeholders)
        putAs<uint8_t>(placeholder);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptSlidePersistAtom& r)
{
    put(r.m_persistId);
    // Bit 1 is owned by m_collapse and the other bits are carried through. Kept flags of 6 with
    // collapse false are written as 4.
    put(static_cast<uint32_t>((r.m_otherFlags & ~2u) | (r.m_collapse ? 2u : 0u)));
    put(r.m_textCount);
    put(r.m_slideId);
    zeros(r, 4);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptSlideBaseAtom& r)
{
    for (uint32_t i = 0; i < 4; ++i)
        put(r.m_rect.m_rect[i]);
    // Each flag takes a whole byte here; they are not packed into bits.
    for (bool flag : r.m_flags)
        putAs<uint8_t>(flag);
    zeros(r, 3);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptSSSlideInfoAtom& r)
{
    put(r.m_slideTime);
    put(r.m_soundId);
    put(r.m_direction);
    putAs<uint8_t>(r.m_effectType);
    put(r.m_flags);
    putAs<uint8_t>(r.getSpeed());
    zeros(r, 3);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptSSDocInfoAtom& r)
{
    putColour(r.m_penColour);
    // The restart time is chosen here from the browse bits. The comparison is exact, so 0x20
    // together with another bit gives the time of a show that is not a kiosk.
    put(r.m_browseBits == kKioskBrowse ? kKioskRestart : kNoRestart);
    put(r.m_firstSlide);
    put(r.m_lastSlide);
    // The named show in a 64-byte field: with its 0 when it fits, a name of
    // 32 units fills the field without one.
    const uint32_t units = r.m_namedShow.m_ulCount < kNameUnits ? r.m_namedShow.m_ulCount : kNameUnits;
    putUnits(r.m_namedShow, units);
    // A name of 5 units writes 10 bytes and 54 zeros; one of 40 units is cut to 32 and leaves
    // nothing to fill.
    zeros(r, kNameField - 2 * units);
    uint32_t flags = bits({r.m_autoAdvance, r.m_skipBuilds, r.m_skipNarration, r.m_loop, r.m_hideScrollBar},
                          {0, 1, 6, 7, 8});
    // The range takes bits 2 and 3 and the browse kind bits 4 and 5, between the single flags. The
    // masks keep other bits of either value off their neighbours. A looping kiosk show gives 0x80
    // | 0x20 = 0xA0.
    flags |= (r.m_rangeBits & 0x0Cu) | (r.m_browseBits & 0x30u);
    put(static_cast<uint16_t>(flags));
    zeros(r, 2);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptColorSchemeAtom& r)
{
    // Red goes in the lowest byte and the top byte is 0, so red 0x11, green 0x22 and blue 0x33
    // make 0x00332211. The masks keep a component from spilling into the next one.
    for (const CsColour& colour : r.m_colours)
        put(static_cast<uint32_t>((colour.red & 0xFFu) | ((colour.green & 0xFFu) << 8) | ((colour.blue & 0xFFu) << 16)));
    return true;
}

bool PptBinaryWriterVisitor::visit(PptFontEntityAtom& r)
{
    const CsString& name = r.getFaceName();
    const uint32_t units = name.m_ulCount < kFaceNameUnits ? name.m_ulCount : kFaceNameUnits;
    putUnits(name, units);
    // At least two zero bytes follow: 31 units take 62 of the 64 bytes. This differs from the
    // named show, which may fill its field completely.
    zeros(r, kNameField - 2 * units);
    put(r.m_charSet);
    put(r.m_embedding);
    put(r.m_fontType);
    put(r.m_pitchAndFamily);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptHeadersFootersAtom& r)
{
    put(r.m_formatId);
    // Six flags in a 16-bit field: a date and a footer alone give 1 + 32 = 33.
    put(static_cast<uint16_t>(bits({r.m_hasDate, r.m_hasTodayDate, r.m_hasUserDate, r.m_hasSlideNumber,
                                    r.m_hasHeader, r.m_hasFooter},
                                   {0, 1, 2, 3, 4, 5})));
    return true;
}

bool PptBinaryWriterVisitor::visit(PptPrintOptions& r)
{
    putAs<uint8_t>(r.m_printWhat);
    putAs<uint8_t>(r.m_colourMode);
    putAs<uint8_t>(r.m_printHidden);
    putAs<uint8_t>(r.m_scaleToFit);
    putAs<uint8_t>(r.m_frameSlides);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptViewInfoAtom& r)
{
    // The current scale comes before the previous one, each as the x ratio and then the y ratio,
    // numerator first.
    for (const PptGScalingAtom* scale : {&r.m_currentScale, &r.m_previousScale})
    {
        putAs<uint32_t>(scale->m_x.m_numerator);
        putAs<uint32_t>(scale->m_x.m_denominator);
        putAs<uint32_t>(scale->m_y.m_numerator);
        putAs<uint32_t>(scale->m_y.m_denominator);
    }
    put(r.m_viewSize.m_point[0]);
    put(r.m_viewSize.m_point[1]);
    put(r.m_origin.m_point[0]);
    put(r.m_origin.m_point[1]);
    putAs<uint8_t>(r.m_zoomToFit);
    putAs<uint8_t>(r.m_draftMode);
    zeros(r, 2);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptSlideViewInfoAtom& r)
{
    putAs<uint8_t>(r.m_showGuides);
    putAs<uint8_t>(r.m_snapToGrid);
    putAs<uint8_t>(r.m_snapToShape);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptViewSettingsAtom& r)
{
    for (uint32_t v : r.m_values)
        put(v);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptGuideAtom& r)
{
    put(r.m_kind);
    put(r.m_position);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptSrKinsokuAtom& r)
{
    put(r.m_level);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptSoundCollAtom& r)
{
    put(r.m_seed);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptExObjListAtom& r)
{
    put(r.m_seed);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBookmarkSeedAtom& r)
{
    put(r.m_seed);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptVBAInfoAtom& r)
{
    put(r.m_persistId);
    put(r.m_hasMacros);
    put(r.m_version);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptNamedShowSlidesAtom& r)
{
    // No count is written; the number of ids has to follow from the record's length.
    for (uint32_t i = 0; i < r.getSlideIDCount(); ++i)
        put(r.getSlideIDAt(i));
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBookmarkEntityAtom& r)
{
    put(r.m_bookmarkId);
    // The whole name goes out uncut, followed by a 0 unit; the fill comes last because it takes up
    // what remains of the record.
    putUnits(r.m_name, r.m_name.m_ulCount);
    m_stream->writeLEwchar(0);
    fillToEnd(r);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptCommentAtom& r)
{
    put(r.m_index);
    // The C time structure counts years from 1900 and months from 0, so both are shifted: month 0
    // is written as 1.
    put(static_cast<uint16_t>(r.m_time.tm_year + 1900));
    put(static_cast<uint16_t>(r.m_time.tm_mon + 1));
    // The weekday stands between month and day, the order of the Windows SYSTEMTIME structure, not
    // that of the C structure.
    put(static_cast<uint16_t>(r.m_time.tm_wday));
    put(static_cast<uint16_t>(r.m_time.tm_mday));
    put(static_cast<uint16_t>(r.m_time.tm_hour));
    put(static_cast<uint16_t>(r.m_time.tm_min));
    put(static_cast<uint16_t>(r.m_time.tm_sec));
    put(r.m_milliseconds[0]);
    put(r.m_milliseconds[1]);
    put(r.m_anchor[0]);
    put(r.m_anchor[1]);
    return true;
}

void PptBinaryWriterVisitor::putRoutingText(uint16_t number, const CsString& text, uint8_t flags)
{
    // The parser's layout: number, count, that many bytes (the low byte of
    // each unit), flags; no terminator.
    const uint32_t n = text.m_ulCount < 0xFFFFu ? text.m_ulCount : 0xFFFFu;
    put(number);
    // The count is limited to what 16 bits hold and the loop uses the same limit, so the two
    // agree: a text of 70000 units gives a count of 65535 and 65535 bytes.
    put(static_cast<uint16_t>(n));
    for (uint32_t i = 0; i < n; ++i)
        put(static_cast<uint8_t>(text.m_pBuffer[i] & 0xFFu));
    put(flags);
}

// The slip is a fixed head, then the numbered texts: the first text, one per recipient, and two
// closing ones. The recipient count is taken once at the start so that the head and the loop
// agree.
bool PptBinaryWriterVisitor::visit(PptDocRoutingSlip& r)
{
    const uint32_t recipients = r.getRecipientCount();
    put(r.m_value1);
    put(r.m_value2);
    put(static_cast<int32_t>(recipients));
    put(r.m_value3);
    // The first flag is stored inverted: bit 0 is set when m_flags[0] is false. The others set the
    // bit of their own index.
    uint32_t flags = r.m_flags[0] ? 0u : 1u;
    for (uint32_t i = 1; i < PptDocRoutingSlip::FlagCount; ++i)
        flags |= r.m_flags[i] ? (1u << i) : 0u;
    put(flags);
    // The number of texts: the recipients plus the first and the two closing texts. Two recipients
    // give 5, and the texts are numbered 1 to 5.
    put(static_cast<int32_t>(recipients + 3));
    uint16_t number = 1;
    putRoutingText(number++, r.m_firstText, 0);
    for (uint32_t i = 0; i < recipients; ++i)
        putRoutingText(number++, r.getRecipientStringReference(static_cast<int16_t>(i)),
                       r.getRecipientFlags(static_cast<int16_t>(i)));
    putRoutingText(number++, r.m_nextToLastText, 0);
    putRoutingText(number++, r.m_lastText, 0);
    zeros(r, 9);
    return true;
}

// Writes one colour replacement in 44 bytes whichever form it takes: 2 for the flag, 8 for the
// source colour, 10 for the target part and 24 zeros. A branch changed alone would shift the specs
// that follow.
void PptBinaryWriterVisitor::putRecolorSpec(const PptRecolorSpec& spec)
{
    put(static_cast<uint16_t>(spec.m_flag ? 1 : 0));
    if (spec.m_from.getKind() == EshColorType_schemeIndex)
    {
        // A scheme colour has its index in the seventh of the eight bytes, with zeros around it.
        for (int i = 0; i < 6; ++i)
            put(uint8_t(0));
        put(static_cast<uint8_t>(spec.m_from.getSchemeIndex() & 0xFFu));
        put(uint8_t(0));
    }
    else
    {
        // Each component is the high byte of a 16-bit value whose low byte is 0, so 0x80 reads
        // back as 0x8000. Three of them and the two 0xFF bytes fill the same eight bytes as a
        // scheme index.
        for (unsigned char c : {spec.m_from.getRed(), spec.m_from.getGreen(), spec.m_from.getBlue()})
        {
            put(uint8_t(0));
            put(static_cast<uint8_t>(c));
        }
        put(uint8_t(0xFF));
        put(uint8_t(0xFF));
    }
    // A fill puts four bytes before the target colour and none after it; any other spec puts two
    // before and, further down, two after. Both come to ten bytes with the six of the colour.
    if (spec.m_fill)
        put(uint32_t(1));
    else
        put(uint16_t(0));
    for (unsigned char c : {spec.m_to.getRed(), spec.m_to.getGreen(), spec.m_to.getBlue()})
    {
        put(uint8_t(0));
        put(static_cast<uint8_t>(c));
    }
    if (!spec.m_fill)
        put(uint16_t(0));
    for (int i = 0; i < 12; ++i)
        put(uint16_t(0));
}

bool PptBinaryWriterVisitor::visit(PptRecolorInfoAtom& r)
{
    putAs<int16_t>(r.m_flags);
    // Both counts stand in the head, ahead of the specs, and the colour specs must come before the
    // fill specs, because a spec itself does not say which list it belongs to.
    put(static_cast<uint16_t>(r.getColorSpecCount()));
    put(static_cast<uint16_t>(r.getFillSpecCount()));
    zeros(r, 6);
    for (uint32_t i = 0; i < r.getColorSpecCount(); ++i)
        putRecolorSpec(r.getColorSpecReference(static_cast<int16_t>(i)));
    for (uint32_t i = 0; i < r.getFillSpecCount(); ++i)
        putRecolorSpec(r.getFillSpecReference(static_cast<int16_t>(i)));
    fillToEnd(r);
    return true;
}

// ---------------------------------------------------------------------------
// Slide-content and text-link records

bool PptBinaryWriterVisitor::visit(PptTextHeaderAtom& r)
{
    putAs<uint32_t>(r.m_textType);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptTextCharsAtom& r)
{
    // Neither a count nor a closing 0 is written, so the text's length is known only from the
    // record's length.
    putUnits(r.m_text, r.m_text.m_ulCount);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptCString& r)
{
    putUnits(r.m_text, r.m_text.m_ulCount);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptTextBytesAtom& r)
{
    // Up to the first zero byte.
    const char* text = r.getText();
    // A null text leaves the body empty. The size is tested before the byte is read, so a text
    // without a 0 is not read past its end.
    for (uint32_t i = 0; text && i < r.getTextSize() && text[i] != 0; ++i)
        put(static_cast<uint8_t>(text[i]));
    return true;
}

bool PptBinaryWriterVisitor::visit(PptOutlineTextRefAtom& r)
{
    putAs<uint32_t>(r.m_index);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptOutlineBulletAtom& r)
{
    put(r.m_slideId);
    put(r.m_textType);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptTextBookmarkAtom& r)
{
    put(r.m_begin);
    put(r.m_end);
    put(r.m_bookmarkId);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptTxInteracInfoAtom& r)
{
    put(r.m_begin);
    put(r.m_end);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptSlideNumberMCAtom& r)
{
    put(r.m_position);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptHeaderMCAtom& r)
{
    put(r.m_position);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptFooterMCAtom& r)
{
    put(r.m_position);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptGenericDateMCAtom& r)
{
    put(r.m_position);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptDateTimeMCAtom& r)
{
    put(r.m_position);
    // The index takes one byte, and three zeros complete the word.
    putAs<uint8_t>(r.m_formatIndex);
    zeros(r, 3);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptRTFDateTimeMCAtom& r)
{
    put(r.m_position);
    // Every unit of the array is written, those after a 0 too, which keeps the field's size fixed.
    for (uint16_t unit : r.m_format)
        put(unit);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptOEPlaceholderAtom& r)
{
    put(r.m_position);
    put(r.m_type);
    // The size is narrowed to 16 bits for the file; with the single zero byte it ends the record.
    putAs<int16_t>(r.m_size);
    zeros(r, 1);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptOEShapeAtom& r)
{
    put(r.m_value);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptInteractiveInfoAtom& r)
{
    put(r.m_soundIdRef);
    put(r.m_hyperlinkIdRef);
    putAs<uint8_t>(r.m_action);
    put(r.m_oleVerb);
    putAs<uint8_t>(r.m_jump);
    // Bits 0 to 2 come from the named flags and bits 3 to 7 are carried through. Kept flags of
    // 0x0F with only m_stopSound set are written as 0x08 | 0x02 = 0x0A.
    put(static_cast<uint8_t>((r.m_otherFlags & 0xF8u) |
                             bits({r.m_animated, r.m_stopSound, r.m_customShowReturn}, {0, 1, 2})));
    put(r.m_hyperlinkType);
    zeros(r, 3);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptExHyperlinkAtom& r)
{
    put(r.m_hyperlinkId);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptExHyperlinkExtraAtom& r)
{
    put(r.m_flags);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptGRColorAtom& r)
{
    // The colour goes through the same helper as the pen colour and the dim colour, not in the
    // plain form of the colour scheme.
    putColour(r.m_colour);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptGPointAtom& r)
{
    put(r.m_point[0]);
    put(r.m_point[1]);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptGRatioAtom& r)
{
    put(r.m_numerator);
    put(r.m_denominator);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptRulerIndentAtom& r)
{
    put(r.m_first);
    put(r.m_second);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptGRectAtom& r)
{
    for (uint32_t i = 0; i < 4; ++i)
        put(r.m_rect[i]);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptGScalingAtom& r)
{
    // The same order as each scale of the view info record: x before y, numerator before
    // denominator.
    putAs<uint32_t>(r.m_x.m_numerator);
    putAs<uint32_t>(r.m_x.m_denominator);
    putAs<uint32_t>(r.m_y.m_numerator);
    putAs<uint32_t>(r.m_y.m_denominator);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptGLineAtom& r)
{
    putAs<uint32_t>(r.m_first.m_point[0]);
    putAs<uint32_t>(r.m_first.m_point[1]);
    putAs<uint32_t>(r.m_second.m_point[0]);
    putAs<uint32_t>(r.m_second.m_point[1]);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptCorePictAtom& r)
{
    put(r.m_leadingByte);
    for (uint32_t i = 0; i < 4; ++i)
        put(r.m_rect.m_rect[i]);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptEmFormatAtom& r)
{
    put(r.m_value);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptInt4ArrayAtom& r)
{
    put(r.m_value1);
    put(r.m_value2);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptReviewAtom& r)
{
    putAs<uint8_t>(r.m_showReviewing);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptEshClientAnchor& r)
{
    // The slide rectangle in the form it was read, with the bytes its
    // record held after it; one never read, or read from a body too short
    // for a rectangle and since set, keeps the width its length gives: 16
    // bytes as left, top, right, bottom, otherwise 8 bytes as top, left,
    // right, bottom. A body too short for one and never set comes back as
    // read.
    const CsRect<int32_t>& b = r.getBounds();
    // Only a rectangle that was really read has a form of its own; in the other two states the
    // record's length decides. With a length of 16 it is written long, with 8 it is written short.
    const bool unread = r.getReadForm() == EshRectForm::Unread || r.getReadForm() == EshRectForm::None;
    // The long form is four 32-bit values, the short one four 16-bit values. Left 10, top 20,
    // right 110, bottom 70 go out in that order when long and as 20, 10, 110, 70 when short.
    const bool longForm = unread ? r.getDataLength() == 16 : !r.writesShortForm();
    if (r.writesRectangle() && longForm)
        for (int i = 0; i < 4; ++i)
            put(b[i]);
    else if (r.writesRectangle())
        for (int i : {1, 0, 2, 3})
            put(static_cast<int16_t>(b[i]));
    // The kept trailing bytes are written even when the rectangle is not; for a body too short for
    // one they are all there is.
    putBytes(r.m_rest);
    return true;
}

bool PptBinaryWriterVisitor::visit(EshRectAtom& r)
{
    // A client anchor can arrive as its base type, so the real type is tested here first.
    // Otherwise it would go to the drawing writer like any other rectangle and miss the handling
    // above.
    if (PptEshClientAnchor* anchor = dynamic_cast<PptEshClientAnchor*>(&r))
        return visit(*anchor);
    return m_esh->visit(r);
}

// ---------------------------------------------------------------------------
// External objects, sounds and binary payloads

bool PptBinaryWriterVisitor::visit(PptExOleObjAtom& r)
{
    put(r.m_drawAspect);
    put(r.m_objectType);
    put(r.m_objectId);
    // One byte for the subtype, then three zeros that bring the persist id back to a word
    // boundary.
    putAs<uint8_t>(r.m_subType);
    zeros(r, 3);
    put(r.m_persistId);
    zeros(r, 4);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptExOleObj& r)
{
    put(r.m_value);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptExObjRefAtom& r)
{
    put(r.m_objectId);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptExEmbedAtom& r)
{
    put(r.m_followColorScheme);
    putAs<uint8_t>(r.m_cantLockServer);
    putAs<uint8_t>(r.m_noSizeToServer);
    putAs<uint8_t>(r.m_isTable);
    // Completes the three one-byte flags to a word.
    zeros(r, 1);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptExLinkAtom& r)
{
    // Bit 0 is owned by m_flag; the other bits are carried through, and a stale bit 0 among them
    // is dropped.
    put(static_cast<uint32_t>((r.m_otherBits & ~1u) | (r.m_flag ? 1u : 0u)));
    put(r.m_value);
    zeros(r, 4);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptExControlAtom& r)
{
    put(r.m_slideId);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptExMediaAtom& r)
{
    put(r.m_objectId);
    // A full 32-bit flag word; a looping narration gives 1 + 4 = 5.
    put(bits({r.m_loop, r.m_rewind, r.m_narration}, {0, 1, 2}));
    return true;
}

bool PptBinaryWriterVisitor::visit(PptExCDAudioAtom& r)
{
    put(r.m_start);
    put(r.m_end);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptExWaveAudioEmbeddedAtom& r)
{
    put(r.m_soundIdRef);
    put(r.m_soundLength);
    return true;
}

// The payload records write their own fields; the payload follows as
// binary data written by the caller.
bool PptBinaryWriterVisitor::visit(PptExOleObjStg& r)
{
    put(r.m_uncompressedSize);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptSoundDataAtom& r)
{
    // The cast selects the overload for a general atom; without it the call would pick this same
    // method again and never end.
    return visit(static_cast<EshAtom&>(r));
}

bool PptBinaryWriterVisitor::visit(PptFontEmbedDataAtom& r)
{
    return visit(static_cast<EshAtom&>(r));
}

// Two bytes, then, if there is a blip, a complete record with its own header nested in this one.
// Without a blip the two bytes are the whole body.
bool PptBinaryWriterVisitor::visit(PptBinaryTagBlipAtom& r)
{
    put(r.m_blipType);
    put(r.m_secondByte);
    if (EshRecord* blip = r.getBlip())
    {
        EshHeader header = blip->getHeader();
        // The copied header gets the position at which it is about to be written, so this has to
        // happen before the header goes out. It is stored back in the blip before accept, so the
        // drawing writer finds the new offset there.
        header.m_offset = m_stream->getPos();
        visit(static_cast<const EshHeader&>(header));
        blip->setHeader(header);
        blip->accept(*m_esh);
    }
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTMsoEnvelopeAtom& r)
{
    // An envelope read whole goes back as it was read (with its header
    // value), as in a Word document; otherwise zeros up to the declared end.
    if (r.m_envelope.m_record.empty())
        return visit(static_cast<EshAtom&>(r));
    OcRecordWriter().write(r.m_envelope, *m_stream);
    return true;
}

// ---------------------------------------------------------------------------
// Current user, user edits and persist directory fragments

bool PptBinaryWriterVisitor::visit(PptCurrentUserAtom& r)
{
    put(r.m_size);
    put(r.m_headerToken);
    put(r.m_offsetToCurrentEdit);
    // The declared length is written as it stands, and the loop below produces exactly that many
    // bytes, so the fields after the name keep their place.
    putAs<int16_t>(r.m_userNameLength);
    put(r.m_docFileVersion);
    put(r.m_majorVersion);
    put(r.m_minorVersion);
    zeros(r, 2);
    // The 8-bit name, exactly the declared length (zero filled).
    const char* name = r.getSingleByteUserName();
    bool ended = name == nullptr;
    for (uint32_t i = 0; i < r.m_userNameLength; ++i)
    {
        // Once a 0 is met no further byte of the name is read. A declared length of 5 with the
        // name abc gives the three letters and two zeros; a null name gives five zeros.
        if (!ended && name[i] == 0)
            ended = true;
        put(static_cast<uint8_t>(ended ? 0 : name[i]));
    }
    put(uint32_t(8)); // release version
    return true;
}

bool PptBinaryWriterVisitor::visit(PptUserEditAtom& r)
{
    put(r.m_lastSlideId);
    put(r.m_version);
    put(r.m_previousOffset);
    put(r.m_directoryOffset);
    put(r.m_documentRef);
    put(r.m_persistIdSeed);
    // Held in 32 bits but stored in 16; the two zeros after it complete the word.
    putAs<int16_t>(r.m_lastView);
    zeros(r, 2);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptPersistPtrIncrAtom& r)
{
    // Each entry word, then the offsets of the references it names.
    const PptPersistPtrIncrAtom::References& references = r.getReferences();
    for (uint32_t i = 0; i < r.m_words.m_count; ++i)
    {
        const uint32_t word = r.m_words.at(i);
        put(word);
        // An entry word has the first persist id in its low 20 bits and the number of consecutive
        // ids in the upper 12. The word 0x00300005 names the three ids 5, 6 and 7, and three
        // offsets follow it.
        const uint32_t first = word & PptPersistPtrIncrAtom::MaxPersistId;
        for (uint32_t k = 0; k < (word >> 20); ++k)
        {
            // The offset 0 in the search value is only a filler; the lookup relies on references
            // being matched by persist id.
            const auto found = references.find(PptPersistPtrIncrAtom::Reference{first + k, 0});
            // An id without a reference still gets a word, 0, because the count in the entry word
            // has already promised one.
            put(found != references.end() ? found->m_offset : 0u);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Animation

bool PptBinaryWriterVisitor::visit(PptAnimationInfoAtom& r)
{
    putColour(r.m_dimColor);
    // The flags sit at spaced positions and the bits between them stay 0. Reverse and hide
    // together give 0x0001 | 0x1000 = 0x1001.
    put(bits({r.m_reverse, r.m_automatic, r.m_play, r.m_synchronous, r.m_hide, r.m_animateBackground},
             {0, 2, 8, 10, 12, 14}));
    put(r.m_soundRef);
    put(r.m_delayTime);
    put(r.m_order);
    put(r.m_slideCount);
    putAs<uint8_t>(r.m_buildType);
    uint8_t effect, direction;
    // The effect and its direction are two bytes in the file and are obtained together, so that
    // they match each other.
    r.getEffectForFile(effect, direction);
    put(effect);
    put(direction);
    putAs<uint8_t>(r.m_afterEffect);
    putAs<uint8_t>(r.m_subEffect);
    put(r.m_oleVerb);
    zeros(r, 2);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimHeaderAtom& r)
{
    put(r.m_reserved1);
    put(r.m_restartMode);
    put(r.m_nodeType);
    put(r.m_fillMode);
    put(r.m_reserved2);
    put(r.m_reserved3);
    put(r.m_duration);
    put(r.m_propertyFlags);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimTextOptionsAtom& r)
{
    put(r.m_paragraphBuildType);
    put(r.m_buildLevel);
    // The record ends in eight zero bytes that stand for no field of the atom.
    zeros(r, 8);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimTargetAtom& r)
{
    put(r.m_propertyFlags);
    put(r.m_additiveMode);
    put(r.m_accumulateMode);
    put(r.m_transformType);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimDeliveryDescriptorAtom& r)
{
    put(r.m_buildType);
    put(r.m_buildId);
    put(r.m_shapeRef);
    put(r.m_flags);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimChartOptionsAtom& r)
{
    put(r.m_chartBuildType);
    zeros(r, 4);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimFilterAtom& r)
{
    put(r.m_propertyFlags);
    put(r.m_transition);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimSetAttributeAtom& r)
{
    put(r.m_propertyFlags);
    put(r.m_valueType);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimTargetElementAtom& r)
{
    put(r.m_elementType);
    put(r.m_referenceType);
    put(r.m_shapeId);
    put(r.m_data1);
    put(r.m_data2);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimPathAtom& r)
{
    put(r.m_propertyFlags);
    // All six values are written whatever the property flags hold, so the origin after them always
    // has the same place.
    for (float v : {r.m_byX, r.m_byY, r.m_fromX, r.m_fromY, r.m_toX, r.m_toY})
        put(v);
    put(r.m_origin);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimScaleAtom& r)
{
    put(r.m_propertyFlags);
    // The same order as in the path record: by, from, to, each as x and then y.
    for (float v : {r.m_byX, r.m_byY, r.m_fromX, r.m_fromY, r.m_toX, r.m_toY})
        put(v);
    put(r.m_zoomContents);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimRotationAtom& r)
{
    put(r.m_propertyFlags);
    put(r.m_by);
    put(r.m_fromBits);
    put(r.m_to);
    put(r.m_direction);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimColorAtom& r)
{
    // The number of values is that of the array; no count precedes them.
    for (uint32_t v : r.m_values)
        put(v);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimAttributeAnimationAtom& r)
{
    putAs<uint32_t>(r.m_calcMode);
    put(r.m_propertyFlags);
    putAs<uint32_t>(r.m_valueType);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimKeyframeAtom& r)
{
    put(r.m_time);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimAtom& r)
{
    put(r.m_hash);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnim61737Atom& r)
{
    put(r.m_modifierType);
    put(r.m_value);
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTAnimVariantAtom& r)
{
    // The type byte tells a reader how the rest is laid out, so the value written must be the one
    // that belongs to this type.
    const int32_t type = r.getValueType();
    putAs<uint8_t>(type);
    switch (type)
    {
    case PptBPTAnimVariantAtom::Boolean: putAs<uint8_t>(r.getBoolean()); break;
    case PptBPTAnimVariantAtom::Integer: put(r.getInteger()); break;
    case PptBPTAnimVariantAtom::Real: put(r.getReal()); break;
    case PptBPTAnimVariantAtom::String:
        // A string carries no count; the 0 unit after it marks its end.
        putUnits(r.getWString(), r.getWString().m_ulCount);
        m_stream->writeLEwchar(0);
        break;
    // Any other type is written as its type byte alone.
    default: break;
    }
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTUnknownAnimAtom& r)
{
    // The fields go back in the order the atom holds them, without a count.
    for (uint32_t i = 0; i < r.getFieldCount(); ++i)
        put(r.getField(i));
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPTUnknownAtom& r)
{
    for (uint32_t i = 0; i < r.getFieldCount(); ++i)
        put(r.getField(i));
    return true;
}

bool PptBinaryWriterVisitor::visit(PptBPT4017Atom& r)
{
    for (uint32_t i = 0; i < r.m_words.m_count; ++i)
        put(r.m_words.at(i));
    // The bytes left over after the whole words. The second test holds the loop inside the array
    // even when the stored length is larger than it.
    for (uint32_t i = 0; i < r.m_tailLength && i < sizeof r.m_tail; ++i)
        put(static_cast<uint8_t>(r.m_tail[i]));
    return true;
}

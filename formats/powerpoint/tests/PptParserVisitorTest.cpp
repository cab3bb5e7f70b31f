// The record body parser over small record bodies built here: one row per
// class group with the field values expected, the edge cases of the format,
// and bodies that are too short or that declare more than they hold.
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshRecord.h"
#include "formats/powerpoint/PptAnimationInfoAtom.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptMacCharStyle.h"
#include "formats/powerpoint/PptMasterBulletStyleAtom.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptTextRulerAtom.h"
#include "formats/powerpoint/PptTextSpecInfoAtom.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "formats/powerpoint/PptBPTUnknownAtom.h"
#include "formats/powerpoint/PptBinaryTagBlipAtom.h"
#include "formats/powerpoint/PptBulletStyle.h"
#include "formats/powerpoint/PptBookmarkAtoms.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptCommentAtom.h"
#include "formats/powerpoint/PptDocRoutingSlip.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptDocumentLevelAtoms.h"
#include "formats/powerpoint/PptExOleObjStg.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptGeometryAtoms.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptParserVisitor.h"
#include "formats/powerpoint/PptRecolorInfoAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptSlideShowAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptRecordTree.h"
#include "formats/powerpoint/PptTimingAtoms.h"
#include "formats/powerpoint/tests/PptTestSupport.h"
#include "formats/storage/OcBinaryData.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ppt_parser_visitor_test {

namespace {

typedef std::vector<unsigned char> Bytes;

// Runs the callable and turns the outcome into a number: 0 when nothing is thrown, else the m_code
// of the CsException. Another kind of exception is not caught here and reaches the test framework,
// so it cannot pass for one of the expected codes.
template <class F>
int32_t codeOf(F f)
{
    try
    {
        f();
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

// Little-endian pieces of a body.
struct Body
{
    // The bytes gathered so far. The adding methods return the Body itself, so a record body is
    // written as one chain and taken out at the end as .b.
    Bytes b;
    // Keeps the low 8 bits of the value. The wider methods rely on this cut when they pass a
    // shifted value on.
    Body& u8(uint32_t v)
    {
        b.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    // Low byte first, whatever the host's byte order: u16(0x1234) appends 34 12, and u32 does the
    // same one step up with its two halves.
    Body& u16(uint32_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Body& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // Takes the bit pattern of the float, not its value, and writes it as a 32-bit word: 0.5f is
    // 0x3F000000 and gives 00 00 00 3F. The copy through memcpy avoids reading a float through an
    // integer pointer.
    Body& f32(float v)
    {
        uint32_t bits;
        static_assert(sizeof bits == sizeof v, "a float is 32 bits");
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    // Writes two bytes per unit and no terminator. Where a case needs a closing 0, it adds one
    // with u16(0), which lets the cases choose between terminated and unterminated text.
    Body& text(const std::u16string& s)
    {
        for (char16_t c : s)
            u16(c);
        return *this;
    }
    Body& zeros(uint32_t n)
    {
        b.insert(b.end(), n, 0);
        return *this;
    }
};

PptObjectFactory& factory()
{
    // Built and initialised on the first call and then shared by the tests. It is not deleted, so
    // it is still there for objects destroyed late in the run.
    static PptObjectFactory* f = [] {
        auto* made = new PptObjectFactory();
        made->init();
        return made;
    }();
    return *f;
}

// A stream holding a record of the type with the body (its declared length
// the body's unless given), followed by 8 guard bytes.
struct Parsed
{
    // Declared first so that it is destroyed last: members go in reverse order, hence the object,
    // the parser and the stream are gone before the bytes they were set up on. Nothing may resize
    // this vector once buffer points into it.
    Bytes bytes;
    // The stream is given the address of this pointer, not just its value. Parsed lives on the
    // heap, so that address stays the same when the owning unique_ptr is handed from function to
    // function.
    void* buffer = nullptr;
    std::unique_ptr<SsrwOOMemStream> stream;
    std::unique_ptr<PptParserVisitor> parser;
    std::unique_ptr<EshObject> object;
    // Offset just past the body that was really written, before the guard bytes. It does not
    // follow the declared length where a case gives a different one.
    uint32_t end = 0;

    template <class T>
    T& as()
    {
        return dynamic_cast<T&>(*object);
    }
};

// Writes header and body to memory, reads the header back through the parser, has the factory
// create the object for it and lets the object accept the parser. A length below 0 means the real
// body size. The prepare hook runs after the header is set and before the body is read, for values
// the body depends on but does not hold.
std::unique_ptr<Parsed> parse(uint16_t type, const Bytes& body, int32_t length = -1, uint16_t instance = 0,
                              uint8_t version = 0, const std::function<void(EshObject&)>& prepare = nullptr)
{
    auto p = std::make_unique<Parsed>();
    const int32_t declared = length < 0 ? static_cast<int32_t>(body.size()) : length;
    Body head;
    // The first header word holds the version in its low 4 bits and the instance above them:
    // version 15 with instance 0 gives 0x000F, version 0 with instance 6 gives 0x0060. With type
    // and length the header takes 8 bytes, so the body starts at offset 8.
    head.u16(static_cast<uint32_t>(version) | (static_cast<uint32_t>(instance) << 4)).u16(type).u32(
            static_cast<uint32_t>(declared));
    p->bytes = head.b;
    p->bytes.insert(p->bytes.end(), body.begin(), body.end());
    p->end = static_cast<uint32_t>(p->bytes.size());
    // Without bytes behind the body, a read past its end would just meet the end of the stream.
    // With them such a read succeeds, and shows up as a position beyond end or as 0xEE in a field.
    p->bytes.insert(p->bytes.end(), 8, 0xEE);
    p->buffer = p->bytes.data();
    p->stream = std::make_unique<SsrwOOMemStream>(&p->buffer, static_cast<uint32_t>(p->bytes.size()));
    p->parser = std::make_unique<PptParserVisitor>(*factory().getEshObjectFactory());
    p->parser->init(p->stream.get());
    EshHeader header;
    p->parser->parse(header, 0);
    // The type and version come from the header as parsed, not from the arguments, so a header
    // that is misread ends in a wrong object here.
    p->object.reset(factory().createObject(header.m_recordType, header.m_version));
    // Must come before accept: the header carries the length that bounds the reading of the body.
    dynamic_cast<EshRecord&>(*p->object).setHeader(header);
    if (prepare)
        prepare(*p->object);
    p->object->accept(*p->parser);
    return p;
}

// Goes by the stored count and does not stop at a 0 unit. A terminator wrongly kept in a string
// therefore makes the result one character longer, and the comparison with a literal fails. Units
// from 0x80 up become a question mark.
std::string narrow(const CsString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += s.m_pBuffer[i] < 0x80 ? static_cast<char>(s.m_pBuffer[i]) : '?';
    return out;
}

} // namespace

TEST(PptParserVisitor, RecordBodiesByClassGroup)
{
    struct Row
    {
        const char* name;
        uint16_t type;
        Bytes body;
        // Gets the whole Parsed and not just the object, since a row may also look at the stream
        // position.
        std::function<void(Parsed&)> check;
    };
    const std::vector<Row> rows = {
        {"document", 0x03E9,
         Body().u32(5760).u32(4320).u32(4320).u32(5760).zeros(8).u32(3).u32(4).u16(0xFFFE).u16(1).u8(1).u8(0).u8(
                 9).u8(1).b,
         [](Parsed& p) {
             auto& r = p.as<PptDocumentAtom>();
             EXPECT_EQ(r.m_slideSize[0], 5760);
             EXPECT_EQ(r.m_notesSize[1], 5760);
             EXPECT_EQ(r.m_notesMasterPersist + r.m_handoutMasterPersist, 7u);
             // 0xFFFE has to be read as a signed 16-bit number, which gives -2; read as unsigned
             // it would be 65534.
             EXPECT_EQ(r.m_firstSlideNumber, -2);
             EXPECT_EQ(r.m_slideSizeType, 1u);
             // The four flag bytes are 1, 0, 9 and 1. The expected sum is that of 1, 0 and 1, so
             // the 9 must not be taken for one of these three fields.
             EXPECT_EQ(r.m_saveWithFonts + r.m_omitTitlePlace + r.m_showComments, 2);
         }},
        {"slide", 0x03EF,
         Body().u32(1).u8(13).u8(14).zeros(6).u32(0x80000000u).u32(256).u32(0xFFFF0005u).b,
         [](Parsed& p) {
             auto& r = p.as<PptSlideAtom>();
             EXPECT_EQ(r.m_placeholders[1], 14);
             // The identifier 0x80000000 has its top bit set and is held in a signed field, so it
             // comes out as the smallest 32-bit integer.
             EXPECT_EQ(r.m_masterId, INT32_MIN);
             EXPECT_EQ(r.m_notesId, 256u);
             // The flag word is 0xFFFF0005: bits 0 and 2 are set and bit 1 is clear. The ones in
             // its upper half are there to show that they do not leak into the three flags.
             EXPECT_TRUE(r.m_followMasterObjects && !r.m_followMasterScheme && r.m_followMasterBackground);
         }},
        {"slide persist", 0x03F3, Body().u32(9).u32(6).u32(2).u32(260).u32(0).b,
         [](Parsed& p) {
             auto& r = p.as<PptSlidePersistAtom>();
             EXPECT_EQ(r.m_persistId, 9u);
             EXPECT_TRUE(r.m_collapse);
             EXPECT_EQ(r.m_textCount, 2);
             EXPECT_EQ(r.m_slideId, 260);
         }},
        {"slide show slide", 0x03F9, Body().u32(3000).u32(2).u8(1).u8(10).u16(0x14).u8(7).zeros(3).b,
         [](Parsed& p) {
             auto& r = p.as<PptSSSlideInfoAtom>();
             EXPECT_EQ(r.m_slideTime, 3000);
             EXPECT_EQ(r.m_effectType, 10);
             EXPECT_EQ(r.m_flags, 0x14);
             // The speed byte in the body is 7. The getter answers with the fast speed for it
             // instead of handing the number on.
             EXPECT_EQ(r.getSpeed(), PptSlideTransSpeed_fast); // out of range
         }},
        {"slide show document", 0x0401,
         Body().u32(0x08000000u | 0x0000FF).zeros(4).u16(2).u16(5).text(u"Show").zeros(56).u16(0x1FF).zeros(2).b,
         [](Parsed& p) {
             auto& r = p.as<PptSSDocInfoAtom>();
             // The colour word is 0x080000FF. Its lowest byte is the red part, 255, and its
             // highest byte is the index, 8.
             EXPECT_EQ(r.m_penColour.m_colour.red, 255);
             EXPECT_EQ(r.m_penColour.m_index, 8);
             EXPECT_EQ(r.m_lastSlide, 5);
             // The name field is 64 bytes wide: 8 bytes of text and 56 zero bytes here. The zeros
             // must not become part of the string, and the flag word is read from behind the whole
             // field.
             EXPECT_EQ(narrow(r.m_namedShow), "Show");
             // With a flag word of 0x1FF, the two-bit groups keep their place in the word: 0x1FF &
             // 0x0C is 0x0C and 0x1FF & 0x30 is 0x30. They are not shifted down to start at bit 0.
             EXPECT_EQ(r.m_rangeBits, 0x0Cu);
             EXPECT_EQ(r.m_browseBits, 0x30u);
             EXPECT_TRUE(r.m_autoAdvance && r.m_skipBuilds && r.m_skipNarration && r.m_loop && r.m_hideScrollBar);
         }},
        {"colour scheme", 0x07F0, Body().u32(0xFF123456u).zeros(28).b,
         [](Parsed& p) {
             const CsColour& c = p.as<PptColorSchemeAtom>().m_colours[0];
             // 0xFF123456 lies in memory as 56 34 12 FF, so the first byte is red, the third is
             // blue and the fourth belongs to none of the three.
             EXPECT_EQ(c.red, 0x56);
             EXPECT_EQ(c.green, 0x34);
             EXPECT_EQ(c.blue, 0x12);
         }},
        {"headers and footers", 0x0FDA, Body().u16(3).u16(0x29).b,
         [](Parsed& p) {
             auto& r = p.as<PptHeadersFootersAtom>();
             EXPECT_EQ(r.m_formatId, 3);
             // 0x29 is 0x20 + 0x08 + 0x01, three set bits for the three flags expected to be true.
             // The three others must stay false.
             EXPECT_TRUE(r.m_hasDate && r.m_hasSlideNumber && r.m_hasFooter);
             EXPECT_FALSE(r.m_hasTodayDate || r.m_hasUserDate || r.m_hasHeader);
         }},
        {"named show slides", 0x0412, Body().u32(256).u32(258).u32(257).b,
         [](Parsed& p) {
             auto& r = p.as<PptNamedShowSlidesAtom>();
             // The body has no count field. Its 12 bytes divided by 4 bytes per identifier give 3,
             // and the identifiers keep their order in the body, not their numeric order.
             ASSERT_EQ(r.getSlideIDCount(), 3u);
             EXPECT_EQ(r.getSlideIDAt(2), 257u);
         }},
        {"bookmark entity", 0x0FD0, Body().u32(4).text(u"Mark").u16(0).u16(0x41).b,
         [](Parsed& p) {
             auto& r = p.as<PptBookmarkEntityAtom>();
             EXPECT_EQ(r.m_bookmarkId, 4u);
             // A 0 and then another unit, 0x41, follow the four letters. The name must stop at the
             // 0, while the position check after the row still wants the extra unit consumed.
             EXPECT_EQ(narrow(r.m_name), "Mark");
         }},
        {"routing slip", 0x0406,
         Body().u32(1).u32(2).u32(99).u32(3).u32(0x3E).u32(4)
                 .u16(0).u16(2).u8('O').u8(0).u8(0)
                 .u16(7).u16(3).u8('R').u8('e').u8('c').u8(5)
                 .u16(0).u16(2).u8('S').u8('u').u8(0)
                 .u16(0).u16(1).u8('M').u8(0).b,
         [](Parsed& p) {
             auto& r = p.as<PptDocRoutingSlip>();
             // The fourth word of the body is the one held here; the 99 before it must not be.
             EXPECT_EQ(r.m_value3, 3);
             EXPECT_TRUE(r.m_flags[0] && r.m_flags[1] && r.m_flags[5]);
             // An entry is a 16-bit number, a 16-bit length, that many characters and one more
             // byte. This entry gives a length of 2 for an O and a 0, and the closing 0 is not
             // kept.
             EXPECT_EQ(narrow(r.m_firstText), "O");
             EXPECT_EQ(narrow(r.m_nextToLastText), "Su");
             EXPECT_EQ(narrow(r.m_lastText), "M");
             // Of the four entries, the first and the last two have text fields of their own. What
             // lies between them is the recipients, here 4 - 3 = 1, with number 7, text Rec and
             // trailing byte 5.
             ASSERT_EQ(r.getRecipientCount(), 1u);
             EXPECT_EQ(narrow(r.getRecipientStringReference(0)), "Rec");
             EXPECT_EQ(r.getRecipientNumber(0), 7);
             EXPECT_EQ(r.getRecipientFlags(0), 5);
         }},
        {"placeholder", 0x0BC3, Body().u32(0xFFFFFFFFu).u8(13).u8(1).u8(0).u8(0x77).b,
         [](Parsed& p) {
             auto& r = p.as<PptOEPlaceholderAtom>();
             EXPECT_EQ(r.m_position, -1);
             EXPECT_EQ(r.m_type, 13);
             EXPECT_EQ(r.m_size, 1);
         }},
        {"interactive info", 0x0FF3, Body().u32(1).u32(2).u8(4).u8(5).u8(6).u8(5).u8(8).zeros(3).b,
         [](Parsed& p) {
             auto& r = p.as<PptInteractiveInfoAtom>();
             EXPECT_EQ(r.m_action, 4u);
             EXPECT_EQ(r.m_jump, 6u);
             // The flag byte is 5, bits 0 and 2. The bit between them, for stopping the sound, is
             // clear and so must read false.
             EXPECT_TRUE(r.m_animated && !r.m_stopSound && r.m_customShowReturn);
             EXPECT_EQ(r.m_hyperlinkType, 8);
         }},
        {"geometry", 0x2714, Body().u32(1).u32(2).u32(3).u32(0xFFFFFFFFu).b,
         [](Parsed& p) {
             auto& r = p.as<PptGLineAtom>();
             EXPECT_EQ(r.m_first.m_point[1], 2);
             EXPECT_EQ(r.m_second.m_point[1], -1);
         }},
        {"ole object", 0x0FC3, Body().u32(1).u32(2).u32(3).u32(0x1234).u32(7).u32(0).b,
         [](Parsed& p) {
             auto& r = p.as<PptExOleObjAtom>();
             // The body word is 0x1234 and just its low byte, 0x34, is held as the subtype.
             EXPECT_EQ(r.m_subType, 0x34u);
             EXPECT_EQ(r.m_persistId, 7);
         }},
        {"media", 0x1004, Body().u32(3).u32(5).b,
         [](Parsed& p) {
             auto& r = p.as<PptExMediaAtom>();
             // The second word is 5, so bits 0 and 2 are set: loop and narration are on, and
             // rewind, the bit between them, is off.
             EXPECT_TRUE(r.m_loop && !r.m_rewind && r.m_narration);
         }},
        {"ole storage", 0x1011, Body().u32(4096).u8(0x78).u8(0x9C).b,
         [](Parsed& p) {
             auto& r = p.as<PptExOleObjStg>();
             EXPECT_EQ(r.m_uncompressedSize, 4096u);
             ASSERT_NE(r.getBinaryData(), nullptr);
             EXPECT_EQ(r.getBinaryData()->m_type, 4u);
             // The payload stays where it is.
             EXPECT_EQ(p.stream->getPos(), 12u);
         }},
        {"time node", 0xF127, Body().u32(1).u32(2).u32(3).u32(4).u32(5).u32(6).u32(0xFFFFFFFFu).u32(8).b,
         [](Parsed& p) {
             auto& r = p.as<PptBPTAnimHeaderAtom>();
             EXPECT_EQ(r.m_reserved1, 1u);
             EXPECT_EQ(r.m_nodeType, 3u);
             EXPECT_EQ(r.m_reserved3, 6u);
             EXPECT_EQ(r.m_duration, -1);
             EXPECT_EQ(r.m_propertyFlags, 8u);
         }},
        {"motion", 0xF137, Body().u32(1).f32(0.5f).f32(1).f32(2).f32(3).f32(4).f32(-5).u32(9).b,
         [](Parsed& p) {
             auto& r = p.as<PptBPTAnimPathAtom>();
             // The float values in this row can be held exactly in binary, so comparing them with
             // plain equality is sound.
             EXPECT_EQ(r.m_byX, 0.5f);
             EXPECT_EQ(r.m_toY, -5.0f);
             EXPECT_EQ(r.m_origin, 9u);
         }},
        {"opaque bytes", 0x2EEB, Body().u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).u8(7).u8(8).u32(0).b,
         [](Parsed& p) {
             auto& r = dynamic_cast<PptBPTUnknownAtom&>(*p.object);
             EXPECT_EQ(r.getField(7), 8);
         }},
        {"4017 words", 0x0FB1, Body().u32(7).u32(8).u8(1).u8(2).b,
         [](Parsed& p) {
             auto& r = p.as<PptBPT4017Atom>();
             // The 10 bytes hold two full words, 8 bytes, and 2 bytes that do not make a third.
             // The rest is reported as a tail length and not padded to a word.
             ASSERT_EQ(r.m_words.m_count, 2u);
             EXPECT_EQ(r.m_words.at(1), 8u);
             EXPECT_EQ(r.m_tailLength, 2u);
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Parsed> p;
        // The parse runs inside codeOf so that an exception is reported as its code under the
        // row's name. The assertion has to stop the test, because p stays null after a throw and
        // the check would use it.
        ASSERT_EQ(codeOf([&] { p = parse(row.type, row.body); }), 0);
        row.check(*p);
        // Every body ends where its record ends, but the payload records'.
        if (row.type != 0x1011)
        {
            // Catches both kinds of slip: a body read too short leaves the stream before end, and
            // one read too far leaves it among the guard bytes.
            EXPECT_EQ(p->stream->getPos(), p->end);
        }
    }
}

TEST(PptParserVisitor, EdgeCasesOfTheFormat)
{
    // Text: 8-bit of length 0 keeps nothing; UTF-16 of odd length skips its
    // last byte; a 0 unit ends the text and counts in it.
    auto bytes = parse(0x0FA8, {});
    EXPECT_EQ(bytes->as<PptTextBytesAtom>().getText(), nullptr);
    // The body is 5 bytes long: two units and one odd byte. The text has 2 units, yet the stream
    // must also have passed the fifth byte.
    auto chars = parse(0x0FA0, Body().text(u"ab").u8('x').b);
    EXPECT_EQ(narrow(chars->as<PptTextCharsAtom>().m_text), "ab");
    EXPECT_EQ(chars->stream->getPos(), chars->end);
    auto zero = parse(0x0FBA, Body().text(u"a").u16(0).text(u"b").b);
    EXPECT_EQ(zero->as<PptCString>().m_text.m_ulCount, 2u);

    // A font name of 32 units without a terminator keeps all 32; a 0 at the
    // end is dropped.
    const std::u16string full(32, u'F');
    // The name takes 32 units or 64 bytes, and four single bytes follow it. A full name leaves no
    // room for a terminator, so the reader cannot depend on finding one.
    auto font = parse(0x0FB7, Body().text(full).u8(2).zeros(2).u8(0x22).b);
    EXPECT_EQ(font->as<PptFontEntityAtom>().getFaceName().m_ulCount, 32u);
    EXPECT_EQ(font->as<PptFontEntityAtom>().m_charSet, 2);
    EXPECT_EQ(font->as<PptFontEntityAtom>().m_pitchAndFamily, 0x22);
    auto shortFont = parse(0x0FB7, Body().text(u"Arial").u16(0).zeros(52).u8(0).zeros(2).u8(0).b);
    EXPECT_EQ(narrow(shortFont->as<PptFontEntityAtom>().getFaceName()), "Arial");
    // A record that ends inside the name keeps the units it holds.
    auto cut = parse(0x0FB7, Body().text(std::u16string(10, u'C')).b);
    EXPECT_EQ(cut->as<PptFontEntityAtom>().getFaceName().m_ulCount, 10u);
    EXPECT_EQ(cut->stream->getPos(), cut->end);

    // Recolour: 12 + 88 and 12 + 92 give two entries, 12 + 90 fails.
    const auto recolour = [](uint32_t extra) {
        Body b;
        b.u16(0x10).u16(1).u16(1).zeros(6);
        // A colour entry: scheme index 3; then a fill entry in RGB.
        b.u16(1).u8(0).u8(10).u8(0).u8(20).u8(0).u8(30).u8(3).u8(0).u16(0).u8(0).u8(1).u8(0).u8(2).u8(0).u8(3).u16(
                0).zeros(24);
        b.u16(0).u8(0).u8(10).u8(0).u8(20).u8(0).u8(30).u8(200).u8(0).u16(1).u16(0).u8(0).u8(4).u8(0).u8(5).u8(
                0).u8(6).zeros(24);
        b.zeros(extra);
        return b.b;
    };
    for (uint32_t extra : {0u, 4u})
    {
        auto p = parse(0x0FE7, recolour(extra));
        auto& r = p->as<PptRecolorInfoAtom>();
        ASSERT_EQ(r.getColorSpecCount(), 1u);
        ASSERT_EQ(r.getFillSpecCount(), 1u);
        EXPECT_TRUE(r.getColorSpecReference(0).m_flag);
        EXPECT_EQ(r.getColorSpecReference(0).m_from.getSchemeIndex(), 3);
        EXPECT_EQ(r.getFillSpecReference(0).m_from.getRed(), 10);
        EXPECT_EQ(r.getFillSpecReference(0).m_to.getBlue(), 6);
        EXPECT_EQ(p->stream->getPos(), p->end);
    }
    EXPECT_EQ(codeOf([&] { parse(0x0FE7, recolour(2)); }), 4006);
    Bytes badKind = recolour(0);
    // 12 bytes of head plus 10 leads to the kind word of the first entry. The value 2 is neither a
    // colour entry nor a fill entry, and the whole record is refused with 4006.
    badKind[12 + 10] = 2;
    EXPECT_EQ(codeOf([&] { parse(0x0FE7, badKind); }), 4006);

    // Effect 12 with direction 20 is held as 72/20; effect 2 with direction
    // 1 as 2/31.
    for (auto c : {std::vector<int>{12, 20, 72, 20}, std::vector<int>{2, 1, 2, 31}})
    {
        auto p = parse(0x0FF1, Body().u32(0).u32(0x4105).u32(0).u32(0).u16(1).u16(0).u8(1).u8(c[0]).u8(c[1])
                                       .u8(0).u8(0).u8(0).zeros(2).b);
        auto& r = p->as<PptAnimationInfoAtom>();
        EXPECT_EQ(r.m_effect, c[2]);
        EXPECT_EQ(r.m_effectDirection, c[3]);
        // The flag word is 0x4105, bits 0, 2, 8 and 14. Four bits are set for the four flags
        // expected true, and the hide flag has to stay false.
        EXPECT_TRUE(r.m_reverse && r.m_automatic && r.m_play && r.m_animateBackground && !r.m_hide);
    }

    // A BinaryTagDataBlob header is a container whatever its version says.
    auto blob = parse(0x138B, Body().u16(0).u16(0x0FBA).u32(2).u16('x').b);
    EXPECT_EQ(dynamic_cast<EshRecord&>(*blob->object).getVersion(), 15);
    EXPECT_EQ(blob->object->getNumChildren(), 1u);

    // A comment of 2009-03-07.
    auto comment = parse(0x2EE1, Body().u32(1).u16(2009).u16(3).u16(6).u16(7).u16(10).u16(11).u16(12).u8(0xE8)
                                         .u8(0x03).u32(5).u32(6).b);
    auto& c = comment->as<PptCommentAtom>();
    // The time fields follow the C struct tm: years count from 1900, so 2009 is 109, and months
    // count from 0, so March is 2. The day is 7 and not 6, as the weekday word standing between
    // month and day has to be stepped over.
    EXPECT_EQ(c.m_time.tm_year, 109);
    EXPECT_EQ(c.m_time.tm_mon, 2);
    EXPECT_EQ(c.m_time.tm_mday, 7);
    // The bytes E8 03 are held as they stand, not joined to the number 1000, so the second of them
    // is 3.
    EXPECT_EQ(c.m_milliseconds[1], 3);
    EXPECT_EQ(c.m_anchor[1], 6);

    // Variants: type 4 reads nothing more; a string stops at its 0.
    auto other = parse(0xF142, Body().u8(4).u32(0x12345678).b);
    EXPECT_EQ(other->as<PptBPTAnimVariantAtom>().getValueType(), 4);
    // No value is taken from the four bytes after the type, but the stream must still have moved
    // past them to the end of the record.
    EXPECT_EQ(other->stream->getPos(), other->end);
    auto string = parse(0xF142, Body().u8(3).text(u"ppt_x").u16(0).b);
    EXPECT_EQ(narrow(string->as<PptBPTAnimVariantAtom>().getWString()), "ppt_x");
}

TEST(PptParserVisitor, BodiesNeverReadOutsideTheirRecord)
{
    // A document atom of 10 bytes: the first two fields are read, the rest
    // keeps its defaults, and nothing of the following bytes is taken.
    auto doc = parse(0x03E9, Body().u32(5760).u32(4320).u16(9).b);
    auto& d = doc->as<PptDocumentAtom>();
    EXPECT_EQ(d.m_slideSize[1], 4320);
    EXPECT_EQ(d.m_notesSize[0], PptDocumentAtom().m_notesSize[0]);
    // Header and two fields take it to offset 16, and end is 18. The last 2 bytes cannot fill a
    // 32-bit field, so they are neither read nor skipped.
    EXPECT_EQ(doc->stream->getPos(), doc->end - 2);

    // Counts from the body are bounded by it: a routing slip of 0x7FFFFFFF
    // entries, an entry whose characters run past the body, a text whose
    // length runs past the stream.
    auto slip = parse(0x0406, Body().u32(1).u32(2).u32(3).u32(4).u32(0).u32(0x7FFFFFFF).u16(0).u16(900).u8('a').b);
    EXPECT_EQ(slip->as<PptDocRoutingSlip>().getRecipientCount(), 0u);
    auto text = parse(0x0FA0, Body().text(u"abc").b, 0x7FFFFFF0);
    EXPECT_EQ(narrow(text->as<PptTextCharsAtom>().m_text).substr(0, 3), "abc");
    // The stream has 8 header bytes, 6 bytes of text and 8 guard bytes. The declared length
    // reaches far beyond that, so the text can take at most the 14 bytes after the header, which
    // is 7 units.
    EXPECT_LE(text->as<PptTextCharsAtom>().m_text.m_ulCount, 7u);

    // A child crossing its container's end ends the child list there.
    auto container = parse(0x03EE, Body().u16(0).u16(0x03EF).u32(0).u16(0).u16(0x0FBA).u32(20).zeros(4).b, -1, 0, 15);
    EXPECT_EQ(container->object->getNumChildren(), 1u);
    EXPECT_EQ(container->stream->getPos(), container->end);

    // A picture bullet's nested record that is no OfficeArt record leaves
    // the blip empty; an OfficeArt one becomes the blip.
    auto notBlip = parse(0x07F9, Body().u8(1).u8(2).u16(0).u16(0x0FA0).u32(2).u16('x').b);
    EXPECT_EQ(notBlip->as<PptBinaryTagBlipAtom>().getBlip(), nullptr);
    EXPECT_EQ(notBlip->stream->getPos(), notBlip->end);
    // The first header word 0x6E0 stands for version 0 and instance 0x6E. The two single bytes
    // before it belong to the outer record, so the nested header starts at an odd place, 2 bytes
    // into the body.
    auto blip = parse(0x07F9, Body().u8(1).u8(2).u16(0x6E0).u16(0xF01D).u32(4).u32(0).b);
    ASSERT_NE(blip->as<PptBinaryTagBlipAtom>().getBlip(), nullptr);
    EXPECT_EQ(blip->as<PptBinaryTagBlipAtom>().getBlip()->getRecordType(), 0xF01D);
    EXPECT_EQ(blip->stream->getPos(), blip->end);
}

TEST(PptParserVisitor, StreamBindingAndRawBytes)
{
    PptParserVisitor parser(*factory().getEshObjectFactory());
    // A null stream is refused with an error code at binding time, and the same parser can be
    // bound to a real stream afterwards, as the next lines do.
    EXPECT_EQ(codeOf([&] { parser.init(nullptr); }), 4001);

    // Raw bytes: at most what is left of the last header's body.
    Bytes bytes = Body().u16(0).u16(0x07E7).u32(6).u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).b;
    void* buffer = bytes.data();
    SsrwOOMemStream stream(&buffer, static_cast<uint32_t>(bytes.size()));
    parser.init(&stream);
    EshHeader header;
    // Reading this header is what the later visit depends on: its length of 6 sets the end of the
    // body, 8 + 6 = 14, against which the raw bytes are counted.
    parser.parse(header, -1);
    OcBinaryData data;
    data.allocBuffer(100);
    data.m_length = 100;
    data.m_type = 2;
    // Position 10 is 2 bytes into the body. Of the 100 bytes asked for, 14 - 10 = 4 remain, so the
    // length is cut to 4 and the last byte delivered is the 6. The buffer of 100 is larger than
    // what is filled.
    stream.seek(10, STG_START);
    parser.visit(data);
    ASSERT_EQ(data.m_length, 4u);
    EXPECT_EQ(data.m_pBuffer[3], 6);
    // The type of the binary data decides whether the visit is allowed: 2 was read above, 6 is
    // refused with 4010.
    data.m_type = 6;
    EXPECT_EQ(codeOf([&] { parser.visit(data); }), 4010);
}

namespace {

// Four hex digits per unit with single spaces between. An empty text becomes a dash, so the field
// keeps its place in a line that is compared word for word with the script's output.
std::string hexUnits(const unsigned short* p, uint32_t n)
{
    std::string out;
    // Room for a space, four digits and the closing 0, which is the longest a 16-bit unit can
    // need.
    char unit[8];
    for (uint32_t i = 0; i < n; ++i)
    {
        std::snprintf(unit, sizeof unit, "%s%04x", out.empty() ? "" : " ", p[i]);
        out += unit;
    }
    return out.empty() ? "-" : out;
}

std::string hexUnits(const CsString& s)
{
    return hexUnits(s.m_pBuffer, s.m_ulCount);
}

// The lines of check_parsed_records.py, from what the parser read.
std::string describe(EshObject& o, uint32_t offset)
{
    std::ostringstream out;
    if (auto* chars = dynamic_cast<PptTextCharsAtom*>(&o))
        out << "text " << offset << " " << hexUnits(chars->m_text);
    else if (auto* string = dynamic_cast<PptCString*>(&o))
        out << "text " << offset << " " << hexUnits(string->m_text);
    else if (auto* bytes = dynamic_cast<PptTextBytesAtom*>(&o))
    {
        std::vector<unsigned short> units;
        // The bytes go through unsigned char before they are widened. With a signed char, 0xE9
        // would turn into ffe9 instead of 00e9.
        for (uint32_t i = 0; i < bytes->getTextSize(); ++i)
            units.push_back(static_cast<unsigned char>(bytes->getText()[i]));
        out << "text " << offset << " " << hexUnits(units.data(), static_cast<uint32_t>(units.size()));
    }
    else if (auto* d = dynamic_cast<PptDocumentAtom*>(&o))
        out << "document " << offset << " " << d->m_slideSize[0] << " " << d->m_slideSize[1] << " "
            << d->m_notesSize[0] << " " << d->m_notesSize[1] << " " << d->m_notesMasterPersist << " "
            << d->m_handoutMasterPersist << " " << static_cast<uint16_t>(d->m_firstSlideNumber) << " "
            << d->m_slideSizeType << " " << int(d->m_saveWithFonts) << " " << int(d->m_omitTitlePlace) << " "
            << int(d->m_showComments);
    else if (auto* s = dynamic_cast<PptSSSlideInfoAtom*>(&o))
        out << "slideshow " << offset << " " << s->m_slideTime << " " << static_cast<uint32_t>(s->m_soundId) << " "
            << int(s->m_direction) << " " << s->m_effectType << " " << s->m_flags << " " << s->getSpeed();
    else if (auto* show = dynamic_cast<PptSSDocInfoAtom*>(&o))
    {
        // Puts the flag word together again from the fields the parser split it into. The range
        // and browse bits are still in their places and are simply added; with the values of the
        // row above the result is 0x1FF.
        const uint32_t flags = (show->m_autoAdvance ? 1u : 0u) | (show->m_skipBuilds ? 2u : 0u) |
                               show->m_rangeBits | show->m_browseBits | (show->m_skipNarration ? 0x40u : 0u) |
                               (show->m_loop ? 0x80u : 0u) | (show->m_hideScrollBar ? 0x100u : 0u);
        out << "showdoc " << offset << " " << show->m_penColour.m_colour.red << " "
            << show->m_penColour.m_colour.green << " " << show->m_penColour.m_colour.blue << " "
            << show->m_penColour.m_index << " " << show->m_firstSlide << " " << show->m_lastSlide << " "
            << hexUnits(show->m_namedShow) << " " << flags;
    }
    else if (auto* font = dynamic_cast<PptFontEntityAtom*>(&o))
        out << "font " << offset << " " << hexUnits(font->getFaceName()) << " " << int(font->m_charSet) << " "
            << int(font->m_pitchAndFamily);
    return out.str();
}

} // namespace

// Every record of the LibreOffice fixtures is read without error, and the
// texts, document, slide-show and font records equal what an olefile and
// struct decoder written from [MS-PPT] finds in the same bytes.
TEST(PptParserVisitor, AgreesWithIndependentDecoder)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    std::vector<std::string> files = ppttest::fixtures();
    files.push_back(ppttest::kData + "factory.ppt");
    files.push_back(ppttest::kData + "text.ppt");
    for (const std::string& path : files)
    {
        SCOPED_TRACE(path);
        const PythonOutput theirs = runPythonScript("formats/powerpoint/tests/check_parsed_records.py", path);
        // Stops here on a failed script, whose output would say nothing about our reading.
        ASSERT_EQ(theirs.status, 0);
        std::vector<unsigned char> stream = ppttest::documentStream(path);
        void* buffer = stream.data();
        SsrwOOMemStream memory(&buffer, static_cast<uint32_t>(stream.size()));
        PptParserVisitor parser(*factory().getEshObjectFactory());
        // One parser bound to one stream serves the whole file. The stream works on the vector
        // above through buffer, so both have to stay unchanged while the loop runs.
        parser.init(&memory);
        std::string ours;
        uint32_t parsed = 0;
        for (const PptRecordTree::Entry& e : ppttest::records(stream))
        {
            std::unique_ptr<EshObject> made;
            ASSERT_EQ(codeOf([&] { made = PptRecordTree::parseEntry(factory(), parser, e); }), 0)
                    << "record at " << e.header.m_offset;
            // Counted before the null check: an entry for which no object is made has still been
            // gone through without an error.
            ++parsed;
            if (!made)
                continue;
            const std::string line = describe(*made, e.header.m_offset);
            if (!line.empty())
                ours += line + "\n";
        }
        // Keeps the comparison from passing on nothing, which it would if both sides found no
        // records.
        EXPECT_GT(parsed, 100u);
        // One comparison of the whole output, so a missing, an additional or a displaced line
        // fails as well as a wrong value.
        EXPECT_EQ(ours, theirs.out);
    }
}

namespace {

// A text style record of a text of the given length.
std::unique_ptr<Parsed> parseStyle(uint16_t type, const Bytes& body, uint16_t textLength)
{
    return parse(type, body, -1, 0, 0, [textLength](EshObject& o) {
        dynamic_cast<PptStyleTextPropertyAtom&>(o).m_textLength = textLength;
    });
}

} // namespace

TEST(PptTextPropertyParsing, RunsAndPropertySets)
{
    // Paragraph runs of 5 and 6 over a text of 10 characters (11 with the
    // final mark), then one character run of 11.
    auto runs = parseStyle(0x0FA1, Body().u32(5).u16(0).u32(0).u32(6).u16(1).u32(0x800).u16(2).u32(11).u32(0).b, 10);
    auto& style = runs->as<PptStyleTextPropertyAtom>();
    ASSERT_EQ(style.getParaRunCount(), 2u);
    ASSERT_EQ(style.getCharRunCount(), 1u);
    EXPECT_EQ(style.getParaRun(1).m_level, 1);
    EXPECT_EQ(style.getParaRun(1).m_properties.m_alignment, 2);
    EXPECT_EQ(style.getCharRun(0).m_length, 11u);
    EXPECT_EQ(runs->stream->getPos(), runs->end);

    // A character run of count 0 ends the character runs; the ones before
    // it stay, the rest of the body is stepped over.
    auto zero = parseStyle(0x0FA1, Body().u32(4).u16(0).u32(0).u32(2).u32(0).u32(0).u32(0).u32(2).u32(0).b, 3);
    EXPECT_EQ(zero->as<PptStyleTextPropertyAtom>().getCharRunCount(), 1u);
    EXPECT_EQ(zero->stream->getPos(), zero->end);

    // The master text property record's paragraph runs carry no set.
    auto base = parseStyle(0x0FA2, Body().u32(4).u16(3).u32(4).u32(0).b, 3);
    auto& master = base->as<PptBaseTextPropertyAtom>();
    ASSERT_EQ(master.getParaRunCount(), 1u);
    EXPECT_TRUE(master.getParaRun(0).m_noProperties);
    EXPECT_EQ(master.getParaRun(0).m_level, 3);
    EXPECT_EQ(master.getCharRunCount(), 1u);

    struct ParaCase
    {
        const char* name;
        // The mask and the fields it announces, as they stand in a record. The loop below puts
        // them into a default paragraph style record.
        Bytes set;
        std::function<void(const PptParaProperty&)> check;
    };
    const std::vector<ParaCase> paras = {
        {"bullet character 0", Body().u32(0x81).u16(0x1).u16(0).b,
         [](const PptParaProperty& p) {
             // The mask 0x81 announces the bullet flags and a bullet character. As the character
             // is 0, its bit is taken out of the mask again and the field keeps its default.
             EXPECT_EQ(p.m_mask & 0x80u, 0u);
             EXPECT_EQ(p.m_bulletChar, PptParaProperty().m_bulletChar);
         }},
        // A font, size or colour is kept without the flag bit that turns it
        // on: a level of a master style gives them under the flags of the
        // level below.
        {"bullet font without its has bit", Body().u32(0x811).u16(0x1).u16(7).u16(1).b,
         [](const PptParaProperty& p) {
             // 0x811 is alignment 0x800, font 0x10 and the bullet flags 0x1. Bit 0x10 has to
             // survive although 0x2 is missing, and the alignment 1 shows that the font word was
             // consumed before it.
             EXPECT_EQ(p.m_mask & 0x12u, 0x10u);
             EXPECT_EQ(p.m_bulletFont, 7);
             EXPECT_EQ(p.m_alignment, 1);
         }},
        {"bullet size and colour without flags", Body().u32(0x560).u16(55).u32(0x06000000).u16(468).u16(288).b,
         [](const PptParaProperty& p) {
             // 0x560 is 0x400, 0x100, 0x40 and 0x20. Fields do not follow the order of the bits:
             // the size, bit 0x40, is stored before the colour, bit 0x20.
             EXPECT_EQ(p.m_mask, 0x560u);
             EXPECT_EQ(p.m_bulletSize, 55);
             EXPECT_EQ(p.m_bulletColour.m_index, 6);
             EXPECT_EQ(p.m_leftMargin, 468);
             EXPECT_EQ(p.m_indent, 288);
         }},
        {"tab-stop count -1", Body().u32(0x100000).u16(0xFFFF).b,
         [](const PptParaProperty& p) { EXPECT_EQ(p.getTabCount(), 0u); }},
        {"tab stops and wrap", Body().u32(0x120000).u16(2).u16(100).u16(1).u16(200).u16(2).u16(0x2).b,
         [](const PptParaProperty& p) {
             ASSERT_EQ(p.getTabCount(), 2u);
             EXPECT_EQ(p.getTab(1)->m_position, 200);
             EXPECT_EQ(p.getTab(1)->m_type, 2);
             // Character wrap defined, its value 0; the word-wrap value 1
             // beside an undefined bit leaves it undefined.
             EXPECT_EQ(p.m_mask, 0x120000u);
             // The field holds the word as it was read; the getter gives a different number, so
             // callers must not swap one for the other.
             EXPECT_EQ(p.m_wrapFlags, 2);
             EXPECT_EQ(p.getWrapFlags(), 1);
         }},
        {"tab count beyond the body", Body().u32(0x100000).u16(30000).u16(1).u16(1).b,
         [](const PptParaProperty& p) { EXPECT_EQ(p.getTabCount(), 1u); }},
    };
    for (const ParaCase& c : paras)
    {
        SCOPED_TRACE(c.name);
        Body body;
        // This record has 2 bytes before the mask which are stepped over. Without them here the
        // mask would be read 2 bytes late.
        body.zeros(2);
        body.b.insert(body.b.end(), c.set.begin(), c.set.end());
        auto p = parse(0x0FA5, body.b);
        c.check(p->as<PptTxPFStyleAtom>().m_properties);
    }

    // A character run whose high mask word has 0x10 and 0x400: no field is
    // read for them and they stay in the mask.
    auto odd = parseStyle(0x0FA1, Body().u32(1).u16(0).u32(0).u32(1).u16(0).u16(0x0411).u16(5).u16(9).b, 0);
    auto& oddStyle = odd->as<PptStyleTextPropertyAtom>();
    ASSERT_EQ(oddStyle.getCharRunCount(), 1u);
    EXPECT_EQ(oddStyle.getCharRun(0).m_properties.m_attributeMask, 0x0411);
    EXPECT_EQ(oddStyle.getCharRun(0).m_properties.m_font, 5);
}

TEST(PptTextPropertyParsing, MasterAndDefaultStyles)
{
    // Instance 6 (derived), two levels: a dropped level number before each,
    // character fields in the master order.
    Body levels;
    levels.u16(2);
    // One level takes 26 bytes: its number, an empty paragraph mask, the two halves of the
    // character mask and 16 bytes of fields. 0x00EF has seven bits set, for font, size, colour,
    // position and the three further fonts, stored in that order.
    for (uint16_t level : {0, 1})
        levels.u16(level).u32(0).u16(0).u16(0x00EF).u16(3).u16(24).u32(0x01000000u | 0xFF).u16(0xFFF0).u16(4).u16(
                5).u16(6);
    auto master = parse(0x0FA3, levels.b, -1, 6);
    auto& m = master->as<PptTxMasterStyleAtom>();
    EXPECT_TRUE(m.m_derived);
    ASSERT_EQ(m.getCharPropertyCount(), 2u);
    // The second level is the one checked, because it comes out right just when the first was
    // consumed to the byte. If its level number were not dropped, the fields would be off by 2
    // bytes.
    const PptCharProperty& chars = m.getCharPropertyReference(1);
    EXPECT_EQ(chars.m_font, 3);
    EXPECT_EQ(chars.m_size, 24);
    EXPECT_EQ(chars.m_colour.m_index, 1);
    // 0xFFF0 read as a signed 16-bit number is -16, a position below the line.
    EXPECT_EQ(chars.m_position, -16);
    EXPECT_EQ(chars.m_eastAsianFont, 4);
    EXPECT_EQ(chars.m_ansiFont, 5);
    EXPECT_EQ(chars.m_symbolFont, 6);
    EXPECT_EQ(master->stream->getPos(), master->end);
    // A level count the body cannot hold reads what is there.
    auto many = parse(0x0FA3, Body().u16(32767).u32(0).u16(0).u16(0).b);
    EXPECT_EQ(many->as<PptTxMasterStyleAtom>().getParaPropertyCount(), 1u);

    // The default character style reads the symbol font before the
    // typeface.
    auto cf = parse(0x0FA4, Body().u16(0).u16(0x0081).u16(7).u16(8).b);
    EXPECT_EQ(cf->as<PptTxCFStyleAtom>().m_properties.m_symbolFont, 7);
    EXPECT_EQ(cf->as<PptTxCFStyleAtom>().m_properties.m_font, 8);

    // Special info: spelling, language, alternate language only.
    auto si = parse(0x0FAA, Body().u32(5).u32(0x6).u16(0x409).u16(0x407).u32(2).u32(0).b);
    auto& runs = si->as<PptTextSpecInfoAtom>().m_runs;
    ASSERT_EQ(runs.m_count, 2u);
    EXPECT_TRUE(runs.at(0).m_hasLanguage && runs.at(0).m_hasAltLanguage && !runs.at(0).m_hasSpelling);
    EXPECT_EQ(runs.at(0).m_altLanguage, 0x407u);

    // Ruler: default tab, then per level indent before first line.
    auto ruler = parse(0x0FA6, Body().u32(0x1 | 0x10 | 0x200).u16(576).u16(11).u16(22).b);
    auto& r = ruler->as<PptTextRulerAtom>();
    EXPECT_EQ(r.m_defaultTab, 576);
    EXPECT_EQ(r.m_leftIndent[1], 11);
    EXPECT_EQ(r.m_firstLine[1], 22);

    // Bullet styles: the master form stops after the character mask.
    auto bullets = parse(0x0FAD, Body().u16(1).u16(0).u16(0x380).u16(4).u16(1).u16(3).u16(2).u16(0x10).u16(0).b);
    auto& b = bullets->as<PptMasterBulletStyleAtom>();
    ASSERT_EQ(b.getLevelCount(), 1u);
    EXPECT_EQ(b.getBulletStyle(0)->m_pictureIndex, 4);
    EXPECT_EQ(b.getBulletStyle(0)->m_startNumber, 2);
    // False here tells a reader of the object that the fields after the character mask were not in
    // the record, so their values are not from the file.
    EXPECT_FALSE(b.getBulletStyle(0)->m_extensionRead);
}

TEST(PptTextPropertyParsing, MacStyles)
{
    // An ATSU block in big-endian order (its first header word reads
    // 0x02000000 little-endian): one style with one feature.
    const auto be32 = [](Body& b, uint32_t v) { b.u8(v >> 24).u8((v >> 16) & 0xFF).u8((v >> 8) & 0xFF).u8(v & 0xFF); };
    Body block;
    be32(block, 2);       // version
    be32(block, 0);       // data size
    be32(block, 0);       // no text layout
    be32(block, 0);       // no style runs
    // Offsets count from the start of the block. Five words of 4 bytes come before the list, so it
    // starts at byte 20, the word with the number of styles.
    be32(block, 20);      // style list
    be32(block, 1);       // one style
    be32(block, 0);       // its size
    be32(block, 0);       // attributes
    be32(block, 1);       // features
    be32(block, 0);       // variations
    block.u8(0).u8(1).u8(0).u8(2); // type 1, selector 2
    Body body;
    // 0x08000000 announces an ATSU block, and the next word is its size, here 44: ten words and
    // the 4 bytes of the feature.
    body.u32(0x08000000u).u32(static_cast<uint32_t>(block.b.size()));
    body.b.insert(body.b.end(), block.b.begin(), block.b.end());
    auto def = parse(0x101C, body.b);
    const PptMacAtsuStyle* atsu = def->as<PptBPTMacDefaultCharStyleAtom>().m_style.getAtsuStyle();
    ASSERT_NE(atsu, nullptr);
    EXPECT_EQ(atsu->m_version, 2u);
    ASSERT_EQ(atsu->m_styleList.m_count, 1u);
    ASSERT_EQ(atsu->m_styleList.at(0).m_features.m_count, 1u);
    EXPECT_EQ(atsu->m_styleList.at(0).m_features.at(0).m_featureType, 1);
    EXPECT_EQ(atsu->m_styleList.at(0).m_features.at(0).m_featureSelector, 2);

    // A list atom shorter than 8 bytes reads no style; a value-only style.
    auto tiny = parse(0x1019, Body().u32(0x10000000u).b);
    EXPECT_EQ(tiny->as<PptBPTMacCharStyleAtom>().getStyleCount(), 0u);
    // Unlike the list atom, this record starts with a 16-bit value of its own. The mask 0x10000000
    // then announces a plain 32-bit value and no block.
    auto value = parse(0x101A, Body().u16(9).u32(0x10000000u).u32(77).b);
    auto& list = value->as<PptBPTMacMasterCharStyleAtom>();
    EXPECT_EQ(list.m_masterValue, 9);
    ASSERT_EQ(list.getStyleCount(), 1u);
    EXPECT_EQ(list.getStyle(0).m_value, 77u);

    // An ATSU size beyond the record, or a style-list offset outside the
    // block: the style gives nothing.
    Body past;
    past.u32(0x08000000u).u32(0x7FFFFFF0u).u32(0);
    EXPECT_EQ(parse(0x1019, past.b)->as<PptBPTMacCharStyleAtom>().getStyleCount(), 0u);
    Body outside = body;
    // The first 8 bytes are the mask and the size. Byte 19 of the block is the lowest byte of the
    // list offset, so the offset changes from 20 to 200 in a block of 44 bytes, and no style block
    // is kept.
    outside.b[8 + 19] = 200;
    auto bad = parse(0x101C, outside.b);
    EXPECT_EQ(bad->as<PptBPTMacDefaultCharStyleAtom>().m_style.getAtsuStyle(), nullptr);
}

namespace {

typedef std::map<std::string, std::string> FieldMap;

// Collects the key=value words left in the line. Words without an equals sign are dropped, so the
// leading numbers of a line must be taken off before the call if they matter.
FieldMap fieldsOf(std::istringstream& in)
{
    FieldMap f;
    std::string word;
    while (in >> word)
    {
        const size_t eq = word.find('=');
        if (eq != std::string::npos)
            f[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return f;
}

// A character set as the decoder shows it: the mask as one word and the
// fields its bits name.
FieldMap charFields(const PptCharProperty& c)
{
    FieldMap f;
    char mask[16];
    // The attribute word forms the upper half and the style word the lower. An attribute mask of
    // 0x0081 with no style bits gives 0x810000.
    std::snprintf(mask, sizeof mask, "0x%X", (static_cast<uint32_t>(c.m_attributeMask) << 16) | c.m_styleMask);
    f["mask"] = mask;
    const uint16_t high = c.m_attributeMask;
    if (c.m_styleMask)
        f["style"] = std::to_string(c.m_style);
    if (high & 0x1)
        f["font"] = std::to_string(c.m_font);
    if (high & 0x20)
        f["eafont"] = std::to_string(c.m_eastAsianFont);
    if (high & 0x40)
        f["ansifont"] = std::to_string(c.m_ansiFont);
    if (high & 0x80)
        f["symbolfont"] = std::to_string(c.m_symbolFont);
    if (high & 0x2)
        f["size"] = std::to_string(c.m_size);
    if (high & 0x4)
        f["color"] = std::to_string(c.m_colour.m_colour.red | c.m_colour.m_colour.green << 8 |
                                    c.m_colour.m_colour.blue << 16 | static_cast<uint32_t>(c.m_colour.m_index) << 24);
    if (high & 0x8)
        f["position"] = std::to_string(c.m_position);
    return f;
}

// The paragraph fields the decoder shows that the reader keeps as read.
void expectParagraph(const PptParaProperty& p, const FieldMap& theirs, const std::string& where)
{
    const auto has = [&](const char* k) { return theirs.count(k) != 0; };
    const auto num = [&](const char* k) { return std::stol(theirs.at(k)); };
    // Compares a field just when the script shows it. A field that is missing there is passed over
    // here, and the mask comparison at the end has to notice the difference.
    const auto expectNum = [&](const char* k, long ours) {
        if (has(k))
        {
            EXPECT_EQ(ours, num(k)) << where << " " << k;
        }
    };
    expectNum("align", p.m_alignment);
    expectNum("left", p.m_leftMargin);
    expectNum("indent", p.m_indent);
    expectNum("linespacing", p.m_lineSpacing);
    expectNum("tab", p.m_defaultTab);
    expectNum("bulletflags", p.m_bulletFlags);
    // A bullet character of 0 is not kept by the reader, which leaves its default in place, so
    // there is no equal value to compare.
    if (has("bulletchar") && num("bulletchar") != 0)
        expectNum("bulletchar", p.m_bulletChar);
    if (p.m_mask & 0x8)
        expectNum("bulletsize", static_cast<int16_t>(p.m_bulletSize));
    if (has("tabs"))
    {
        std::string tabs;
        // Writes position and type of the tab stops as the script does: the stops 100 of type 1
        // and 200 of type 2 become 100:1,200:2.
        for (uint32_t i = 0; i < p.getTabCount(); ++i)
            tabs += (i ? "," : "") + std::to_string(p.getTab(static_cast<int16_t>(i))->m_position) + ":" +
                    std::to_string(p.getTab(static_cast<int16_t>(i))->m_type);
        EXPECT_EQ(tabs, theirs.at("tabs")) << where;
    }
    // The mask as read, with the reader's adjustments.
    uint32_t mask = std::stoul(theirs.at("mask"), nullptr, 16);
    if (mask & 0xF)
        mask |= 0x1;
    // The same rule as for a single record above: 0x81 with a bullet character of 0 becomes 0x1.
    if ((mask & 0x80) && has("bulletchar") && num("bulletchar") == 0)
        mask &= ~0x80u;
    for (auto pair : {std::make_pair(0x10u, 0x2u), std::make_pair(0x40u, 0x8u), std::make_pair(0x20u, 0x4u)})
        if ((mask & pair.first) && !(mask & pair.second))
            mask &= ~(pair.first | pair.second);
    // The three wrap bits, 0x20000, 0x40000 and 0x80000, are taken out on both sides and so are
    // not compared here.
    EXPECT_EQ(p.m_mask & ~0xE0000u, mask & ~0xE0000u) << where;
}

} // namespace

// The runs of every text style record, the levels of every master style and
// every default character style of the LibreOffice fixtures, against an
// olefile and struct decoder written from [MS-PPT].
TEST(PptTextPropertyParsing, AgreesWithIndependentDecoder)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const std::string& path : {ppttest::kData + "records.ppt", ppttest::kData + "text.ppt"})
    {
        SCOPED_TRACE(path);
        const PythonOutput theirs = runPythonScript("formats/powerpoint/tests/check_text_records.py", path);
        ASSERT_EQ(theirs.status, 0);
        std::vector<unsigned char> stream = ppttest::documentStream(path);
        void* buffer = stream.data();
        SsrwOOMemStream memory(&buffer, static_cast<uint32_t>(stream.size()));
        PptParserVisitor parser(*factory().getEshObjectFactory());
        parser.init(&memory);

        // Ours, keyed as the decoder's lines are: kind, offset or instance,
        // and the run or level index.
        std::map<std::string, std::vector<std::pair<uint32_t, const PptParaProperty*>>> paras;
        std::map<std::string, std::vector<std::pair<uint32_t, FieldMap>>> chars;
        // Owns the parsed objects until the comparison is over. Without it the paragraph pointers
        // would dangle after each pass of the loop; moving the unique_ptr does not move the object
        // it owns.
        std::vector<std::unique_ptr<EshObject>> keep;
        // Remembers the length in characters of the last text record seen, for the style record
        // that follows it. This relies on the entries coming in document order.
        uint16_t textLength = 0;
        for (const PptRecordTree::Entry& e : ppttest::records(stream))
        {
            const uint16_t type = e.header.m_recordType;
            if (type == 0x0FA0)
                textLength = static_cast<uint16_t>(e.header.m_dataLength / 2);
            else if (type == 0x0FA8)
                textLength = static_cast<uint16_t>(e.header.m_dataLength);
            if (type != 0x0FA1 && type != 0x0FA3 && type != 0x0FA4)
                continue;
            // The object is created by hand here, because the text length has to be put in between
            // setting the header and reading the body.
            std::unique_ptr<EshObject> made(factory().createObject(type, e.header.m_version));
            dynamic_cast<EshRecord&>(*made).setHeader(e.header);
            if (type == 0x0FA1)
                dynamic_cast<PptStyleTextPropertyAtom&>(*made).m_textLength = textLength;
            made->accept(parser);
            const std::string at = std::to_string(e.header.m_offset);
            if (type == 0x0FA1)
            {
                auto& r = dynamic_cast<PptStyleTextPropertyAtom&>(*made);
                for (uint32_t i = 0; i < r.getParaRunCount(); ++i)
                    paras["para " + at].push_back({r.getParaRun(i).m_length, &r.getParaRun(i).m_properties});
                for (uint32_t i = 0; i < r.getCharRunCount(); ++i)
                    chars["char " + at].push_back({r.getCharRun(i).m_length, charFields(r.getCharRun(i).m_properties)});
            }
            else if (type == 0x0FA3)
            {
                auto& r = dynamic_cast<PptTxMasterStyleAtom&>(*made);
                const std::string inst = std::to_string(r.getInstance());
                for (uint32_t i = 0; i < r.getParaPropertyCount(); ++i)
                {
                    // The first member is the level number, which the comparison below does not
                    // use; for the runs of a style record it is the run length, which is compared.
                    paras["master " + inst].push_back({i, &r.getParaPropertyReference(static_cast<int16_t>(i))});
                    chars["masterchar " + inst].push_back(
                            {i, charFields(r.getCharPropertyReference(static_cast<int16_t>(i)))});
                }
            }
            else
                chars["defaultchar " + at].push_back({0, charFields(dynamic_cast<PptTxCFStyleAtom&>(*made).m_properties)});
            keep.push_back(std::move(made));
        }

        // Counts the script's lines per kind and key. The count so far is the index of our run or
        // level that a line belongs to, so both sides must list them in the same order.
        std::map<std::string, size_t> seen;
        size_t compared = 0;
        std::istringstream lines(theirs.out);
        std::string line;
        while (std::getline(lines, line))
        {
            std::istringstream in(line);
            std::string kind, key;
            in >> kind >> key;
            const std::string id = kind + " " + key;
            std::string countText;
            // These kinds have a number before their fields, and para lines have a level after it
            // as well. Both are read off here; the level of a para line is not compared.
            if (kind == "para" || kind == "master" || kind == "char" || kind == "masterchar")
            {
                in >> countText;
                if (kind == "para")
                {
                    std::string level;
                    in >> level;
                }
            }
            else if (kind != "defaultchar")
                continue;
            const size_t index = seen[id]++;
            const FieldMap their = fieldsOf(in);
            ++compared;
            if (kind == "para" || kind == "master")
            {
                // Has to be an assertion, since the next lines index the vector. A key we do not
                // have creates an empty vector here, so it fails with a size of 0.
                ASSERT_LT(index, paras[id].size()) << line;
                if (kind == "para")
                {
                    EXPECT_EQ(std::to_string(paras[id][index].first), countText) << line;
                }
                expectParagraph(*paras[id][index].second, their, line);
            }
            else
            {
                ASSERT_LT(index, chars[id].size()) << line;
                if (kind == "char")
                {
                    EXPECT_EQ(std::to_string(chars[id][index].first), countText) << line;
                }
                // Equality of the maps works both ways: a field we read and the script does not
                // show fails just like one that we lack.
                EXPECT_EQ(chars[id][index].second, their) << line;
            }
        }
        // The loop over the script's lines cannot see runs or levels that we alone found. Here the
        // number of lines seen must equal the number we hold for a key, and a key without a line
        // counts as 0.
        for (const auto& p : paras)
            EXPECT_EQ(seen[p.first], p.second.size()) << p.first;
        for (const auto& c : chars)
            EXPECT_EQ(seen[c.first], c.second.size()) << c.first;
        // A lower bound against a script or a loop that finds next to nothing and would let the
        // checks above pass without comparing.
        EXPECT_GT(compared, 50u);
    }
}

}  // namespace ppt_parser_visitor_test

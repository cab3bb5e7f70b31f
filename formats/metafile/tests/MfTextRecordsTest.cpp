// Font and text-alignment records of both players on the recording driver.
#include <gtest/gtest.h>

#include "formats/metafile/MfEmfPlayer.h"
#include "formats/metafile/MfGdiGraphicsDevice.h"
#include "formats/metafile/MfWmfPlayer.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "foundation/base/CsMath.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace mf_text_records_test {

namespace {

// The driver has to be declared before the device, which is constructed with a reference to it:
// members are built in this order and destroyed in reverse.
struct Devices
{
    RecordingDriver driver;
    MfGdiGraphicsDevice device{driver};
    Devices() { device.Init(); }
    // The last CreateFont line of a logical font (not a stock font), or "".
    std::string font() const
    {
        // The search runs backwards to find the latest line. The quotation mark of the face name
        // is what tells a logical font from a stock font; 11 is the length of "CreateFont " with
        // its space.
        for (auto it = driver.log.rbegin(); it != driver.log.rend(); ++it)
            if (it->compare(0, 11, "CreateFont ") == 0 && it->find('"') != std::string::npos)
                return *it;
        return "";
    }
};

// Writes the low 16 bits, low byte first, and drops the rest. The vector does not grow, so both
// bytes must already exist.
void put16(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void put32(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    // Low half first, which keeps the whole value little-endian: 0x00012345 is stored as 45 23 01
    // 00.
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// Plays one EMF record after a header, one WMF record after a header.
int32_t playEmf(Devices& d, const std::vector<unsigned char>& record)
{
    MfEmfPlayer player(d.device);
    bool end = false;
    return codeOf([&] { player.Play(record.size(), record.data(), end); });
}
int32_t playWmf(Devices& d, const std::vector<unsigned char>& record)
{
    MfWmfPlayer player(d.device);
    std::vector<unsigned char> header(18, 0);
    header[10] = 8; // room for objects
    bool end = false;
    // The header is played outside codeOf, so an exception from it is not taken for the result of
    // the record under test.
    player.Play(18, header.data(), end);
    return codeOf([&] { player.Play(record.size(), record.data(), end); });
}

// Builds a font creation record: type 82, the size in bytes, object number 3, then the logical
// font from byte 12. The size is both the declared and the real length. The face starts at byte
// 40, so its 32 units end at 40 + 64 = 104, the smallest size the tests expect to be taken.
std::vector<unsigned char> emfFont(size_t size, uint8_t charSet, uint8_t quality, uint8_t pitchFamily,
                                   const std::u16string& face, int32_t weight = 400)
{
    std::vector<unsigned char> r(size, 0);
    put32(r, 0, 82);
    put32(r, 4, uint32_t(size));
    put32(r, 8, 3);
    // The negative height is stored in two's complement; the text tests expect a character size of
    // 16 from it.
    put32(r, 12, uint32_t(-16));
    put32(r, 28, uint32_t(weight));
    // Byte 39 is the last one written here, so a record shorter than 40 bytes goes without these
    // fields.
    if (size >= 40)
        r[35] = charSet, r[38] = quality, r[39] = pitchFamily;
    // A unit is written only if its second byte also lies within the record, so a long face is cut
    // off at the end instead of writing past it.
    for (size_t i = 0; i < face.size() && 40 + 2 * i + 1 < size; ++i)
        put16(r, 40 + 2 * i, face[i]);
    return r;
}

// The WMF counterpart has 16-bit fields and a face of single bytes from byte 24. An odd face gets
// one zero byte as padding; an even one ends the record with no terminator, so the reader has to
// stop at the end of the record.
std::vector<unsigned char> wmfFont(uint8_t charSet, uint8_t quality, uint8_t pitchFamily, const std::string& face)
{
    std::vector<unsigned char> r(24 + face.size() + (face.size() % 2), 0);
    // WMF records give their size in 16-bit words: "Arial" makes 24 + 5 + 1 = 30 bytes, so 15.
    put32(r, 0, uint32_t(r.size() / 2));
    put16(r, 4, 763);
    // The height has only 16 bits here, so -12 is masked to 0xFFF4.
    put16(r, 6, uint32_t(-12) & 0xFFFF);
    put16(r, 14, 700);
    r[19] = charSet, r[22] = quality, r[23] = pitchFamily;
    for (size_t i = 0; i < face.size(); ++i)
        r[24 + i] = static_cast<unsigned char>(face[i]);
    return r;
}

} // namespace

TEST(MfTextRecords, TextAlignmentFlagsInBothFormats)
{
    struct Case
    {
        // The value splits into the update bit 1, the horizontal bits 6, the vertical bits 24 and
        // the direction bit 0x100. 0x107 thus gives update, 6 and 0x100. In 0x1001A the low part
        // is 2 + 24, and the bit above the low 16 must be ignored.
        uint32_t flags;
        bool update;
        int32_t horizontal, vertical, direction;
    } cases[] = {
        {24, false, 0, 24, 0}, {8, false, 0, 8, 0}, {6, false, 6, 0, 0},
        {2, false, 2, 0, 0},   {0x107, true, 6, 0, 0x100}, {0x1001A, false, 2, 24, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> emf(12, 0), wmf(8, 0);
        put32(emf, 0, 22);
        put32(emf, 4, 12);
        put32(emf, 8, c.flags);
        put32(wmf, 0, 4);
        put16(wmf, 4, 302);
        // The WMF record has room for 16 bits only, so the high bit of 0x1001A reaches just the
        // EMF player, and both must still give the same result.
        put16(wmf, 6, c.flags & 0xFFFF);
        for (int format = 0; format < 2; ++format)
        {
            // A new device for each format, so the alignment set by one cannot make the other
            // pass.
            Devices d;
            ASSERT_EQ(format == 0 ? playEmf(d, emf) : playWmf(d, wmf), 0);
            const MfGdiDeviceContext& dc = d.device.Context();
            EXPECT_EQ(dc.m_updateCurrentPosition, c.update) << c.flags;
            EXPECT_EQ(dc.m_textHorizontalAlign, c.horizontal) << c.flags << " format " << format;
            EXPECT_EQ(dc.m_textVerticalAlign, c.vertical) << c.flags << " format " << format;
            EXPECT_EQ(dc.m_textDirection, c.direction) << c.flags;
        }
    }
}

TEST(MfTextRecords, EmfFonts)
{
    struct Case
    {
        const char* name;
        // 103 bytes is one short of the complete logical font and is rejected; 104 is enough. The
        // face of 33 units comes out as 31, A to Z and 01234, and a leading @ is dropped.
        std::vector<unsigned char> record;
        int32_t code;
        // Only this beginning is compared, so rows that end after the numbers leave the face
        // unchecked. The last two numbers are pitch and family: 0x22 gives 2 and 32, 0x31 gives 1
        // and 48. Unknown values fall back: quality 5 to 0, character set 3 to 1, the family in
        // 0x61 to 0.
        std::string expect; // the start of the CreateFont line after its height
    } cases[] = {
        {"plain", emfFont(332, 0, 0, 0x22, u"Arial"), 0, "CreateFont -16 0 0 0 400 0 0 0 0 0 0 0 2 32 \"Arial\""},
        // The logical font alone, and values newer than the checks: taken
        // with their defaults.
        {"104 bytes", emfFont(104, 0, 0, 0, u"Arial"), 0, "CreateFont -16 0 0 0 400 0 0 0 0 0 0 0 0 0 \"Arial\""},
        {"103 bytes", emfFont(103, 0, 0, 0, u"Arial"), 9007, ""},
        {"328 bytes", emfFont(328, 0, 0, 0, u"Arial"), 0, "CreateFont -16 0 0 0 400 0 0 0 0 0 0 0 0 0 \"Arial\""},
        {"quality 5", emfFont(332, 0, 5, 0, u"Arial"), 0, "CreateFont -16 0 0 0 400 0 0 0 0 0 0 0 0 0 \"Arial\""},
        {"character set 3", emfFont(332, 3, 0, 0, u"Arial"), 0, "CreateFont -16 0 0 0 400 0 0 0 1 0 0 0 0 0 "},
        {"character set 204", emfFont(332, 204, 0, 0, u"X"), 0, "CreateFont -16 0 0 0 400 0 0 0 204 0 0 0 0 0 \"X\""},
        {"pitch and family 0x08", emfFont(332, 0, 0, 0x08, u"X"), 0, "CreateFont -16 0 0 0 400 0 0 0 0 0 0 0 1 0 "},
        {"pitch and family 0x31", emfFont(332, 0, 0, 0x31, u"X"), 0, "CreateFont -16 0 0 0 400 0 0 0 0 0 0 0 1 48 "},
        {"pitch and family 0x61", emfFont(332, 0, 0, 0x61, u"X"), 0, "CreateFont -16 0 0 0 400 0 0 0 0 0 0 0 1 0 "},
        {"leading @", emfFont(332, 0, 0, 0, u"@MS Mincho"), 0, "CreateFont -16 0 0 0 400 0 0 0 0 0 0 0 0 0 \"MS Mincho\""},
        {"32-unit face", emfFont(332, 0, 0, 0, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"), 0,
         "CreateFont -16 0 0 0 400 0 0 0 0 0 0 0 0 0 \"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234\""},
    };
    for (const Case& c : cases)
    {
        Devices d;
        EXPECT_EQ(playEmf(d, c.record), c.code) << c.name;
        // A rejected record must not have created a font on the way, so the log has to be free of
        // one.
        if (c.code == 0)
            EXPECT_EQ(d.font().compare(0, c.expect.size(), c.expect), 0) << c.name << "\n" << d.font();
        else
            EXPECT_EQ(d.font(), "") << c.name;
    }
}

TEST(MfTextRecords, WmfFonts)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned char> record;
        int32_t code;
        std::string expect;
    } cases[] = {
        {"plain", wmfFont(0, 0, 0x12, "Times New Roman"), 0,
         "CreateFont -12 0 0 0 700 0 0 0 0 0 0 0 2 16 \"Times New Roman\""},
        {"quality 5", wmfFont(0, 5, 0, "X"), 0, "CreateFont -12 0 0 0 700 0 0 0 0 0 0 0 0 0 \"X\""},
        {"character set 3", wmfFont(3, 0, 0, "X"), 0, "CreateFont -12 0 0 0 700 0 0 0 1 0 0 0 0 0 "},
        {"pitch and family 0x61", wmfFont(0, 0, 0x61, "X"), 0, "CreateFont -12 0 0 0 700 0 0 0 0 0 0 0 1 0 "},
        {"leading @ and bytes as units", wmfFont(0, 0, 0, "@\xE9t\xE9"), 0,
         "CreateFont -12 0 0 0 700 0 0 0 0 0 0 0 0 0 \"\\u00E9t\\u00E9\""},
        {"40-byte face kept to 32", wmfFont(0, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD"), 0,
         "CreateFont -12 0 0 0 700 0 0 0 0 0 0 0 0 0 \"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\""},
    };
    for (const Case& c : cases)
    {
        Devices d;
        EXPECT_EQ(playWmf(d, c.record), c.code) << c.name;
        if (c.code == 0)
            EXPECT_EQ(d.font().compare(0, c.expect.size(), c.expect), 0) << c.name << "\n" << d.font();
        else
            EXPECT_EQ(d.font(), "") << c.name;
    }
    Devices d;
    std::vector<unsigned char> shortRecord = wmfFont(0, 0, 0, "");
    // 22 bytes end just before the quality at byte 22 and the pitch at byte 23.
    shortRecord.resize(22);
    // The size field is set to 11 words to match the 22 bytes, so the record is turned down for
    // being too short, not for a size that disagrees with the data.
    put32(shortRecord, 0, 11);
    EXPECT_EQ(playWmf(d, shortRecord), 9007);
}

namespace {

// Keeps what a text flow was started with.
class FlowDriver : public RecordingDriver
{
public:
    MfGdiCharacterRun::CHARACTER_FORMAT character;
    MfGdiParagraphRun::PARAGRAPH_FORMAT paragraph;
    CsMatrix2D<double> world;
    CsRect<int32_t> box;
    // -1 matches no alignment the tests expect, so a record that starts no flow cannot pass for
    // one aligned at 0.
    int32_t vertical = -1;
    int32_t ascent = 0;
    // The base class goes first, so the call still appears in the log that flowLines and textCalls
    // search. After that the first run, paragraph and rectangle are copied, since the pointers
    // need not stay valid after the call. The lists must not be empty; entries beyond the first
    // are not kept.
    void StartFlow(MfGdiDeviceContext& dc, const ChVector<CsRect<int32_t> >& rects,
                   const ChVector<MfGdiParagraphRun::enVerticalAlignment>& al, const ChVector<MfGdiCharacterRun*>& cr,
                   const ChVector<MfGdiParagraphRun*>& pr) override
    {
        RecordingDriver::StartFlow(dc, rects, al, cr, pr);
        character = cr[0]->m_format;
        paragraph = pr[0]->m_format;
        // Read during the call, so that the copy shows the transform in force for this text
        // whatever is done to the context later.
        world = dc.m_transform.m_world;
        box = rects[0];
        vertical = al[0];
        // 0 stands for no selected font.
        ascent = dc.m_font ? dc.m_font->GetAscent() : 0;
    }
};

// One driver and device for a whole sequence of records. A test creates a font, selects it, sets
// the alignment and then plays the text on the same object; a separate TextPlay would start again
// without these.
struct TextPlay
{
    FlowDriver driver;
    MfGdiGraphicsDevice device{driver};
    TextPlay() { device.Init(); }
    int32_t emf(const std::vector<unsigned char>& record)
    {
        // Each record gets a new player, so the tests depend on the device to carry the created
        // objects, the selection and the alignment from one record to the next.
        MfEmfPlayer player(device);
        bool end = false;
        return codeOf([&] { player.Play(record.size(), record.data(), end); });
    }
    int32_t wmf(const std::vector<unsigned char>& record)
    {
        MfWmfPlayer player(device);
        std::vector<unsigned char> header(18, 0);
        header[10] = 8;
        bool end = false;
        // The header is played again before every record, and the sequences below need the font
        // created earlier to survive that: they select it as object 0 in a later call.
        player.Play(18, header.data(), end);
        return codeOf([&] { player.Play(record.size(), record.data(), end); });
    }
    std::string flowLines() const
    {
        std::string r;
        // The names are compared at the start of the line, so an ExtTextOut line does not count as
        // TextOut. The order of the log is kept.
        for (const std::string& l : driver.log)
            if (l.compare(0, 9, "StartFlow") == 0 || l.compare(0, 4, "Flow") == 0 || l.compare(0, 7, "TextOut") == 0)
                r += l + "\n";
        return r;
    }
};

// EMR_EXTTEXTOUTA/W with bounds (10, 20, 110, 40), the reference point
// (x, y) and the string at 76.
std::vector<unsigned char> emfText(bool wide, const std::vector<uint16_t>& units, uint32_t count, int32_t x = 15,
                                   int32_t y = 25)
{
    // Adding 3 and clearing the two low bits rounds the size up to a multiple of 4: two single
    // bytes give 76 + 2 + 3 = 81, so 80. The bytes added stay 0.
    std::vector<unsigned char> r(76 + units.size() * (wide ? 2 : 1) + 3, 0);
    r.resize(r.size() & ~size_t(3));
    put32(r, 0, wide ? 84 : 83);
    put32(r, 4, uint32_t(r.size()));
    put32(r, 8, 10);
    put32(r, 12, 20);
    put32(r, 16, 110);
    put32(r, 20, 40);
    put32(r, 36, uint32_t(x));
    put32(r, 40, uint32_t(y));
    // The count comes from the caller and not from the units, so a record can claim more
    // characters than it holds.
    put32(r, 44, count);
    // The string offset is counted from the start of the record; 76 is where the fixed fields end.
    put32(r, 48, 76);
    for (size_t i = 0; i < units.size(); ++i)
    {
        if (wide)
            put16(r, 76 + 2 * i, units[i]);
        else
            r[76 + i] = static_cast<unsigned char>(units[i]);
    }
    return r;
}

} // namespace

TEST(MfTextRecords, EmfTextFlows)
{
    {
        TextPlay p;
        ASSERT_EQ(p.emf(emfText(false, {0xE9, 'a'}, 2)), 0);
        EXPECT_EQ(p.flowLines().substr(p.flowLines().find('}')), "} {0} {2} {2}\nFlow \"\\u00E9a\"\n");
        // The player has to set this itself, because a new paragraph format starts with an offset
        // of 200.
        EXPECT_EQ(p.driver.paragraph.m_firstLineOffset, 0);
    }
    {
        TextPlay p;
        // Two wide units end exactly at 76 + 4 = 80, the size of the record, so there is no
        // padding that could pass for the third.
        EXPECT_EQ(p.emf(emfText(true, {'H', 'i'}, 3)), 9007); // one unit beyond the record
        EXPECT_EQ(p.flowLines(), "");
    }
    // Weight 700 is bold, 699 not; escapement 900 rotates by -90 degrees
    // about the reference point; right alignment.
    struct Case
    {
        int32_t weight, escapement;
        uint16_t styleFlags;
    } cases[] = {{700, 0, 2}, {699, 900, 0}};
    for (const Case& c : cases)
    {
        TextPlay p;
        std::vector<unsigned char> font = emfFont(332, 0, 0, 0, u"Arial", c.weight);
        // Byte 20 is the escapement, in tenths of a degree: 900 is a quarter turn.
        put32(font, 20, uint32_t(c.escapement));
        ASSERT_EQ(p.emf(font), 0);
        std::vector<unsigned char> select(12, 0), align(12, 0);
        // The order matters: object 3 is the number emfFont gives its font, so the creation has to
        // be played before this selection, and both the selection and the alignment before the
        // text.
        put32(select, 0, 37), put32(select, 4, 12), put32(select, 8, 3);
        put32(align, 0, 22), put32(align, 4, 12), put32(align, 8, 2);
        ASSERT_EQ(p.emf(select), 0);
        ASSERT_EQ(p.emf(align), 0);
        ASSERT_EQ(p.emf(emfText(true, {'H', 'i'}, 2)), 0);
        EXPECT_EQ(p.driver.character.m_styleFlags, c.styleFlags);
        EXPECT_EQ(p.driver.character.m_size, 16u);
        EXPECT_EQ(rec::text(p.driver.character.m_faceName), "\"Arial\"");
        // The record's value 2 for right alignment becomes 1, the paragraph's own ALIGN_RIGHT.
        EXPECT_EQ(p.driver.paragraph.m_alignment, 1);
        // (15, 25) is the default reference point of emfText. Turning about any other point would
        // give a different translation and fail the comparison.
        const CsMatrix2D<double> expected =
            c.escapement ? CsMatrix2D<double>::rotationMatrix(CsPoint<double>(15, 25), CsMath::degToRad(-90))
                         : CsMatrix2D<double>();
        EXPECT_EQ(rec::mat(p.driver.world), rec::mat(expected)) << c.escapement;
    }
}

// Both formats place a line of text at its reference point by the text
// alignment, whatever the bounds or the rectangle of the record say, in a box
// far wider than the string so that it never breaks.
TEST(MfTextRecords, TextStandsAtItsReferencePoint)
{
    struct Case
    {
        // The three rows cover left and top, right and baseline, centre and bottom. The horizontal
        // values 0, 2 and 6 become the paragraph alignments 0, 1 and 4. Baseline text is still
        // laid out from the top, with the box moved up, while bottom alignment gives the vertical
        // value 2.
        uint32_t flags;
        int32_t paragraph, vertical;
    } cases[] = {{0, 0, 0}, {2 | 24, 1, 0}, {6 | 8, 4, 2}};
    for (const Case& c : cases)
        for (int format = 0; format < 2; ++format)
        {
            TextPlay p;
            ASSERT_EQ(format == 0 ? p.emf(emfFont(332, 0, 0, 0, u"Arial")) : p.wmf(wmfFont(0, 0, 0, "Arial")), 0);
            std::vector<unsigned char> select(12, 0), align(12, 0);
            if (format == 0)
            {
                put32(select, 0, 37), put32(select, 4, 12), put32(select, 8, 3);
                put32(align, 0, 22), put32(align, 4, 12), put32(align, 8, c.flags);
                ASSERT_EQ(p.emf(select), 0);
                ASSERT_EQ(p.emf(align), 0);
                ASSERT_EQ(p.emf(emfText(true, {'H', 'i', 'j'}, 3, 300, 400)), 0);
            }
            else
            {
                select.resize(8), align.resize(8);
                // Object 0 is the first free place after the header, so it is the font just
                // created. The sizes here are 4 words, not 8 bytes.
                put32(select, 0, 4), put16(select, 4, 301), put16(select, 6, 0);
                put32(align, 0, 4), put16(align, 4, 302), put16(align, 6, c.flags);
                ASSERT_EQ(p.wmf(select), 0);
                ASSERT_EQ(p.wmf(align), 0);
                // With a rectangle (5, 6, 7, 8) that plays no part.
                std::vector<unsigned char> r = {13, 0, 0, 0, 0x32, 0x0A, 144, 1, 44, 1, 3, 0, 4, 0,
                                                5,  0, 6, 0, 7, 0, 8, 0, 'H', 'i', 'j', 0};
                // This format stores y before x: the bytes 144, 1 are 400 and 44, 1 are 300, the
                // same point the EMF record uses. The size is 13 words for the 26 bytes.
                ASSERT_EQ(p.wmf(r), 0);
            }
            const CsRect<int32_t>& b = p.driver.box;
            const std::string where = "flags " + std::to_string(c.flags) + " format " + std::to_string(format);
            EXPECT_EQ(p.driver.paragraph.m_alignment, c.paragraph) << where;
            EXPECT_EQ(p.driver.vertical, c.vertical) << where;
            // The font heights are 16 and 12, and the string has 3 characters. Allowing two ems
            // for each gives 96 or 72 as the least width and height the box may have.
            const int32_t em = format == 0 ? 16 : 12, room = 2 * 3 * em;
            EXPECT_GE(b[2] - b[0], room) << where;
            EXPECT_GE(b[3] - b[1], room) << where;
            // The x of the reference point has to be the left edge, the right edge or the middle
            // of the box, according to the alignment, so a wide box does not shift the text.
            EXPECT_EQ(c.paragraph == 0 ? b[0] : c.paragraph == 1 ? b[2] : (b[0] + b[2]) / 2, 300) << where;
            // With bottom alignment the lower edge of the box is at y 400. With the baseline flags
            // the top is raised by the font's ascent, so that the baseline of the first line, not
            // its top, falls on 400.
            if (c.vertical == 2)
                EXPECT_EQ(b[3], 400) << where;
            else
                EXPECT_EQ(b[1], (c.flags & 24) == 24 ? 400 - p.driver.ascent : 400) << where;
        }
}

TEST(MfTextRecords, WmfText)
{
    // META_TEXTOUT under the selected font's character set: its bytes are
    // decoded through that set's code page.
    struct Case
    {
        uint8_t charSet;
        // The bytes are given without padding. A byte with no character, or a lead byte at the end
        // of the string, must give U+FFFD and not be dropped or read together with the padding
        // byte.
        std::vector<unsigned char> bytes;
        const char* expect;
    } cases[] = {
        {204, {0xE9}, "\\u0439"}, // Cyrillic short i
        {204, {0x98}, "\\uFFFD"}, // no character in code page 1251
        {161, {0xE1}, "\\u03B1"}, // Greek alpha
        {238, {0xE8}, "\\u010D"}, // c with caron
        {186, {0xE0}, "\\u0105"}, // Baltic a with ogonek
        {77, {0xD2}, "\\u201C"},  // Mac Roman left quote
        {128, {0x82, 0xA0, 'a'}, "\\u3042a"}, // Shift-JIS hiragana a, then ASCII
        {128, {'a', 0x82}, "a\\uFFFD"},        // a lead byte without its trail
        {2, {0xE9}, "\\u00E9"},   // symbol: bytes kept
        {0, {0x93}, "\\u201C"},   // ANSI: the Windows-1252 mapping
    };
    for (const Case& c : cases)
    {
        TextPlay p;
        // The font must be created and selected before the text is played, because the text record
        // itself does not say which character set its bytes are in.
        ASSERT_EQ(p.wmf(wmfFont(c.charSet, 0, 0, "Arial")), 0);
        std::vector<unsigned char> select(8, 0);
        put32(select, 0, 4), put16(select, 4, 301), put16(select, 6, 0);
        ASSERT_EQ(p.wmf(select), 0);
        // META_TEXTOUT: length, the bytes padded to even, y 7, x 5.
        const size_t padded = (c.bytes.size() + 1) & ~size_t(1);
        // 6 bytes of size and function, 2 of length, the padded string and 4 for the point: a
        // single byte makes 12 + 2 = 14 bytes, or 7 words.
        std::vector<unsigned char> textOut(12 + padded, 0);
        put32(textOut, 0, uint32_t(textOut.size() / 2));
        put16(textOut, 4, 0x0521);
        // The length counts the real bytes only; with the padded one the zero byte would become
        // part of the text.
        put16(textOut, 6, uint32_t(c.bytes.size()));
        std::copy(c.bytes.begin(), c.bytes.end(), textOut.begin() + 8);
        // y is stored before x, while the log line gives x first, hence "5 7" below.
        put16(textOut, 8 + padded, 7);
        put16(textOut, 10 + padded, 5);
        ASSERT_EQ(p.wmf(textOut), 0) << int(c.charSet);
        EXPECT_EQ(p.flowLines(), std::string("TextOut 5 7 \"") + c.expect + "\"\n") << int(c.charSet);
    }

    // A string beyond the record.
    TextPlay s;
    // The record is 8 words, or 16 bytes, and announces 40 characters with room for 2.
    std::vector<unsigned char> beyond = {8, 0, 0, 0, 0x32, 0x0A, 0, 0, 0, 0, 40, 0, 0, 0, 'a', 'b'};
    EXPECT_EQ(s.wmf(beyond), 9007);

    // META_EXTTEXTOUT with an opaque rectangle (9, 8)-(1, 2): filled, well
    // ordered, before the text; without the option it is not filled.
    for (uint16_t options : {2, 4})
    {
        TextPlay o;
        // The rectangle is stored as left 9, top 8, right 1, bottom 2. Put in order it starts at
        // (1, 2) and is 9 - 1 = 8 wide and 8 - 2 = 6 high, which are the first four numbers of the
        // expected PatBlt.
        std::vector<unsigned char> opaque = {12, 0, 0, 0, 0x32, 0x0A, 5, 0, 3, 0, 2, 0, uint8_t(options), 0,
                                             9, 0, 8, 0, 1, 0, 2, 0, 'a', 'b'};
        ASSERT_EQ(o.wmf(opaque), 0);
        std::string calls;
        // PatBlt keeps its numbers, StartFlow just its name. Both go into one string, so the
        // comparison also checks that the filling comes first.
        for (const std::string& l : o.driver.log)
            if (l.compare(0, 6, "PatBlt") == 0 || l.compare(0, 9, "StartFlow") == 0)
                calls += l.substr(0, l.find(' ')) + (l.compare(0, 6, "PatBlt") == 0 ? l.substr(6) : "") + "\n";
        EXPECT_EQ(calls, options == 2 ? "PatBlt 1 2 8 6 15728673\nStartFlow\n" : "StartFlow\n") << options;
    }
}

namespace {

// EMR_EXTTEXTOUTW of "Hi" at (15, 25) with the 32-bit values of its spacing
// array after the string; offDx as given (0: where the array is).
std::vector<unsigned char> emfSpaced(const std::vector<int32_t>& values, uint32_t options, uint32_t offDx = 0)
{
    std::vector<unsigned char> r = emfText(true, {'H', 'i'}, 2);
    // For "Hi" this is 80, a multiple of 4, so the array begins right after the string.
    const size_t at = r.size();
    r.resize(at + 4 * values.size());
    for (size_t i = 0; i < values.size(); ++i)
        put32(r, at + 4 * i, uint32_t(values[i]));
    // emfText wrote the size before the array was added, so it has to be set again; otherwise the
    // array would lie outside the declared record.
    put32(r, 4, uint32_t(r.size()));
    put32(r, 52, options);
    // The offset is written as given even when it is wrong, which lets a test point it past the
    // record or into the fixed fields.
    put32(r, 72, offDx ? offDx : uint32_t(at));
    return r;
}

// META_EXTTEXTOUT of the bytes at (5, 7) with the 16-bit values after them.
std::vector<unsigned char> wmfSpaced(const std::vector<unsigned char>& bytes, const std::vector<int16_t>& values)
{
    const size_t padded = (bytes.size() + 1) & ~size_t(1);
    // The options at byte 12 remain 0, so no rectangle comes between them and the string. Three
    // bytes with three distances make 14 + 4 + 6 = 24 bytes, or 12 words.
    std::vector<unsigned char> r(14 + padded + 2 * values.size(), 0);
    put32(r, 0, uint32_t(r.size() / 2));
    put16(r, 4, 0x0A32);
    put16(r, 6, 7);
    put16(r, 8, 5);
    put16(r, 10, uint32_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), r.begin() + 14);
    // The distances start after the padded string, not after its last byte. The cast keeps the
    // bits of a negative one: -6 is stored as 0xFFFA.
    for (size_t i = 0; i < values.size(); ++i)
        put16(r, 14 + padded + 2 * i, uint16_t(values[i]));
    return r;
}

std::string textCalls(const RecordingDriver& driver)
{
    // StartFlow is cut to its name because only the choice between the two calls matters here;
    // ExtTextOut keeps its position, text and distances.
    std::string r;
    for (const std::string& l : driver.log)
        if (l.compare(0, 10, "ExtTextOut") == 0 || l.compare(0, 9, "StartFlow") == 0)
            r += l.compare(0, 9, "StartFlow") == 0 ? "StartFlow\n" : l + "\n";
    return r;
}

} // namespace

// Text records with a spacing array place each character at the distance
// the array gives from the one before, whatever the font's own advances; an
// array the record does not hold, or of another length, leaves the text to
// the font (a text flow).
TEST(MfTextRecords, SpacingArraysPlaceEachCharacter)
{
    struct EmfCase
    {
        const char* name;
        // In the pairs rows H stands at (15, 25), and the pair 5, 2 puts i at (20, 23). Right
        // aligned, the start moves left by 5 + 7 = 12, from 15 to 3. Two characters need four
        // values, so three are too few. The offset 200 lies past the 88-byte record, and 40 lies
        // before byte 76, where the fixed fields end.
        std::vector<unsigned char> record;
        uint32_t align;
        const char* expect;
    } emfCases[] = {
        {"one distance a character", emfSpaced({5, 7}, 0), 0, "ExtTextOut 15 25 \"Hi\" 0 0 0 0 0 {5 7}\n"},
        // The rectangle flag leaves offDx where writers put it.
        {"no rectangle flag", emfSpaced({5, 7}, 0x100), 0, "ExtTextOut 15 25 \"Hi\" 0 0 0 0 0 {5 7}\n"},
        // Pairs: each character at its own origin, a positive vertical
        // distance moving the next one up; right aligned by the sum.
        {"pairs", emfSpaced({5, 2, 7, 3}, 0x2000), 0,
         "ExtTextOut 15 25 \"H\" 0 0 0 0 0 {5}\nExtTextOut 20 23 \"i\" 0 0 0 0 0 {7}\n"},
        {"pairs right aligned", emfSpaced({5, 2, 7, 3}, 0x2000), 2,
         "ExtTextOut 3 25 \"H\" 0 0 0 0 0 {5}\nExtTextOut 8 23 \"i\" 0 0 0 0 0 {7}\n"},
        {"pairs beyond the record", emfSpaced({5, 2, 7}, 0x2000), 0, "StartFlow\n"},
        {"offset beyond the record", emfSpaced({5, 7}, 0, 200), 0, "StartFlow\n"},
        {"offset inside the fixed fields", emfSpaced({5, 7}, 0, 40), 0, "StartFlow\n"},
    };
    for (const EmfCase& c : emfCases)
    {
        TextPlay p;
        std::vector<unsigned char> align(12, 0);
        put32(align, 0, 22), put32(align, 4, 12), put32(align, 8, c.align);
        // The alignment is played for the rows with 0 as well and must come before the text, as
        // the position is worked out when the text record is played.
        ASSERT_EQ(p.emf(align), 0);
        // The rows with an unusable array must also return 0: the array is ignored and the text is
        // still drawn.
        ASSERT_EQ(p.emf(c.record), 0) << c.name;
        EXPECT_EQ(textCalls(p.driver), c.expect) << c.name;
    }

    struct WmfCase
    {
        const char* name;
        uint8_t charSet;
        std::vector<unsigned char> bytes;
        // The distances belong to bytes, not to characters. Two values for two bytes are taken as
        // they are, negative ones included; of four the first two count, and three fit neither
        // way. The Shift-JIS pair takes 5 + 6 = 11, which leaves 7 for the ASCII letter.
        std::vector<int16_t> values;
        const char* expect;
    } wmfCases[] = {
        {"one distance a byte", 0, {'a', 'b'}, {4, -6}, "ExtTextOut 5 7 \"ab\" 0 0 0 0 0 {4 -6}\n"},
        {"twice as long: the first ones", 0, {'a', 'b'}, {4, 6, 9, 9}, "ExtTextOut 5 7 \"ab\" 0 0 0 0 0 {4 6}\n"},
        {"not a multiple", 0, {'a', 'b'}, {4, 6, 9}, "StartFlow\n"},
        // A two-byte Shift-JIS character takes the distances of both bytes.
        {"two-byte character", 128, {0x82, 0xA0, 'a'}, {5, 6, 7}, "ExtTextOut 5 7 \"\\u3042a\" 0 0 0 0 0 {11 7}\n"},
    };
    for (const WmfCase& c : wmfCases)
    {
        TextPlay p;
        // The character set of the selected font decides which bytes form one character, and so
        // how the distances are added up.
        ASSERT_EQ(p.wmf(wmfFont(c.charSet, 0, 0, "Arial")), 0);
        std::vector<unsigned char> select(8, 0);
        put32(select, 0, 4), put16(select, 4, 301), put16(select, 6, 0);
        ASSERT_EQ(p.wmf(select), 0);
        ASSERT_EQ(p.wmf(wmfSpaced(c.bytes, c.values)), 0) << c.name;
        EXPECT_EQ(textCalls(p.driver), c.expect) << c.name;
    }
}

}  // namespace mf_text_records_test

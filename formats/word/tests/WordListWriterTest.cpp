// Writing lists, overrides, fonts, embedded fonts and the document file
// record: the record layouts byte by byte, and a document written with them
// and read back with the Word reader.
#include "formats/storage/SsrwOOVectorStream.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdChpSprmWriter.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdDocumentFileRecord.h"
#include "formats/word/WrdEmbeddedTrueTypeFont.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdFrameProperties.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdText.h"
#include "formats/word/tests/WordTestSupport.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace word_list_writer_test {

using wordtest::thrown;

namespace {

// The static is built on the first call, so the helpers below can use it whatever the order in
// which the tests run, and the tests of this file share one factory.
WrdObjectFactory& factory()
{
    static WrdObjectFactory f;
    return f;
}

// The cast is unchecked: kind must be the enum value of T itself, or the pointer has the wrong
// type without any complaint. The object belongs to the returned unique_ptr, so release() is
// needed when a table takes it over.
template <class T> std::unique_ptr<T> make(WordObjectEnum kind)
{
    return std::unique_ptr<T>(static_cast<T*>(factory().createObject(kind)));
}

// Takes the size from the current position, so it must be called straight after a write, before
// anything else moves the stream. It then goes back to the start and reads that many bytes.
std::vector<unsigned char> bytesOf(SsrwOOVectorStream& s)
{
    std::vector<unsigned char> out(s.getPos());
    s.seek(0, STG_START);
    // read takes the count by pointer, so it needs a variable. An empty stream skips the read, as
    // out.data() may then be null.
    uint32_t n = static_cast<uint32_t>(out.size());
    if (n)
        s.read(out.data(), &n);
    return out;
}

// The caller owns the level returned: most hand it straight to append, one wraps it in a
// unique_ptr to copy from it. The two indents make sure the paragraph group has something in it.
// Text may hold a zero unit, the placeholder of level 0, which is why callers build the string
// with an explicit length.
WrdListLevelFormat* level(int32_t start, NumberFormatEnums format, const std::u16string& text)
{
    WrdListLevelFormat* made = static_cast<WrdListLevelFormat*>(factory().createObject(eWrdListLevelFormat));
    made->startAt = start;
    made->numberFormat = format;
    made->getParagraphPropertiesReference().setLeadingIndent(720);
    made->getParagraphPropertiesReference().setFirstLineLeadingIndent(-360);
    // The length comes first, since the loop then fills the number text in place, unit by unit.
    made->setNumberTextLength(static_cast<uint16_t>(text.size()));
    for (size_t i = 0; i < text.size(); ++i)
        made->getNumberText()[i] = text[i];
    return made;
}

TEST(WordListWriter, RecordLayouts)
{
    // One simple list: a 2-byte count and one 28-byte LSTF, then one LVL.
    WrdListFormatTable lists;
    auto simple = make<WrdListFormat>(eWrdListFormat);
    simple->listID = 77;
    simple->simpleList = true;
    simple->levelCount = 1;
    simple->listFlags = 0x0F; // flag 2 is not written
    simple->append(level(4, eNumberFormatLowerRoman, std::u16string(u"\0.", 2)));
    lists.append(simple.release());
    {
        SsrwOOVectorStream s;
        WrdFileInformationBlock::FCLCB entry{};
        WrdRecordWriter().write(lists, entry, s);
        // 2 bytes of count + 28 of LSTF = 30. The level written after it is not counted in lcb,
        // though it is in the stream, so the stream has to be longer than 30 + 28.
        EXPECT_EQ(entry.lcb, 30u);
        const auto b = bytesOf(s);
        ASSERT_GT(b.size(), 30u + 28u);
        EXPECT_EQ(b[0] | b[1] << 8, 1);
        EXPECT_EQ(b[2], 77);
        // Byte 28 is offset 26 of the LSTF. The flags 0x0F without the second one are 0x0D;
        // shifted up by one that is 0x1A, and the simple bit at the bottom makes it 0x1B.
        EXPECT_EQ(b[28], 0x1B); // simple + list flags 1, 3, 4
        // From here the offsets are 30, the end of the LSTF, plus the place inside the level: the
        // start at 0, the number format at 4.
        EXPECT_EQ(b[30], 4);    // the LVL's start
        EXPECT_EQ(b[34], eNumberFormatLowerRoman);
        // The two group sizes, then the groups and the number text at the end.
        const uint8_t chpx = b[30 + 24], papx = b[30 + 25];
        // 28 fixed bytes, the two groups at the sizes just read, a 2-byte text length and two
        // 16-bit units. Counted from the end, the zero placeholder therefore starts 4 bytes back
        // and the '.' 2 bytes back.
        EXPECT_EQ(b.size(), 30u + 28u + papx + chpx + 2u + 4u);
        EXPECT_EQ(b[b.size() - 4], 0);
        EXPECT_EQ(b[b.size() - 2], '.');
    }
    // A list without levels: 2000 after the LSTFs.
    lists.getList(0)->levelCount = 0;
    {
        SsrwOOVectorStream s;
        WrdFileInformationBlock::FCLCB entry{};
        // The list still holds the level appended above; it is the levelCount of 0 that makes
        // write throw.
        EXPECT_EQ(thrown([&] { WrdRecordWriter().write(lists, entry, s); }), 2000);
    }

    // FFNs: "Arial" alone is 52 bytes (cbFfnM1 51); with "Hel" 60; names that
    // would pass 255 lose the alternate name, then are cut.
    struct Case
    {
        std::string name, alt;
        // The first byte of the record, which is its total size less one. A byte ends at 255, so a
        // record can't pass 256 bytes.
        unsigned expectedM1;
    };
    // The sizes follow from 40 fixed bytes plus 2 per character and 2 per terminator. "Arial": 40
    // + 12 = 52. With "Hel": 52 + 8 = 60. 100 letters: 40 + 202 = 242, and the other name's 42
    // would make 284, so it is dropped. 200 letters would need 442, so the name is cut to the 216
    // bytes that are left.
    const Case cases[] = {{"Arial", "", 51}, {"Arial", "Hel", 59}, {std::string(100, 'n'), std::string(20, 'a'), 241},
                          {std::string(200, 'n'), "", 255}};
    for (const Case& c : cases) {
        auto font = make<WrdFontFamilyName>(eWrdFontFamilyName);
        font->name.append(c.name.c_str());
        font->alternateName.append(c.alt.c_str());
        font->family = 2;
        font->pitch = 2;
        font->trueType = 1;
        font->weight = 700;
        SsrwOOVectorStream s;
        WrdRecordWriter().write(*font, s);
        const auto b = bytesOf(s);
        // Stops here on a wrong size, since the checks below index into the record.
        ASSERT_EQ(b.size(), c.expectedM1 + 1u) << c.name;
        EXPECT_EQ(b[0], c.expectedM1) << c.name;
        // Pitch 2 in the low bits, the TrueType bit worth 4, and family 2 shifted up by four
        // (0x20) add up to 0x26.
        EXPECT_EQ(b[1], 0x26) << c.name;
        EXPECT_EQ(b[2] | b[3] << 8, 700) << c.name;
    }

    // The list form of the record keeps a 16-bit style index.
    WrdDocumentFileRecord record;
    // 300 doesn't fit in one byte, so a style index cut to 8 bits would show up as 44.
    record.appendListToStyleIndex(WrdDocumentFileRecord::WrdListToStyleIndex(2, 300));
    SsrwOOVectorStream s;
    WrdFileInformationBlock::FCLCB entry{};
    WrdRecordWriter().write(record, entry, s);
    // Little-endian throughout: the total size 16, which counts its own four bytes, the type 6,
    // one pair, then the pair as two 16-bit words, list index 2 and style 300 (0x012C).
    const std::vector<unsigned char> expected = {16, 0, 0, 0, 6, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0x2C, 1};
    EXPECT_EQ(bytesOf(s), expected);
    EXPECT_EQ(entry.lcb, 16u);
}

// A document written with lists, overrides, fonts, two embedded fonts in two
// chunks each and a list-linked style, read back whole.
TEST(WordListWriter, DocumentReadsBack)
{
    // A temporary file goes away by itself when closed, so nothing is left behind even if an
    // assertion ends the test early.
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        // The writer has its own scope so that it is finished and destroyed before the file is
        // rewound and a reader started on it.
        WrdBinaryWriter writer;
        writer.start(file);
        // Declared before text, so the units outlive the object that is given a pointer to them.
        std::vector<unsigned short> units = {'a', 'b', '\r'};
        WrdText text(eMainText, 0, 0);
        text.text.setBuffer(units.data(), 3, CharacterEncoding_utf16);
        text.text.m_length = 3;
        writer.write(text);

        WrdListFormatTable lists;
        auto list = make<WrdListFormat>(eWrdListFormat);
        list->listID = 5;
        list->levelCount = 9;
        // Above 255 on purpose, as in the record test: only a full 16-bit index reads back as 300.
        list->styleIndex = 300;
        // Level k starts at k + 1, so each level can be told apart when read back. Level 0 gets
        // format 23, the one isBulleted answers to, with a bullet as its text; the others are
        // plain numbers.
        for (int k = 0; k < 9; ++k)
            list->append(level(k + 1, NumberFormatEnums(k == 0 ? 23 : 0), k == 0 ? u"\x2022" : u"\x0001."));
        lists.append(list.release());
        writer.write(lists);

        WrdListFormatOverrideTable overrides;
        auto entry = make<WrdListFormatOverride>(eWrdListFormatOverride);
        entry->listID = 5;
        // Must come before the reference on the next line is taken: setting the count replaces the
        // level overrides with fresh ones.
        entry->setNumberOfLevelsOverridden(1);
        WrdListLevelFormatOverride& lvl = entry->getListLevelFormatOverrideReference(0);
        // The entry's place in the override and the level it applies to are separate things: entry
        // 0 here stands for level 1 of the list.
        lvl.level = 1;
        // Without this flag the level format copied in below would not count, and lookups would go
        // on using the list's own level.
        lvl.setFormatting(1);
        lvl.htmlFlags = 0x80;
        *lvl.getListLevelFormatReference() = *std::unique_ptr<WrdListLevelFormat>(level(9, eNumberFormatUpperLetter, u"\x0001)"));
        overrides.append(entry.release());
        writer.write(overrides);

        WrdFontFamilyNameTable fonts;
        fonts.xpDefaults();
        writer.write(fonts);

        // Each row is one font, cut into two chunks of different sizes, so a wrong offset or
        // length would garble the joined text.
        const char* pieces[2][2] = {{"ABCD", "EF"}, {"0123", "456789"}};
        for (int f = 0; f < 2; ++f) {
            WrdEmbeddedTrueTypeFont font;
            font.fontIndex = static_cast<uint16_t>(f + 1);
            // Offset of the next chunk inside this font, starting over for each font: 0 then 4 for
            // both, ending at 6 for the first and 10 for the second.
            uint32_t at = 0;
            for (const char* piece : pieces[f]) {
                font.data.copyBuffer(reinterpret_cast<const unsigned char*>(piece),
                                     static_cast<uint32_t>(std::string(piece).size()));
                // For embedded fonts m_type carries the byte offset of the chunk. Chunks belong
                // together by fontIndex, so both writes of a font use the same object and differ
                // in data and offset.
                font.data.m_type = at;
                writer.write(font);
                at += font.data.m_length;
            }
        }
        // Needed before the file is read: without it the reader would not find a complete
        // document.
        writer.finish();
    }
    std::rewind(file);
    WrdBinaryReader reader;
    ASSERT_EQ(reader.start(file, static_cast<const unsigned char*>(nullptr)), 0);
    auto lists = make<WrdListFormatTable>(eWrdListFormatTable);
    reader.read(*lists);
    ASSERT_EQ(lists->count(), 1u);
    EXPECT_EQ(lists->getList(0)->styleIndex, 300);
    // These lookups take the list ID, 5, not the position in the table, which is 0.
    EXPECT_TRUE(lists->isBulleted(5, 0));
    EXPECT_EQ(lists->getLeadingIndent(5, 8), 720);
    int32_t start = 0;
    NumberFormatEnums format = eNumberFormatArabic;
    lists->getNumberingInfo(5, 3, start, format);
    // Level 3 was given the start 3 + 1.
    EXPECT_EQ(start, 4);
    auto overrides = make<WrdListFormatOverrideTable>(eWrdListFormatOverrideTable);
    // In place before the overrides are read, so a warning about a size that doesn't match what
    // was parsed is caught and fails the check below.
    wordtest::LogCapture log;
    reader.read(*overrides);
    EXPECT_EQ(log.text().find("Wrong number of bytes"), std::string::npos);
    ASSERT_EQ(overrides->count(), 1u);
    // The first argument is the override's position, the second the level. Level 1 is the replaced
    // one, so the start is 9 and not the 2 of the list's own level.
    overrides->getNumberingInfo(0, 1, *lists, start, format);
    EXPECT_EQ(start, 9);
    EXPECT_EQ(format, eNumberFormatUpperLetter);
    EXPECT_EQ(overrides->getFormatOverride(0).getListLevelFormatOverride(0).htmlFlags, 0x80);
    // The whole level's start is stated as a restart too, where LibreOffice
    // looks for it.
    EXPECT_TRUE(overrides->getFormatOverride(0).getListLevelFormatOverride(0).startAtFlag);
    EXPECT_EQ(overrides->getFormatOverride(0).getListLevelFormatOverride(0).startAt, 9);
    auto fonts = make<WrdFontFamilyNameTable>(eWrdFontFamilyNameTable);
    reader.read(*fonts);
    ASSERT_EQ(fonts->count(), 3u);
    // The two checks on entry 1 show that the defaults kept their order and that the character set
    // was written along with the name.
    EXPECT_TRUE(fonts->getFontFamilyName(1).name == "Symbol");
    EXPECT_EQ(fonts->getFontFamilyName(1).characterSet, 2);
    auto embedded = make<WrdEmbeddedTrueTypeFontTable>(eWrdEmbeddedTrueTypeFontTable);
    reader.read(*embedded);
    ASSERT_EQ(embedded->count(), 2u);
    const char* whole[2] = {"ABCDEF", "0123456789"};
    // The table itself lists the fonts; their bytes come with a separate read for each font.
    for (uint32_t i = 0; i < 2; ++i) {
        WrdEmbeddedTrueTypeFont& font = embedded->getFont(i);
        EXPECT_EQ(font.fontIndex, i + 1);
        // Offset 0 with no buffer allocated beforehand: a single read then delivers the whole
        // font, with both chunks joined.
        font.data.m_type = 0;
        reader.read(font);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(font.data.m_pBuffer), font.data.m_length), whole[i]);
    }
    reader.finish();
    std::fclose(file);
}

// A list holding fewer or more levels than its kind stores (one for a simple
// list, nine for any other) is written with that many, so the lists after it
// read back whole.
TEST(WordListWriter, LevelCountOfTheListKind)
{
    struct Case {
        int32_t id;
        bool simple;
        // How many levels the model is given, which is not what the file will hold: that follows
        // from the simple flag alone.
        uint8_t levels;
    };
    // One case for each way the counts can differ: 3 levels filled up to nine, 2 cut to one, 1
    // filled up to nine, and 1 that already fits. The levels of all lists follow each other
    // without a count of their own, so one level too many or too few would shift the lists behind
    // it.
    const Case cases[] = {{3, false, 3}, {7, true, 2}, {8, false, 1}, {9, true, 1}};
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        WrdBinaryWriter writer;
        writer.start(file);
        std::vector<unsigned short> units = {'a', '\r'};
        WrdText text(eMainText, 0, 0);
        text.text.setBuffer(units.data(), 2, CharacterEncoding_utf16);
        text.text.m_length = 2;
        writer.write(text);
        WrdListFormatTable lists;
        // The starts are ID * 10 + level (30, 31, 32, then 70, 71, then 80, then 90), so a level
        // that ends up in the wrong list can be recognised by its number.
        for (const Case& c : cases) {
            auto list = make<WrdListFormat>(eWrdListFormat);
            list->listID = c.id;
            list->simpleList = c.simple;
            list->levelCount = c.levels;
            for (uint8_t k = 0; k < c.levels; ++k)
                list->append(level(c.id * 10 + k, eNumberFormatArabic, std::u16string(u"\0.", 2)));
            lists.append(list.release());
        }
        writer.write(lists);
        writer.finish();
    }
    std::rewind(file);
    WrdBinaryReader reader;
    ASSERT_EQ(reader.start(file, static_cast<const unsigned char*>(nullptr)), 0);
    auto lists = make<WrdListFormatTable>(eWrdListFormatTable);
    reader.read(*lists);
    ASSERT_EQ(lists->count(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        const WrdListFormat& list = *lists->getList(i);
        // Adds the list ID to the failures in this round, as the checks below don't name it.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(list.listID, c.id);
        EXPECT_EQ(list.simpleList, c.simple);
        ASSERT_EQ(list.levelCount, c.simple ? 1 : 9);
        for (uint8_t k = 0; k < list.levelCount; ++k) {
            const WrdListLevelFormat& got = *list.getListLevel(k);
            // List 3 has levels 0 to 2 from the model and 3 to 8 as filling. In list 7 the loop
            // ends after level 0, so its second level, 71, must not appear.
            if (k < c.levels) {
                EXPECT_EQ(got.startAt, c.id * 10 + k);
                EXPECT_EQ(got.getNumberTextLength(), 2);
            } else {
                // A level added as filling has no number text, while those of the model have two
                // units.
                EXPECT_EQ(got.getNumberTextLength(), 0);
            }
        }
    }
    reader.finish();
    std::fclose(file);
}

// With no fonts written, the three defaults are; a raw record given as frame
// properties comes back whole; an empty block keeps the lists' pairs.
TEST(WordListWriter, DefaultsAndFrameProperties)
{
    // The first round passes empty frame properties and the second a raw record. The rest is the
    // same, so the difference in styleIndex comes from the record alone.
    for (int raw = 0; raw < 2; ++raw) {
        FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        {
            WrdBinaryWriter writer;
            writer.start(file);
            WrdListFormatTable lists;
            auto list = make<WrdListFormat>(eWrdListFormat);
            list->simpleList = true;
            list->levelCount = 1;
            // The link to a style travels in the document file record, the same record that raw
            // frame data takes over.
            list->styleIndex = 14;
            list->append(level(1, eNumberFormatArabic, std::u16string(u"\0.", 2)));
            lists.append(list.release());
            writer.write(lists);
            WrdFrameProperties frame;
            if (raw)
                frame.data.copyBuffer(reinterpret_cast<const unsigned char*>("RAW!"), 4);
            // Written after the lists, so the empty block of the first round must not wipe out the
            // pair that the lists have already noted.
            writer.write(frame);
            writer.finish();
        }
        std::rewind(file);
        WrdBinaryReader reader;
        ASSERT_EQ(reader.start(file, static_cast<const unsigned char*>(nullptr)), 0);
        auto fonts = make<WrdFontFamilyNameTable>(eWrdFontFamilyNameTable);
        reader.read(*fonts);
        // Nothing wrote a font table above, yet the reader finds the three default entries.
        ASSERT_EQ(fonts->count(), 3u);
        EXPECT_TRUE(fonts->getFontFamilyName(2).name == "Arial");
        WrdFrameProperties frame;
        reader.read(frame);
        auto lists = make<WrdListFormatTable>(eWrdListFormatTable);
        reader.read(*lists);
        ASSERT_EQ(lists->count(), 1u);
        if (raw) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(frame.data.m_pBuffer), frame.data.m_length), "RAW!");
            // The raw bytes took the place of the pairs, so the 14 is gone and the list reads as
            // 12, the index it has when no pair names it.
            EXPECT_EQ(lists->getList(0)->styleIndex, 12);
        } else {
            // The record holds a pair this time, and pairs are not handed out as raw frame data.
            EXPECT_EQ(frame.data.m_length, 0u);
            EXPECT_EQ(lists->getList(0)->styleIndex, 14);
        }
        reader.finish();
        std::fclose(file);
    }
}


// Closes the file at the end of the scope, also when an assertion leaves the test early. f is null
// when the path can't be opened, which the destructor allows for.
struct File
{
    FILE* f;
    explicit File(const std::string& path) : f(std::fopen(path.c_str(), "rb")) {}
    ~File()
    {
        if (f)
            std::fclose(f);
    }
};

// Parses the bytes of a written style sheet directly, without a document around them. No file
// header states the version here, so it is set by hand, and before parsing.
std::unique_ptr<WrdStyleSheet> reread(const std::vector<unsigned char>& bytes)
{
    auto sheet = make<WrdStyleSheet>(eWrdStyleSheet);
    WrdParser parser;
    parser.setVersion(eWord2003);
    parser.parseStyleSheet(*sheet, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return sheet;
}

// The style sheet of styles.doc written and read again gives the same
// styles; with nothing written the writer supplies the 678-byte default.
TEST(WordStyleWriter, SheetReadsBackAndDefault)
{
    File file(ZV_SOURCE_DIR "/formats/word/tests/data/styles.doc");
    // Declared after file, so it is destroyed first, while the FILE is still open.
    WrdBinaryReader reader;
    ASSERT_EQ(reader.start(file.f, static_cast<const unsigned char*>(nullptr)), 0);
    auto sheet = make<WrdStyleSheet>(eWrdStyleSheet);
    reader.read(*sheet);
    SsrwOOVectorStream s;
    WrdFileInformationBlock::FCLCB entry{};
    // The -1 stands for no limit; the next test gives the same value the name unlimited.
    WrdRecordWriter().write(*sheet, entry, s, -1);
    const auto bytes = bytesOf(s);
    // Unlike the list table, the whole output counts towards lcb.
    EXPECT_EQ(entry.lcb, bytes.size());
    auto again = reread(bytes);
    ASSERT_EQ(again->getNumberOfStyles(), sheet->getNumberOfStyles());
    EXPECT_EQ(again->defaultAsciiFont, sheet->defaultAsciiFont);
    for (uint16_t i = 0; i < sheet->getNumberOfStyles(); ++i) {
        const WrdStyle& a = sheet->getStyle(i);
        const WrdStyle& b = again->getStyle(i);
        EXPECT_EQ(a.defined, b.defined) << i;
        // For a slot without a style only the flag is compared; the other fields have nothing to
        // say.
        if (!a.defined)
            continue;
        EXPECT_TRUE(a.name == b.name) << i;
        EXPECT_EQ(a.styleType, b.styleType) << i;
        EXPECT_EQ(a.basedOn, b.basedOn) << i;
        EXPECT_EQ(a.nextStyle, b.nextStyle) << i;
        EXPECT_EQ(a.hidden, b.hidden) << i;
        EXPECT_TRUE(a.getResolvedCharProps() == b.getResolvedCharProps()) << i;
        EXPECT_EQ(a.getResolvedParaProps().getParagraphStyleIndex(), b.getResolvedParaProps().getParagraphStyleIndex())
            << i;
        // The kept fixed part comes back but for its size fields (the
        // source's parts may be 10 bytes; 18 are written).
        ASSERT_GE(a.fixedPartAsRead.size(), 10u) << i;
        ASSERT_EQ(b.fixedPartAsRead.size(), 18u) << i;
        // Bytes 6 and 7 are left out as the size field, and the list stops at 9 because a source
        // part may be just 10 bytes long.
        for (size_t k : {0, 1, 2, 3, 4, 5, 8, 9})
            EXPECT_EQ(a.fixedPartAsRead[k], b.fixedPartAsRead[k]) << i << " byte " << k;
    }
    // LibreOffice's short header (18 bytes: no complex-script font, no
    // latent styles) comes back as it was, but for the base size; it grows
    // to 20 bytes only to hold a complex-script font set in the model.
    const std::vector<uint8_t> source = sheet->headerAsRead;
    ASSERT_EQ(source.size(), 18u);
    std::vector<uint8_t> expected = source;
    // Bytes 2 and 3 hold the base size as a little-endian word. The writer states the 18 it really
    // uses, so the expected header differs from the source in this one place.
    expected[2] = 18;
    expected[3] = 0;
    // A 2-byte length and the 18 bytes of header; the checks below cut this range out.
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2), (std::vector<uint8_t>{18, 0}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 2, bytes.begin() + 20), expected);
    sheet->defaultComplexScriptFont = 3;
    SsrwOOVectorStream wider;
    WrdRecordWriter().write(*sheet, entry, wider, -1);
    const auto widened = bytesOf(wider);
    // Just the header grows, by the 2 bytes of the new font. The length word becomes 20, the old
    // 18 bytes stay as they were, and the font index lands at 2 + 18 = offset 20.
    ASSERT_EQ(widened.size(), bytes.size() + 2);
    EXPECT_EQ(widened[0], 20);
    EXPECT_EQ(std::vector<uint8_t>(widened.begin() + 2, widened.begin() + 20), expected);
    EXPECT_EQ(widened[20], 3);
    EXPECT_EQ(reread(widened)->defaultComplexScriptFont, 3);
    sheet->defaultComplexScriptFont = 0;
    // Written a second time, the bytes are the same.
    SsrwOOVectorStream twice;
    // Written from the sheet that was parsed out of bytes, so equal output means that a round trip
    // loses nothing the writer uses.
    WrdRecordWriter().write(*again, entry, twice, -1);
    EXPECT_EQ(bytesOf(twice), bytes);
    reader.finish();

    FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        WrdBinaryWriter writer;
        // Start and finish with nothing in between, so whatever the file holds comes from the
        // writer's defaults.
        writer.start(out);
        writer.finish();
    }
    std::rewind(out);
    WrdBinaryReader written;
    ASSERT_EQ(written.start(out, static_cast<const unsigned char*>(nullptr)), 0);
    // The default sheet is entered twice in the file header, and both entries must state its size.
    EXPECT_EQ(written.getFib().getFCLCB(eStshf).lcb, 678u);
    EXPECT_EQ(written.getFib().getFCLCB(eStshfOrig).lcb, 678u);
    // sheet still holds the styles of styles.doc, so the count of 15 also shows that read replaces
    // the contents instead of adding to them.
    written.read(*sheet);
    EXPECT_EQ(sheet->getNumberOfStyles(), 15u);
    written.finish();
    std::fclose(out);
}

// A revised character style: two groups with the revision block between
// them; a table style's part sets as conditional modifiers.
TEST(WordStyleWriter, RevisionBlockAndTableParts)
{
    auto sheet = make<WrdStyleSheet>(eWrdStyleSheet);
    WrdStyle& revised = sheet->addStyle();
    revised.defined = 1;
    revised.styleType = WrdStyle::eCharacterStyle;
    revised.revised = 1;
    revised.name.append("Changed");
    // Bold goes into one definition and italic into the other, so a mix-up of the two sets is
    // visible after reading.
    revised.getRevisionCharPropsReference().setBold(WrdCharacterProperties::eOn);
    revised.getPrimaryCharPropsReference().setItalic(WrdCharacterProperties::eOn);
    WrdStyle& table = sheet->addStyle();
    table.defined = 1;
    table.styleType = WrdStyle::eTableStyle;
    table.name.append("Grid");
    for (WrdStyle::TablePartEnums part : {WrdStyle::eWholeTable, WrdStyle::eOddRowBand}) {
        WrdCharacterProperties* set = static_cast<WrdCharacterProperties*>(factory().createObject(eWrdCharacterProperties));
        set->setBold(WrdCharacterProperties::eOn);
        // The set comes from the factory as a bare pointer and is not deleted here: the style
        // takes it over.
        table.takeCharProps(part, set);
    }
    SsrwOOVectorStream s;
    int32_t unlimited = -1;
    WrdRecordWriter().write(revised, s, unlimited);
    const auto b = bytesOf(s);
    // cupx 2 in the fixed part; after the name ("Changed": 2 + 16 bytes) the
    // first character group, then the block whose second word is 6.
    EXPECT_EQ(b[2 + 4] & 0x0F, 2);
    // 2 bytes of style size, 18 of fixed part, 2 of name length, and 16 for seven letters and a
    // terminator at 2 bytes each: the first group starts at 38.
    size_t at = 2 + 18 + 2 + 16;
    const size_t first = b[at] | b[at + 1] << 8;
    // Steps over the group's size word, its bytes and, when the size is odd, one byte of padding:
    // a size of 3 takes 2 + 3 + 1 = 6 bytes. That leaves at on the size word of the revision
    // block, whose next word is tested.
    at += 2 + first + (first & 1);
    EXPECT_EQ(b[at + 2] | b[at + 3] << 8, 6);

    // The character group of the table style holds two sprmCCnf with the
    // masks of parts 0 and 5.
    std::vector<char> group(WrdChpSprmWriter::writeSPRMs(table, nullptr, false));
    WrdChpSprmWriter::writeSPRMs(table, group.data(), true);
    std::vector<unsigned> masks;
    // Looks for the opcode 0xCA85, low byte first. One length byte follows it, then the 16-bit
    // mask at offsets 3 and 4, which is why the loop stops while four more bytes are left. Part p
    // has the mask 1 << p: part 0 gives 0x0001, part 5 gives 0x0020.
    for (size_t i = 0; i + 4 < group.size(); ++i)
        if (static_cast<unsigned char>(group[i]) == 0x85 && static_cast<unsigned char>(group[i + 1]) == 0xCA)
            masks.push_back(static_cast<unsigned char>(group[i + 3]) | static_cast<unsigned char>(group[i + 4]) << 8);
    EXPECT_EQ(masks, (std::vector<unsigned>{0x0001, 0x0020}));

    // Read back, the revised style keeps both definitions.
    SsrwOOVectorStream whole;
    WrdFileInformationBlock::FCLCB entry{};
    WrdRecordWriter().write(*sheet, entry, whole, -1);
    auto again = reread(bytesOf(whole));
    ASSERT_EQ(again->getNumberOfStyles(), 2u);
    EXPECT_TRUE(again->getStyle(0).revised);
    EXPECT_TRUE(again->getStyle(0).getRevisionCharProps().getBold() == WrdCharacterProperties::eOn);
    EXPECT_TRUE(again->getStyle(0).getPrimaryCharProps().getItalic() == WrdCharacterProperties::eOn);
    EXPECT_TRUE(again->getStyle(1).isTablePartDefinedForCharacterProperties(WrdStyle::eOddRowBand));
    // No set was given for the first row, so the parts that are defined must not spill over to
    // others.
    EXPECT_FALSE(again->getStyle(1).isTablePartDefinedForCharacterProperties(WrdStyle::eFirstRow));
}

} // namespace

}  // namespace word_list_writer_test

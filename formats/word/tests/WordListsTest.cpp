// Lists, overrides, fonts and embedded fonts: the model's lookups, and
// reading them from variants of lists.doc made by make_list_variants.py
// (plain and optimized reader, damaged entries, the repaired level area).
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdDocumentFileRecord.h"
#include "formats/word/WrdEmbeddedTrueTypeFont.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdFrameProperties.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdOptimizedBinaryReader.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdRunWalk.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/tests/WordTestSupport.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace word_lists_test {

using wordtest::thrown;


// Has the same name as the helper in WordListWriterTest.cpp; the namespace around it keeps the two
// apart when both are linked into one program.
WrdObjectFactory& factory()
{
    static WrdObjectFactory f;
    return f;
}

// T and kind must name the same class, as the cast is not checked. The result owns the object
// until release() passes it on.
template <class T> std::unique_ptr<T> make(WordObjectEnum kind)
{
    return std::unique_ptr<T>(static_cast<T*>(factory().createObject(kind)));
}

// The caller owns the result. No number text is set, so a level made here is recognised by its
// start, format and indent.
WrdListLevelFormat* level(int32_t start, NumberFormatEnums format, int32_t indent = 0)
{
    WrdListLevelFormat* made = static_cast<WrdListLevelFormat*>(factory().createObject(eWrdListLevelFormat));
    made->startAt = start;
    made->numberFormat = format;
    made->getParagraphPropertiesReference().setLeadingIndent(indent);
    return made;
}

// A list of nine decimal levels starting at 1 (level k indented 100 * k).
WrdListFormat* list(int32_t lsid, bool simple = false)
{
    WrdListFormat* made = static_cast<WrdListFormat*>(factory().createObject(eWrdListFormat));
    made->listID = lsid;
    made->simpleList = simple;
    // A simple list counts one level but is still given nine below. The tests use this difference
    // between levelCount and the levels held.
    made->levelCount = simple ? 1 : 9;
    for (int k = 0; k < 9; ++k)
        made->append(level(1, eNumberFormatArabic, 100 * k));
    return made;
}

TEST(WordListModel, ListLookups)
{
    WrdListFormatTable lists;
    lists.append(list(10));
    lists.append(list(20, true));
    // Starts with the opposite of what is expected, so the check shows that getListIndex really
    // sets it. The function returns the position in the table and reports the kind of list through
    // this argument.
    bool simple = true;
    EXPECT_EQ(lists.getListIndex(10, simple), 0u);
    EXPECT_FALSE(simple);
    EXPECT_EQ(lists.getListIndex(20, simple), 1u);
    EXPECT_TRUE(simple);
    // A level above 8 is level 0.
    EXPECT_EQ(lists.getList(0)->getListLevel(12), lists.getList(0)->getListLevel(0));
    // Level 3 was indented by 100 * 3.
    EXPECT_EQ(lists.getLeadingIndent(10, 3), 300);
    // A simple list holding nine levels still has only level 0.
    EXPECT_TRUE(lists.hasLevel(20, 0));
    EXPECT_FALSE(lists.hasLevel(20, 1));
    // A copy keeps the level count.
    std::unique_ptr<WrdListFormat> copy(lists.getList(1)->clone());
    // Both numbers survive the copy, one level counted and nine held, and hasLevel goes by the
    // first.
    EXPECT_EQ(copy->levelCount, 1);
    EXPECT_FALSE(copy->hasLevel(1));
    EXPECT_EQ(copy->getNumberOfLevelsHeld(), 9u);
    // 4095 is what a level reports when no paragraph style has been set for it. Level 4 can be
    // asked for here because the list holds it, although it is not counted.
    EXPECT_EQ(copy->getParagraphStyleIndex(4), 4095);

    WrdListFormat empty;
    // Falling back to level 0 needs a level 0: with no levels at all getListLevel throws, while
    // hasLevel just answers no.
    EXPECT_EQ(thrown([&] { empty.getListLevel(0); }), 1005);
    EXPECT_FALSE(empty.hasLevel(0));
    // An ID that is in no list is an error too, not a plain "not bulleted".
    EXPECT_EQ(thrown([&] { lists.isBulleted(99, 0); }), 1005);
}

TEST(WordListModel, OverrideLookups)
{
    // The override table doesn't keep the lists. They are passed to each lookup, which needs them
    // for the levels that an override leaves alone.
    WrdListFormatTable lists;
    lists.append(list(10));
    WrdListFormatOverrideTable overrides;
    // Override 0: level 0 replaced by a bulleted level starting at 3.
    auto formatted = make<WrdListFormatOverride>(eWrdListFormatOverride);
    formatted->listID = 10;
    // Creates the entry that the next line takes a reference to. Its level is 0 from the start,
    // which is the level meant here, so it is not set.
    formatted->setNumberOfLevelsOverridden(1);
    WrdListLevelFormatOverride& replaced = formatted->getListLevelFormatOverrideReference(0);
    // Marks the entry as carrying a whole level of its own. Lookups for level 0 then use the
    // format copied in below and not the list's.
    replaced.setFormatting(1);
    *replaced.getListLevelFormatReference() = *std::unique_ptr<WrdListLevelFormat>(level(3, NumberFormatEnums(23), 50));
    // append returns the position, and the lookups below use it as the override's number.
    EXPECT_EQ(overrides.append(formatted.release()), 0u);
    // Override 1: level 1 only restarts at 5, without formatting.
    auto restart = make<WrdListFormatOverride>(eWrdListFormatOverride);
    restart->listID = 10;
    restart->setNumberOfLevelsOverridden(1);
    restart->getListLevelFormatOverrideReference(0).level = 1;
    restart->getListLevelFormatOverrideReference(0).startAt = 5;
    restart->getListLevelFormatOverrideReference(0).startAtFlag = true;
    EXPECT_EQ(overrides.append(restart.release()), 1u);

    int32_t start = 0;
    NumberFormatEnums format = eNumberFormatArabic;
    EXPECT_TRUE(overrides.isBulleted(0, 0, lists));
    EXPECT_EQ(overrides.getLeadingIndent(0, 0, lists), 50);
    overrides.getNumberingInfo(0, 0, lists, start, format);
    // The start, format and indent (3, 23 and 50) all come from the replacing level; the list
    // itself would give 1, decimal and 0.
    EXPECT_EQ(start, 3);
    EXPECT_EQ(format, 23);
    // Level 1 of override 0 comes from the list.
    EXPECT_FALSE(overrides.isBulleted(0, 1, lists));
    EXPECT_EQ(overrides.getLeadingIndent(0, 1, lists), 100);
    // A start-at-only override does not change the start number reported.
    overrides.getNumberingInfo(1, 1, lists, start, format);
    EXPECT_EQ(start, 1);
    // Gives the place of the entry inside the override, not the level: the entry for level 1 is at
    // place 0. 255 means that the level has no entry.
    EXPECT_EQ(overrides.getListLevelFormatOverrideIndex(1, 1), 0);
    EXPECT_EQ(overrides.getListLevelFormatOverrideIndex(1, 0), 255);
    // The two accessors report the same bad number with different codes, so callers can't treat
    // them alike.
    EXPECT_EQ(thrown([&] { overrides.getListID(2); }), 2001);
    EXPECT_EQ(thrown([&] { overrides.getFormatOverride(2); }), 1005);

    // Three level overrides are copies of a fresh template.
    WrdListFormatOverride& third = overrides.getFormatOverrideReference(1);
    // This override already had one entry, for level 1 with a start of 5. The new count throws
    // that away as well: all three entries, the first included, are back at 0 with no flags set.
    third.setNumberOfLevelsOverridden(3);
    ASSERT_EQ(third.getLevelOverrideCount(), 3u);
    for (uint8_t k = 0; k < 3; ++k) {
        const WrdListLevelFormatOverride& o = third.getListLevelFormatOverride(k);
        EXPECT_EQ(o.startAt, 0);
        EXPECT_EQ(o.level, 0);
        EXPECT_FALSE(o.startAtFlag || o.getFormatting());
    }
    std::unique_ptr<WrdListFormatOverrideTable> copy(overrides.clone());
    // The copy has to bring the replaced level along, since the list's own level 0 is not
    // bulleted.
    EXPECT_TRUE(copy->isBulleted(0, 0, lists));
}

TEST(WordListModel, DocumentFileRecordType)
{
    WrdDocumentFileRecord record;
    // The type follows from the contents: 0 for an empty record, 8 for raw bytes and 6 for list
    // pairs.
    EXPECT_EQ(record.getType(), 0u);
    record.rawData.copyBuffer(reinterpret_cast<const unsigned char*>("ab"), 2);
    EXPECT_EQ(record.getType(), 8u);
    record.appendListToStyleIndex(WrdDocumentFileRecord::WrdListToStyleIndex(1, 300));
    // The raw bytes are still there, so pairs come before raw data when the type is chosen.
    EXPECT_EQ(record.getType(), 6u);
    EXPECT_EQ(record.getListToStyleIndex(0).styleIndex, 300);
    EXPECT_EQ(thrown([&] { record.getListToStyleIndex(1); }), 1005);
    record.clear();
    // Both kinds of content must be gone: leftover raw bytes would give 8 and leftover pairs 6.
    EXPECT_EQ(record.getType(), 0u);
}

TEST(WordFontModel, TableAndEmbeddedFonts)
{
    WrdFontFamilyNameTable fonts;
    // An empty table has no first entry to fall back on, so it throws where a filled one would
    // return entry 0.
    EXPECT_EQ(thrown([&] { fonts.getFontFamilyName(0); }), 1005);
    fonts.xpDefaults();
    ASSERT_EQ(fonts.count(), 3u);
    EXPECT_TRUE(fonts.getFontFamilyName(0).name == "Times New Roman");
    EXPECT_TRUE(fonts.getFontFamilyName(1).name == "Symbol");
    EXPECT_EQ(fonts.getFontFamilyName(1).characterSet, 2);
    EXPECT_TRUE(fonts.getFontFamilyName(2).name == "Arial");
    EXPECT_EQ(fonts.getFontFamilyName(2).family, 2);
    EXPECT_EQ(fonts.getFontFamilyName(2).weight, 400);
    // Past the end gives the first entry.
    EXPECT_EQ(&fonts.getFontFamilyName(7), &fonts.getFontFamilyName(0));

    auto font = make<WrdFontFamilyName>(eWrdFontFamilyName);
    font->name.append("Courier");
    font->alternateName.append("Mono");
    // 9 and 23 are the last places of the two buffers, 10 and 24 bytes long, so a copy that stops
    // short would lose these values.
    font->setPanose(9, 7);
    font->setFontSignature(23, 5);
    font->setPanose(10, 1); // outside the buffer: ignored
    std::unique_ptr<WrdFontFamilyName> copy(font->clone());
    EXPECT_TRUE(copy->name == "Courier");
    EXPECT_TRUE(copy->alternateName == "Mono");
    EXPECT_EQ(copy->getPanose(9), 7);
    EXPECT_EQ(copy->getFontSignature(23), 5);
    // Reading outside the buffer gives 0, and the 1 set there above has not ended up anywhere
    // else.
    EXPECT_EQ(copy->getPanose(10), 0);

    WrdEmbeddedTrueTypeFont a, b;
    a.data.copyBuffer(reinterpret_cast<const unsigned char*>("ttf"), 3);
    b.data.copyBuffer(reinterpret_cast<const unsigned char*>("ttf"), 3);
    b.fontIndex = 1;
    // Equal bytes are not enough: fonts with different indexes are different.
    EXPECT_FALSE(a == b);
    b.fontIndex = 0;
    EXPECT_TRUE(a == b);
}

// Holds the FILE for one scope. A path that can't be opened leaves f null, and the destructor then
// has nothing to close.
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

// The sample documents are made once for all tests of the fixture, by a script run into a
// temporary directory. The static members carry the directory, the outcome and the script's output
// over to the individual tests.
class WordListReading : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = zvtest::makeTempDir("zvtest-word-lists");
        std::string log;
        // The outcome is just stored at this point; SetUp asserts on it, so each test fails with
        // the script's output in its message.
        s_made = wordtest::capture({ZV_PYTHON, ZV_SOURCE_DIR "/formats/word/tests/make_list_variants.py", s_dir}, log) == 0;
        s_log = log;
    }
    void SetUp() override
    {
        // Checked before s_made, because the script can't succeed without this module and its
        // failure would hide the real cause.
        ZV_REQUIRE_TOOL("python3-olefile");
        ASSERT_TRUE(s_made) << s_log;
    }
    static std::string path(const std::string& name) { return s_dir + "/" + name + ".doc"; }

    static std::string s_dir;
    static std::string s_log;
    static bool s_made;
};

std::string WordListReading::s_dir;
std::string WordListReading::s_log;
bool WordListReading::s_made = false;

TEST_F(WordListReading, ListsOverridesFontsAndEmbeddedFonts)
{
    File file(path("edge"));
    WrdBinaryReader reader;
    ASSERT_EQ(reader.start(file.f, static_cast<const unsigned char*>(nullptr)), 0);
    auto lists = make<WrdListFormatTable>(eWrdListFormatTable);
    reader.read(*lists);
    ASSERT_EQ(lists->count(), 3u);
    // The simple list gets one level: the next list's levels start right after.
    EXPECT_EQ(lists->getList(0)->levelCount, 1);
    // Unlike the simple lists built by list(), one that was read holds exactly the single level it
    // counts.
    EXPECT_EQ(lists->getList(0)->getNumberOfLevelsHeld(), 1u);
    EXPECT_TRUE(lists->isBulleted(100, 0));
    EXPECT_EQ(lists->getList(1)->getNumberOfLevelsHeld(), 9u);
    // Looked up by list ID and level. The first unit of the number text is the placeholder for the
    // level's own number, hence 4 for level 4.
    const WrdListLevelFormat& second = lists->getListLevelFormat(200, 4);
    ASSERT_EQ(second.getNumberTextLength(), 2);
    EXPECT_EQ(second.getNumberText()[0], 4);
    // The record's pair (list 2, style 300) links; the one naming list 9 is ignored.
    EXPECT_EQ(lists->getList(2)->styleIndex, 300);
    EXPECT_EQ(lists->getList(0)->styleIndex, 12);

    auto overrides = make<WrdListFormatOverrideTable>(eWrdListFormatOverrideTable);
    {
        // Limited to this block so that it sees the warnings of this one read. The extra
        // 0xFFFFFFFF is skipped in two places, and after that the sizes must still add up.
        wordtest::LogCapture warnings;
        reader.read(*overrides);
        EXPECT_EQ(wordtest::occurrences(warnings.text(), "Skipping unexpected 0xFFFFFFFF at start of LFOLVL"), 2);
        EXPECT_EQ(warnings.text().find("Wrong number of bytes"), std::string::npos);
    }
    ASSERT_EQ(overrides->count(), 3u);
    const WrdListLevelFormatOverride& formatted = overrides->getFormatOverride(1).getListLevelFormatOverride(0);
    EXPECT_TRUE(formatted.getFormatting());
    EXPECT_EQ(formatted.htmlFlags, 0xFF); // all eight flag bits
    int32_t start = 0;
    NumberFormatEnums format = eNumberFormatArabic;
    // Override 1 has a level of its own, so start and format come from there.
    overrides->getNumberingInfo(1, 0, *lists, start, format);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(format, eNumberFormatLowerLetter);
    overrides->getNumberingInfo(2, 0, *lists, start, format);
    // Override 2 just restarts its level. The lookup goes on reporting the list's start of 1, and
    // the restart has to be read from the flag.
    EXPECT_EQ(start, 1);
    EXPECT_TRUE(overrides->getFormatOverride(2).getListLevelFormatOverride(0).startAtFlag);

    auto fonts = make<WrdFontFamilyNameTable>(eWrdFontFamilyNameTable);
    reader.read(*fonts);
    ASSERT_EQ(fonts->count(), 2u);
    EXPECT_TRUE(fonts->getFontFamilyName(0).name == "Arial");
    EXPECT_EQ(fonts->getFontFamilyName(0).alternateName.m_ulCount, 0u);
    EXPECT_TRUE(fonts->getFontFamilyName(1).alternateName == "Hel");
    EXPECT_EQ(fonts->getFontFamilyName(1).family, 2);
    EXPECT_EQ(fonts->getFontFamilyName(1).pitch, 2);
    EXPECT_EQ(fonts->getFontFamilyName(1).trueType, 1);

    // The embedded font in chunks of 4: 4, 4, 2 bytes.
    auto embedded = make<WrdEmbeddedTrueTypeFontTable>(eWrdEmbeddedTrueTypeFontTable);
    reader.read(*embedded);
    ASSERT_EQ(embedded->count(), 1u);
    WrdEmbeddedTrueTypeFont& font = embedded->getFont(0);
    EXPECT_EQ(font.fontIndex, 1);
    // The size of the buffer limits how much a single read delivers, so the caller can fetch a
    // large font piece by piece.
    font.data.allocBuffer(4);
    std::string bytes;
    // m_type is the offset to read from, and m_length comes back as the bytes delivered: 4 at
    // offset 0, 4 at offset 4 and 2 at offset 8, ten in all.
    for (uint32_t at = 0; at < 12; at += 4) {
        font.data.m_type = at;
        reader.read(font);
        bytes.append(reinterpret_cast<const char*>(font.data.m_pBuffer), font.data.m_length);
    }
    EXPECT_EQ(bytes, "0123456789");
    // A font without a record delivers nothing.
    WrdEmbeddedTrueTypeFont stray;
    stray.fontIndex = 5;
    reader.read(stray);
    // A missing font is no error: the read returns normally with a length of 0, which callers have
    // to look at.
    EXPECT_EQ(stray.data.m_length, 0u);

    // Word 97 files: no HTML flags, restart limits or filters are read.
    reader.getParser().setVersion(eWord97);
    reader.read(*overrides);
    EXPECT_EQ(overrides->getFormatOverride(1).getListLevelFormatOverride(0).htmlFlags, 0);
    EXPECT_EQ(overrides->getFormatOverride(1).getListLevelFormatOverride(0).startAt, 0);
}

TEST_F(WordListReading, DamagedLevelAreaAndRawRecord)
{
    File file(path("ten-spaces"));
    WrdBinaryReader reader;
    ASSERT_EQ(reader.start(file.f, static_cast<const unsigned char*>(nullptr)), 0);
    auto lists = make<WrdListFormatTable>(eWrdListFormatTable);
    wordtest::LogCapture warnings;
    reader.read(*lists);
    EXPECT_NE(warnings.text().find("Spaces appearing where the list level should!"), std::string::npos);
    // The plain reader drops the lists whose levels it can't find, which leaves one of three.
    ASSERT_EQ(lists->count(), 1u);
    EXPECT_EQ(lists->getList(0)->listID, 100);
    // The raw record comes whole through the frame properties.
    EXPECT_EQ(reader.getDocumentFileRecord().getType(), 8u);
    WrdFrameProperties frame;
    reader.read(frame);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(frame.data.m_pBuffer), frame.data.m_length), "RAWBYTES");

    // The optimized reader keeps all three, the damaged ones without levels.
    File again(path("ten-spaces"));
    WrdOptimizedBinaryReader optimized;
    ASSERT_EQ(optimized.start(again.f, static_cast<const unsigned char*>(nullptr)), 0);
    optimized.read(*lists);
    ASSERT_EQ(lists->count(), 3u);
    EXPECT_EQ(lists->getList(0)->levelCount, 1);
    // The damaged lists stay in the table with a count of 0, so the lists keep their positions;
    // code that uses them has to expect a list without levels.
    EXPECT_EQ(lists->getList(1)->levelCount, 0);
    EXPECT_EQ(lists->getList(2)->levelCount, 0);
}

TEST_F(WordListReading, OptimizedReaderKeepsOnlyUsedOverrides)
{
    auto overrides = make<WrdListFormatOverrideTable>(eWrdListFormatOverrideTable);
    // Nothing noted: every override loses its level overrides but keeps its list.
    {
        File file(path("edge"));
        WrdOptimizedBinaryReader reader;
        ASSERT_EQ(reader.start(file.f, static_cast<const unsigned char*>(nullptr)), 0);
        // The optimized reader keeps level overrides just for the numbers noted beforehand with
        // insertListIndex. The entries themselves stay, so the positions remain valid.
        reader.read(*overrides);
        ASSERT_EQ(overrides->count(), 3u);
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(overrides->getFormatOverride(i).getLevelOverrideCount(), 0u) << i;
        EXPECT_EQ(overrides->getListID(1), 200);
    }
    // Only override 2 noted (and 9, which names none).
    {
        File file(path("edge"));
        WrdOptimizedBinaryReader reader;
        ASSERT_EQ(reader.start(file.f, static_cast<const unsigned char*>(nullptr)), 0);
        // The numbers noted count from 1, as opposed to the positions used by getFormatOverride: 2
        // keeps the entry at position 1. 0 names no override and is not recorded, so two entries
        // are left in the map. The notes must be made before the overrides are read.
        reader.insertListIndex(0);
        reader.insertListIndex(2);
        reader.insertListIndex(9);
        reader.read(*overrides);
        ASSERT_EQ(overrides->getFormatOverride(1).getLevelOverrideCount(), 1u);
        EXPECT_EQ(overrides->getFormatOverride(1).getListLevelFormatOverride(0).getListLevelFormat()->startAt, 7);
        // Position 2 would be number 3, which was not noted, so its restart is gone.
        EXPECT_EQ(overrides->getFormatOverride(2).getLevelOverrideCount(), 0u);
        auto lists = make<WrdListFormatTable>(eWrdListFormatTable);
        reader.read(*lists);
        // The lists are not thinned out: all three are there, with the style link, though just one
        // is used by a noted override.
        EXPECT_EQ(lists->count(), 3u);
        EXPECT_EQ(lists->getList(2)->styleIndex, 300);
        const ChMap<uint16_t, int32_t>& used = reader.getUsedOverrides();
        EXPECT_EQ(used.size(), 2u);
        // The map leads from the override's number to the ID of its list. 9 is beyond the three
        // overrides of the file and gets -1.
        EXPECT_EQ(used[2], 200);
        EXPECT_EQ(used[9], -1);
    }
    // Each of the seven overrides of lists.doc numbers a paragraph: all are noted.
    {
        File file(ZV_SOURCE_DIR "/formats/word/tests/data/lists.doc");
        WrdOptimizedBinaryReader reader;
        ASSERT_EQ(reader.start(file.f, static_cast<const unsigned char*>(nullptr)), 0);
        auto sheet = make<WrdStyleSheet>(eWrdStyleSheet);
        reader.read(*sheet);
        // The callbacks are empty because the walk is done for its side effect: passing over the
        // paragraphs makes the reader note the overrides they use. It has to happen before the
        // overrides are read.
        walkWordRuns(reader, WrdRunCallbacks());
        EXPECT_EQ(reader.getUsedOverrides().size(), 7u);
        reader.read(*overrides);
        EXPECT_EQ(overrides->count(), 7u);
    }
}

TEST_F(WordListReading, DamagedEntriesEndWithTheirCode)
{
    std::ifstream manifest(s_dir + "/manifest.txt");
    std::string line;
    int cases = 0;
    // Each line of the manifest gives a file name and the error code expected for it.
    while (std::getline(manifest, line)) {
        std::istringstream in(line);
        std::string name;
        int code = 0;
        in >> name >> code;
        // Both readers must end with the same code, so the shortcuts of the optimized one don't
        // change how damage is reported.
        for (int optimized = 0; optimized < 2; ++optimized) {
            File file(path(name));
            ASSERT_NE(file.f, nullptr) << name;
            std::unique_ptr<WrdBinaryReader> reader(optimized ? new WrdOptimizedBinaryReader() : new WrdBinaryReader());
            ASSERT_EQ(reader->start(file.f, static_cast<const unsigned char*>(nullptr)), 0) << name;
            auto lists = make<WrdListFormatTable>(eWrdListFormatTable);
            auto overrides = make<WrdListFormatOverrideTable>(eWrdListFormatOverrideTable);
            auto fonts = make<WrdFontFamilyNameTable>(eWrdFontFamilyNameTable);
            auto embedded = make<WrdEmbeddedTrueTypeFontTable>(eWrdEmbeddedTrueTypeFontTable);
            // Keeps the warnings about the damaged files out of the test output.
            wordtest::LogCapture quiet;
            // The first read that throws ends the sequence, and its code is the one compared. The
            // font bytes are read last because they need the table of embedded fonts, and a font
            // can be damaged in its data alone.
            EXPECT_EQ(thrown([&] {
                          reader->read(*lists);
                          reader->read(*overrides);
                          reader->read(*fonts);
                          reader->read(*embedded);
                          for (uint32_t i = 0; i < embedded->count(); ++i) {
                              embedded->getFont(i).data.m_type = 0;
                              reader->read(embedded->getFont(i));
                          }
                      }),
                      code)
                << name << " optimized=" << optimized;
        }
        ++cases;
    }
    // Without this the test would pass on a missing or empty manifest, as the loop would not run
    // at all.
    EXPECT_EQ(cases, 8);
}


}  // namespace word_lists_test

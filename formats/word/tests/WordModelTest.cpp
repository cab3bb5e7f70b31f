// The Word model: object factory, FIB values, piece table, CP tables,
// formatted disk pages, bin tables, text, stories and descriptors.
#include "formats/officeart/EshObjectFactory.h"
#include "formats/word/WrdBinTable.h"
#include "formats/word/WrdBreakDescriptor.h"
#include "formats/word/WrdCHPXFKP.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdClxGrpprls.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdOffsetPairList.h"
#include "formats/word/WrdPAPXFKP.h"
#include "formats/word/WrdPieceTable.h"
#include "formats/word/WrdSectionDescriptor.h"
#include "formats/word/WrdStory.h"
#include "formats/word/WrdStoryTable.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextBoxStory.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace word_model_test {

namespace {

// Gives the code of the CsException that f throws, or 0 when it returns normally, so comparing
// with 0 asserts that nothing was thrown. Exceptions of other types pass through and fail the
// test.
template <class F> int thrown(F f)
{
    try {
        f();
    } catch (const CsException& e) {
        return e.m_code;
    }
    return 0;
}

// Captures the log into a temporary file while it lives.
struct LogCapture
{
    // Initialisers run before the constructor's body, so this still sees the old log file. It must
    // not be moved after the assignment to g_pFile.
    FILE* previous = g_pFile;
    FILE* file = std::tmpfile();
    LogCapture() { g_pFile = file; }
    ~LogCapture()
    {
        // The global is restored before the file is closed, so it never refers to a closed FILE.
        g_pFile = previous;
        std::fclose(file);
    }
    std::string text()
    {
        // The log may still sit in the stream's buffer; flushing and rewinding let the same FILE
        // be read back. Reading goes on to the end, so later log output is appended after it.
        std::fflush(file);
        std::rewind(file);
        std::string s;
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file)) > 0)
            s.append(buf, n);
        return s;
    }
};

int occurrences(const std::string& s, const std::string& what)
{
    int n = 0;
    // The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
    // twice in "aaa".
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

TEST(WordObjectFactory, BuildsTheKindsItHasAndRefusesOthersWithOneLogEntry)
{
    WrdObjectFactory factory;
    struct Case
    {
        int kind;
        bool built;
    } cases[] = {{9, true}, {12, true}, {13, true}, {14, true}, {49, true}, {50, true}, {51, true}, {62, true}, {63, true},
                 {10, true}, {11, true}, {76, false}, {-1, false}, {75, true}, {28, true}, {0, true}};
    for (const Case& c : cases) {
        // A new capture for each case keeps the log entries apart, so the count below belongs to
        // one kind only.
        LogCapture log;
        std::unique_ptr<WrdObject> object(factory.createObject(static_cast<WordObjectEnum>(c.kind)));
        // A refused kind gives a null pointer and one log entry, not an exception. 75 is still
        // built while 76 and -1 are not.
        EXPECT_EQ(object != nullptr, c.built) << c.kind;
        EXPECT_EQ(occurrences(log.text(), "Unknown object type passed to WrdObjectFactory"), c.built ? 0 : 1)
            << c.kind;
    }
    std::unique_ptr<WrdObject> headers(factory.createObject(eWrdCPTableHeaders));
    EXPECT_NE(dynamic_cast<WrdCPTableHeaders*>(headers.get()), nullptr);
}

TEST(WordObjectFactory, OwnsItsOfficeArtFactoryAndObjectsOutliveIt)
{
    // Declared outside the inner block so that the object is still in use after its factory has
    // been destroyed.
    std::unique_ptr<WrdObject> story;
    {
        WrdObjectFactory factory;
        factory.takeEshObjectFactory(new EshObjectFactory());
        EXPECT_NE(factory.getEshObjectFactory(), nullptr);
        factory.takeEshObjectFactory(nullptr); // deletes the held one (checked by the leak sanitizer)
        EXPECT_EQ(factory.getEshObjectFactory(), nullptr);
        // This one is left in place, so the factory's own destructor has to free it.
        factory.takeEshObjectFactory(new EshObjectFactory());
        story.reset(factory.createObject(eWrdStory));
    }
    EXPECT_EQ(static_cast<WrdStory*>(story.get())->startCP, -1);
}

TEST(WordFib, DerivedValues)
{
    WrdFileInformationBlock fib;
    EXPECT_EQ(fib.fcMin, -1);
    EXPECT_EQ(fib.wIdent, 0xFFFF);
    EXPECT_EQ(fib.nProduct, 0xFFFF);
    // The reading accessor treats an index past the count as an empty pair, while the reference
    // accessor below has nothing to refer to and throws.
    EXPECT_EQ(fib.getFCLCB(eClx).lcb, 0u); // past the count: absent
    EXPECT_EQ(thrown([&] { fib.getFCLCBReference(eClx); }), 1005);

    // The text lengths are kept among the FIB's longs, so room for those is made before any length
    // is set.
    fib.setCountOfLongs(22);
    const int32_t counts[8] = {100, 10, 20, 0, 5, 0, 0, 0};
    for (int k = 0; k < 8; ++k)
        fib.setNumberOfCharInText(static_cast<TextTypeEnums>(k), counts[k]);
    EXPECT_EQ(fib.getCPOffsetOfText(eMainText), 0);
    // A story's offset is the sum of the lengths before it: 100 main and 10 footnote characters
    // put the headers at 110. Adding 20 and 5 gives the total of 135.
    EXPECT_EQ(fib.getCPOffsetOfText(eHeaderText), 110);
    EXPECT_EQ(fib.getNumberOfCharInText(), 135);
    EXPECT_TRUE(fib.isExtraParagraphMarkRequired());
    // With the footnotes, headers and annotations emptied only main text is left, and then the
    // extra paragraph mark is no longer wanted.
    fib.setNumberOfCharInText(eFootnoteText, 0);
    fib.setNumberOfCharInText(eHeaderText, 0);
    fib.setNumberOfCharInText(eAnnotationText, 0);
    EXPECT_FALSE(fib.isExtraParagraphMarkRequired());

    fib.fcMin = 1024;
    // The product number decides whether 512 is added to fcMin: 0x3FFF is the last value without
    // it, and 0x4000 is the first that gives 1024 + 512 = 1536.
    fib.nProduct = 0x3FFF;
    EXPECT_EQ(fib.getOffsetToStartOfAllText(), 1024);
    fib.nProduct = 0x4000;
    EXPECT_EQ(fib.getOffsetToStartOfAllText(), 1536);

    EXPECT_EQ(WrdFileInformationBlock::getNoteTextFCLCBIndex(eFootnote), 3);
    EXPECT_EQ(WrdFileInformationBlock::getNoteTextFCLCBIndex(eEndnote), 47);
    // A note type that is neither of the two known ones is not refused; it gives 2.
    EXPECT_EQ(WrdFileInformationBlock::getNoteTextFCLCBIndex(static_cast<NoteTypeEnums>(5)), 2);
    EXPECT_EQ(WrdFileInformationBlock::getNoteReferencePositionFCLCBIndex(eEndnote), 46);
    EXPECT_EQ(WrdFileInformationBlock::getFieldPositionFCLCBIndex(eHeaderTextBoxText), 59);
    EXPECT_EQ(WrdFileInformationBlock::getFieldPositionFCLCBIndex(eMacroText), 16);
    EXPECT_EQ(WrdFileInformationBlock::getFileShapeAddressFCLCBIndex(eHeaderText), 41);
    EXPECT_EQ(WrdFileInformationBlock::getTextBoxStoryFCLCBIndex(eHeaderTextBoxText), 58);
}

TEST(WordFib, UpdateFCLCBEntriesFillsAbsentPairs)
{
    WrdFileInformationBlock fib;
    fib.setCountOfFCLCBs(5);
    fib.getFCLCBReference(uint16_t(0)) = {100, 10};
    fib.getFCLCBReference(uint16_t(3)) = {300, 0};
    fib.updateFCLCBEntries();
    // Pairs never set get the end of the one pair that has bytes, 100 + 10 = 110, with length 0.
    // Pair 3 is empty too, but its offset was set, so it keeps 300 and does not move the others.
    const int32_t expected[5][2] = {{100, 10}, {110, 0}, {110, 0}, {300, 0}, {110, 0}};
    for (uint16_t i = 0; i < 5; ++i) {
        EXPECT_EQ(fib.getFCLCB(i).fc, expected[i][0]) << i;
        EXPECT_EQ(fib.getFCLCB(i).lcb, uint32_t(expected[i][1])) << i;
    }
}

TEST(WordFib, BiDiLanguages)
{
    struct Case
    {
        int32_t lid;
        // Values 1 and 13 are the Arabic and Hebrew primary languages, which the longer
        // identifiers carry in their low bits. The low bits do not settle it alone: 0x4001 counts
        // and 0x4401 does not, though both end in 01.
        bool bidi;
    } cases[] = {{1, true},       {13, true},      {0x040D, true},  {0x0401, true}, {0x0801, true},
                 {0x4001, true},  {0x4401, false}, {0x0409, false}, {0, false},     {0x0402, false}};
    for (const Case& c : cases) {
        WrdFileInformationBlock fib;
        fib.lid = c.lid;
        EXPECT_EQ(fib.isBiDiLanguage(), c.bidi) << std::hex << c.lid;
    }
}

TEST(WordFib, SetWordVersion)
{
    WrdFileInformationBlock fib;
    // This version changes nothing and throws nothing, so the block still holds its initial values
    // when the next call fills it.
    fib.setWordVersion(eWord2002);
    EXPECT_EQ(fib.nFib, 0);
    EXPECT_EQ(fib.getCountOfFCLCBs(), 0);
    fib.setWordVersion(eWord2003);
    EXPECT_EQ(fib.wIdent, 0xA5EC);
    EXPECT_EQ(fib.nFib, 193);
    EXPECT_EQ(fib.nFibBack, 193);
    EXPECT_EQ(fib.nProduct, 0x6071);
    EXPECT_EQ(fib.lid, 0x0409);
    EXPECT_EQ(fib.fcMin, 1536);
    // Start and end of the text are equal because there is no text yet.
    EXPECT_EQ(fib.fcMac, 1536);
    EXPECT_EQ(fib.fExtChar, 1);
    EXPECT_EQ(fib.fUse0Table, 0);
    EXPECT_EQ(fib.fComplex + fib.fEncrypted + fib.fDot + fib.fObfuscated, 0);
    EXPECT_EQ(fib.getCountOfShorts(), 14);
    EXPECT_EQ(fib.getCountOfLongs(), 22);
    EXPECT_EQ(fib.getCountOfFCLCBs(), 164);
}

TEST(WordPieceTable, DecodesPiecesAndMapsCPs)
{
    // Bit 0x40000000 marks single-byte text, and the rest of the value is then twice the real
    // offset: 2048 / 2 = 1024. Without the bit the value is the offset itself and the text is
    // UTF-16. Of the first argument only bit 0 feeds fNoParaLast, so 1 sets it and 2 does not.
    const WrdPieceDescr compressed(1, 0x40000000u | 2048u, 0x1234);
    EXPECT_EQ(compressed.fUnicode, 0);
    EXPECT_EQ(compressed.fc, 1024u);
    EXPECT_EQ(compressed.fNoParaLast, 1);
    EXPECT_EQ(compressed.prm, 0x1234);
    const WrdPieceDescr wide(2, 2048u, 0);
    EXPECT_EQ(wide.fUnicode, 1);
    EXPECT_EQ(wide.fc, 2048u);
    EXPECT_EQ(wide.fNoParaLast, 0);

    WrdPieceTable table;
    // Three positions bound two pieces, so positions have indices 0 to 2 but descriptors only 0
    // and 1. The two refused calls below use the first index past each range.
    table.setCPCount(3);
    table.setCPAt(0, 0);
    table.setCPAt(10, 1);
    table.setCPAt(20, 2);
    table.setPCDAt(WrdPieceDescr(0, 0x40000000u | 2048u, 0), 0);
    table.setPCDAt(WrdPieceDescr(0, 2048u, 0), 1);
    EXPECT_EQ(thrown([&] { table.setPCDAt(wide, 2); }), 1005);
    EXPECT_EQ(thrown([&] { table.setCPAt(0, 3); }), 1005);

    struct Case
    {
        uint32_t cp;
        uint32_t fc;
        bool unicode;
        uint32_t piece;
    } cases[] = {{0, 1024, false, 0}, {5, 1029, false, 0}, {9, 1033, false, 0}, {10, 2048, true, 1},
                 {15, 2058, true, 1}, {19, 2066, true, 1}};
    for (const Case& c : cases) {
        // Starts with the opposite of the expected value, so a call that forgot to set it would
        // fail.
        bool unicode = !c.unicode;
        EXPECT_EQ(table.getFCfromCP(c.cp, unicode), c.fc) << c.cp;
        EXPECT_EQ(unicode, c.unicode) << c.cp;
        EXPECT_EQ(table.getPcdIdxFromCP(c.cp), c.piece) << c.cp;
    }
    bool unicode;
    // The last position is a limit, not a character: 19 is found and 20 is not.
    EXPECT_EQ(thrown([&] { table.getFCfromCP(20, unicode); }), 1005);
    EXPECT_EQ(thrown([&] { table.getPcdIdxFromCP(20); }), 1005);
}

TEST(WordClxGrpprls, GrowsKeepingOffsets)
{
    WrdClxGrpprls list;
    // Enough appends to exercise growth; the first and last offsets are then checked to show that
    // nothing was lost on the way.
    for (uint32_t i = 0; i < 20; ++i)
        list.append(100 + i);
    EXPECT_EQ(list.getCount(), 20);
    EXPECT_GE(list.getCapacity(), 20);
    EXPECT_EQ(list.getOffset(0), 100u);
    EXPECT_EQ(list.getOffset(19), 119u);
    EXPECT_EQ(thrown([&] { list.getOffset(20); }), 1005);
}

TEST(WordCPTable, HeadersAndCopies)
{
    WrdCPTableHeaders headers;
    // Six separator stories, six stories for one section and a closing position make 13. With
    // positions of i * 10 a start also reveals its index: 70 is index 7.
    for (int32_t i = 0; i < 13; ++i)
        headers.cps.push_back(i * 10);
    EXPECT_EQ(headers.getNumberOfSections(), 1);
    EXPECT_EQ(headers.getStartCP(eOddPageHeader, 0), 70);
    EXPECT_EQ(headers.getStartCP(eEndnoteSeparator, 3), 30); // separators ignore the section
    EXPECT_EQ(headers.getNumberOfCharacters(eFirstPageHeader, 0), 10);
    // A second section would put this story at index 7 + 6 = 13, one past the last position.
    EXPECT_EQ(thrown([&] { headers.getStartCP(eOddPageHeader, 1); }), 1005);
    // The last story of the section still has the closing position after it, so its length can be
    // calculated.
    EXPECT_EQ(thrown([&] { headers.getNumberOfCharacters(eFirstPageFooter, 0); }), 0);

    std::unique_ptr<WrdCPTable> copy(headers.clone());
    // A clone made through the base class must keep the derived type, or the section lookups would
    // be lost.
    ASSERT_NE(dynamic_cast<WrdCPTableHeaders*>(copy.get()), nullptr);
    copy->setCP(0, 99);
    EXPECT_EQ(headers.cps[0], 0);
    EXPECT_EQ(copy->cps.m_count, 13u);
    // setCP replaces a position and never extends the table.
    EXPECT_EQ(thrown([&] { copy->setCP(13, 1); }), 1005);

    int32_t records[3][2] = {{30, 1}, {-5, 2}, {10, 3}};
    // The comparison looks at the leading position of each record, as a signed number, so -5 sorts
    // first. The second number shows that whole records moved.
    std::qsort(records, 3, sizeof records[0], CPCompare);
    EXPECT_EQ(records[0][1], 2);
    EXPECT_EQ(records[2][1], 1);

    WrdOffsetPairList pairs;
    pairs.push_back({150, 180});
    pairs.push_back({300, 320});
    pairs.translateOffsetsBy(-100);
    EXPECT_EQ(pairs[0], std::make_pair(50, 80));
    EXPECT_EQ(pairs[1], std::make_pair(200, 220));
}

void putFC(unsigned char* page, int i, uint32_t fc)
{
    // memcpy is used because the page is a plain byte buffer, which need not be aligned for a
    // 32-bit store.
    std::memcpy(page + 4 * i, &fc, 4);
}

TEST(WordDiskPage, CharacterPageLayout)
{
    WrdCHPXFKP page;
    page.init();
    unsigned char* b = page.getBuffer();
    // The last byte of the page is the run count. Two runs have three FCs in bytes 0 to 11,
    // followed by one offset byte per run at 12 and 13.
    b[511] = 2;
    putFC(b, 0, 1024);
    putFC(b, 1, 1100);
    putFC(b, 2, 1200);
    b[12] = 0;
    // Offsets are stored in units of two bytes, so 250 means byte 500, where the size byte comes
    // before the list. An offset of 0 means the run has no list.
    b[13] = 250;
    b[500] = 3;
    EXPECT_EQ(page.getGrpprlOffset(0), 0);
    EXPECT_EQ(page.getGrpprlSize(0), 0);
    EXPECT_EQ(page.getGrpprlOffset(1), 500);
    EXPECT_EQ(page.getGrpprlSize(1), 3);
    EXPECT_EQ(page.getLastFC(), 1200u);
    EXPECT_EQ(page.getFC(1), 1100u);
    // Two runs have FCs 0 to 2 but offsets only 0 and 1, so both of these calls are one too far.
    EXPECT_EQ(thrown([&] { page.getFC(3); }), 1004);
    EXPECT_EQ(thrown([&] { page.getGrpprlOffset(2); }), 1004);
    EXPECT_EQ(page.getSmallestGrpprlOffset(), 500); // run 0 has no list, which takes no room
}

TEST(WordDiskPage, ParagraphListSizes)
{
    WrdPAPXFKP page;
    page.init();
    unsigned char* b = page.getBuffer();
    b[511] = 2;
    // A paragraph entry takes 13 bytes, its offset byte first, so the second run's offset is at 12
    // + 13 = 25.
    b[12] = 250; // run 0 at 500
    b[25] = 240; // run 1 at 480
    // An odd size takes one count byte: 5 is stored as 3 with the data right behind it at 501. An
    // even size takes a zero byte and then the count: 6 is stored as 0, 3 with the data at 482.
    // Both read back as 2 * 3 = 6, so 5 does not come back exactly. The offset bytes must be in
    // place before this call.
    page.setGrpprlSize(0, 5);
    page.setGrpprlSize(1, 6);
    EXPECT_EQ(b[500], 3);
    EXPECT_EQ(b[480], 0);
    EXPECT_EQ(b[481], 3);
    EXPECT_EQ(page.getGrpprlSize(0), 6);
    EXPECT_EQ(page.getGrpprlSize(1), 6);
    EXPECT_EQ(page.getGrpprlDataOffset(0), 501);
    EXPECT_EQ(page.getGrpprlDataOffset(1), 482);
}

TEST(WordDiskPage, AppendSharesIdenticalListsAndKeepsRoom)
{
    const unsigned char list[3] = {0x35, 0x08, 0x01};
    const unsigned char other[2] = {0x36, 0x08};
    {
        WrdCHPXFKP page;
        page.init();
        // 0xFFFF stands for "no list yet" and so lies above every real offset.
        EXPECT_EQ(page.getSmallestGrpprlOffset(), 0xFFFF);
        EXPECT_TRUE(page.isRoomForGrpprl(page.grpprlSizeLimit()));
        // Each run starts at the FC where the one before it ended. The second list equals the
        // first and reuses its bytes, the third gets its own, and an empty list is stored as
        // offset 0.
        page.appendGrpprl(list, 3, 1000, 1010);
        page.appendGrpprl(list, 3, 1010, 1020);
        page.appendGrpprl(other, 2, 1020, 1030);
        page.appendGrpprl(nullptr, 0, 1030, 1040);
        EXPECT_EQ(page.getRunCount(), 4);
        EXPECT_EQ(page.getGrpprlOffset(0), page.getGrpprlOffset(1));
        EXPECT_NE(page.getGrpprlOffset(2), page.getGrpprlOffset(0));
        EXPECT_EQ(page.getGrpprlOffset(3), 0);
        EXPECT_EQ(page.getFC(0), 1000u);
        EXPECT_EQ(page.getFC(2), 1020u);
        EXPECT_EQ(page.getLastFC(), 1040u);
        // The extra 1 skips the size byte in front of the list.
        EXPECT_EQ(std::memcmp(page.getBuffer() + page.getGrpprlOffset(1) + 1, list, 3), 0);
        EXPECT_EQ(std::memcmp(page.getBuffer() + page.getGrpprlOffset(2) + 1, other, 2), 0);
        // A list has to start on an even byte, since its offset is stored halved in a single byte.
        EXPECT_EQ(page.getGrpprlOffset(0) % 2, 0);
        page.validate();
        // Fill until there is no room: the margin keeps lists off the entries.
        unsigned char big[40];
        for (int i = 0; page.isRoomForGrpprl(sizeof big); ++i) {
            // Every list is given different content; identical ones would be shared, and would not
            // fill the page with lists as this test needs.
            std::memset(big, i, sizeof big);
            page.appendGrpprl(big, sizeof big, page.getLastFC(), page.getLastFC() + 1);
        }
        // A run needs 5 bytes, 4 for its FC and 1 for its offset, and the closing FC needs 4 more.
        // The lowest list must not start before that point.
        EXPECT_GE(page.getSmallestGrpprlOffset(), 5u * page.getRunCount() + 4u);
        page.validate();
    }
    {
        WrdPAPXFKP page;
        page.init();
        const unsigned char papx[6] = {0, 0, 0x03, 0x24, 0x00, 0x01};
        page.appendGrpprl(papx, 6, 2000, 2010);
        // The same bytes one shorter must not share the first list: an odd and an even size are
        // stored differently, even though both have a count of 3.
        page.appendGrpprl(papx, 5, 2010, 2020);
        page.appendGrpprl(papx, 6, 2020, 2030);
        EXPECT_EQ(page.getRunCount(), 3);
        EXPECT_EQ(page.getGrpprlOffset(0), page.getGrpprlOffset(2));
        EXPECT_NE(page.getGrpprlOffset(1), page.getGrpprlOffset(0));
        EXPECT_EQ(page.getGrpprlSize(1), 6); // 5 bytes stored with cb 3
        EXPECT_EQ(std::memcmp(page.getBuffer() + page.getGrpprlDataOffset(0), papx, 6), 0);
        EXPECT_EQ(std::memcmp(page.getBuffer() + page.getGrpprlDataOffset(1), papx, 5), 0);
        page.validate();
    }
}

TEST(WordDiskPage, ValidateRejectsPagesThatDoNotFit)
{
    struct Case
    {
        bool paragraphs;
        unsigned char runs;
        int offsetByte;
        unsigned char sizeAtOffset;
        int code;
    } cases[] = {
        {false, 101, -1, 0, 0},   {false, 102, -1, 0, 2001}, {false, 200, -1, 0, 2001},
        {true, 29, -1, 0, 0},     {true, 30, -1, 0, 2001},   {false, 1, 255, 5, 2001},
        {false, 1, 250, 10, 0},   {true, 1, 255, 1, 2001},   {true, 1, 250, 5, 0},
        {true, 1, 250, 6, 2001},
    };
    for (const Case& c : cases) {
        std::unique_ptr<WrdFormattedDiskPage> page;
        if (c.paragraphs)
            page.reset(new WrdPAPXFKP());
        else
            page.reset(new WrdCHPXFKP());
        page->init();
        unsigned char* b = page->getBuffer();
        b[511] = c.runs;
        if (c.offsetByte >= 0) {
            // The first offset byte follows the FCs directly, at 8 for one run. An offsetByte of
            // -1 leaves every offset at 0, so only the run count is tested.
            b[4 * (c.runs + 1)] = static_cast<unsigned char>(c.offsetByte);
            b[2 * c.offsetByte] = c.sizeAtOffset;
        }
        EXPECT_EQ(thrown([&] { page->validate(); }), c.code) << int(c.runs) << " " << c.offsetByte;
    }
}

TEST(WordBinTable, LookupAndGrowth)
{
    WrdBinTable table;
    EXPECT_EQ(table.getBTEForFC(0), -1);
    // Two pages need three bounds; page i covers the FCs from bound i up to, but not including,
    // bound i + 1. That is why 2047 gives 7, 2048 gives 9 and 4096 nothing.
    table.setNumberOfBTEs(2);
    table.setBound(0, 1024);
    table.setBound(1, 2048);
    table.setBound(2, 4096);
    table.setPage(0, 7);
    table.setPage(1, 9);
    struct Case
    {
        uint32_t fc;
        int32_t page;
    } cases[] = {{1023, -1}, {1024, 7}, {2047, 7}, {2048, 9}, {4095, 9}, {4096, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(table.getBTEForFC(c.fc), c.page) << c.fc;
    EXPECT_EQ(table.getSmallestPage(), 7u);
    EXPECT_EQ(table.getLargestPage(), 9u);

    table.push_back(9, 5000); // same page: only the bound moves
    EXPECT_EQ(table.getNumberOfBTEs(), 2u);
    EXPECT_EQ(table.getBound(2), 5000u);
    // The new page starts at the old last bound, so it covers 5000 to 5999. It is also the
    // smallest page number now, although it comes last.
    table.push_back(3, 6000);
    EXPECT_EQ(table.getNumberOfBTEs(), 3u);
    EXPECT_EQ(table.getBTEForFC(5500), 3);
    EXPECT_EQ(table.getSmallestPage(), 3u);
    // Bounds must not go backwards: 5999 lies below the last bound of 6000.
    EXPECT_EQ(thrown([&] { table.push_back(4, 5999); }), 1004);
    table.clear();
    // After clear there is no bound for a new page to start from, so appending is refused until
    // the table has been set up again.
    EXPECT_EQ(thrown([&] { table.push_back(4, 1); }), 1004);
}

TEST(WordText, ControlCharactersAndCopies)
{
    WrdText text(eFootnoteText, 100, 4);
    unsigned char chars[4] = {'a', 'b', 9, 'c'};
    text.text.m_encoding = CharacterEncoding_cp1252Ansi;
    text.text.copyBuffer(chars, 4);
    // Starts with a kind that does not occur in the text, so the value checked afterwards must
    // come from the call.
    ControlCharacterEnums found = eParagraphMark;
    // Positions count from the text's own start of 100, so the tab at index 2 is reported as 102.
    // When nothing is found the result is 0xFFFFFFFF and the kind is reset.
    EXPECT_EQ(text.getFirstControlCharPos(100, 4, found), 102u);
    EXPECT_EQ(found, eTab);
    EXPECT_EQ(text.getFirstControlCharPos(103, 1, found), 0xFFFFFFFFu);
    EXPECT_EQ(found, eNoControlCharacter);
    // The text covers 100 to 103, and two characters from 103 would run past it.
    EXPECT_EQ(thrown([&] { text.getFirstControlCharPos(103, 2, found); }), 1004);

    std::unique_ptr<WrdText> copy(text.clone());
    EXPECT_EQ(copy->textType, eFootnoteText);
    EXPECT_EQ(copy->text.m_tag, 100);
    EXPECT_NE(copy->text.m_pBuffer, text.text.m_pBuffer);
    EXPECT_EQ(copy->text.getCharacter(3), 'c');

    WrdTextRun run(eHeaderText, 7);
    EXPECT_EQ(run.length, 0u);
    std::unique_ptr<WrdTextRun> runCopy(run.clone());
    EXPECT_EQ(runCopy->cp, 7u);
}

TEST(WordStories, TablesCopyDeep)
{
    WrdStoryTable table(eTextBoxText);
    WrdStory* used = new WrdStory();
    used->inUse = true;
    used->officeArtShapeID = 1026;
    table.append(used);
    table.append(new WrdStory());
    std::unique_ptr<WrdStoryTable> copy(table.clone());
    ASSERT_EQ(copy->getNumberOfStories(), 2u);
    EXPECT_NE(copy->getStory(0), table.getStory(0));
    EXPECT_TRUE(copy->getStory(0)->inUse);
    EXPECT_FALSE(copy->getStory(1)->inUse);
    EXPECT_EQ(copy->getStory(0)->officeArtShapeID, 1026);
    // The copy is read again after the original has been cleared, which would fail if the stories
    // were shared.
    table.clear();
    EXPECT_EQ(copy->getStory(0)->officeArtShapeID, 1026);
    EXPECT_EQ(thrown([&] { table.getStory(0); }), 1005);

    WrdTextBoxStory box;
    // The setters below add up on one object, and each flips the answer, so their order matters. A
    // fresh box is reusable, and a shape ID alone ends that.
    EXPECT_TRUE(box.isReusable());
    box.setOfficeArtShapeID(5);
    EXPECT_FALSE(box.isReusable());
    box.setNextTextBoxIndex(2);
    EXPECT_TRUE(box.isReusable());
    box.setNumberOfTextBoxesInStoryChain(1);
    EXPECT_FALSE(box.isReusable());
    box.setNumberOfReusableTextBoxStories(3);
    EXPECT_TRUE(box.isReusable());
}

TEST(WordStories, SectionLookupAndBreakDescriptors)
{
    WrdSectionDescriptorTable sections;
    sections.setNumberOfSections(2);
    sections.setCP(0, 0);
    sections.setCP(1, 100);
    // Until a limit is set, the upper limit is the last section's start plus one, 100 + 1.
    EXPECT_EQ(sections.getCPUpperLimit(), 101);
    sections.setCPUpperLimit(250);
    struct Case
    {
        int32_t cp;
        // A section runs from its own CP up to the next one, and the last up to the limit. So 249
        // is still in section 1, while 250 and negative positions give -1.
        int32_t index;
    } cases[] = {{0, 0}, {99, 0}, {100, 1}, {249, 1}, {250, -1}, {-5, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(sections.getIndexForCP(c.cp), c.index) << c.cp;
    EXPECT_EQ(sections.getSectionDescriptor(1).fcSepx, -1);
    EXPECT_EQ(thrown([&] { sections.getSectionDescriptor(2); }), 1005);

    WrdBreakDescriptor b;
    b.columnIndex = 3;
    b.fColumnBreak = true;
    // The column index fills the low byte and the column break is 0x0200, together 0x0203.
    EXPECT_EQ(b.getFlagsWord(), 0x0203);
    WrdBreakDescriptor c;
    // The low byte 05 is the column. The high byte 1D sets 0x0100, 0x0400, 0x0800 and 0x1000,
    // which are the four flags expected below, and leaves the column break at 0x0200 clear.
    c.setFlagsWord(0x1D05);
    EXPECT_EQ(c.columnIndex, 5);
    EXPECT_TRUE(c.fTableBreak && !c.fColumnBreak && c.fMarked && c.fUnk && c.fTextOverflow);
    c.reset();
    EXPECT_EQ(c.getFlagsWord(), 0);
}

} // namespace

}  // namespace word_model_test

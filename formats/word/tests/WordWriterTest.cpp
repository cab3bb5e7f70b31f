// The Word writer: its order machine, the FIB and core records, the text,
// the runs on disk pages with their bin tables and the blank and default
// runs that cover what a caller leaves out. Documents are written into a
// temporary file and read back with the Word reader and the compound-file
// library.
#include "formats/common/OcDocumentProperties.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdChpSprmWriter.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdSectionDescriptor.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdStory.h"
#include "formats/word/WrdStoryTable.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdTapSprmWriter.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "formats/word/tests/WordTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace word_writer_test {

using namespace wordtest;

namespace {

uint16_t u16At(const Bytes& b, size_t at)
{
    return static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}

uint32_t u32At(const Bytes& b, size_t at)
{
    return u16At(b, at) | (static_cast<uint32_t>(u16At(b, at + 2)) << 16);
}

// A writer on a temporary file; the streams of the finished file.
struct Written
{
    FILE* file = std::tmpfile();
    // Released before the file is closed: an unfinished writer still owns it.
    std::unique_ptr<WrdBinaryWriter> held{new WrdBinaryWriter()};
    WrdBinaryWriter& writer = *held;
    WrdObjectFactory factory;
    std::map<std::string, Bytes> streams;

    Written() { writer.start(file); }
    ~Written()
    {
        held.reset();
        std::fclose(file);
    }

    void text(TextTypeEnums story, const std::u16string& s)
    {
        std::vector<unsigned short> units(s.begin(), s.end());
        WrdText t(story, 0, 0);
        t.text.setBuffer(units.data(), static_cast<uint32_t>(units.size()), CharacterEncoding_utf16);
        t.text.m_tag = writer.getFib().getNumberOfCharInText(story);
        t.text.m_length = static_cast<uint32_t>(units.size());
        writer.write(t);
    }
    std::unique_ptr<WrdCharacterTextRun> chp(TextTypeEnums story, uint32_t cp, uint32_t length)
    {
        std::unique_ptr<WrdCharacterTextRun> run(
            static_cast<WrdCharacterTextRun*>(factory.createObject(eWrdCharacterTextRun)));
        run->textType = story;
        run->cp = cp;
        run->length = length;
        return run;
    }
    std::unique_ptr<WrdParagraphTextRun> pap(TextTypeEnums story, uint32_t cp, uint32_t length)
    {
        std::unique_ptr<WrdParagraphTextRun> run(
            static_cast<WrdParagraphTextRun*>(factory.createObject(eWrdParagraphTextRun)));
        run->textType = story;
        run->cp = cp;
        run->length = length;
        return run;
    }
    std::unique_ptr<WrdSectionTextRun> sep(uint32_t cp, uint32_t length)
    {
        std::unique_ptr<WrdSectionTextRun> run(
            static_cast<WrdSectionTextRun*>(factory.createObject(eWrdSectionTextRun)));
        run->cp = cp;
        run->length = length;
        return run;
    }

    void finish()
    {
        writer.finish();
        ASSERT_EQ(std::fflush(file), 0);
        std::rewind(file);
        SsrwOORootStorage root;
        root.openInStream(file, STG_READ);
        for (const char* name : {"WordDocument", "1Table", "Data", "\005SummaryInformation"}) {
            std::vector<unsigned short> wide;
            for (const char* p = name; *p; ++p)
                wide.push_back(static_cast<unsigned char>(*p));
            wide.push_back(0);
            if (!root.hasChild(wide.data()))
                continue;
            std::unique_ptr<SsrwOOStgStream> s(root.openStream(wide.data()));
            Bytes bytes(s->getBytesAvailableToRead());
            uint32_t n = static_cast<uint32_t>(bytes.size());
            if (n)
                s->read(bytes.data(), &n);
            s->close(true);
            streams[name] = bytes;
        }
        root.close(true);
        std::rewind(file);
    }
    const Bytes& wordDocument() { return streams.at("WordDocument"); }
    const Bytes& table() { return streams.at("1Table"); }
    // The bytes of a FIB entry in the table stream.
    Bytes entry(uint16_t index)
    {
        const uint32_t at = 154 + 8u * index;
        const uint32_t fc = u32At(wordDocument(), at), lcb = u32At(wordDocument(), at + 4);
        const Bytes& t = table();
        return Bytes(t.begin() + fc, t.begin() + fc + lcb);
    }
};

// The runs of one kind of a story as "cp+length" pairs, read back.
template <class Run> std::string runsOf(WrdBinaryReader& reader, Run& run, TextTypeEnums story)
{
    std::string out;
    run.textType = story;
    run.cp = 0;
    for (int guard = 0; guard < 10000; ++guard) {
        reader.read(run);
        if (run.length == 0)
            break;
        out += std::to_string(run.cp) + "+" + std::to_string(run.length) + " ";
        run.cp += run.length;
    }
    return out;
}

} // namespace

TEST(WordWriter, EmptyDocumentIsComplete)
{
    Written w;
    w.finish();
    const Bytes& doc = w.wordDocument();
    ASSERT_GE(doc.size(), 1536u);
    EXPECT_EQ(u16At(doc, 0), 0xA5EC);
    EXPECT_EQ(u16At(doc, 2), 193);
    // fWhichTblStm and fExtChar; fComplex clear.
    EXPECT_EQ(u16At(doc, 10), 0x1200);
    EXPECT_EQ(u16At(doc, 152), 164);
    // cbMac is the stream's size; the streams end on 4,096-byte blocks.
    EXPECT_EQ(u32At(doc, 64), doc.size());
    for (const char* name : {"WordDocument", "1Table", "Data"})
        EXPECT_EQ(w.streams.at(name).size() % 4096, 0u) << name;
    EXPECT_EQ(w.streams.count("\005SummaryInformation"), 1u);
    // The piece table of an empty text, where the fonts go.
    const Bytes clx = w.entry(eClx);
    ASSERT_EQ(clx.size(), 21u);
    EXPECT_EQ(u32At(clx, 9), 0u);
    // No pair points at offset 0 of the table stream once another precedes it.
    WrdBinaryReader reader;
    ASSERT_EQ(reader.start(w.file, static_cast<const unsigned char*>(nullptr)), 0);
    EXPECT_EQ(reader.getFib().getNumberOfCharInText(), 0);
    reader.finish();
    // finish on a writer never started, and twice, touches nothing.
    WrdBinaryWriter idle;
    idle.finish();
    idle.finish();
    EXPECT_EQ(idle.getRootStorage(), nullptr);
}

TEST(WordWriter, FibRecordAndPadding)
{
    // The FIB's tail: cswNew 2 and nFibNew by nFib, then zeros to 1,536.
    for (const uint16_t nFib : {193, 194}) {
        WrdFileInformationBlock fib;
        fib.setWordVersion(eWord2003);
        fib.nFib = nFib;
        SsrwOOVectorStream s;
        WrdRecordWriter().write(fib, s);
        ASSERT_EQ(s.getPos(), 1536u);
        Bytes b(1536);
        s.seek(0, STG_START);
        uint32_t n = 1536;
        s.read(b.data(), &n);
        const size_t tail = 154 + 164 * 8;
        EXPECT_EQ(u16At(b, tail), 2);
        EXPECT_EQ(u16At(b, tail + 2), nFib == 194 ? 0x00D9 : 0x010C);
        for (size_t i = tail + 4; i < b.size(); ++i)
            ASSERT_EQ(b[i], 0) << i;
        // fcMin is the start of the text less 512.
        EXPECT_EQ(u32At(b, 24), 1536u);
    }

    // padTo writes at most 256 bytes at a time and never moves back.
    struct Counting : SsrwOOVectorStream
    {
        std::vector<uint32_t> writes;
        using SsrwOOVectorStream::write;
        void write(const void* buffer, uint32_t* ioCount) override
        {
            writes.push_back(*ioCount);
            SsrwOOVectorStream::write(buffer, ioCount);
        }
    } s;
    WrdRecordWriter records;
    records.padTo(300, s);
    EXPECT_EQ(s.writes, (std::vector<uint32_t>{256, 44}));
    records.padTo(100, s);
    EXPECT_EQ(s.getPos(), 300u);
    EXPECT_EQ(s.writes.size(), 2u);
}

TEST(WordWriter, OrderMachine)
{
    // Before start: 1003.
    WrdBinaryWriter idle;
    std::unique_ptr<WrdSectionTextRun> early(
        static_cast<WrdSectionTextRun*>(WrdObjectFactory().createObject(eWrdSectionTextRun)));
    early->length = 1;
    EXPECT_EQ(thrown([&] { idle.write(*early); }), 1003);

    Written w;
    w.text(eMainText, u"abc\r");
    auto section = w.sep(0, 2);
    w.writer.write(*section);
    auto second = w.sep(2, 2);
    w.writer.write(*second); // the same order twice is accepted
    EXPECT_EQ(w.writer.getLastOrder(), eOrderSectionRuns);
    // The text, then the default style sheet the writer supplied.
    EXPECT_EQ(w.writer.getCompletedOrder(), eOrderStyleSheet);
    auto run = w.chp(eMainText, 0, 4);
    w.writer.write(*run);
    // Section runs completed before the first character run.
    EXPECT_EQ(w.writer.getCompletedOrder(), eOrderSectionRuns);
    // Going back: 2008, and the writer carries on.
    auto late = w.sep(0, 4);
    EXPECT_EQ(thrown([&] { w.writer.write(*late); }), 2008);
    // Text after anything was completed: 1004.
    EXPECT_EQ(thrown([&] { w.text(eFootnoteText, u"x"); }), 1004);
    w.finish();
    EXPECT_EQ(w.entry(ePlcfSed).size(), 4u * 3 + 12u * 2); // two sections
}

TEST(WordWriter, TextIsCheckedAndLaidOut)
{
    Written w;
    std::vector<unsigned short> units = {'a', 'b'};
    WrdText t(eMainText, 0, 0);
    t.text.setBuffer(units.data(), 2, CharacterEncoding_utf16);
    t.text.m_length = 2;
    t.text.m_tag = 1; // not where the story ends
    EXPECT_EQ(thrown([&] { w.writer.write(t); }), 1004);
    t.text.m_tag = 0;
    t.text.m_encoding = CharacterEncoding_cp1252Ansi;
    EXPECT_EQ(thrown([&] { w.writer.write(t); }), 1004);
    w.text(eMainText, u"0123456789");
    w.text(eHeaderText, u"H\r");
    EXPECT_EQ(thrown([&] { w.text(eMainText, u"x"); }), 1004); // back to an earlier story
    w.finish();
    const Bytes& doc = w.wordDocument();
    // The text right behind the FIB, the extra mark behind it.
    EXPECT_EQ(u16At(doc, 1536), '0');
    EXPECT_EQ(u16At(doc, 1536 + 2 * 10), 'H');
    EXPECT_EQ(u16At(doc, 1536 + 2 * 12), 0x000D);
    EXPECT_EQ(u32At(doc, 28), 1536u + 26u); // fcMac behind the mark
    // One piece over 10 + 2 characters and the mark.
    const Bytes clx = w.entry(eClx);
    ASSERT_EQ(clx.size(), 21u);
    EXPECT_EQ(clx[0], 2);
    EXPECT_EQ(u32At(clx, 1), 16u);
    EXPECT_EQ(u32At(clx, 5), 0u);
    EXPECT_EQ(u32At(clx, 9), 13u);
    EXPECT_EQ(u16At(clx, 13), 0x0060);
    EXPECT_EQ(u32At(clx, 15), 1536u);
    EXPECT_EQ(u16At(clx, 19), 0);
    WrdBinaryReader reader;
    ASSERT_EQ(reader.start(w.file, static_cast<const unsigned char*>(nullptr)), 0);
    WrdText back(eHeaderText, 0, 0);
    back.text.allocBuffer(64, true);
    reader.read(back);
    ASSERT_EQ(back.text.m_length, 2u);
    EXPECT_EQ(back.text.getCharacter(0), 'H');
    reader.finish();
}

// Where the caller leaves gaps, or no runs at all, blank and default runs
// cover every character of every story exactly once.
TEST(WordWriter, RunsCoverEveryStory)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> mainRuns; // cp, length
        std::string chars;                                    // main runs read back
        std::string headerChars;
    };
    const std::vector<Case> cases = {
        {"from CP 5", {{5, 5}}, "0+5 5+5 ", "0+3 "},
        {"a gap", {{0, 2}, {6, 4}}, "0+2 2+4 6+4 ", "0+3 "},
        {"none", {}, "0+10 ", "0+3 "},
        {"main only", {{0, 10}}, "0+10 ", "0+3 "},
    };
    for (const Case& c : cases) {
        Written w;
        w.text(eMainText, u"0123456789");
        w.text(eHeaderText, u"AB\r");
        for (auto r : c.mainRuns) {
            auto run = w.chp(eMainText, r.first, r.second);
            run->characterProperties->setBold(WrdCharacterProperties::eOn);
            w.writer.write(*run);
        }
        w.finish();
        // Both bin tables end two bytes behind the FC of the extra mark.
        const uint32_t markEnd = 1536 + 2 * 13 + 2;
        for (uint16_t e : {ePlcfBteChpx, ePlcfBtePapx}) {
            const Bytes bins = w.entry(e);
            ASSERT_FALSE(bins.empty()) << c.name;
            const uint32_t n = static_cast<uint32_t>((bins.size() - 4) / 8);
            EXPECT_EQ(u32At(bins, 0), 1536u) << c.name;
            EXPECT_EQ(u32At(bins, 4u * n), markEnd) << c.name << " entry " << e;
        }
        // One section per non-empty story, the limit past the mark.
        const Bytes sections = w.entry(ePlcfSed);
        ASSERT_EQ(sections.size(), 4u * 3 + 12u * 2) << c.name;
        EXPECT_EQ(u32At(sections, 4), 10u);
        EXPECT_EQ(u32At(sections, 8), 14u);

        WrdBinaryReader reader;
        ASSERT_EQ(reader.start(w.file, static_cast<const unsigned char*>(nullptr)), 0) << c.name;
        auto run = w.chp(eMainText, 0, 0);
        EXPECT_EQ(runsOf(reader, *run, eMainText), c.chars) << c.name;
        EXPECT_EQ(runsOf(reader, *run, eHeaderText), c.headerChars) << c.name;
        if (!c.mainRuns.empty()) {
            run->textType = eMainText;
            run->cp = c.mainRuns.back().first;
            reader.read(*run);
            EXPECT_EQ(run->characterProperties->getBold(), WrdCharacterProperties::eOn) << c.name;
        }
        auto para = w.pap(eMainText, 0, 0);
        EXPECT_EQ(runsOf(reader, *para, eMainText), "0+10 ") << c.name;
        reader.finish();
    }

    // Overlapping runs: 1004.
    Written w;
    w.text(eMainText, u"0123456789");
    auto first = w.chp(eMainText, 0, 6);
    w.writer.write(*first);
    auto overlapping = w.chp(eMainText, 4, 6);
    EXPECT_EQ(thrown([&] { w.writer.write(*overlapping); }), 1004);
}

TEST(WordWriter, FullPagesAndSharedLists)
{
    Written w;
    std::u16string text(300, u'x');
    w.text(eMainText, text);
    // 150 runs of two characters; 75 distinct lists, each used twice in a row.
    for (uint32_t i = 0; i < 150; ++i) {
        auto run = w.chp(eMainText, 2 * i, 2);
        run->characterProperties->setFontSize(static_cast<uint16_t>(20 + i / 2));
        w.writer.write(*run);
    }
    w.finish();
    const Bytes bins = w.entry(ePlcfBteChpx);
    const uint32_t n = static_cast<uint32_t>((bins.size() - 4) / 8);
    ASSERT_GE(n, 2u);
    // Consecutive pages, the entries' bounds on run boundaries.
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t page = u32At(bins, 4u * (n + 1) + 4u * i);
        EXPECT_EQ(u32At(bins, 4u * i) % 4, 0u);
        if (i) {
            EXPECT_EQ(page, u32At(bins, 4u * (n + 1) + 4u * (i - 1)) + 1);
        }
        const Bytes& doc = w.wordDocument();
        ASSERT_LE((page + 1) * 512u, doc.size());
        // The page starts at its entry's first FC.
        EXPECT_EQ(u32At(doc, page * 512u), u32At(bins, 4u * i));
    }
    EXPECT_EQ(u32At(bins, 4u * n), 1536u + 600u);
    WrdBinaryReader reader;
    ASSERT_EQ(reader.start(w.file, static_cast<const unsigned char*>(nullptr)), 0);
    auto run = w.chp(eMainText, 0, 0);
    for (uint32_t i = 0; i < 150; i += 37) {
        run->cp = 2 * i;
        reader.read(*run);
        EXPECT_EQ(run->characterProperties->getFontSize(), 20 + i / 2) << i;
        EXPECT_EQ(run->length, 2u) << i;
    }
    reader.finish();
}

TEST(WordWriter, LongListsAreRefusedOrMoved)
{
    // A character list longer than one byte can count: 2001, nothing written.
    {
        Written w;
        w.text(eMainText, u"ab");
        auto run = w.chp(eMainText, 0, 2);
        for (WrdCharacterProperties* p : {run->characterProperties, run->characterRevisionProperties}) {
            p->setBold(WrdCharacterProperties::eOn);
            p->setItalic(WrdCharacterProperties::eOn);
            p->setOutline(WrdCharacterProperties::eOn);
            p->setStrikethrough(WrdCharacterProperties::eOn);
            p->setSmallCaps(WrdCharacterProperties::eOn);
            p->setShadow(WrdCharacterProperties::eOn);
            p->setEmbossed(WrdCharacterProperties::eOn);
            p->setBoldBi(WrdCharacterProperties::eOn);
            p->setItalicBi(WrdCharacterProperties::eOn);
            p->setRevisionMark(WrdCharacterProperties::eOn);
            p->setFontSize(30);
            p->setKerning(20);
            p->setCharacterScale(90);
            p->setFontSizeForBiText(30);
            p->setFontIndexForASCIIText(2);
            p->setFontIndexForFarEastAsianText(3);
            p->setFontIndexForOtherText(4);
            p->setFontIndexForBiText(5);
            p->setSpaceAfterEachChar(40);
            p->setFitTextWidth(300);
            p->setFitTextID(7);
            p->setIndexToAuthorIDOfRevisionEdit(1);
            p->getColorReference();
            p->getUnderlineColorReference();
            p->getShadingReference();
            p->getBorderReference();
            p->getRevisionPropertiesDateTimeReference();
            p->getRevisionEditReference();
            p->getRevisionDeleteReference();
        }
        const uint32_t size = WrdChpSprmWriter::writeSPRMs(*run->characterProperties, nullptr, false) +
                              WrdChpSprmWriter::writeSPRMs(*run->characterRevisionProperties, nullptr, false);
        ASSERT_GT(size, 255u);
        EXPECT_EQ(thrown([&] { w.writer.write(*run); }), 2001);
    }
    // A paragraph list above 486 bytes goes to "Data" behind one 0x6646;
    // one at the limit stays on the page.
    auto sizeWith = [](int16_t cells) {
        WrdTableProperties table;
        table.insertCells(0, cells, 100);
        return 2u + WrdTapSprmWriter::writeSPRMs(table, nullptr, false);
    };
    int16_t cells = 1;
    while (sizeWith(static_cast<int16_t>(cells + 1)) <= 486)
        ++cells;
    ASSERT_LE(sizeWith(cells), 486u);
    ASSERT_GT(sizeWith(static_cast<int16_t>(cells + 1)), 486u);
    for (const int16_t count : {cells, static_cast<int16_t>(cells + 1)}) {
        Written w;
        w.text(eMainText, u"ab\r");
        auto run = w.pap(eMainText, 0, 3);
        run->paragraphProperties->setParagraphStyleIndex(7);
        run->tableProperties->insertCells(0, count, 100);
        w.writer.write(*run);
        w.finish();
        const bool huge = sizeWith(count) > 486;
        const Bytes& doc = w.wordDocument();
        const Bytes bins = w.entry(ePlcfBtePapx);
        const uint32_t page = u32At(bins, 8);
        const Bytes fkp(doc.begin() + page * 512, doc.begin() + page * 512 + 512);
        const uint32_t at = 2u * fkp[8];
        // cb 0 and cb' for even lists, else cb; the style index first.
        const uint32_t stored = fkp[at] ? 2u * fkp[at] - 1u : 2u * fkp[at + 1];
        const uint32_t data = at + (fkp[at] ? 1u : 2u);
        EXPECT_EQ(u16At(fkp, data), 7);
        if (huge) {
            EXPECT_GE(stored, 8u);
            EXPECT_EQ(u16At(fkp, data + 2), 0x6646);
            const uint32_t p = u32At(fkp, data + 4);
            const Bytes& d = w.streams.at("Data");
            EXPECT_EQ(u16At(d, p), sizeWith(count) - 2u);
        } else {
            EXPECT_GE(stored, sizeWith(count));
        }
        WrdBinaryReader reader;
        ASSERT_EQ(reader.start(w.file, static_cast<const unsigned char*>(nullptr)), 0);
        auto back = w.pap(eMainText, 0, 0);
        reader.read(*back);
        EXPECT_EQ(back->tableProperties->getNumberOfCells(), count);
        EXPECT_EQ(back->paragraphProperties->getParagraphStyleIndex(), 7);
        reader.finish();
    }
}

TEST(WordWriter, SectionsAndStoryTables)
{
    Written w;
    OcDocumentProperties properties;
    properties.version = eWord2002;
    EXPECT_EQ(thrown([&] { w.writer.write(properties); }), 8003);
    EXPECT_EQ(w.writer.getFib().lid, 1033);
    properties.version = eWord2003;
    properties.language = 1037;
    w.writer.write(properties);
    EXPECT_EQ(w.writer.getFib().nFib, 194);

    w.text(eMainText, u"0123456789");
    w.text(eTextBoxText, u"box\rtwo\r");
    WrdStoryTable boxes(eTextBoxText);
    for (int i = 0; i < 2; ++i) {
        WrdStory* story = new WrdStory();
        story->startCP = 4 * i;
        story->numberOfCharacters = 3;
        story->inUse = true;
        story->numberOfTextBoxesInStoryChain = 1;
        story->officeArtShapeID = 1025 + i;
        boxes.append(story);
    }
    w.writer.write(boxes);
    // A section with printer data, then one running past the total.
    auto section = w.sep(0, 4);
    section->sectionProperties->setPageWidth(15840);
    const unsigned char printer[5] = {1, 2, 3, 4, 5};
    section->sectionProperties->getPrintDataReference().allocBuffer(5);
    std::memcpy(section->sectionProperties->getPrintDataReference().m_pBuffer, printer, 5);
    section->sectionProperties->getPrintDataReference().m_length = 5;
    w.writer.write(*section);
    auto rest = w.sep(4, 100);
    w.writer.write(*rest);
    w.finish();

    const Bytes& doc = w.wordDocument();
    EXPECT_EQ(u16At(doc, 2), 194);
    EXPECT_EQ(u16At(doc, 6), 1037);
    const Bytes sections = w.entry(ePlcfSed);
    ASSERT_EQ(sections.size(), 36u);
    EXPECT_EQ(u32At(sections, 4), 4u);
    EXPECT_EQ(u32At(sections, 8), 18u + 1u); // the total, plus the extra mark
    const uint32_t sepx = u32At(sections, 12 + 2);
    const uint32_t mpr = u32At(sections, 12 + 8);
    EXPECT_EQ(u32At(sections, 24 + 2), 0xFFFFFFFFu); // no modifiers
    EXPECT_EQ(u32At(sections, 24 + 8), 0xFFFFFFFFu);
    EXPECT_EQ(mpr, sepx + 2 + u16At(doc, sepx));
    EXPECT_EQ(u16At(doc, mpr), 7);
    EXPECT_EQ(doc[mpr + 2], 1);

    // The story PLC: the starts, the last start + count + 1, then 22 bytes a story.
    const Bytes plc = w.entry(ePlcftxbxTxt);
    ASSERT_EQ(plc.size(), 3u * 4 + 2u * 22);
    EXPECT_EQ(u32At(plc, 8), 4u + 3u + 1u);
    EXPECT_EQ(u32At(plc, 12), 1u);                  // text boxes in the chain
    EXPECT_EQ(u32At(plc, 12 + 14), 1025u);          // the first shape
    EXPECT_EQ(u32At(plc, 12 + 22 + 14), 1026u);
    const Bytes breaks = w.entry(ePlcfTxbxBkd);
    ASSERT_EQ(breaks.size(), 3u * 4 + 2u * 6);
    EXPECT_EQ(u32At(breaks, 8), 8u + 2u);
    EXPECT_EQ(u16At(breaks, 12), 0);
    EXPECT_EQ(u16At(breaks, 18), 0xFFFF);

    WrdBinaryReader reader;
    ASSERT_EQ(reader.start(w.file, static_cast<const unsigned char*>(nullptr)), 0);
    auto back = w.sep(0, 0);
    reader.read(*back);
    EXPECT_EQ(back->length, 4u);
    EXPECT_EQ(back->sectionProperties->getPageWidth(), 15840);
    EXPECT_EQ(back->sectionProperties->getPrintData().m_length, 5u);
    WrdStoryTable read(eTextBoxText);
    reader.read(read);
    ASSERT_EQ(read.getNumberOfStories(), 2u);
    EXPECT_EQ(read.getStory(1)->officeArtShapeID, 1026);
    reader.finish();
}

}  // namespace word_writer_test

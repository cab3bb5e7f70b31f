// Reading the paragraph and character runs of a story from a small document
// built in memory: its pages, bin tables and pieces are laid out by hand so
// that each run boundary has one cause.
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdTextRun.h"
#include "formats/word/tests/WordTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace word_runs_test {

using namespace wordtest;

namespace {

void put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

void put32(Bytes& b, size_t at, uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

void append(Bytes& b, std::initializer_list<unsigned> bytes)
{
    for (unsigned v : bytes)
        b.push_back(static_cast<unsigned char>(v));
}

void append32(Bytes& b, uint32_t v)
{
    append(b, {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24});
}

// Main text "Hello\r" (8-bit at 600) and u"ab\x07c\rz\r" (UTF-16 at 700).
// Character page 2: [600,603) bold, [603,700) no list, [700,710) italic,
// [710,714) bold with a tracked-change modifier at the end. Paragraph page 3:
// [600,606) style 1 centred, [606,710) style 2 (PapxInFkp with b = 0) and
// [710,714) no list.
struct RunsDocument
{
    bool fastSaved = false;
    uint16_t prm0 = 0; // the first piece's modifier
    uint16_t prm1 = 0; // the second piece's modifier
    Bytes list;        // the complex part's one modifier list
    uint16_t nProduct = 0x2000;
    // When set, the last paragraph's page run names a huge list at this
    // offset of "Data" (written when data is not empty).
    int32_t hugeOffset = -1;
    Bytes data;
    // When set, the first character is 0x01 and its run a picture whose
    // header lies at this offset of "Data".
    int32_t pictureOffset = -1;
    // When sepx is not 0, one section over the main text whose modifiers
    // (page width 11000) lie at sepx in "WordDocument" with the declared
    // length, and its 4 bytes of printer data at 950.
    int32_t sepx = 0;
    uint16_t sepxLength = 4;
    // The stored style sheet, when not empty.
    Bytes styles;
    // When set, the character page's third position (710) comes before a
    // smaller fourth (700): a page whose positions fall.
    bool fallingPositions = false;

    Bytes build() const
    {
        Bytes wd(2048, 0);
        put16(wd, 0, 0xA5EC);
        put16(wd, 2, 193);
        put16(wd, 4, nProduct);
        put16(wd, 6, 0x0409);
        put16(wd, 10, (fastSaved ? 0x0004 : 0) | 0x0200);
        put32(wd, 24, 600);
        put32(wd, 28, 714);
        put16(wd, 32, 14);
        const size_t cslwAt = 34 + 28;
        put16(wd, cslwAt, 22);
        put32(wd, cslwAt + 2 + 4 * 3, 13);
        const size_t cbAt = cslwAt + 2 + 88;
        put16(wd, cbAt, 93);
        const size_t pairs = cbAt + 2;

        const char* eight = "Hello\r";
        for (int i = 0; i < 6; ++i)
            wd[600 + i] = static_cast<unsigned char>(eight[i]);
        const char16_t wide[] = u"ab\x07" u"c\rz\r";
        for (int i = 0; i < 7; ++i)
            put16(wd, 700 + 2 * i, wide[i]);

        // Character page at 1024.
        const size_t chpx = 1024;
        const uint32_t chpxFcs[] = {600, 603, 700, 710, 714};
        const uint32_t fallingFcs[] = {600, 603, 710, 700, 714};
        for (int i = 0; i < 5; ++i)
            put32(wd, chpx + 4 * i, fallingPositions ? fallingFcs[i] : chpxFcs[i]);
        const unsigned char chpxOffsets[] = {240, 0, 235, 230};
        for (int i = 0; i < 4; ++i)
            wd[chpx + 20 + i] = chpxOffsets[i];
        const unsigned char bold[] = {3, 0x35, 0x08, 0x01};
        const unsigned char italic[] = {3, 0x36, 0x08, 0x01};
        const unsigned char tracked[] = {6, 0x35, 0x08, 0x01, 0x83, 0x2A, 0x01};
        std::copy(bold, bold + 4, wd.begin() + chpx + 480);
        if (pictureOffset >= 0) {
            wd[600] = 0x01;
            const unsigned char picture[] = {12, 0x35, 0x08, 0x01, 0x55, 0x08, 0x01, 0x03, 0x6A};
            std::copy(picture, picture + 9, wd.begin() + chpx + 480);
            put32(wd, chpx + 489, static_cast<uint32_t>(pictureOffset));
        }
        std::copy(italic, italic + 4, wd.begin() + chpx + 470);
        std::copy(tracked, tracked + 7, wd.begin() + chpx + 460);
        wd[chpx + 511] = 4;

        // Paragraph page at 1536.
        const size_t papx = 1536;
        const uint32_t papxFcs[] = {600, 606, 710, 714};
        for (int i = 0; i < 4; ++i)
            put32(wd, papx + 4 * i, papxFcs[i]);
        wd[papx + 16] = 245;
        wd[papx + 16 + 13] = 235;
        const unsigned char first[] = {3, 1, 0, 0x03, 0x24, 0x01};
        const unsigned char second[] = {0, 3, 2, 0, 0x03, 0x24, 0x02, 0x00};
        std::copy(first, first + 6, wd.begin() + papx + 490);
        std::copy(second, second + 8, wd.begin() + papx + 470);
        if (hugeOffset >= 0) {
            wd[papx + 16 + 26] = 225;
            const unsigned char third[] = {0, 4, 0, 0, 0x46, 0x66};
            std::copy(third, third + 6, wd.begin() + papx + 450);
            put32(wd, papx + 456, static_cast<uint32_t>(hugeOffset));
        }
        wd[papx + 511] = 3;

        Bytes table;
        append(table, {1});
        append(table, {static_cast<unsigned>(list.size() & 0xFF), static_cast<unsigned>(list.size() >> 8)});
        table.insert(table.end(), list.begin(), list.end());
        append(table, {2});
        append32(table, 4 * 3 + 8 * 2);
        append32(table, 0);
        append32(table, 6);
        append32(table, 13);
        append(table, {0, 0});
        append32(table, 0x40000000u | 1200u); // 8-bit at 600
        append(table, {prm0 & 0xFFu, static_cast<unsigned>(prm0 >> 8)});
        append(table, {0, 0});
        append32(table, 700);
        append(table, {prm1 & 0xFFu, static_cast<unsigned>(prm1 >> 8)});
        if (sepx > 0 && sepx + 6 <= 2048) {
            put16(wd, static_cast<size_t>(sepx), sepxLength);
            const unsigned char width[] = {0x1F, 0xB0, 0xF8, 0x2A};
            std::copy(width, width + 4, wd.begin() + sepx + 2);
        }
        put16(wd, 950, 6);
        put32(wd, 952, 0xDDCCBBAA);
        const uint32_t clxSize = static_cast<uint32_t>(table.size());
        const uint32_t chpxBins = clxSize;
        append32(table, 600);
        append32(table, 714);
        append32(table, 2);
        const uint32_t papxBins = static_cast<uint32_t>(table.size());
        append32(table, 600);
        append32(table, 714);
        append32(table, 3);
        put32(wd, pairs + 8 * 33, 0);
        put32(wd, pairs + 8 * 33 + 4, clxSize);
        put32(wd, pairs + 8 * 12, chpxBins);
        put32(wd, pairs + 8 * 12 + 4, 12);
        put32(wd, pairs + 8 * 13, papxBins);
        put32(wd, pairs + 8 * 13 + 4, 12);
        if (!styles.empty()) {
            put32(wd, pairs + 8 * 1, static_cast<uint32_t>(table.size()));
            put32(wd, pairs + 8 * 1 + 4, static_cast<uint32_t>(styles.size()));
            table.insert(table.end(), styles.begin(), styles.end());
        }
        if (sepx != 0) {
            const uint32_t sed = static_cast<uint32_t>(table.size());
            append32(table, 0);
            append32(table, 13);
            append(table, {0, 0});
            append32(table, static_cast<uint32_t>(sepx));
            append(table, {0, 0});
            append32(table, 950);
            put32(wd, pairs + 8 * 6, sed);
            put32(wd, pairs + 8 * 6 + 4, 20);
        }
        std::vector<StreamSpec> streams = {{"WordDocument", wd}, {"1Table", table}};
        if (!data.empty())
            streams.push_back({"Data", data});
        return compoundFile(streams);
    }
};

// A style sheet of three slots with a 10-byte fixed part: Normal, an empty
// slot, and paragraph style 2 based on Normal whose character group is given.
Bytes threeStyles(const Bytes& secondCharacters)
{
    auto style = [](uint16_t basedOn, uint16_t next, uint16_t istd, const Bytes& characters) {
        Bytes d = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        put16(d, 2, 1 | basedOn << 4);
        put16(d, 4, 2 | next << 4);
        append(d, {0, 0, 0, 0, 2, 0, istd & 0xFFu, 0});
        append(d, {static_cast<unsigned>(characters.size()), 0});
        d.insert(d.end(), characters.begin(), characters.end());
        if (characters.size() & 1)
            d.push_back(0);
        Bytes out = {0, 0};
        put16(out, 0, static_cast<uint32_t>(d.size()));
        out.insert(out.end(), d.begin(), d.end());
        return out;
    };
    Bytes sheet(20, 0);
    put16(sheet, 0, 18);
    put16(sheet, 2, 3);
    put16(sheet, 4, 10);
    const Bytes normal = style(4095, 0, 0, {});
    const Bytes second = style(0, 2, 2, secondCharacters);
    sheet.insert(sheet.end(), normal.begin(), normal.end());
    append(sheet, {0, 0});
    sheet.insert(sheet.end(), second.begin(), second.end());
    return sheet;
}

struct CharacterRun
{
    uint32_t cp, length;
    int bold, italic;
};

std::vector<CharacterRun> characterRuns(WrdBinaryReader& reader)
{
    WrdObjectFactory factory;
    std::unique_ptr<WrdCharacterTextRun> run(
        static_cast<WrdCharacterTextRun*>(factory.createObject(eWrdCharacterTextRun)));
    std::vector<CharacterRun> runs;
    run->cp = 0;
    for (int guard = 0; guard < 50; ++guard) {
        reader.read(*run);
        if (run->length == 0)
            break;
        runs.push_back({run->cp, run->length, run->characterProperties->getBold(),
                        run->characterProperties->getItalic()});
        run->cp += run->length;
    }
    return runs;
}

struct ParagraphRun
{
    uint32_t cp, length;
    int style;
    bool centred;
};

std::vector<ParagraphRun> paragraphRuns(WrdBinaryReader& reader, std::vector<int>* justification = nullptr)
{
    WrdObjectFactory factory;
    std::unique_ptr<WrdParagraphTextRun> run(
        static_cast<WrdParagraphTextRun*>(factory.createObject(eWrdParagraphTextRun)));
    std::vector<ParagraphRun> runs;
    run->cp = 0;
    for (int guard = 0; guard < 50; ++guard) {
        reader.read(*run);
        if (run->length == 0)
            break;
        const WrdParagraphProperties& p = *run->paragraphProperties;
        runs.push_back({run->cp, run->length, p.getParagraphStyleIndex(), p.isJustificationV8Overridden()});
        if (justification)
            justification->push_back(p.isJustificationOverridden() ? static_cast<int>(p.getJustification()) : -1);
        run->cp += run->length;
    }
    return runs;
}

bool operator==(const CharacterRun& a, const CharacterRun& b)
{
    return a.cp == b.cp && a.length == b.length && a.bold == b.bold && a.italic == b.italic;
}

bool operator==(const ParagraphRun& a, const ParagraphRun& b)
{
    return a.cp == b.cp && a.length == b.length && a.style == b.style && a.centred == b.centred;
}

std::ostream& operator<<(std::ostream& os, const CharacterRun& r)
{
    return os << "{" << r.cp << "," << r.length << ",b" << r.bold << ",i" << r.italic << "}";
}

std::ostream& operator<<(std::ostream& os, const ParagraphRun& r)
{
    return os << "{" << r.cp << "," << r.length << ",s" << r.style << ",c" << r.centred << "}";
}

} // namespace

// A page whose positions fall is searched place by place: the run of a
// position is the first whose next position lies above it, as in any page.
TEST(WordRuns, PagesWhosePositionsFallAreSearchedInOrder)
{
    RunsDocument doc;
    doc.fallingPositions = true;
    const Bytes file = doc.build();
    WrdBinaryReader reader;
    reader.start(file.data(), static_cast<uint32_t>(file.size()));
    // 700 lies in the second run ([603, 710), no list): 10 bytes, 5
    // characters; 710 in the fourth ([700, 714), bold).
    const std::vector<CharacterRun> expected = {{0, 3, 1, 0}, {3, 3, 0, 0}, {6, 5, 0, 0}, {11, 2, 1, 0}};
    EXPECT_EQ(characterRuns(reader), expected);
    EXPECT_EQ(thrown([&] { reader.renewCharacterRuns(); }), 0);
}

TEST(WordRuns, CharacterRunsEndAtPageRunsPiecesAndTheStory)
{
    const Bytes file = RunsDocument().build();
    WrdBinaryReader reader;
    reader.start(file.data(), static_cast<uint32_t>(file.size()));
    // 3 bytes of 8-bit text; a run without a list cut at the piece end; 10
    // bytes of UTF-16 are 5 characters; the last run ends with the story and
    // its trailing tracked-change modifier stays with the formatting before
    // it (as LibreOffice writes a change of formatting: the formatting shown,
    // then its mark).
    const std::vector<CharacterRun> expected = {{0, 3, 1, 0}, {3, 3, 0, 0}, {6, 5, 0, 1}, {11, 2, 1, 0}};
    EXPECT_EQ(characterRuns(reader), expected);

    WrdObjectFactory factory;
    std::unique_ptr<WrdCharacterTextRun> run(
        static_cast<WrdCharacterTextRun*>(factory.createObject(eWrdCharacterTextRun)));
    run->cp = 11;
    reader.read(*run);
    EXPECT_TRUE(run->characterProperties->doRevisionsExist());
    EXPECT_EQ(run->characterProperties->getRevisionProperties(), 1u);
    EXPECT_EQ(static_cast<int>(run->characterProperties->getBold()), 1);
    EXPECT_FALSE(run->characterRevisionProperties->doRevisionsExist());
    // Other stories are empty.
    run->textType = eFootnoteText;
    run->cp = 0;
    reader.read(*run);
    EXPECT_EQ(run->length, 0u);
}

TEST(WordRuns, ParagraphRunsEndWhereTheExceptionRunsEnd)
{
    const Bytes file = RunsDocument().build();
    WrdBinaryReader reader;
    reader.start(file.data(), static_cast<uint32_t>(file.size()));
    // The cell mark at CP 8 lies in the same exception run as the mark at CP
    // 10, so the second paragraph goes on to it; b = 0 gives a 6-byte list.
    const std::vector<ParagraphRun> expected = {{0, 6, 1, true}, {6, 5, 2, true}, {11, 2, 0, false}};
    EXPECT_EQ(paragraphRuns(reader), expected);
}

TEST(WordRuns, PieceModifiersOfFastSavedDocuments)
{
    struct Case
    {
        const char* what;
        uint16_t nProduct;
        uint16_t prm0;
        std::vector<CharacterRun> characters;
        std::vector<int> justification; // the first paragraph's 0x2461 value, -1 when not set
    } cases[] = {
        {"isprm 85 makes the second run bold", 0x2000, (85 << 1) | (1 << 8),
         {{0, 3, 1, 0}, {3, 3, 1, 0}, {6, 5, 0, 1}, {11, 2, 1, 0}}, {-1}},
        {"isprm 5 in Word 2000 adds 0x2461", 0x2000, (5 << 1) | (2 << 8),
         {{0, 3, 1, 0}, {3, 3, 0, 0}, {6, 5, 0, 1}, {11, 2, 1, 0}}, {2}},
        {"isprm 5 in Word 97 is 0x2403 alone", 0x00C0, (5 << 1) | (2 << 8),
         {{0, 3, 1, 0}, {3, 3, 0, 0}, {6, 5, 0, 1}, {11, 2, 1, 0}}, {-1}},
        {"isprm 3 changes nothing", 0x2000, (3 << 1) | (1 << 8),
         {{0, 3, 1, 0}, {3, 3, 0, 0}, {6, 5, 0, 1}, {11, 2, 1, 0}}, {-1}},
    };
    for (const Case& c : cases) {
        RunsDocument doc;
        doc.fastSaved = true;
        doc.nProduct = c.nProduct;
        doc.prm0 = c.prm0;
        const Bytes file = doc.build();
        WrdBinaryReader reader;
        reader.start(file.data(), static_cast<uint32_t>(file.size()));
        EXPECT_EQ(characterRuns(reader), c.characters) << c.what;
        std::vector<int> justification;
        paragraphRuns(reader, &justification);
        ASSERT_FALSE(justification.empty());
        EXPECT_EQ(justification[0], c.justification[0]) << c.what;
    }
}

TEST(WordRuns, PieceListResetsStylablePropertiesBeforeTheStyle)
{
    RunsDocument doc;
    doc.fastSaved = true;
    doc.list = {0x00, 0x46, 0x05, 0x00};
    doc.prm1 = 1; // Prm1 of list 0
    const Bytes file = doc.build();
    WrdBinaryReader reader;
    reader.start(file.data(), static_cast<uint32_t>(file.size()));
    const std::vector<ParagraphRun> runs = paragraphRuns(reader);
    ASSERT_EQ(runs.size(), 3u);
    // The page gave style 2 and justification; the piece's list reset them
    // and set style 5. The same modifier in a page list resets nothing
    // (the first paragraph keeps its page values).
    EXPECT_EQ(runs[0], (ParagraphRun{0, 6, 1, true}));
    EXPECT_EQ(runs[1], (ParagraphRun{6, 5, 5, false}));

    // A Prm1 past the recorded lists is ignored.
    RunsDocument past;
    past.fastSaved = true;
    past.prm1 = (1000 << 1) | 1;
    const Bytes other = past.build();
    WrdBinaryReader second;
    second.start(other.data(), static_cast<uint32_t>(other.size()));
    EXPECT_EQ(paragraphRuns(second)[1], (ParagraphRun{6, 5, 2, true}));
}

TEST(WordRuns, HugeParagraphListsInData)
{
    struct Case
    {
        const char* what;
        Bytes data;
        int32_t offset;
        int code;
        bool centred; // the last paragraph's JustificationV8
    } cases[] = {
        {"a list inside Data applies", {0, 0, 3, 0, 0x03, 0x24, 0x01, 0, 0, 0}, 2, 0, true},
        {"a list naming itself ends", {6, 0, 0x46, 0x66, 0, 0, 0, 0, 0, 0}, 0, 0, false},
        {"a list past Data", {3, 0, 0x03, 0x24, 0x01}, 1000, 2001, false},
        {"a length past Data", {0xFF, 0x00, 0x03, 0x24, 0x01}, 0, 2001, false},
        {"no Data stream: ignored", {}, 0, 0, false},
    };
    for (const Case& c : cases) {
        RunsDocument doc;
        doc.hugeOffset = c.offset;
        doc.data = c.data;
        const Bytes file = doc.build();
        WrdBinaryReader reader;
        reader.start(file.data(), static_cast<uint32_t>(file.size()));
        std::vector<ParagraphRun> runs;
        EXPECT_EQ(thrown([&] { runs = paragraphRuns(reader); }), c.code) << c.what;
        if (c.code == 0) {
            ASSERT_EQ(runs.size(), 3u) << c.what;
            EXPECT_EQ(runs[2].centred, c.centred) << c.what;
        }
    }
}

TEST(WordRuns, PictureCharactersAreLinkedToTheirData)
{
    auto header = [](int16_t mode) {
        Bytes data(200, 0);
        data[100] = 80;
        data[104] = 68;
        data[106] = static_cast<unsigned char>(mode & 0xFF);
        data[107] = static_cast<unsigned char>((mode >> 8) & 0xFF);
        return data;
    };
    struct Case
    {
        const char* what;
        Bytes data;
        int32_t offset;
        int code;
        int pictures, forms;
    } cases[] = {
        {"a picture", header(100), 100, 0, 1, 0},
        {"mapping mode 0 is form-field data", header(0), 100, 0, 0, 1},
        {"no Data stream: no location", {}, 100, 0, 0, 0},
        // The runs still read (the document opens); the picture's own read
        // ends with the code.
        {"a header past Data", header(100), 150, 0, 1, 0},
    };
    for (const Case& c : cases) {
        RunsDocument doc;
        doc.pictureOffset = c.offset;
        doc.data = c.data;
        const Bytes file = doc.build();
        WrdBinaryReader reader;
        reader.start(file.data(), static_cast<uint32_t>(file.size()));
        EXPECT_EQ(thrown([&] { reader.renewCharacterRuns(); }), c.code) << c.what;
        EXPECT_EQ(reader.getPictureLocations(0).size(), static_cast<size_t>(c.pictures)) << c.what;
        EXPECT_EQ(reader.getFormFieldLocations(0).size(), static_cast<size_t>(c.forms)) << c.what;
        if (c.pictures) {
            EXPECT_EQ(reader.getPictureLocations(0).at(0), static_cast<uint32_t>(c.offset)) << c.what;
            WrdObjectFactory factory;
            std::unique_ptr<WrdPictureProperties> picture(
                static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
            picture->cp = 0;
            picture->textType = eMainText;
            EXPECT_EQ(thrown([&] { reader.read(*picture); }), c.offset == 100 ? 0 : 2001) << c.what;
        }
        if (c.forms) {
            EXPECT_EQ(reader.getFormFieldLocations(0).at(0), 100u) << c.what;
        }
    }
}

TEST(WordRuns, SectionRunsOfTheMainText)
{
    WrdObjectFactory factory;
    struct Case
    {
        const char* what;
        int32_t sepx;
        uint16_t length;
        int code;
    } cases[] = {
        {"modifiers and printer data", 900, 4, 0},
        {"a SEPX past the stream", 5000, 4, 2001},
        {"a SEPX length past the stream", 2040, 100, 2001},
    };
    for (const Case& c : cases) {
        RunsDocument doc;
        doc.sepx = c.sepx;
        doc.sepxLength = c.length;
        const Bytes file = doc.build();
        WrdBinaryReader reader;
        reader.start(file.data(), static_cast<uint32_t>(file.size()));
        std::unique_ptr<WrdSectionTextRun> run(
            static_cast<WrdSectionTextRun*>(factory.createObject(eWrdSectionTextRun)));
        EXPECT_EQ(thrown([&] { reader.read(*run); }), c.code) << c.what;
        if (c.code != 0)
            continue;
        EXPECT_EQ(run->length, 13u);
        EXPECT_EQ(run->sectionProperties->getPageWidth(), 11000);
        EXPECT_EQ(run->sectionProperties->getPrintData().m_length, 4u);
        run->cp = 13;
        reader.read(*run);
        EXPECT_EQ(run->length, 0u);
        run->cp = 0;
        run->textType = eHeaderText;
        EXPECT_EQ(thrown([&] { reader.read(*run); }), 1004);
    }
}

TEST(WordRuns, PieceListsAreMeasuredAgainstTheParagraphStyle)
{
    // The second piece's list holds a majority modifier with Bold 1: a run
    // whose resolved base is already bold loses its bold, another becomes
    // bold. The first run of the piece lies in a paragraph of style 2; the
    // last run is bold by its page, whatever the style.
    const struct
    {
        const char* what;
        Bytes styleCharacters;
        int bold;
    } cases[] = {
        {"bold style", {0x35, 0x08, 0x01}, 0},
        {"plain style", {}, 1},
    };
    for (const auto& c : cases) {
        RunsDocument doc;
        doc.fastSaved = true;
        doc.list = {0x47, 0xCA, 0x03, 0x35, 0x08, 0x01};
        doc.prm1 = 1;
        doc.styles = threeStyles(c.styleCharacters);
        const Bytes file = doc.build();
        WrdBinaryReader reader;
        reader.start(file.data(), static_cast<uint32_t>(file.size()));
        const std::vector<CharacterRun> expected = {{0, 3, 1, 0}, {3, 3, 0, 0}, {6, 5, c.bold, 1}, {11, 2, 0, 0}};
        EXPECT_EQ(characterRuns(reader), expected) << c.what;
    }
}

// Measuring a run without its properties where they cannot make it special
// gives the run a full read gives, and such a run never reads in full as a
// special character: the save's copy of data blocks passes over it. Runs of
// pictures, form fields and piece modifiers are sent to the full read.
TEST(WordRuns, PlainRunsAreMeasuredAsAFullReadReadsThem)
{
    const std::string data = ZV_SOURCE_DIR "/formats/word/tests/data/";
    struct Case
    {
        std::string what;
        Bytes file;
        bool someFull;
    };
    std::vector<Case> cases;
    for (const char* name : {"forms.doc", "pictures.doc", "fields.doc", "stories.doc", "chars.doc", "tables.doc"})
    {
        const std::string file = name;
        cases.push_back({file, readFile(data + file), file == "forms.doc" || file == "pictures.doc"});
    }
    RunsDocument picture;
    picture.pictureOffset = 100;
    cases.push_back({"a picture character", picture.build(), true});
    RunsDocument modified;
    modified.fastSaved = true;
    modified.prm0 = static_cast<uint16_t>((85 << 1) | (1 << 8));
    cases.push_back({"a piece modifier", modified.build(), true});
    for (const Case& c : cases) {
        WrdBinaryReader measuring, reading;
        measuring.start(c.file.data(), static_cast<uint32_t>(c.file.size()));
        reading.start(c.file.data(), static_cast<uint32_t>(c.file.size()));
        WrdObjectFactory factory;
        std::unique_ptr<WrdCharacterTextRun> measured(
            static_cast<WrdCharacterTextRun*>(factory.createObject(eWrdCharacterTextRun)));
        std::unique_ptr<WrdCharacterTextRun> read(
            static_cast<WrdCharacterTextRun*>(factory.createObject(eWrdCharacterTextRun)));
        int plain = 0, full = 0;
        for (int story = 0; story < 8; ++story) {
            measured->textType = read->textType = static_cast<TextTypeEnums>(story);
            uint32_t cp = 0;
            for (int guard = 0; guard < 100000; ++guard) {
                measured->cp = read->cp = cp;
                measured->length = read->length = 0;
                const bool passed = measuring.passPlainCharacterRun(*measured);
                reading.read(*read);
                if (read->length == 0) {
                    EXPECT_FALSE(passed) << c.what;
                    break;
                }
                if (passed) {
                    ++plain;
                    EXPECT_EQ(measured->length, read->length) << c.what << " story " << story << " cp " << cp;
                    EXPECT_FALSE(read->characterProperties->isSpecialCharacter()) << c.what << " cp " << cp;
                    EXPECT_FALSE(read->characterRevisionProperties->isSpecialCharacter()) << c.what << " cp " << cp;
                } else {
                    ++full;
                }
                cp += read->length;
            }
        }
        EXPECT_GT(plain + full, 0) << c.what;
        if (c.someFull) {
            EXPECT_GT(full, 0) << c.what;
        }
    }
}

}  // namespace word_runs_test

// The document parser: opening, the FIB, the complex part, text fetching,
// checks against the independent walker (doc_walk.py) on LibreOffice
// documents, and damaged input.
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/word/WrdClxGrpprls.h"
#include "formats/word/WrdDocumentWalk.h"
#include "formats/word/WrdFileVersion.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdPieceTable.h"
#include "formats/word/WrdRdrText.h"
#include "formats/word/WrdText.h"
#include "formats/word/tests/WordTestSupport.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TempFolders.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace word_parser_test {

using namespace wordtest;

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/word/tests/data/";
const std::string kHere = ZV_SOURCE_DIR "/formats/word/tests/";
const std::string kTiny = ZV_SOURCE_DIR "/formats/storage/tests/data/tiny.doc";

// Runs f and returns the code of the CsException it throws, or 0 when it returns normally, so a
// table row can state an expected failure as a plain number. Other exception types are not caught
// here and fail the test through the framework.
template <class F> int thrown(F f)
{
    try {
        f();
    } catch (const CsException& e) {
        return e.m_code;
    }
    return 0;
}

// Flattens fetched text to ASCII for comparison. The encoding is looked up on every call because
// one WrdText can hold 8-bit text after one fetch and UTF-16 after the next. Whatever is outside
// ASCII becomes '?', so "wörld" compares as "w?rld".
std::string textOf(const WrdText& t)
{
    std::u16string s;
    if (t.text.m_encoding == CharacterEncoding_utf16) {
        for (uint32_t i = 0; i < t.text.m_length; ++i)
            s += static_cast<char16_t>(t.text.getCharacter(i));
    } else {
        appendWindows1252(s, t.text.m_pBuffer, t.text.m_length);
    }
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

TEST(WordParser, VersionFromProduct)
{
    // The rows sit on both sides of the range edges: 4 gives -1 but 5 gives 8, 0x1FFF gives -1 but
    // 0x2000 gives 9, and 0x4000 and 0x5FFF both give 10. Keep such pairs when a range changes.
    struct Case
    {
        uint16_t product;
        int version;
    } cases[] = {{0x3000, -1}, {0x2000, 9}, {0x204D, 9}, {0x9FF, 8}, {5, 8}, {4, -1},
                 {0x6071, 11}, {0x4000, 10}, {0x5FFF, 10}, {0x1FFF, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(WrdParser::versionFromProduct(c.product, eVersionUnknown), c.version) << std::hex << c.product;
}

TEST(WordParser, FastSavedDocumentPiecesAndModifierLists)
{
    FastSaved doc;
    const Bytes file = doc.build();
    WrdParser parser;
    ASSERT_EQ(parser.openInBuf(file.data(), static_cast<uint32_t>(file.size())), 0);
    EXPECT_EQ(parser.getVersion(), eWord2000);
    EXPECT_EQ(parser.getFib().fComplex, 1);
    EXPECT_EQ(parser.getDataStream(), nullptr);
    // The reader is built on the parser's main stream, so the document has to be open first. Its
    // piece table is read only after parse() has been given the reader.
    WrdRdrText text(*parser.getWordDocumentStream());
    parser.parse(text);
    const WrdClxGrpprls* lists = parser.getClxGrpprls();
    ASSERT_NE(lists, nullptr);
    ASSERT_EQ(lists->getCount(), 3);
    // Each offset points at its list's size field.
    EXPECT_EQ(lists->getOffset(0), 1u);
    // From its size field on, the first list takes 4 bytes, and one more byte comes before the
    // next size field: 1 + 4 + 1 = 6. The second takes 5 bytes, which puts the third at 6 + 5 + 1
    // = 12.
    EXPECT_EQ(lists->getOffset(1), 1u + 4u + 1u);
    EXPECT_EQ(lists->getOffset(2), 6u + 5u + 1u);
    const WrdPieceTable& pieces = text.getPieceTable();
    // Two pieces need three boundaries, here 0, 6 and 12, so the count is one more than the number
    // of valid getPCDAt() indexes.
    ASSERT_EQ(pieces.getCPCount(), 3u);
    EXPECT_EQ(pieces.getPCDAt(0).fUnicode, 0);
    EXPECT_EQ(pieces.getPCDAt(0).fc, 1024u);
    EXPECT_EQ(pieces.getPCDAt(0).prm, 0x0120);
    EXPECT_EQ(pieces.getPCDAt(1).fUnicode, 1);
    EXPECT_EQ(pieces.getPCDAt(1).prm, 0x0005);
    // The story length counts characters, not bytes: 6 from the 8-bit piece plus 6 from the UTF-16
    // piece.
    EXPECT_EQ(text.getStoryLength(eMainText), 12u);

    WrdDocumentWalk walk;
    walkWordDocument(file.data(), static_cast<uint32_t>(file.size()), walk);
    // The walk joins "Hello " from the 8-bit piece and the rest from the UTF-16 piece into one
    // string. The pieces are not adjacent in the stream: the first ends at 1024 + 6 = 1030 and the
    // second starts at 1100.
    EXPECT_EQ(walk.stories[0], u"Hello w\u00f6rld\r");
    EXPECT_NE(walk.structure.find("piece 0 cp 0-6 fc 1024 8bit prm 0x0120\n"), std::string::npos);
    EXPECT_NE(walk.structure.find("piece 1 cp 6-12 fc 1100 utf16 prm 0x0005\n"), std::string::npos);
}

TEST(WordParser, ChoosesTheTableStream)
{
    // Every row expects the same text, whichever table stream holds the piece table and whether or
    // not the other one is there too.
    struct Case
    {
        bool use0Table;
        bool both;
        const char16_t* text;
    } cases[] = {{false, false, u"Hello w\u00f6rld\r"}, {true, false, u"Hello w\u00f6rld\r"},
                 {false, true, u"Hello w\u00f6rld\r"}, {true, true, u"Hello w\u00f6rld\r"}};
    for (const Case& c : cases) {
        FastSaved doc;
        doc.use0Table = c.use0Table;
        doc.bothTables = c.both;
        const Bytes file = doc.build();
        WrdDocumentWalk walk;
        walkWordDocument(file.data(), static_cast<uint32_t>(file.size()), walk);
        EXPECT_EQ(walk.stories[0], c.text) << c.use0Table << c.both;
    }
    // Only one table stream, while the flag names the other: the one there is used.
    for (bool use0 : {false, true}) {
        FastSaved doc;
        doc.use0Table = use0;
        doc.flagNamesOther = true;
        const Bytes file = doc.build();
        WrdDocumentWalk walk;
        walkWordDocument(file.data(), static_cast<uint32_t>(file.size()), walk);
        EXPECT_EQ(walk.stories[0], u"Hello w\u00f6rld\r") << use0;
        // The structure prints the flag as stored, not the stream that was used in its place: a
        // document with only 0Table still reports 1 here.
        EXPECT_NE(walk.structure.find(use0 ? "fWhichTblStm 1" : "fWhichTblStm 0"), std::string::npos);
    }
}

TEST(WordParser, TextBudgets)
{
    const Bytes file = FastSaved().build();
    WrdParser parser;
    ASSERT_EQ(parser.openInBuf(file.data(), static_cast<uint32_t>(file.size())), 0);
    WrdRdrText reader(*parser.getWordDocumentStream());
    parser.parse(reader);

    // No buffer, nothing asked: a 512-byte buffer and the rest of the piece.
    WrdText whole(eMainText, 0, 0);
    // The story has 12 characters, but the first piece ends at 6, so the fetch stops there with
    // most of the buffer unused.
    reader.getText(whole);
    EXPECT_EQ(whole.text.m_capacity, 512u);
    EXPECT_EQ(whole.text.m_length, 6u);
    EXPECT_EQ(whole.text.m_encoding, CharacterEncoding_cp1252Ansi);
    EXPECT_EQ(textOf(whole), "Hello ");

    // A buffer and nothing asked: as much as its capacity holds.
    WrdText small(eMainText, 6, 0);
    // Capacity is in bytes while length is in characters. Position 6 starts the UTF-16 piece, so 4
    // bytes hold 2 characters.
    small.text.allocBuffer(4, true);
    reader.getText(small);
    EXPECT_EQ(small.text.m_encoding, CharacterEncoding_utf16);
    EXPECT_EQ(small.text.m_length, 2u);
    EXPECT_EQ(textOf(small), "w?");

    // n characters: one piece per call, continued by the next call.
    WrdText asked(eMainText, 3, 100);
    // 100 characters are asked for from position 3, and the piece ending at 6 has only 3 left.
    reader.getText(asked);
    EXPECT_EQ(textOf(asked), "lo ");
    // m_tag is the position to read from, and the caller moves it on: 3 + 3 read = 6. m_length has
    // to be set again as well, because the last fetch replaced the count asked for with the count
    // delivered.
    asked.text.m_tag = 6;
    asked.text.m_length = 100;
    reader.getText(asked);
    EXPECT_EQ(asked.text.m_length, 6u);
    EXPECT_EQ(textOf(asked), "w?rld\r");

    // Valid positions are 0 to 11, so 12, the story's length, is the first that throws.
    WrdText past(eMainText, 12, 1);
    EXPECT_EQ(thrown([&] { reader.getText(past); }), 1005);
    // Stories are numbered 0 to 7, so 8 is the first value outside the range. It gets a different
    // code from a bad position.
    WrdText badStory(static_cast<TextTypeEnums>(8), 0, 1);
    EXPECT_EQ(thrown([&] { reader.getText(badStory); }), 1004);
    WrdText emptyStory(eFootnoteText, 0, 5);
    // An empty story does not throw, even though position 0 is already at its end. Since m_length
    // still holds the 5 asked for, a caller cannot take it as a count of characters read.
    reader.getText(emptyStory);
    EXPECT_EQ(emptyStory.text.m_length, 5u); // left as it was
}

TEST(WordParser, RelativeCPsAndClosing)
{
    const Bytes file = readFile(kData + "stories.doc");
    ASSERT_FALSE(file.empty());
    WrdParser parser;
    ASSERT_EQ(parser.openInBuf(file.data(), static_cast<uint32_t>(file.size())), 0);
    // The main text is 111 characters long, so 111 is both its end and the start of story 1.
    // Without moveEnd it stays in story 0 as 111, and with moveEnd it becomes 0 in story 1. In the
    // same way 128 with moveEnd is 0 in story 2, since story 1 covers 128 - 111 = 17 characters.
    struct Case
    {
        uint32_t cp;
        bool moveEnd;
        int story;
        uint32_t relative;
    } cases[] = {{0, false, 0, 0},    {111, false, 0, 111}, {111, true, 1, 0},
                 {112, false, 1, 1},  {218, false, 6, 16},  {128, true, 2, 0}};
    for (const Case& c : cases) {
        // The conversion overwrites both the position and the story, so it works on a copy and the
        // row's own value stays available for the failure message.
        uint32_t cp = c.cp;
        TextTypeEnums story = eMacroText;
        parser.convertToRelativeCP(cp, story, c.moveEnd);
        EXPECT_EQ(story, c.story) << c.cp;
        EXPECT_EQ(cp, c.relative) << c.cp;
    }
    uint32_t far = 300;
    TextTypeEnums story;
    EXPECT_EQ(thrown([&] { parser.convertToRelativeCP(far, story, false); }), 1005);
    parser.closeDoc();
    EXPECT_FALSE(parser.isOpen());
    // A second close must be harmless.
    parser.closeDoc();
    EXPECT_EQ(parser.getFib().wIdent, 0xA5EC); // the FIB keeps its values
}

// doc-fib's structure and every story's text equal the independent walker's.
TEST(WordParser, MatchesTheIndependentWalker)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const std::string& path : {kData + "text.doc", kData + "stories.doc", kTiny}) {
        const Bytes file = readFile(path);
        ASSERT_FALSE(file.empty()) << path;
        WrdDocumentWalk walk;
        walkWordDocument(file.data(), static_cast<uint32_t>(file.size()), walk);
        std::string expected;
        ASSERT_EQ(capture({ZV_PYTHON, kHere + "doc_walk.py", path}, expected), 0) << expected;
        EXPECT_EQ(walk.structure, expected) << path;

        std::string expectedText;
        ASSERT_EQ(capture({ZV_PYTHON, kHere + "doc_walk.py", "--text", path}, expectedText), 0) << expectedText;
        std::string text;
        // Builds the listing in the script's own format: story name, length in UTF-16 units, then
        // the text in hex. Empty stories get no line. The comparison is of whole strings, so a
        // change to spacing or line ends has to be made on both sides.
        for (int k = 0; k < 8; ++k)
            if (!walk.stories[k].empty())
                text += std::string("story ") + wordStoryName(k) + " " + std::to_string(walk.stories[k].size()) +
                        " " + hexOf(walk.stories[k]) + "\n";
        EXPECT_EQ(text, expectedText) << path;
    }
}

// Guards the fixtures themselves. The comparison with the walker would still pass if a regenerated
// document had lost its several pages, stories or text boxes, and would then cover less.
TEST(WordParser, FixturesHaveWhatTheyWereMadeFor)
{
    const Bytes text = readFile(kData + "text.doc");
    WrdDocumentWalk walk;
    walkWordDocument(text.data(), static_cast<uint32_t>(text.size()), walk);
    // Several disk pages of each kind.
    EXPECT_NE(walk.structure.find("bte chpx 3 "), std::string::npos);
    EXPECT_NE(walk.structure.find("bte papx 3 "), std::string::npos);
    // The é and the euro sign exist in Windows-1252 but the omega does not, so this text cannot be
    // stored wholly as 8-bit characters.
    EXPECT_NE(walk.stories[0].find(u"caf\u00e9 \u20ac5 \u03a9"), std::u16string::npos);

    const Bytes stories = readFile(kData + "stories.doc");
    WrdDocumentWalk s;
    walkWordDocument(stories.data(), static_cast<uint32_t>(stories.size()), s);
    for (int k : {0, 1, 2, 4, 5, 6})
        EXPECT_FALSE(s.stories[k].empty()) << k;
    EXPECT_NE(s.structure.find("section 1 "), std::string::npos);
    EXPECT_NE(s.structure.find("textbox textboxes 0 boxes 1 shape "), std::string::npos);
}

// Damaged variants made by make_damaged_docs.py each end with their code
// and give the message doc-fib prints.
TEST(WordParser, DamagedDocuments)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-word-damaged");
    std::string log;
    ASSERT_EQ(capture({ZV_PYTHON, kHere + "make_damaged_docs.py", dir}, log), 0) << log;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string line;
    int cases = 0;
    while (std::getline(manifest, line)) {
        std::istringstream in(line);
        std::string name, message;
        int code = 0;
        in >> name >> code;
        // What is left of the line after the name and code is the message, still with its leading
        // space. The erase below removes that, and leaves an empty string if there are only
        // spaces.
        std::getline(in, message);
        message.erase(0, message.find_first_not_of(' '));
        const Bytes file = readFile(dir + "/" + name + ".doc");
        ASSERT_FALSE(file.empty()) << name;
        WrdDocumentWalk walk;
        // walk is declared outside the lambda so that whatever was filled in before the exception
        // is still there for describeWordError(), which takes it along with the code.
        const int got = thrown([&] { walkWordDocument(file.data(), static_cast<uint32_t>(file.size()), walk); });
        EXPECT_EQ(got, code) << name;
        EXPECT_EQ(describeWordError(got, walk), message) << name;
        ++cases;
    }
    // Also catches a manifest that is missing or cut short, since the loop would then run too few
    // times without any other failure.
    EXPECT_EQ(cases, 11);
    zvtest::runCommand({"rm", "-rf", dir});
}

TEST(WordParser, RejectsWhatIsNotAWordDocument)
{
    // The magic is 0xA5EC, stored as the bytes EC A5. A missing stream, a wrong magic and a stream
    // too short to hold it all give 8003. The last row passes the magic and then runs out of
    // header, which gives 2001 instead.
    struct Case
    {
        const char* name;
        Bytes bytes;
        int code;
    } cases[] = {
        {"not a compound file", Bytes(600, 'x'), 3},
        {"no WordDocument", compoundFile({{"1Table", Bytes(100, 0)}}), 8003},
        {"wrong magic", compoundFile({{"WordDocument", Bytes(100, 0)}, {"1Table", Bytes(10, 0)}}), 8003},
        {"one byte", compoundFile({{"WordDocument", Bytes(1, 0xEC)}, {"1Table", Bytes(10, 0)}}), 8003},
        {"header cut", compoundFile({{"WordDocument", Bytes{0xEC, 0xA5, 0xC1, 0}}, {"1Table", Bytes(10, 0)}}), 2001},
    };
    for (Case& c : cases) {
        WrdDocumentWalk walk;
        EXPECT_EQ(thrown([&] { walkWordDocument(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), walk); }),
                  c.code)
            << c.name;
    }
}

} // namespace

}  // namespace word_parser_test

// The Word that wrote a file the reader does not read: the plain files of
// Word 1.x, 2.0, for DOS and for the Macintosh by their first bytes, the
// compound files of Word 6.0 and 95 by their main stream's version; Word 97
// and other files are not named.
TEST(WordFileVersion, EarlierWordsAreNamed)
{
    const std::string dir = zvtest::makeTempDir("zvwordversion");
    ASSERT_FALSE(dir.empty());
    struct Case
    {
        const char* what;
        std::string bytes;   // a plain file's bytes, or a compound file's
        bool compound;       // main stream (empty: no "WordDocument")
        const char* version;
    };
    // Writes four 16-bit words, low byte first, as the start of a main stream: 0xA5DC with 101
    // begins DC A5 65 00.
    auto fib = [](uint16_t ident, uint16_t nFib) {
        std::string b;
        for (uint16_t w : {ident, nFib, uint16_t(0x8000), uint16_t(0x0409)})
            b += char(w & 0xFF), b += char(w >> 8);
        return b;
    };
    // The binary rows give their length of 10 explicitly, because a string built from the literal
    // alone would end at its first zero byte. The last row is just the compound file signature and
    // two zeros, which must give an empty name rather than an exception.
    const Case cases[] = {
        {"Word 1.x", std::string("\x9B\xA5\x21\x00\x00\x00\x00\x00\x00\x00", 10), false, "Word 1.0"},
        {"Word 2.0", std::string("\xDB\xA5\x2D\x00\x00\x00\x09\x04\x00\x00", 10), false, "Word 2.0"},
        {"Word for DOS", std::string("\x31\xBE\x00\x00\x00\xAB\x00\x00\x00\x00", 10), false, "Word for DOS"},
        {"Word for the Macintosh", std::string("\xFE\x37\x00\x1C\x00\x00\x00\x00\x00\x00", 10), false,
         "Word for the Macintosh"},
        {"text", "Plain words of a text file", false, ""},
        {"Word 6.0", fib(0xA5DC, 101), true, "Word 6.0"},
        {"Word 95", fib(0xA5DC, 104), true, "Word 95"},
        {"Word 97", fib(0xA5EC, 193), true, ""},
        {"another compound file", "", true, ""},
        {"a damaged compound file", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00", 10), false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = dir + "/file.doc";
        // Each case reuses the same path, and opening with "w+b" empties what the previous one
        // left. The mode also allows reading, as the storage is created on this same handle.
        FILE* f = std::fopen(path.c_str(), "w+b");
        ASSERT_TRUE(f);
        if (c.compound)
        {
            SsrwOORootStorage root;
            root.createInStream(f);
            static const unsigned short kMain[] = {'W', 'o', 'r', 'd', 'D', 'o', 'c', 'u', 'm', 'e', 'n', 't', 0};
            static const unsigned short kOther[] = {'O', 't', 'h', 'e', 'r', 0};
            // The length is passed by pointer, so it needs a variable. The fallback of 4 matches
            // the four 'x' bytes used as the body when a row has no bytes.
            uint32_t n = uint32_t(c.bytes.size() ? c.bytes.size() : 4);
            const std::string body = c.bytes.empty() ? std::string(4, 'x') : c.bytes;
            root.createWholeStream(c.bytes.empty() ? kOther : kMain, body.data(), &n);
            root.close(false);
        }
        else
            std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        // The storage is finished before its handle is closed, and the handle is closed before the
        // check opens the file by path, so that buffered bytes have reached it.
        std::fclose(f);
        EXPECT_EQ(wrdEarlierWordVersion(path), c.version);
    }
    // A file that cannot be found gives the same empty string as one that is not recognised, so
    // callers cannot tell the two apart from the result.
    EXPECT_EQ(wrdEarlierWordVersion(dir + "/missing.doc"), "");
}

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/SCRFilter.h"
#include "engines/wordprocessing/filters/WordDocFilterReader.h"
#include "engines/wordprocessing/filters/tests/DocBytes.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_Font.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/SC_StyleNames.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "formats/word/WrdAssociatedStrings.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdOptimizedBinaryWriter.h"
#include "formats/word/WrdDropCap.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"

namespace doc_load_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;
using ORX::WrdFilter::DocLoad;
using ORX::WrdFilter::SCRFilter;

namespace {

const std::string kWordData = ZV_SOURCE_DIR "/formats/word/tests/data/";
const std::string kWordTests = ZV_SOURCE_DIR "/formats/word/tests/";

ORX::zvstring units(const std::u16string& s)
{
    return ORX::zvstring(s.begin(), s.end());
}

std::u16string storyUnits(const SC_Story& story)
{
    std::u16string out;
    const SC_DocumentText& text = story.GetDocText();
    for (auto it = text.CharBegin(); it != text.CharEnd(); ++it)
        out += static_cast<char16_t>(**it);
    return out;
}

template <class F> int thrown(F f)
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

struct File
{
    FILE* f;
    explicit File(const std::string& path, const char* mode = "rb") : f(std::fopen(path.c_str(), mode)) {}
    explicit File(FILE* file) : f(file) {}
    ~File()
    {
        if (f)
            std::fclose(f);
    }
};

std::unique_ptr<Scribent_DOM> load(FILE* file, const std::u16string& password, int& status)
{
    return DocLoad(file, units(password), status);
}

// What a loaded document must keep whatever the file held (the per-paragraph
// mark check aside: section and cell marks end paragraphs of a .doc too).
std::string faults(Scribent_DOM& document)
{
    document.Validate();
    std::string found = zvwp::CheckInvariants(document, false);
    const SC_HeadersAndFootersStory& headers = document.HeadersAndFootersStory();
    int32_t previous = 0;
    const ChVector<int32_t>& cps = headers.PositionTable().cps;
    for (uint32_t i = 0; i < cps.m_count; ++i)
    {
        if (cps[i] < previous || cps[i] > static_cast<int32_t>(headers.GetDocText().GetNumChars()))
            found += "header position " + std::to_string(i) + " out of order; ";
        previous = cps[i];
    }
    return found;
}

std::string runTool(const std::vector<std::string>& argv, const std::string& dir)
{
    static int calls = 0;
    const std::string out = dir + "/out" + std::to_string(++calls) + ".txt";
    if (zvtest::runCommand(argv, out, 300) != 0)
        return std::string();
    return zvtest::readFile(out);
}

// The stories of doc_walk.py --text: NAME -> UTF-16 text.
std::u16string walkedStory(const std::string& walked, const std::string& name)
{
    std::istringstream lines(walked);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::string kind, story, count, hex;
        fields >> kind >> story >> count >> hex;
        if (kind != "story" || story != name)
            continue;
        std::u16string out;
        for (size_t i = 0; i + 3 < hex.size(); i += 4)
        {
            const unsigned lo = std::stoul(hex.substr(i, 2), nullptr, 16);
            const unsigned hi = std::stoul(hex.substr(i + 2, 2), nullptr, 16);
            out += static_cast<char16_t>(lo | hi << 8);
        }
        return out;
    }
    return std::u16string();
}

std::u16string asWord(std::u16string text)
{
    for (char16_t& c : text)
    {
        if (c == 0x2029)
            c = 13;
        else if (c == 0x2028)
            c = 11;
    }
    return text;
}

// A .doc written by the project's writer: main text "Line" VT "break" CR
// then three special characters and " after" CR; the special characters in a
// run of their own.
void writeSpecialsDoc(FILE* out)
{
    const std::u16string text = u"Line\vbreak\r\x01\x01\x01 after\r";
    std::vector<unsigned short> buffer(text.begin(), text.end());
    WrdBinaryWriter writer;
    writer.start(out);
    WrdText t(eMainText, 0, 0);
    t.text.setBuffer(buffer.data(), static_cast<uint32_t>(buffer.size()), CharacterEncoding_utf16);
    t.text.m_tag = 0;
    t.text.m_length = static_cast<uint32_t>(buffer.size());
    writer.write(t);
    struct Piece
    {
        uint32_t cp, length;
        bool special;
    };
    for (const Piece& piece : {Piece{0, 11, false}, Piece{11, 3, true}, Piece{14, 7, false}})
    {
        WrdCharacterProperties* properties = new WrdCharacterProperties();
        WrdCharacterProperties* revision = new WrdCharacterProperties();
        if (piece.special)
            properties->setSpecialCharacter(1);
        WrdCharacterTextRun run(eMainText, piece.cp, properties, revision, true);
        run.length = piece.length;
        writer.write(run);
    }
    writer.finish();
    ASSERT_EQ(std::fflush(out), 0);
}

// A Word main text as the engine shows it: each field's code (begin mark to
// separator, fields nested in it included) and end mark dropped, a field
// without separator shown as U+8709.
std::u16string fieldResultsOnly(const std::u16string& word)
{
    std::u16string out;
    std::vector<bool> inCode; // per open field
    size_t coding = 0;        // open fields still in their code
    for (char16_t c : word)
    {
        if (c == 0x13)
        {
            inCode.push_back(true);
            ++coding;
            continue;
        }
        if (c == 0x14 && !inCode.empty() && inCode.back())
        {
            inCode.back() = false;
            --coding;
            continue;
        }
        if (c == 0x15 && !inCode.empty())
        {
            const bool noResult = inCode.back();
            inCode.pop_back();
            if (noResult)
            {
                --coding;
                if (coding == 0)
                    out += u'\u8709';
            }
            continue;
        }
        if (coding == 0)
            out += c;
    }
    return out;
}

// The number of row ends a table import dropped from a Word text: the
// imported text must be the Word text with its cell marks as paragraph marks
// and some cell or paragraph marks left out (-1 when it is not).
size_t droppedRowEnds(const std::u16string& word, const std::u16string& imported)
{
    size_t j = 0, dropped = 0;
    for (size_t i = 0; i < word.size(); ++i)
    {
        const char16_t c = word[i] == 7 ? u'\r' : word[i];
        if (j < imported.size() && imported[j] == c)
            ++j;
        else if (c == u'\r')
            ++dropped;
        else
            return static_cast<size_t>(-1);
    }
    return j == imported.size() ? dropped : static_cast<size_t>(-1);
}

struct Recorder : ORX::Scribent_Symbian::iSCRFilter::iSCRFilterProgress
{
    std::vector<uint32_t> values;
    void Update(uint32_t percent) override { values.push_back(percent); }
    void Warn(const CsString&) override {}
};

} // namespace

// Each fixture loads keeping the model's invariants, and its two stories hold
// what an independent walker of the file reads, paragraph marks and line
// breaks as Unicode separators.
TEST(DocLoad, FixturesLoadWithTheirStories)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-docload");
    for (const char* name : {"text", "stories", "chars", "paras", "lists", "tables", "sections", "styles",
                             "pictures", "marks", "docinfo"})
    {
        SCOPED_TRACE(name);
        const std::string path = kWordData + name + ".doc";
        std::unique_ptr<Scribent_DOM> doc = DocLoad(path);
        ASSERT_TRUE(doc);
        EXPECT_EQ("", faults(*doc));
        EXPECT_FALSE(doc->GetTransactionManager().HasOpenTransaction());
        EXPECT_FALSE(doc->CanUndo());
        ASSERT_NE(doc->pictureAccessor(), nullptr);
        const std::string walked = runTool({ZV_PYTHON, kWordTests + "doc_walk.py", "--text", path}, dir);
        ASSERT_FALSE(walked.empty());
        const std::u16string main = asWord(storyUnits(doc->MainTextStory()));
        if (std::string(name) != "tables")
            EXPECT_EQ(fieldResultsOnly(walkedStory(walked, "main")), main);
        else
            EXPECT_EQ(doc->MainTextStory().TableRowList().size(), droppedRowEnds(walkedStory(walked, "main"), main));
        std::u16string headers = walkedStory(walked, "headers");
        if (headers.empty() || headers.back() != 13)
            headers += u'\r';
        EXPECT_EQ(headers, asWord(storyUnits(doc->HeadersAndFootersStory())));
    }
}

// Line breaks and paragraph marks become separators; each special character
// gets a one-character run that text typed beside it does not join, and the
// runs around them stay expandable.
TEST(DocLoad, ControlAndSpecialCharacters)
{
    File out(std::tmpfile());
    writeSpecialsDoc(out.f);
    int status = -9;
    std::unique_ptr<Scribent_DOM> doc = load(out.f, u"", status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(doc);
    EXPECT_EQ(u"Line\u2028break\u2029\x01\x01\x01 after\u2029", storyUnits(doc->MainTextStory()));
    EXPECT_EQ("", faults(*doc));
    std::vector<std::string> runs;
    for (auto it = doc->MainTextStory().RunList().begin(); it != doc->MainTextStory().RunList().end(); ++it)
        runs.push_back(std::to_string((*it)->Anchor()) + "+" + std::to_string((*it)->NumChars()) +
                       ((*it)->IsExpandable() ? "" : " fixed"));
    EXPECT_EQ((std::vector<std::string>{"0+11", "11+1 fixed", "12+1 fixed", "13+1 fixed", "14+7"}), runs);
}

// The floating text box of stories.doc is anchored by an opaque shape run of
// one character at its anchor's position (after the runs of its footnote,
// endnote and comment references), which shows its paragraph of the text
// boxes' story (it showed none); its header keeps its text.
TEST(DocLoad, ShapeAnchorsAndHeaders)
{
    std::unique_ptr<Scribent_DOM> doc = DocLoad(kWordData + "stories.doc");
    SC_OpaqueRunList& opaque = doc->MainTextStory().OpaqueList();
    ASSERT_EQ(opaque.size(), 4u);
    SC_BaseRunList::iterator last = opaque.begin();
    for (int i = 0; i < 3; ++i)
        ++last;
    Smart_ptr<SC_OpaqueRun> anchor = opaque.RunAt(last);
    EXPECT_EQ(anchor->DataTypeId(), eOpaqueDocShapeAnchor);
    EXPECT_EQ(anchor->NumChars(), 1u);
    WordShapeAddress* address = dynamic_cast<WordShapeAddress*>(anchor->Data());
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->GetSchemaAddress()->cp, anchor->Anchor());
    EXPECT_EQ(doc->MainTextStory().GetDocText().GetChar(anchor->Anchor()), 8u);
    const SC_NoteTextRange box = address->TextBoxRange();
    ASSERT_NE(box.document, nullptr);
    ASSERT_LT(box.start, box.end);
    EXPECT_EQ(u"Text box text\u2029",
              storyUnits(box.document->MainTextStory()).substr(box.start, box.end - box.start));
    const std::u16string headers = storyUnits(doc->HeadersAndFootersStory());
    EXPECT_EQ(0u, headers.find(u"Header text\u2029"));
    EXPECT_NE(std::u16string::npos, headers.find(u"Footer text\u2029"));
    EXPECT_GE(doc->HeadersAndFootersStory().GetNumberOfSections(), 1u);
    ASSERT_TRUE(doc->GetDocumentProperties());
    EXPECT_EQ(doc->GetDocumentProperties()->getDefaultTabWidth(), 709); // 1.25 cm, as LibreOffice wrote it
}

// The values a load reports: 1, 2, the paragraph pass within 3-13, 13, the
// character pass within 13-23, then 23, 24, 25, 30, the table import within
// 30-98, then 98, 99, 100.
TEST(DocLoad, ProgressValues)
{
    File file(kWordData + "text.doc");
    Recorder progress;
    int status = 0;
    std::unique_ptr<Scribent_DOM> doc = DocLoad(file.f, ORX::zvstring(), status, &progress);
    ASSERT_TRUE(doc);
    const std::vector<uint32_t>& v = progress.values;
    ASSERT_GE(v.size(), 12u);
    EXPECT_EQ(1u, v[0]);
    EXPECT_EQ(2u, v[1]);
    EXPECT_EQ((std::vector<uint32_t>{98, 99, 100}), std::vector<uint32_t>(v.end() - 3, v.end()));
    const auto tables = std::find(v.begin(), v.end(), 30u);
    ASSERT_NE(tables, v.end());
    EXPECT_EQ((std::vector<uint32_t>{23, 23, 24, 25}), std::vector<uint32_t>(tables - 4, tables));
    // One value per paragraph and step of the import.
    EXPECT_GT(v.end() - 3 - tables, 10);
    size_t i = 2;
    for (; i < v.size() && v[i] < 13; ++i)
        EXPECT_GE(v[i], 3u);
    ASSERT_LT(i + 1, v.size());
    EXPECT_EQ(13u, v[i]);
    EXPECT_EQ(13u, v[i + 1]);
    for (size_t j = 1; j < v.size(); ++j)
        EXPECT_LE(v[j - 1], v[j]) << j;
    EXPECT_GT(v.size(), 12u); // the passes reported values of their own
}

// Protected documents: -1 without a password, -2 with a wrong one, loaded
// with the right one (RC4 CryptoAPI with characters above U+00FF, and XOR).
TEST(DocLoad, Passwords)
{
    struct Case
    {
        std::string path;
        std::u16string password;
        std::u16string start;
    };
    std::vector<Case> cases = {{kWordData + "lo-rc4.doc", u"\u00e4\u20ac-Zelvane", u"Zelvane compound-file fixture"}};
    const bool xor_ = zvtest::haveTool("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-docload-xor");
    if (xor_)
    {
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kWordTests + "make_xor_doc.py", kWordData + "text.doc",
                                         dir + "/xor.doc", "Secret1"},
                                        dir + "/log.txt"));
        cases.push_back({dir + "/xor.doc", u"Secret1", u"0. alpha bravo"});
    }
    else if (zvtest::underCi())
        FAIL() << zvtest::missingToolMessage("python3-olefile");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        File file(c.path);
        ASSERT_NE(file.f, nullptr);
        int status = 0;
        EXPECT_FALSE(load(file.f, u"", status));
        EXPECT_EQ(status, -1);
        EXPECT_FALSE(load(file.f, u"wrong", status));
        EXPECT_EQ(status, -2);
        std::unique_ptr<Scribent_DOM> doc = load(file.f, c.password, status);
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(doc);
        EXPECT_EQ(0u, storyUnits(doc->MainTextStory()).find(c.start));
        EXPECT_EQ("", faults(*doc));
        // LoadFile itself refuses a file that does not open.
        SCRFilter filter;
        Scribent_DOM empty(new SC_StyleNames(), false);
        Recorder progress;
        EXPECT_EQ(1, thrown([&] { filter.LoadFile(file.f, empty, progress); }));
    }
}

// The interface's 16-byte form of the open password.
TEST(SCRFilter, SixteenBytePassword)
{
    struct Case
    {
        std::u16string password;
        std::vector<unsigned char> bytes;
    };
    const std::vector<Case> cases = {
        {u"", {}},
        {u"ab", {'a', 'b'}},
        {u"\u00e4\u20ac\u4100", {0xE4, 0xAC, 0x41}},
        {u"0123456789abcdefXYZ", {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'}},
    };
    SCRFilter filter;
    filter.SetOpenPassword(units(u"a longer password first"));
    for (const Case& c : cases)
    {
        filter.SetOpenPassword(units(c.password));
        std::vector<unsigned char> expected = c.bytes;
        expected.resize(16, 0);
        EXPECT_EQ(expected, std::vector<unsigned char>(filter.OpenPassword16(), filter.OpenPassword16() + 16));
        EXPECT_EQ(units(c.password), filter.OpenPassword());
    }
}

// A document with a write reservation (written here by the project's writer
// over a plain source): CheckRestrictions reports it, ModifyAllowed compares
// the reservation password exactly; a plain document allows any password.
TEST(SCRFilter, WriteReservation)
{
    File source(std::tmpfile());
    writeSpecialsDoc(source.f);
    File reserved(std::tmpfile());
    {
        WrdOptimizedBinaryWriter writer;
        writer.start(source.f, reserved.f, nullptr);
        writer.update(true);
        const std::u16string text = u"Line\vbreak\r\x01\x01\x01 after\r";
        std::vector<unsigned short> buffer(text.begin(), text.end());
        WrdText t(eMainText, 0, 0);
        t.text.setBuffer(buffer.data(), static_cast<uint32_t>(buffer.size()), CharacterEncoding_utf16);
        t.text.m_tag = 0;
        t.text.m_length = static_cast<uint32_t>(buffer.size());
        writer.write(t);
        WrdAssociatedStrings strings;
        const unsigned short reserve[] = {'R', 'e', 's', 'e', 'r', 'v', 'e', 0xE9};
        strings.getStringReference(WrdAssociatedStrings::eAssocMax).append(reserve, 8);
        writer.write(strings);
        writer.finish();
        ASSERT_EQ(std::fflush(reserved.f), 0);
    }
    SCRFilter filter;
    bool writeReservation = false, readOnly = true;
    EXPECT_EQ(0, filter.CheckRestrictions(&reserved.f, writeReservation, readOnly));
    EXPECT_TRUE(writeReservation);
    EXPECT_FALSE(readOnly);
    EXPECT_TRUE(filter.ModifyAllowed(reserved.f, units(u"Reserve\u00e9")));
    EXPECT_FALSE(filter.ModifyAllowed(reserved.f, units(u"reserve\u00e9")));
    EXPECT_FALSE(filter.ModifyAllowed(reserved.f, units(u"Reserve")));
    EXPECT_FALSE(filter.ModifyAllowed(reserved.f, ORX::zvstring()));

    EXPECT_EQ(0, filter.CheckRestrictions(&source.f, writeReservation, readOnly));
    EXPECT_FALSE(writeReservation);
    EXPECT_TRUE(filter.ModifyAllowed(source.f, units(u"anything")));

    // An encrypted file that does not open with the filter's password.
    File rc4(kWordData + "lo-rc4.doc");
    EXPECT_EQ(-1, filter.CheckRestrictions(&rc4.f, writeReservation, readOnly));
    EXPECT_FALSE(filter.ModifyAllowed(rc4.f, ORX::zvstring()));

    if (zvtest::haveTool("python3-olefile"))
    {
        const std::string dir = zvtest::makeTempDir("zvtest-docload-reserved");
        const std::string path = dir + "/reserved.doc";
        std::vector<unsigned char> bytes;
        std::fseek(reserved.f, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(std::ftell(reserved.f)));
        std::fseek(reserved.f, 0, SEEK_SET);
        ASSERT_EQ(bytes.size(), std::fread(bytes.data(), 1, bytes.size(), reserved.f));
        {
            std::ofstream copy(path, std::ios::binary);
            copy.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        EXPECT_NE(std::string::npos, runTool({ZV_PYTHON, kWordTests + "doc_walk.py", path}, dir)
                                         .find("fWriteReservation 1"));
    }

    // The reserved document named a Word 2000 file (nProduct 0x2000) whose
    // document properties record is 594 bytes, a size that version never
    // writes: the record's reading fails (2001), which the load absorbs.
    // The protection tests take the two flags from the file information
    // block and the document opens with its text; the file failed to open.
    std::string bytes;
    std::fseek(reserved.f, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(std::ftell(reserved.f)));
    std::fseek(reserved.f, 0, SEEK_SET);
    ASSERT_EQ(bytes.size(), std::fread(&bytes[0], 1, bytes.size(), reserved.f));
    // The WordDocument stream starts a sector with the block's mark.
    size_t fib = 512;
    while (fib + 0x19A <= bytes.size() && !(uint8_t(bytes[fib]) == 0xEC && uint8_t(bytes[fib + 1]) == 0xA5))
        fib += 512;
    ASSERT_LE(fib + 0x19A, bytes.size());
    const auto le32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    ASSERT_GE(le32(fib + 0x196), 594u);
    bytes[fib + 4] = 0x00;
    bytes[fib + 5] = 0x20;
    const uint32_t odd = 594;
    for (int i = 0; i < 4; ++i)
        bytes[fib + 0x196 + i] = char((odd >> (8 * i)) & 0xFF);
    File odd594(fmemopen(&bytes[0], bytes.size(), "rb"));
    writeReservation = false;
    readOnly = true;
    EXPECT_EQ(0, filter.CheckRestrictions(&odd594.f, writeReservation, readOnly));
    EXPECT_TRUE(writeReservation);
    EXPECT_FALSE(readOnly);
    EXPECT_TRUE(filter.ModifyAllowed(odd594.f, units(u"Reserve\u00e9")));
    EXPECT_FALSE(filter.ModifyAllowed(odd594.f, units(u"Reserve")));
    int status = -9;
    std::unique_ptr<Scribent_DOM> opened = load(odd594.f, u"", status);
    EXPECT_EQ(0, status);
    ASSERT_TRUE(opened);
    EXPECT_EQ(u"Line\u2028break\u2029\x01\x01\x01 after\u2029", storyUnits(opened->MainTextStory()));
}

// Damage the model cannot hold is repaired at the end of the load: runs
// past a shortened text, a section past the text, a gap between sections,
// header positions that decrease or run past the headers story, bookmarks
// and shape anchors past the text.
TEST(WordDocFilterReader, RepairRuns)
{
    std::unique_ptr<Scribent_DOM> doc =
        zvwp::DocumentBuilder().Paragraph("first").Section().Paragraph("second").Paragraph("third").Build();
    SC_Story& main = doc->MainTextStory();
    main.GetDocText().RemoveText(10, 9); // "first\nseco": no final mark, runs past the text
    SC_SectionList& sections = doc->SectionList();
    Smart_ptr<SC_Section> late(new SC_Section());
    late->SetTextOffsets2(40, 5);
    sections.AddSection(late);
    Smart_ptr<SC_Section> second = sections.RunAt(++sections.begin());
    second->SetTextOffsets2(second->Anchor() + 2, second->NumChars());
    WrdBookmark* bookmark = new WrdBookmark();
    bookmark->cpFirst = 3;
    bookmark->cpLim = 30;
    main.BookmarkList().AddBookmark(Smart_ptr<SC_BookmarkRun>(new SC_BookmarkRun(bookmark)));
    Smart_ptr<SC_OpaqueRun> shape(new SC_OpaqueRun(eOpaqueDocShapeAnchor));
    shape->SetTextOffsets2(25, 1);
    main.OpaqueList().AppendRun(shape);
    ChVector<int32_t>& cps = doc->HeadersAndFootersStory().PositionTable().cps;
    for (int32_t cp : {0, 0, 5, 2, -4, 90})
        cps.push_back(cp);
    EXPECT_NE("", faults(*doc));

    WordDocFilterReader::RepairRuns(*doc);
    EXPECT_EQ("", faults(*doc));
    EXPECT_EQ(u"first\u2029seco\u2029", storyUnits(main));
    EXPECT_EQ(0u, main.BookmarkList().size());
    EXPECT_EQ(0u, main.OpaqueList().size());
    EXPECT_EQ(2u, sections.size());
    EXPECT_EQ(8u, sections.RunAt(sections.begin())->NumChars()); // the gap joins the first section
    EXPECT_EQ((std::vector<int32_t>{0, 0, 1, 1, 1, 1}), std::vector<int32_t>(&cps[0], &cps[0] + cps.m_count));
    std::vector<std::string> paragraphs;
    for (auto it = main.ParagraphList().begin(); it != main.ParagraphList().end(); ++it)
        paragraphs.push_back(std::to_string((*it)->Anchor()) + "+" + std::to_string((*it)->NumChars()));
    // The clipped paragraph takes the mark added at the text's end.
    EXPECT_EQ((std::vector<std::string>{"0+6", "6+5"}), paragraphs);

    // An empty document gets a paragraph mark in each story and one section.
    Scribent_DOM empty(new SC_StyleNames(), false);
    empty.Reset();
    WordDocFilterReader::RepairRuns(empty);
    EXPECT_EQ("", faults(empty));
    EXPECT_EQ(1u, empty.SectionList().size());
}

// The damaged files of the Word reader's tests load repaired or end with the
// code the reader ends with.
TEST(DocLoad, DamagedFiles)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const char* script : {"make_damaged_docs.py", "make_damaged_runs.py"})
    {
        SCOPED_TRACE(script);
        const std::string dir = zvtest::makeTempDir("zvtest-docload-damaged");
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kWordTests + script, dir}, dir + "/log.txt"));
        std::ifstream manifest(dir + "/manifest.txt");
        std::string line;
        int cases = 0;
        while (std::getline(manifest, line))
        {
            std::istringstream in(line);
            std::string name;
            int code = 0;
            in >> name >> code;
            SCOPED_TRACE(name);
            ++cases;
            File file(dir + "/" + name + ".doc");
            ASSERT_NE(file.f, nullptr);
            std::unique_ptr<Scribent_DOM> doc;
            int status = 0;
            const int got = thrown([&] { doc = DocLoad(file.f, ORX::zvstring(), status); });
            if (got == 0)
            {
                ASSERT_TRUE(doc);
                EXPECT_EQ("", faults(*doc));
            }
            else
                EXPECT_EQ(code, got);
        }
        EXPECT_GT(cases, 0);
    }
}

namespace {

std::string fontName(Scribent_DOM& doc, uint32_t index)
{
    Smart_ptr<SC_Font> font = doc.GetFontTable()->GetFontAt(index);
    if (!font)
        return std::string();
    const CsString& name = font->GetFontFamilyName();
    std::string out;
    for (uint32_t i = 0; name.m_pBuffer && i < name.m_ulCount; ++i)
        out += name.m_pBuffer[i] < 0x80 ? static_cast<char>(name.m_pBuffer[i]) : '?';
    return out;
}

} // namespace

// The loaded formatting against LibreOffice's reading of the same file: per
// text portion font, size, bold, italic, underline and colour; per paragraph
// alignment, list membership and (outside lists, whose indents LibreOffice
// keeps in its numbering) indents and spacing.
TEST(DocLoad, FormattingAgreesWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zvtest-docload-lo");
    for (const char* name : {"text", "chars", "paras", "lists", "styles"})
    {
        SCOPED_TRACE(name);
        std::unique_ptr<Scribent_DOM> doc = DocLoad(kWordData + name + ".doc");
        const std::string out = dir + "/" + name + ".txt";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/engines/wordprocessing/model/tests/lo_styles.py",
                                         kWordData + name + ".doc", out},
                                        dir + "/log.txt", 300));
        // LibreOffice joins a drop cap's paragraph to the paragraph it begins:
        // that one's text starts at the drop cap.
        std::vector<uint32_t> starts, textStarts;
        SC_Story& main = doc->MainTextStory();
        uint32_t dropCap = UINT32_MAX;
        for (auto it = main.ParagraphList().begin(); it != main.ParagraphList().end(); ++it)
        {
            const SC_Paragraph& paragraph = static_cast<const SC_Paragraph&>(**it);
            const WrdParagraphProperties* word =
                main.ParagraphPropertyTable().Retrieve(paragraph.PropertiesIndex())->getVeltrixObject();
            if (word->getDropCap().dropCapType != 0)
            {
                dropCap = paragraph.Anchor();
                continue;
            }
            starts.push_back(paragraph.Anchor());
            textStarts.push_back(dropCap != UINT32_MAX ? dropCap : paragraph.Anchor());
            dropCap = UINT32_MAX;
        }
        std::ifstream in(out);
        std::string line;
        size_t paragraphs = 0, portions = 0;
        while (std::getline(in, line))
        {
            SCOPED_TRACE(line);
            std::istringstream fields(line);
            std::string kind;
            size_t index = 0;
            fields >> kind >> index;
            ASSERT_LT(index, starts.size());
            if (kind == "P")
            {
                int left = 0, first = 0, above = 0, below = 0, align = 0, listed = 0;
                fields >> left >> first >> above >> below >> align >> listed;
                Smart_ptr<SC_ParagraphProperties> p;
                SC_RunResolver::ResolvePara(*doc, 0, SC_CursorRange(starts[index], starts[index]), p);
                ASSERT_TRUE(p);
                // LibreOffice shows the start of a right-to-left paragraph as
                // its right edge; the file keeps the logical side.
                if (p->getVeltrixObject()->getBiDi() && (align == 0 || align == 2))
                    align = 2 - align;
                EXPECT_EQ(align, static_cast<int>(p->GetJustification()));
                EXPECT_EQ(listed != 0, p->IsInList());
                if (!listed)
                {
                    EXPECT_LE(std::abs(left - p->GetLeadingIndent()), 1);
                    EXPECT_LE(std::abs(first - p->GetFirstLineLeadingIndent()), 1);
                    EXPECT_LE(std::abs(above - static_cast<int>(p->GetSpaceBefore())), 1);
                    EXPECT_LE(std::abs(below - static_cast<int>(p->GetSpaceAfter())), 1);
                }
                ++paragraphs;
                continue;
            }
            uint32_t offset = 0, height = 0, bold = 0, italic = 0, underline = 0;
            std::string colour, font;
            fields >> offset >> height >> bold >> italic >> underline >> colour >> std::ws;
            std::getline(fields, font);
            font = font.substr(0, font.find(';'));
            Smart_ptr<SC_CharacterProperties> resolved;
            uint32_t length = 0;
            bool inserted = false, deleted = false;
            SC_RunResolver::ResolveChars(*doc, 0, textStarts[index] + offset, resolved, length, inserted, deleted);
            ASSERT_TRUE(resolved);
            Smart_ptr<SC_CharacterProperties> c(resolved->Clone());
            SC_RunResolver::setCharDefaults(*doc, *c);
            char hex[8];
            std::snprintf(hex, sizeof hex, "%06X", c->GetFontColor().HexValue());
            EXPECT_EQ(height, c->GetFontHeight());
            EXPECT_EQ(bold != 0, c->GetBold() == kPropsOn);
            EXPECT_EQ(italic != 0, c->GetItalic() == kPropsOn);
            EXPECT_EQ(underline != 0, c->GetUnderlined());
            EXPECT_EQ(colour, hex);
            EXPECT_EQ(font, fontName(*doc, c->GetFontTableIndex()));
            ++portions;
        }
        EXPECT_EQ(paragraphs, starts.size());
        EXPECT_GE(portions, paragraphs / 2);
    }
}

}  // namespace doc_load_test

namespace doc_load_test {

// A paragraph's tracked change of formatting whose modifiers after the mark
// set only what changed (alignment): the formatting shown is that laid over
// the formatting before the mark (the indent stays, the style too), which
// the paragraph keeps as its untracked set (the shown set held the
// alignment alone and lost the indent).
TEST(DocLoad, ParagraphChangeShowsTheFormerFormattingItLeavesOpen)
{
    const std::u16string units = u"Changed\rPlain\r";
    FILE* out = std::tmpfile();
    ASSERT_NE(nullptr, out);
    WrdBinaryWriter writer;
    writer.start(out);
    doc_bytes::writeStory(writer, eMainText, units);
    WrdCharacterTextRun characters(eMainText, 0, new WrdCharacterProperties(), new WrdCharacterProperties(), true);
    characters.length = static_cast<uint32_t>(units.size());
    writer.write(characters);
    WrdParagraphProperties* before = new WrdParagraphProperties();
    before->setJustification(eJustifyRight);
    before->setLeadingIndent(1440);
    WrdParagraphProperties* after = new WrdParagraphProperties();
    after->setRevisionMark(1);
    after->setAuthorIDForRevision(0);
    after->setJustification(eJustifyCenter);
    WrdParagraphTextRun changed(eMainText, 0, before, after, new WrdTableProperties(), new WrdTableProperties(), true);
    changed.length = 8;
    writer.write(changed);
    WrdParagraphTextRun plain(eMainText, 8, new WrdParagraphProperties(), new WrdParagraphProperties(),
                              new WrdTableProperties(), new WrdTableProperties(), true);
    plain.length = 6;
    writer.write(plain);
    writer.finish();
    const std::string bytes = doc_bytes::bytesOf(out);
    std::fclose(out);
    std::unique_ptr<Scribent_DOM> document = doc_bytes::loadBytes(bytes);
    ASSERT_TRUE(document);
    SC_Story& story = document->MainTextStory();
    const Smart_ptr<SC_Paragraph> first = story.ParagraphList().GetParagraphFromTextOffset(0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->IsTrackedPropertiesUsed());
    const WrdParagraphProperties* shown =
        story.ParagraphPropertyTable().Retrieve(first->PropertiesIndex())->getVeltrixObject();
    const WrdParagraphProperties* former =
        story.ParagraphPropertyTable().Retrieve(first->OriginalPropertiesIndex())->getVeltrixObject();
    ASSERT_TRUE(shown && former);
    EXPECT_EQ(eJustifyCenter, shown->getJustification());
    EXPECT_TRUE(shown->isLeadingIndentOverridden());
    EXPECT_EQ(1440, shown->getLeadingIndent());
    EXPECT_TRUE(shown->isParagraphStyleIndexOverridden());
    EXPECT_TRUE(shown->doRevisionsExist());
    EXPECT_EQ(eJustifyRight, former->getJustification());
    EXPECT_EQ(1440, former->getLeadingIndent());
}

}  // namespace doc_load_test

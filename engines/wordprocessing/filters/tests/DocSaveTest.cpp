// The .doc save of the word-processing engine: both roads with their
// progress values, what the writer receives (line breaks, gaps between
// runs, special characters on the road from the document alone), the
// rollback of the save's edits, the times a new file is dated with,
// and sources that cannot be read again or no longer fit the edited text.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/filters/WordNoteTexts.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"

namespace doc_save_test {

using namespace ORX::SCEngine;
using ORX::WrdFilter::DocLoad;
using ORX::WrdFilter::DocSave;

namespace {

const std::string kWordData = ZV_SOURCE_DIR "/formats/word/tests/data/";

class Recorder : public ORX::Scribent_Symbian::iSCRFilter::iSCRFilterProgress
{
public:
    void Update(uint32_t percent) override { values.push_back(percent); }
    void Warn(const CsString&) override {}
    std::vector<uint32_t> values;
};

// The bytes written into a temporary file by save.
template <class Save> std::string saved(Save save)
{
    FILE* out = std::tmpfile();
    if (!out)
        return std::string();
    save(out);
    std::string bytes;
    std::rewind(out);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0)
        bytes.append(buffer, n);
    std::fclose(out);
    return bytes;
}

std::unique_ptr<Scribent_DOM> loadBytes(const std::string& bytes)
{
    FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    int status = 0;
    std::unique_ptr<Scribent_DOM> document = DocLoad(f, ORX::zvstring(), status);
    std::fclose(f);
    return document;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string copyOf(const std::string& fixture, const std::string& dir)
{
    const std::string path = dir + "/" + fixture;
    writeFile(path, zvtest::readFile(kWordData + fixture));
    return path;
}

} // namespace

// The road from the document alone: the Part's progress values, character
// 11 for a manual line break and 13 for a paragraph mark, a gap between
// attribute runs written as a run of default properties.
TEST(DocSave, FromTheDocumentAlone)
{
    std::unique_ptr<Scribent_DOM> document =
        zvwp::DocumentBuilder()
            .Paragraph({{"ab", zvwp::kBold}, {"c\xE2\x80\xA8" "d", zvwp::kPlain}, {"ef", zvwp::kBold}})
            .Build();
    SC_RunList& runs = document->MainTextStory().RunList();
    runs.erase(++runs.begin());
    Recorder progress;
    const std::string bytes = saved([&](FILE* out) { DocSave(*document, out, "", ORX::zvstring(), &progress); });
    EXPECT_EQ((std::vector<uint32_t>{12, 25, 31, 37, 50, 62, 75, 87, 95, 100}), progress.values);

    FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    WrdBinaryReader reader;
    ASSERT_EQ(0, reader.start(f, static_cast<const unsigned short*>(nullptr)));
    WrdText text(eMainText, 0, 0);
    text.text.allocBuffer(64, true);
    text.text.m_tag = 0;
    reader.read(text);
    if (text.text.m_encoding != CharacterEncoding_utf16)
        text.text.convert(CharacterEncoding_utf16);
    const unsigned short* units = reinterpret_cast<const unsigned short*>(text.text.m_pBuffer);
    EXPECT_EQ(std::u16string(u"abc\x000B" u"def\x000D"), std::u16string(units, units + text.text.m_length));
    // Runs: "ab" bold, the gap "c\vd" plain, "ef" bold, then the mark.
    WrdCharacterTextRun run(eMainText, 0, new WrdCharacterProperties(), new WrdCharacterProperties(), true);
    std::vector<std::string> seen;
    for (int guard = 0; guard < 10; ++guard)
    {
        run.length = 0;
        reader.read(run);
        if (run.length == 0)
            break;
        seen.push_back(std::to_string(run.cp) + "+" + std::to_string(run.length) +
                       (run.characterProperties && run.characterProperties->getBold() == WrdCharacterProperties::eOn ? "B" : ""));
        run.cp += run.length;
    }
    reader.finish();
    std::fclose(f);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ("0+2B", seen[0]);
    EXPECT_EQ("2+3", seen[1]);
    // "ef" and the paragraph mark share their properties.
    EXPECT_EQ("5+", seen[2].substr(0, 2));
    EXPECT_EQ('B', seen[2].back());
}

// Saving a loaded .doc: over its source (notes and comment kept) or from the
// document alone (its notes written from their texts, the comment's anchor
// left out); either way the document after
// the save equals the one before, undo history included.
TEST(DocSave, BothRoadsRollTheirEditsBack)
{
    const std::string dir = zvtest::makeTempDir();
    const std::string source = copyOf("stories.doc", dir);
    std::unique_ptr<Scribent_DOM> document = DocLoad(source);
    const std::string before = zvwp::Snapshot(*document);
    const bool couldUndo = document->CanUndo();

    Recorder over;
    const std::string kept = saved([&](FILE* out) { DocSave(*document, out, source, ORX::zvstring(), &over); });
    EXPECT_EQ(before, zvwp::Snapshot(*document));
    ASSERT_FALSE(over.values.empty());
    EXPECT_EQ(3u, over.values.front());
    EXPECT_EQ(100u, over.values.back());
    for (size_t i = 1; i < over.values.size(); ++i)
        EXPECT_LE(over.values[i - 1], over.values[i]);
    EXPECT_EQ(zvwp::StoryText(document->GetStory(0)), zvwp::StoryText(loadBytes(kept)->GetStory(0)));

    const std::string alone = saved([&](FILE* out) { DocSave(*document, out, "", ORX::zvstring()); });
    EXPECT_EQ(before, zvwp::Snapshot(*document));
    EXPECT_EQ(couldUndo, document->CanUndo());
    // The footnote and endnote keep their references and texts (they were
    // left out once); the comment's anchor is left out.
    std::unique_ptr<Scribent_DOM> read = loadBytes(alone);
    std::string text = zvwp::StoryText(read->GetStory(0));
    EXPECT_EQ(0u, text.find("Main text with a footnote\x02 and an endnote\x02.\nA comment here ends.\nA text box follows."))
        << text;
    const ORX::SCEngine::WordNoteTexts* notes = ORX::SCEngine::WordNoteTextsOf(*read);
    ASSERT_TRUE(notes);
    for (int kind : {ORX::SCEngine::WordNoteTexts::eFootnotes, ORX::SCEngine::WordNoteTexts::eEndnotes})
    {
        ASSERT_TRUE(notes->stories[kind].document) << kind;
        EXPECT_EQ(1u, notes->stories[kind].notes.size()) << kind;
    }
    EXPECT_NE(std::string::npos, zvwp::StoryText(notes->stories[0].document->GetStory(0)).find("Footnote text"));
}

// Seconds since 1970 of the created and last-saved times of a compound
// file's summary information, as olefile reads them (0 for none), one line.
std::string savedTimes(const std::string& path)
{
    const std::string out = path + ".times";
    zvtest::runCommand({ZV_PYTHON, "-c",
                        "import calendar, sys, olefile\n"
                        "m = olefile.OleFileIO(sys.argv[1]).get_metadata()\n"
                        "t = lambda d: calendar.timegm(d.utctimetuple()) if d and d.year > 1601 else 0\n"
                        "print(t(m.create_time), t(m.last_saved_time))\n",
                        path},
                       out);
    return zvtest::readFile(out);
}

// A new .doc file (the road from the document alone) is dated as created
// and saved now; a .doc saved over its source keeps the summary it had.
TEST(DocSave, DatesANewFile)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir();
    const std::string source = copyOf("stories.doc", dir);
    long long createdBefore = 0, savedBefore = 0;
    std::istringstream(savedTimes(source)) >> createdBefore >> savedBefore;
    const struct
    {
        const char* name;
        std::string source;
    } rows[] = {{"new document", ""}, {"over its source", source}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Scribent_DOM> document =
            row.source.empty() ? zvwp::DocumentBuilder().Paragraph("new").Build() : DocLoad(row.source);
        ASSERT_TRUE(document);
        const std::string out = dir + "/" + std::to_string(&row - rows) + ".doc";
        writeFile(out, saved([&](FILE* f) { DocSave(*document, f, row.source, ORX::zvstring()); }));
        const std::string times = savedTimes(out);
        long long created = 0, last = 0;
        std::istringstream(times) >> created >> last;
        const long long now = static_cast<long long>(std::time(nullptr));
        if (row.source.empty())
        {
            EXPECT_NEAR(double(now), double(created), 60.0) << times;
            EXPECT_NEAR(double(now), double(last), 60.0) << times;
        }
        else
        {
            EXPECT_EQ(createdBefore, created) << times;
            EXPECT_EQ(savedBefore, last) << times;
        }
    }
}

// A source that went away or was damaged after the load (the document
// edited meanwhile): the save throws, writes no complete file and leaves the
// document as it was.
TEST(DocSave, RefusesSourcesThatNoLongerServe)
{
    const std::string dir = zvtest::makeTempDir();
    const std::string source = copyOf("stories.doc", dir);
    std::unique_ptr<Scribent_DOM> document = DocLoad(source);
    const std::string before = zvwp::Snapshot(*document);

    struct Case
    {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"removed",
         [&] {
             std::remove(source.c_str());
             SC_TransactionManager& transactions = document->GetTransactionManager();
             transactions.OpenTransaction(ORX::Smart_ptr<SC_EditContext>());
             SC_TextDeleter()(*document, 0, SC_CursorRange(0, 5));
             transactions.CloseTransaction(true);
         }},
        {"cut", [&] { writeFile(source, zvtest::readFile(kWordData + "stories.doc").substr(0, 5000)); }},
    };
    for (const Case& c : cases)
    {
        c.change();
        const std::string edited = zvwp::Snapshot(*document);
        bool threw = false;
        saved([&](FILE* out) {
            try
            {
                DocSave(*document, out, source, ORX::zvstring());
            }
            catch (const CsException&)
            {
                threw = true;
            }
        });
        EXPECT_TRUE(threw) << c.name;
        EXPECT_EQ(edited, zvwp::Snapshot(*document)) << c.name;
    }
    EXPECT_NE(before, zvwp::Snapshot(*document));
}

} // namespace doc_save_test

namespace doc_save_test {

// Special characters over ordinary text, each given a run of its own when
// read, are saved as one run where they carry the same properties: forms.doc
// with its form field's result "Anna" (characters 19 to 22) made special
// characters, as Word marks the blanks of its form fields. The run before
// it (the field separator) is special with nothing else: its properties are
// pointed at by the result's run entry of the character disk page.
TEST(DocSave, SpecialCharactersOverTextShareOneRun)
{
    std::string bytes = zvtest::readFile(kWordData + "forms.doc");
    std::string fcs;
    for (uint32_t fc : {2048u, 2060u, 2062u, 2082u, 2084u, 2086u, 2094u})
        for (int b = 0; b < 4; ++b)
            fcs.push_back(static_cast<char>((fc >> (8 * b)) & 0xFF));
    const size_t page = bytes.find(fcs);
    ASSERT_NE(page, std::string::npos);
    ASSERT_EQ(page % 512, 0u);
    const size_t runs = static_cast<unsigned char>(bytes[page + 511]);
    ASSERT_GT(runs, 6u);
    const size_t offsets = page + 4 * (runs + 1);
    ASSERT_EQ(bytes[offsets + 5], 0); // "Anna": no properties of its own
    bytes[offsets + 5] = bytes[offsets + 4];

    const std::string dir = zvtest::makeTempDir("zvtest-docsave-special");
    const std::string source = dir + "/forms-special.doc";
    writeFile(source, bytes);
    std::unique_ptr<Scribent_DOM> document = DocLoad(source);
    ASSERT_TRUE(document);
    const std::string out = saved([&](FILE* f) { DocSave(*document, f, source, ORX::zvstring()); });
    zvtest::runCommand({"rm", "-rf", dir});
    FILE* f = fmemopen(const_cast<char*>(out.data()), out.size(), "rb");
    WrdBinaryReader reader;
    ASSERT_EQ(0, reader.start(f, static_cast<const unsigned short*>(nullptr)));
    WrdCharacterTextRun run(eMainText, 0, new WrdCharacterProperties(), new WrdCharacterProperties(), true);
    std::string special;
    for (int guard = 0; guard < 200; ++guard)
    {
        run.length = 0;
        reader.read(run);
        if (run.length == 0)
            break;
        if (run.cp + run.length > 19 && run.cp < 23)
            special += std::to_string(run.cp) + "+" + std::to_string(run.length) +
                       (run.characterProperties->isSpecialCharacter() ? "S " : " ");
        run.cp += run.length;
    }
    reader.finish();
    std::fclose(f);
    EXPECT_EQ("19+4S ", special);
}

} // namespace doc_save_test

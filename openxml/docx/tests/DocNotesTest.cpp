// A .doc's footnotes, endnotes and comments saved as a .docx: LibreOffice
// reads the same notes (texts, pictures, marks, a mark of its own) and comments
// (author, date, text, the words they mark) of the .docx as of the .doc, the
// parts are valid, nothing is said to be left out, and a note whose
// reference an edit deleted goes with it. And the other way: a .docx's
// notes and comments saved as a new .doc.
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/filters/WordNoteTexts.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "foundation/base/tests/TestTools.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxSave.h"
#include "openxml/docx/MarksForDoc.h"
#include "openxml/docx/export/NoteGenerators.h"
#include "openxml/docx/export/SettingsGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace doc_notes_test {

using ORX::OfficeOpenXML::DocxKind;
using ORX::SCEngine::Scribent_DOM;

const std::string kNoteChecks = ZV_SOURCE_DIR "/openxml/docx/tests/";

void SaveNotes(Scribent_DOM& document, const std::string& out, std::vector<std::string>& warnings)
{
    FILE* f = std::fopen(out.c_str(), "w+b");
    ASSERT_NE(nullptr, f) << out;
    ORX::ZavOFilter::DocxSave(document, f, std::string(), ORX::zvstring(), DocxKind::Document, &warnings);
    ASSERT_EQ(0, std::fclose(f));
}

// A package read and saved as a new .doc (doc), that .doc read and saved as
// a package (back).
void ThroughADoc(const std::string& docx, const std::string& doc, const std::string& back)
{
    FILE* f = std::fopen(docx.c_str(), "rb");
    ASSERT_NE(nullptr, f) << docx;
    int status = 0;
    std::unique_ptr<Scribent_DOM> document = ORX::ZavOFilter::DocxLoad(f, ORX::zvstring(), status);
    std::fclose(f);
    ASSERT_TRUE(document) << docx;
    FILE* o = std::fopen(doc.c_str(), "w+b");
    ASSERT_NE(nullptr, o) << doc;
    ORX::WrdFilter::DocSave(*document, o, std::string(), ORX::zvstring(), nullptr, ORX::ZavOFilter::MarksForDoc);
    ASSERT_EQ(0, std::fclose(o));
    std::unique_ptr<Scribent_DOM> fromDoc = ORX::WrdFilter::DocLoad(doc);
    ASSERT_TRUE(fromDoc) << doc;
    std::vector<std::string> warnings;
    SaveNotes(*fromDoc, back, warnings);
}

std::vector<std::string> NoteLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The facts doc_notes_check.py prints for one side ("doc:" or "docx:")
// when the two differ; all of them when they agree.
std::vector<std::string> Side(const std::vector<std::string>& lines, const std::string& side)
{
    std::vector<std::string> out;
    bool in = !lines.empty() && lines[0] == "same";
    for (size_t i = in ? 1 : 0; i < lines.size(); ++i)
    {
        if (lines[i] == "doc:" || lines[i] == "docx:")
        {
            in = lines[i] == side;
            continue;
        }
        if (in)
            out.push_back(lines[i].compare(0, 2, "  ") == 0 ? lines[i].substr(2) : lines[i]);
    }
    return out;
}

TEST(DocxSave, NotesAndCommentsOfADoc)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("zv-docxnotes");
    const std::string check = kNoteChecks + "doc_notes_check.py";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, "make", dir}, dir + "/make.log"))
        << zvtest::readFile(dir + "/make.log");
    const std::string doc = dir + "/notes.doc";
    const std::vector<std::string> expected = {
        "footnote 1 | A note of two paragraphs with **bold words** in it. / Its second paragraph.",
        "footnote label=* | The note with a mark of its own.",
        "endnote i | The endnote's text.",
        "comment Ada Writer 2026-03-01T10:15 | A comment on these words. | the commented words",
        "footnote 2 | The third footnote [picture] with a picture.",
    };

    // Each case: the edit before the save, the facts of the .docx.
    const struct
    {
        const char* name;
        uint32_t deleteFrom, deleteTo; // a range of the main text deleted (none when equal)
        std::vector<std::string> facts;
    } cases[] = {
        {"as read", 0, 0, expected},
        // "The first claim" and its reference: the note goes, the next
        // numbered one becomes the first.
        {"first reference deleted", 0, 16, {expected[1], expected[2], expected[3], "footnote 1 | The third footnote [picture] with a picture."}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Scribent_DOM> document = ORX::WrdFilter::DocLoad(doc);
        ASSERT_TRUE(document);
        if (c.deleteTo > c.deleteFrom)
        {
            ORX::SCEngine::SC_TransactionManager& transactions = document->GetTransactionManager();
            transactions.OpenTransaction(ORX::Smart_ptr<ORX::SCEngine::SC_EditContext>());
            ORX::SCEngine::SC_TextDeleter()(*document, 0, ORX::SCEngine::SC_CursorRange(c.deleteFrom, c.deleteTo));
            transactions.CloseTransaction(true);
        }
        const std::string out = dir + "/saved-" + std::to_string(&c - cases) + ".docx";
        std::vector<std::string> warnings;
        SaveNotes(*document, out, warnings);
        for (const std::string& w : warnings)
            EXPECT_EQ(std::string::npos, w.find("note")) << w;
        const std::string facts = dir + "/facts-" + std::to_string(&c - cases);
        const int status = zvtest::runCommand({ZV_PYTHON, check, "check", dir + "/lo", doc, out}, facts);
        const std::vector<std::string> lines = NoteLines(facts);
        // LibreOffice's reading of the .doc is the fixture's own.
        EXPECT_EQ(expected, Side(lines, "doc:")) << zvtest::readFile(facts);
        EXPECT_EQ(c.facts, Side(lines, "docx:")) << zvtest::readFile(facts);
        if (c.facts == expected)
        {
            EXPECT_EQ(0, status) << zvtest::readFile(facts);
        }
        const std::string valid = dir + "/valid-" + std::to_string(&c - cases);
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kNoteChecks + "docx_validate.py", out}, valid))
            << zvtest::readFile(valid);
        // A reference or note mark written as its element leaves no empty
        // run behind.
        const std::string empty = dir + "/empty-" + std::to_string(&c - cases);
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, "empty", out}, empty));
        EXPECT_EQ((std::vector<std::string>{"word/document.xml 0", "word/footnotes.xml 0", "word/endnotes.xml 0",
                                            "word/comments.xml 0"}),
                  NoteLines(empty));
    }
}

// LibreOffice's .docx of the same notes and comments, saved as a .doc (as
// the host and the screen save it): LibreOffice reads the same notes and
// comments (initials too) of our .doc as of its .docx, and none is counted
// as left out, nor the empty run LibreOffice writes before the comment's
// end (it holds nothing; it was counted); the .doc had none, and all five
// were counted besides. With the comments part cut short the document
// still opens and its notes are saved, the comment alone left out. Notes numbered in letters and roman
// numerals keep their numbering.
TEST(DocSave, NotesAndCommentsOfADocx)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string check = kNoteChecks + "doc_notes_check.py";
    const std::vector<std::string> facts = {
        "footnote 1 | A note of two paragraphs with **bold words** in it. / Its second paragraph.",
        "footnote label=* | The note with a mark of its own.",
        "endnote i | The endnote's text.",
        "comment Ada Writer (AW) 2026-03-01T10:15 | A comment on these words. | the commented words",
        "footnote 2 | The third footnote [picture] with a picture.",
    };
    const struct
    {
        const char* name;
        const char* variant;
        std::vector<std::string> facts;
        uint32_t leftOut;
    } cases[] = {
        {"as read", nullptr, facts, 0},
        {"comments part cut short", "broken-comments", {facts[0], facts[1], facts[2], facts[4]}, 1},
        // The document's numbering formats (they were decimal and
        // lower-case roman whatever the package said).
        {"numbered in letters",
         "letters",
         {"footnote a | A note of two paragraphs with **bold words** in it. / Its second paragraph.", facts[1],
          "endnote I | The endnote's text.", facts[3], "footnote b | The third footnote [picture] with a picture."},
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string dir = zvtest::makeTempDir("zv-docnotes");
        std::vector<std::string> make{ZV_PYTHON, check, "make-docx", dir};
        const bool broken = c.variant && std::string(c.variant) == "broken-comments";
        if (c.variant)
            make.push_back(c.variant);
        ASSERT_EQ(0, zvtest::runCommand(make, dir + "/make.log")) << zvtest::readFile(dir + "/make.log");
        const std::string docx = dir + "/notes.docx";
        const std::string read = broken ? dir + "/notes-broken.docx" : docx;
        FILE* f = std::fopen(read.c_str(), "rb");
        ASSERT_NE(nullptr, f);
        int status = 0;
        std::unique_ptr<Scribent_DOM> document = ORX::ZavOFilter::DocxLoad(f, ORX::zvstring(), status);
        std::fclose(f);
        ASSERT_TRUE(document);
        EXPECT_EQ(c.leftOut, ORX::ZavOFilter::PackageOnlyContent(*document, true));
        // Saved as a .docx over the package, its notes and comments parts
        // come back as read.
        const std::string again = dir + "/again.docx";
        FILE* a = std::fopen(again.c_str(), "w+b");
        ASSERT_NE(nullptr, a);
        std::vector<std::string> warnings;
        ORX::ZavOFilter::DocxSave(*document, a, read, ORX::zvstring(), DocxKind::Document, &warnings);
        ASSERT_EQ(0, std::fclose(a));
        const std::string parts = dir + "/parts";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                         "import sys, zipfile\n"
                                         "a, b = (zipfile.ZipFile(p) for p in sys.argv[1:])\n"
                                         "for n in ('word/footnotes.xml', 'word/endnotes.xml', 'word/comments.xml'):\n"
                                         "    if a.read(n) != b.read(n): sys.exit(n + ' differs')\n",
                                         read, again},
                                        parts))
            << zvtest::readFile(parts);
        const std::string out = dir + "/saved.doc";
        FILE* o = std::fopen(out.c_str(), "w+b");
        ASSERT_NE(nullptr, o);
        ORX::WrdFilter::DocSave(*document, o, std::string(), ORX::zvstring(), nullptr, ORX::ZavOFilter::MarksForDoc);
        ASSERT_EQ(0, std::fclose(o));
        const std::string seen = dir + "/facts";
        const int same = zvtest::runCommand({ZV_PYTHON, check, "check", dir + "/lo", out, docx}, seen);
        EXPECT_EQ(c.facts, Side(NoteLines(seen), "doc:")) << zvtest::readFile(seen);
        if (!broken)
        {
            EXPECT_EQ(0, same) << zvtest::readFile(seen);
        }
    }
}

// A table in a footnote and one in a comment of a package go into the .doc
// as tables of the note stories (cell and row marks, the rows' table
// properties), as the main text's: our reader reads both back as tables into
// its own package, and antiword draws the footnote's as a table. Their
// cells were written as plain paragraphs.
TEST(DocSave, TablesInNotesOfADocx)
{
    const std::string tables = kNoteChecks + "note_tables.py";
    const std::string dir = zvtest::makeTempDir("zv-docnotetables");
    const std::string docx = dir + "/tables.docx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, tables, "make", docx}));
    const std::string doc = dir + "/tables.doc", back = dir + "/back.docx";
    ThroughADoc(docx, doc, back);
    const std::string listed = dir + "/tables.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, tables, "list", back}, listed));
    EXPECT_EQ("footnotes a1,b1 / a2,b2\ncomments ca1,cb1 / ca2,cb2\n", zvtest::readFile(listed));

    ZV_REQUIRE_TOOL("antiword");
    const std::string shown = dir + "/antiword.txt";
    ASSERT_EQ(0, zvtest::runCommand({"/usr/bin/antiword", doc}, shown));
    const std::string text = zvtest::readFile(shown);
    const size_t note = text.find("[1] Note before");
    ASSERT_NE(std::string::npos, note) << text;
    EXPECT_NE(std::string::npos, text.find("|a1             |b1             |\n|a2             |b2", note)) << text;

    // A text box's table (LibreOffice's package of boxtable.fodt) the same
    // way: LibreOffice reads it back inside the box of our .doc. (It reads
    // no table of a .doc's notes, nor writes one into its own.)
    ZV_REQUIRE_TOOL("soffice");
    const std::string boxDocx =
        zvtest::convertWithLibreOffice(ZV_SOURCE_DIR "/openxml/docx/tests/data/boxtable.fodt", "docx", dir + "/lo");
    ASSERT_FALSE(boxDocx.empty());
    const std::string boxDoc = dir + "/boxtable.doc";
    ThroughADoc(boxDocx, boxDoc, dir + "/boxtable-back.docx");
    const std::string flat = zvtest::convertWithLibreOffice(boxDoc, "fodt", dir + "/flat");
    ASSERT_FALSE(flat.empty());
    const std::string cells = dir + "/cells.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, xml.etree.ElementTree as ET\n"
                                     "D = '{urn:oasis:names:tc:opendocument:xmlns:drawing:1.0}'\n"
                                     "T = '{urn:oasis:names:tc:opendocument:xmlns:table:1.0}'\n"
                                     "for box in ET.parse(sys.argv[1]).getroot().iter(D + 'text-box'):\n"
                                     "    for row in box.iter(T + 'table-row'):\n"
                                     "        print(','.join(''.join(c.itertext()).strip() for c in row.iter(T + 'table-cell')))\n",
                                     flat},
                                    cells));
    EXPECT_EQ("x1,y1\nx2,y2\n", zvtest::readFile(cells));
}

// A table nested in a cell of a note's or comment's table goes into the .doc
// as the main text's nested tables do (its paragraphs at level 2, each cell
// ending with a paragraph mark flagged as an inner cell's end, each row with
// an inner row's end and the row's table properties; the outer cells keep
// their cell marks): our reader gives both levels back in each part, antiword
// draws the footnote's inner cells inside the outer table as it draws the
// main text's, and LibreOffice reads the main text's nested table of the same
// .doc (it runs a .doc footnote's table cells together, its limit). The
// notes' tables were written as plain paragraphs, both levels.
TEST(DocSave, NestedTablesInNotesOfADocx)
{
    const std::string tables = kNoteChecks + "note_tables.py";
    const std::string dir = zvtest::makeTempDir("zv-docnotenested");
    const std::string docx = dir + "/nested.docx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, tables, "make", docx, "nested"}));
    const std::string doc = dir + "/nested.doc", back = dir + "/back.docx";
    ThroughADoc(docx, doc, back);
    const std::string listed = dir + "/tables.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, tables, "list", back}, listed));
    const std::string expected = "footnotes a1,b1 / a2,b2\nfootnotes > ia1,ib1 / ia2,ib2\n"
                                 "comments ca1,cb1 / ca2,cb2\ncomments > cia1,cib1 / cia2,cib2\n"
                                 "document ma1,mb1 / ma2,mb2\ndocument > mia1,mib1 / mia2,mib2\n";
    EXPECT_EQ(expected, zvtest::readFile(listed));

    ZV_REQUIRE_TOOL("antiword");
    const std::string shown = dir + "/antiword.txt";
    ASSERT_EQ(0, zvtest::runCommand({"/usr/bin/antiword", doc}, shown));
    const std::string text = zvtest::readFile(shown);
    for (const char* cells : {"|ma1            |mb1            |\n|mia1           |               |\n"
                              "|mib1           |               |\n",
                              "|a1             |b1             |\n|ia1            |               |\n"
                              "|ib1            |               |\n"})
        EXPECT_NE(std::string::npos, text.find(cells)) << text;
    EXPECT_LT(text.find("|mia1 "), text.find("[1] Note before")) << text;
    EXPECT_GT(text.find("|ia1 "), text.find("[1] Note before")) << text;

    ZV_REQUIRE_TOOL("soffice");
    const std::string lo = zvtest::convertWithLibreOffice(doc, "docx", dir + "/lo");
    ASSERT_FALSE(lo.empty());
    const std::string read = dir + "/lo.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, tables, "list", lo}, read));
    EXPECT_NE(std::string::npos, zvtest::readFile(read).find("document ma1,mb1 / ma2,mb2\ndocument > mia1,mib1 / mia2,mib2\n"))
        << zvtest::readFile(read);
}

// Where the notes stand and how they are numbered, the document's and a
// section's own, cross a .docx saved as a new .doc and that .doc saved as a
// .docx: footnotes beneath the text numbered again on each page, endnotes at
// the section's end from 2, the section's footnotes in symbols from 5
// numbered on. The places and the restart on each page were lost, and the
// section took the document's numbering. LibreOffice reads the .doc's
// document numbering as the package gives it (it has no place beneath the
// text or at a section's end, nor numbering of a section's own).
TEST(DocSave, NotePlacesAndNumberingCrossBothWays)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string check = kNoteChecks + "doc_notes_check.py";
    const std::string dir = zvtest::makeTempDir("zv-docnoteplaces");
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, "make-docx", dir, "places"}, dir + "/make.log"))
        << zvtest::readFile(dir + "/make.log");
    const auto properties = [&](const std::string& docx) {
        const std::string listed = docx + ".props";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, "noteprops", docx}, listed)) << zvtest::readFile(listed);
        return NoteLines(listed);
    };
    const std::vector<std::string> given = {
        "settings footnotePr: pos=beneathText numFmt=upperLetter numRestart=eachPage",
        "settings endnotePr: pos=sectEnd numFmt=upperRoman numStart=2",
        "section footnotePr: numFmt=chicago numStart=5 numRestart=continuous",
        "section endnotePr: numFmt=decimal",
    };
    ASSERT_EQ(given, properties(dir + "/notes.docx"));

    const std::string doc = dir + "/saved.doc", back = dir + "/back.docx";
    ThroughADoc(dir + "/notes.docx", doc, back);
    // The section's own values over the document's, each written where the
    // document's differ.
    EXPECT_EQ(std::vector<std::string>({given[0], given[1],
                                        "section footnotePr: pos=beneathText numFmt=chicago numStart=5 "
                                        "numRestart=continuous",
                                        "section endnotePr: pos=sectEnd numFmt=decimal numStart=2"}),
              properties(back));

    const std::string lo = zvtest::convertWithLibreOffice(doc, "docx", dir + "/lo");
    ASSERT_FALSE(lo.empty()) << "see " << dir << "/lo/soffice.log";
    std::vector<std::string> read = properties(lo);
    read.resize(std::min<size_t>(read.size(), 2));
    EXPECT_EQ(std::vector<std::string>({"settings footnotePr: numFmt=upperLetter numRestart=eachPage",
                                        "settings endnotePr: numFmt=upperRoman numStart=2"}),
              read);
    zvtest::runCommand({"rm", "-rf", dir});
}

// The project's .doc fixtures with notes: a footnote and an endnote
// numbered in letters and capital roman numerals, comments with initials
// and dates, a page number in a footnote. LibreOffice reads the same of
// the .docx as of the .doc.
TEST(DocxSave, NotesOfTheDocFixtures)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zv-docxnotefixtures");
    const std::string word = ZV_SOURCE_DIR "/formats/word/tests/data/";
    const struct
    {
        const char* file;
        std::vector<std::string> facts;
    } cases[] = {
        {"docinfo.doc", {"footnote a | Footnote.", "endnote I | Endnote."}},
        {"forms.doc",
         {"footnote 1 | Footnote body", "endnote i | Endnote body",
          "comment Ada Lovelace (AL) 2024-03-04T05:06 | Comment one",
          "comment Blaise Pascal (BP) 2025-11-12T13:14 | Comment two"}},
        {"marks.doc", {"footnote 1 | Note body on page #", "comment Zelvane 2024-01-02T03:04 | Comment text"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::unique_ptr<Scribent_DOM> document = ORX::WrdFilter::DocLoad(word + c.file);
        ASSERT_TRUE(document);
        const std::string stem = std::string(c.file).substr(0, std::string(c.file).find('.'));
        const std::string out = dir + "/" + stem + ".docx";
        std::vector<std::string> warnings;
        SaveNotes(*document, out, warnings);
        const std::string facts = dir + "/" + stem + ".facts";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kNoteChecks + "doc_notes_check.py", "check", dir + "/lo-" + stem,
                                         word + c.file, out},
                                        facts))
            << zvtest::readFile(facts);
        const std::vector<std::string> lines = NoteLines(facts);
        for (const std::string& fact : c.facts)
            EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), fact)) << fact << "\n" << zvtest::readFile(facts);
    }
}

// The settings' note properties from a .doc's numbering: the format, a
// first number other than 1 and the restart (an endnote's at most at a
// section), then the separators' ids; without numbering read, the ids
// alone. They go before w:compat, once.
TEST(DocxSave, NotePropertiesOfADoc)
{
    using ORX::SCEngine::WordNoteTexts;
    const struct
    {
        int kind;
        bool read;
        WordNoteTexts::Numbering numbering;
        const char* text;
    } cases[] = {
        {0, true, {4, 2, 3},
         "<w:footnotePr><w:numFmt w:val=\"lowerLetter\"/><w:numStart w:val=\"3\"/>"
         "<w:numRestart w:val=\"eachPage\"/><w:footnote w:id=\"-1\"/><w:footnote w:id=\"0\"/></w:footnotePr>"},
        {0, true, {9, 1, 1},
         "<w:footnotePr><w:numFmt w:val=\"chicago\"/><w:numRestart w:val=\"eachSect\"/>"
         "<w:footnote w:id=\"-1\"/><w:footnote w:id=\"0\"/></w:footnotePr>"},
        {1, true, {2, 2, 1},
         "<w:endnotePr><w:numFmt w:val=\"lowerRoman\"/><w:endnote w:id=\"-1\"/><w:endnote w:id=\"0\"/></w:endnotePr>"},
        {1, false, {4, 1, 5}, "<w:endnotePr><w:endnote w:id=\"-1\"/><w:endnote w:id=\"0\"/></w:endnotePr>"},
    };
    for (const auto& c : cases)
    {
        WordNoteTexts texts;
        texts.numbering[c.kind] = c.numbering;
        texts.numberingRead = c.read;
        EXPECT_EQ(c.text, ORX::ZavOFilter::NoteProperties(c.kind, texts)) << c.text;
    }
    std::string settings = "<w:settings><w:defaultTabStop w:val=\"720\"/><w:compat><w:x/></w:compat></w:settings>";
    EXPECT_TRUE(ORX::ZavOFilter::SetNoteProperties(settings, "<w:footnotePr/>"));
    EXPECT_EQ("<w:settings><w:defaultTabStop w:val=\"720\"/><w:footnotePr/><w:compat><w:x/></w:compat></w:settings>",
              settings);
    EXPECT_FALSE(ORX::ZavOFilter::SetNoteProperties(settings, "<w:footnotePr/>"));
    std::string bare = "<w:settings></w:settings>";
    EXPECT_TRUE(ORX::ZavOFilter::SetNoteProperties(bare, "<w:endnotePr/>"));
    EXPECT_EQ("<w:settings><w:endnotePr/></w:settings>", bare);
}

} // namespace doc_notes_test

// zelvane doc-edit and its edit scripts: the editing operations' cases as
// scripts over documents the word-processing test support builds, each
// compared with a reviewed listing and its number of undo steps; bad
// scripts end with one line and exit status 2.
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/DocEditScript.h"
#include "tools/zelvane/DocListing.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

namespace doc_edit_test {

using namespace ORX::SCEngine;

namespace {

const std::string kGolden = ZV_SOURCE_DIR "/engines/wordprocessing/operations/tests/data/";

// "ab" plain, "cd" bold, "ef" italic; "gh".
std::unique_ptr<Scribent_DOM> sample()
{
    return zvwp::DocumentBuilder()
        .Paragraph({{"ab", zvwp::kPlain}, {"cd", zvwp::kBold}, {"ef", zvwp::kItalic}})
        .Paragraph("gh")
        .Build();
}

// "one", an empty bulleted paragraph, "two".
std::unique_ptr<Scribent_DOM> bulleted()
{
    std::unique_ptr<Scribent_DOM> doc =
        zvwp::DocumentBuilder().Paragraph("one").Paragraph(std::vector<zvwp::Run>()).Paragraph("two").Build();
    SC_Story& story = doc->MainTextStory();
    SC_ParagraphProperties list;
    list.SetListFormatOverrideIndex(1);
    story.ParagraphList().GetParagraphFromTextOffset(4)->SetOrigPropertiesIndex(
        story.ParagraphPropertyTable().Attach(list));
    return doc;
}

int undoSteps(Scribent_DOM& doc)
{
    int n = 0;
    while (doc.CanUndo())
    {
        doc.Undo();
        ++n;
    }
    return n;
}

} // namespace

// Each script's listing equals its reviewed golden file (written afresh
// when ZV_WRITE_GOLDEN is set), and its history holds the stated number of
// undo steps.
TEST(DocEdit, ScriptsGiveReviewedListings)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<Scribent_DOM>()> document;
        const char* script;
        int steps;
    } cases[] = {
        {"type_in_word", sample, "insert 1 \"x\"\n", 1},
        {"type_over_bold_selection", sample, "insert 4 2 \"XYZ\"\n", 1},
        {"typing_chain", sample, "type 6 \"xy z\"\n", 2},
        {"enter_in_empty_bullet", bulleted, "enter 4 4\n", 1},
        {"enter_over_selection", sample, "enter 3 5\n", 1},
        {"backspace_caret", sample, "backspace 5 5\n", 1},
        {"backspace_at_start", sample, "backspace 0 0\n", 0},
        {"backspace_ranges", sample, "backspace 2 4 6 8\n", 1},
        {"bold_on_caret", sample, "bold 3 3 on\n", 0},
        {"delete_across_mark", sample, "delete 5 8\n", 1},
        {"format_mixed_runs", sample,
         "italic 1 5 on\nunderline 0 3 on\nstrike 4 6 on\nsize 2 7 30\nfont 0 2 \"Arial\"\n"
         "color 3 9 FF0000\nalign 0 8 center\nindent 7 7 720 -360\nspacing 0 0 120 240\n",
         9},
        {"bullets_and_levels", bulleted, "bullets 0 9\nlevel+ 4 9\nlevel- 6 6\nbullets 9 9\nbullets 5 5\n", 4},
        {"undo_redo_after_delete", sample,
         "# formatting, removal, then back and forth\nbold 0 2 on\ndelete 1 4\nundo\nundo\nredo\n", 1},
    };
    const bool write = std::getenv("ZV_WRITE_GOLDEN") != nullptr;
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> doc = c.document();
        zelvane::runEditScript(*doc, c.script);
        ASSERT_EQ("", zvwp::CheckInvariants(*doc)) << c.name;
        const std::string listing = zelvane::listDocument(*doc);
        const std::string path = kGolden + c.name + ".txt";
        if (write)
            std::ofstream(path, std::ios::binary) << listing;
        EXPECT_EQ(zvtest::readFile(path), listing) << c.name;
        EXPECT_EQ(c.steps, undoSteps(*doc)) << c.name;
    }
}

// A new document through the host, and bad scripts: one line naming the
// script's line, exit status 2, nothing printed on stdout.
TEST(DocEdit, HostRunsScriptsAndRefusesBadOnes)
{
    const std::string dir = zvtest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    const std::string good = dir + "/good.zvedit";
    std::ofstream(good) << "insert 0 \"Hello\"\nbold 0 5 on\nenter 5 5\ninsert 6 \"w\\u00F6rld\"\n";
    HostResult r = runHost({"doc-edit", "new", "-", "--script", good});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("\"Hello\"")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("\"w\xC3\xB6rld\"")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("b=1")) << r.out;

    struct Bad
    {
        const char* script;
        int line;
        const char* message;
    } bad[] = {
        {"insert 0 \"a\"\nfrobnicate 1 2\n", 2, "unknown command \"frobnicate\""},
        {"insert 0 \"abc\n", 1, "unterminated text"},
        {"# past the end\ninsert 9 \"x\"\n", 2, "position 9 is past the end of the story (1)"},
        {"insert 0 \"abcdef\"\nbackspace 1 4 3 5\n", 2, "the pieces overlap or are out of order"},
        {"bold 0 1 maybe\n", 1, "usage: bold FROM TO on|off"},
        {"delete x 1\n", 1, "\"x\" is not a position"},
        {"insert 0 \"a\\q\"\n", 1, "bad escape \\q"},
        {"insert 0 \"a\\u00\"\n", 1, "bad escape \\u: four hexadecimal digits expected"},
        {"undo\n", 1, "nothing to undo"},
        {"insert 0 \"\xC3\"\n", 1, "the text is not valid UTF-8"},
        {"insert 0 \"a\\u2029b\"\n", 1, "the text holds a break or an object mark: use enter for a paragraph break"},
        {"color 0 1 12345G\n", 1, "usage: color FROM TO RRGGBB"},
        {"bullets 0\n", 1, "usage: bullets FROM TO"},
        {"level+ 0 9\n", 1, "position 9 is past the end of the story (1)"},
        {"picture 0\n", 1, "usage: picture POS FILE"},
        {"picture 0 /nonexistent/x.png\n", 1, "cannot open /nonexistent/x.png"},
        {"picture 0 " ZV_SOURCE_DIR "/README.md\n", 1, ZV_SOURCE_DIR "/README.md is not a PNG, JPEG, BMP, EMF or placeable WMF picture"},
        {"picture 3 " ZV_SOURCE_DIR "/README.md\n", 1, "position 3 is past the end of the story (1)"},
        {"select 0\n", 1, "usage: select ANCHOR CURSOR"},
        {"select 0 1\n", 1, "position 1 is past the last character"},
        {"move sideways\n", 1, "usage: move left|right|up|down|home|end [word|para] [extend]"},
        {"move up word\n", 1,
         "usage: move left|right|up|down|home|end [word|para] [extend] (word goes with left and right, para with up "
         "and down)"},
        {"move left extend word\n", 1,
         "usage: move left|right|up|down|home|end [word|para] [extend] (word goes with left and right, para with up "
         "and down)"},
        {"story headers\nselect 0 0\n", 2, "selection commands work on the main text: story main first"},
        {"type-sel x\n", 1, "a text in double quotes expected"},
        {"delete-sel 0\n", 1, "usage: delete-sel"},
    };
    for (const Bad& b : bad)
    {
        const std::string path = dir + "/bad.zvedit";
        std::ofstream(path, std::ios::binary) << b.script;
        r = runHost({"doc-edit", "new", "-", "--script", path});
        EXPECT_EQ(2, r.status) << b.script;
        EXPECT_EQ("", r.out) << b.script;
        EXPECT_EQ("zelvane: " + path + ":" + std::to_string(b.line) + ": " + b.message + "\n", r.err) << b.script;
    }
    r = runHost({"doc-edit", "new", "-"});
    EXPECT_EQ(2, r.status);
    r = runHost({"doc-edit", "new", "-", "--script", dir + "/missing.zvedit"});
    EXPECT_EQ(2, r.status);
}

// A .doc as the input: the script's listing equals its reviewed one; a
// protected .doc opens with its password only; damaged files and files of
// other kinds end with one line and exit status 2.
TEST(DocEdit, EditsADoc)
{
    const std::string words = ZV_SOURCE_DIR "/formats/word/tests/data/";
    const std::string edits = ZV_SOURCE_DIR "/tools/zelvane/tests/data/edit/";
    const std::string script = edits + "stories_doc.zvedit";
    HostResult r = runHost({"doc-edit", words + "stories.doc", "-", "--script", script});
    ASSERT_EQ(0, r.status) << r.err;
    if (std::getenv("ZV_WRITE_GOLDEN"))
        std::ofstream(edits + "stories_doc.txt", std::ios::binary) << r.out;
    EXPECT_EQ(zvtest::readFile(edits + "stories_doc.txt"), r.out);

    const std::string dir = zvtest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    const std::string cut = dir + "/cut.doc";
    std::ofstream(cut, std::ios::binary) << zvtest::readFile(words + "text.doc").substr(0, 3000);
    const std::string rc4 = words + "lo-rc4.doc";
    const std::string password = "\xC3\xA4\xE2\x82\xAC-Zelvane";
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{rc4, "--password", password}, 0, ""},
        {{rc4}, 2, "zelvane: " + rc4 + ": password needed\n"},
        {{rc4, "--password", "x"}, 2, "zelvane: " + rc4 + ": wrong password\n"},
        {{cut}, 2, "zelvane: " + cut + ": damaged compound file (error 4)\n"},
        {{script}, 2, "zelvane: " + script + ": not a Word 97-2003 document\n"},
        {{dir + "/missing.doc"}, 2, ""},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> args = {"doc-edit", c.args[0], "-", "--script", edits + "typing.zvedit"};
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        r = runHost(args);
        EXPECT_EQ(c.status, r.status) << c.args[0] << r.err;
        if (c.status == 0)
        {
            EXPECT_NE(std::string::npos, r.out.find("Hello, world againZelvane compound-file fixture")) << r.out;
        }
        else
        {
            EXPECT_EQ("", r.out) << c.args[0];
        }
        if (!c.err.empty())
        {
            EXPECT_EQ(c.err, r.err);
        }
    }
}

// Text typed beside a picture is text: a .docx's paragraph that begins
// with a floating picture, typed into before it and saved as a .doc, keeps
// what was typed (it took the picture's mark and the save left it out).
TEST(DocEdit, TextTypedBesideAPictureIsKept)
{
    const std::string dir = zvtest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    const std::string script = dir + "/typed.zvedit";
    std::ofstream(script, std::ios::binary) << "insert 42 \"W\"\ntype 43 \"x\"\n";
    for (const char* kind : {".doc", ".docx"})
    {
        const std::string out = dir + "/typed" + kind;
        HostResult r = runHost(
            {"doc-edit", ZV_SOURCE_DIR "/openxml/docx/tests/data/pictures-lo.docx", out, "--script", script});
        ASSERT_EQ(0, r.status) << r.err;
        r = runHost({"doc-open", out, "--text"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("\nWxA paragraph with a picture")) << kind << "\n" << r.out;
    }
}

// The committed scripts give in LibreOffice (through its UNO text API, on a
// new Writer document) the same text, per-character formatting and
// paragraph alignment as doc-edit on a new document.
TEST(DocEdit, AgreesWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    const std::string scripts = ZV_SOURCE_DIR "/tools/zelvane/tests/data/edit/";
    const std::string uno = ZV_SOURCE_DIR "/tools/zelvane/tests/uno_edit.py";
    const std::vector<std::string> names = {
        "typing",          "enter_middle",     "enter_ends",      "backspace_across_marks", "delete_across_marks",
        "formatting_mixed", "align_paragraphs", "undo_formatting", "undo_redo_delete",       "typing_over_selection"};
    std::vector<std::string> runArgs = {uno, "run"};
    std::string ours;
    for (const std::string& name : names)
    {
        const std::string script = scripts + name + ".zvedit";
        runArgs.push_back(script);
        const HostResult r = runHost({"doc-edit", "new", "-", "--script", script});
        ASSERT_EQ(0, r.status) << name << ": " << r.err;
        const std::string listing = dir + "/" + name + ".listing";
        std::ofstream(listing, std::ios::binary) << r.out;
        const HostResult form = runProgram(ZV_PYTHON, {uno, "listing", listing});
        ASSERT_EQ(0, form.status) << name << ": " << form.err;
        ours += "== " + name + ".zvedit\n" + form.out;
    }
    const HostResult office = runProgram(ZV_PYTHON, runArgs);
    ASSERT_EQ(0, office.status) << office.err;
    EXPECT_EQ(office.out, ours);
}

// Selections across cells and rows made by select and by keys, then
// deleted or typed over, leave the same paragraphs and cell texts as
// LibreOffice clearing the same cell range through a table cursor (both
// read by LibreOffice; refused keys change nothing on either side).
TEST(DocEdit, CellSelectionsAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    const std::string data = ZV_SOURCE_DIR "/tools/zelvane/tests/data/cells/";
    const std::string uno = ZV_SOURCE_DIR "/tools/zelvane/tests/uno_edit.py";
    const std::vector<std::string> names = {"rows_delete", "cells_delete", "type_over", "keys_rows", "type_over_empty"};
    std::vector<std::string> args = {uno, "cells", data + "cells.doc", dir};
    for (const std::string& name : names)
    {
        const std::string script = data + name + ".zvedit";
        const HostResult r = runHost({"doc-edit", data + "cells.doc", dir + "/" + name + ".doc", "--script", script});
        ASSERT_EQ(0, r.status) << name << ": " << r.err;
        args.push_back(script);
    }
    const HostResult office = runProgram(ZV_PYTHON, args);
    ASSERT_EQ(0, office.status) << office.err;
    // "== NAME libreoffice" and "== NAME zelvane" blocks, compared by name.
    std::map<std::string, std::string> blocks;
    std::string* current = nullptr;
    size_t start = 0;
    while (start < office.out.size())
    {
        size_t end = office.out.find('\n', start);
        end = end == std::string::npos ? office.out.size() : end + 1;
        const std::string line = office.out.substr(start, end - start);
        start = end;
        if (line.compare(0, 3, "== ") == 0)
            current = &blocks[line.substr(3)];
        else if (current)
            *current += line;
    }
    for (const std::string& name : names)
    {
        ASSERT_EQ(1u, blocks.count(name + " libreoffice\n")) << office.out;
        const std::string& theirs = blocks[name + " libreoffice\n"];
        EXPECT_NE(std::string::npos, theirs.find("C A1 ")) << name;
        EXPECT_EQ(theirs, blocks[name + " zelvane\n"]) << name;
    }
}

}  // namespace doc_edit_test

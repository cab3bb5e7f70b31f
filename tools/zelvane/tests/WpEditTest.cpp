// zelvane wp-edit: scripts through the word processor's controller, their
// printed results and refused lines; and, read back by LibreOffice, the
// files it saves after formatting, lists, pastes and undo on LibreOffice's
// own .doc and .docx, with word and character counts against LibreOffice's.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace wp_edit_test {

const std::string kData = ZV_SOURCE_DIR "/apps/wordprocessor/core/tests/data/";

std::string writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class WpEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = zvtest::makeTempDir("zv-wpedit");
        // The clipboard lives under the application folder.
        setenv("ZELVANE_HOME", (dir + "/home").c_str(), 1);
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    }
    HostResult edit(const std::string& in, const std::string& out, const std::string& script,
                    const std::vector<std::string>& more = {})
    {
        std::vector<std::string> args = {"wp-edit", in, out, writeFile(dir + "/script.txt", script)};
        args.insert(args.end(), more.begin(), more.end());
        return runHost(args);
    }
    std::string dir;
};

TEST_F(WpEdit, ScriptsPrintAndSave)
{
    const std::string in = writeFile(dir + "/in.txt", "Hello world here\nSecond needle line\n");
    const HostResult r = edit(in, dir + "/out.txt",
                              "select 7 7\nbold\nstate\nfind \"NEEDLE\"\nstate\nfind-next\nwrap\n"
                              "select 0 6\ncopy\nselect 17 17\npaste\nstats\nundo\nstats\n");
    ASSERT_EQ(0, r.status) << r.err;
    const std::string expected =
        "state selection 7 7 bold 1 italic 0 underline 0 font \"Courier\" height 200 color 000000 highlight 0 "
        "align left indent 0 0 list 0 dirty 1 undo 1 redo 0\n"
        "found 24 30\n"
        "state selection 24 30 bold 0 italic 0 underline 0 font \"Courier\" height 200 color 000000 highlight 0 "
        "align left indent 0 0 list 0 dirty 1 undo 1 redo 0\n"
        "wrap-down\n"
        "found 24 30\n"
        "stats words 7 characters 40 whitespace 5\n"
        "stats words 6 characters 34 whitespace 4\n";
    EXPECT_EQ(expected, r.out);
    // Saved as text (UTF-16 with its byte-order mark).
    EXPECT_EQ(std::string("\xFF\xFEH\0e\0", 6), readAll(dir + "/out.txt").substr(0, 6));

    // A picture at the caret: one object anchor more, saved as the
    // package's media.
    const std::string picture = ZV_SOURCE_DIR "/apps/wordprocessor/resources/ScribentViewerRes/doc_file.png";
    const HostResult p = edit(in, dir + "/picture.docx", "select 5 5\npicture " + picture + "\nstats\n", {"--as", "docx"});
    ASSERT_EQ(0, p.status) << p.err;
    EXPECT_EQ("stats words 6 characters 35 whitespace 4\n", p.out);
    const HostResult listing = runProgram("/usr/bin/unzip", {"-l", dir + "/picture.docx"});
    EXPECT_NE(std::string::npos, listing.out.find("word/media/")) << listing.out;

    // A bad line: its number and reason, nothing written.
    for (const auto& bad : std::vector<std::pair<std::string, std::string>>{
             {"state\nselect 0 999\n", ":2: a position past the last character"},
             {"frobnicate\n", ":1: unknown command \"frobnicate\""},
             {"undo\n", ":1: nothing to undo"},
             {"color red\n", ":1: usage: color RRGGBB"},
             {"type \"a\\u2029b\"\n", ":1: the text holds a break"},
             {"font \"" + std::string(32, 'x') + "\" 12\n", ":1: a font name has at most 31 characters"}})
    {
        const HostResult f = edit(in, dir + "/never.txt", bad.first);
        EXPECT_EQ(2, f.status);
        EXPECT_NE(std::string::npos, f.err.find(dir + "/script.txt" + bad.second)) << f.err;
        EXPECT_EQ("", f.out);
        EXPECT_FALSE(std::ifstream(dir + "/never.txt").good());
    }
}

// What wp_edit_check.py prints for files, without the lines naming them.
std::vector<std::string> checked(const std::string& command, const std::vector<std::string>& files,
                                 std::string* report)
{
    std::vector<std::string> args = {kData + "wp_edit_check.py", command};
    args.insert(args.end(), files.begin(), files.end());
    const HostResult r = runProgram(ZV_PYTHON, args);
    *report = r.out + r.err;
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(WpEdit, LibreOfficeReadsTheEdits)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    // Formatted text copied from the other fixture ("strong words, and
    // leaning words."), then pasted into each fixture with the other edits.
    const HostResult copied = edit(kData + "wpdoc.docx", dir + "/source.docx", "select 43 75\ncopy\n");
    ASSERT_EQ(0, copied.status) << copied.err;
    const std::string script = "select 7 7\nbold\n"        // the word around the caret: beta
                               "select 30 30\nalign center\n" // the second paragraph
                               "select 2 2\nindent+\nindent+\nfirst+\n"
                               "select 120 120\nlist\n"       // the third paragraph
                               "select 137 137\npaste\n"      // the start of the last
                               "select 0 5\ncolor 0000FF\n"
                               "select 113 118\nunderline\nundo\n"; // undone
    const std::vector<std::string> expected = {
        "P \"Alpha beta gamma delta.\" align=left left=1000 first=500 list=0",
        "R b=0 i=0 u=0 color=0000FF \"Alpha\"",
        "R b=1 i=0 u=0 color=auto \"beta\"",
        "P \"The second paragraph has slanted red words, numbers like 3.14 and 2026, and punctuation!\" align=center "
        "left=0 first=0 list=0",
        "R b=0 i=1 u=0 color=C00000 \"slanted red words\"",
        "P \"Third paragraph: short.\" align=left left=0 first=0 list=1",
        "P \"strong words, and leaning words.Last line with e-mail style words, don't stop; (brackets) and a "
        "tab\there.\" align=left left=0 first=0 list=0",
        "R b=1 i=0 u=0 color=auto \"strong words\"",
        "R b=0 i=1 u=0 color=auto \"leaning words\""};
    std::vector<std::string> saved;
    for (const char* kind : {"doc", "docx"})
    {
        saved.push_back(dir + "/edited." + kind);
        const HostResult r = edit(kData + "wpedit." + kind, saved.back(), script);
        ASSERT_EQ(0, r.status) << kind << ": " << r.err;
    }
    // A list copied and pasted in its own document stays a list: the two
    // items before the last paragraph, with the indents their list gave
    // them where they were copied.
    ASSERT_EQ(0, edit(kData + "wpdoc.docx", dir + "/items.docx", "select 139 162\ncopy\n").status);
    const std::string last = "find \"The last\"\n";
    const HostResult found = edit(kData + "wpdoc.docx", dir + "/unused.docx", last);
    ASSERT_EQ(0, found.status) << found.err;
    const std::string at = found.out.substr(6, found.out.find(' ', 6) - 6);
    saved.push_back(dir + "/items.docx");
    ASSERT_EQ(0, edit(kData + "wpdoc.docx", saved.back(), "select " + at + " " + at + "\npaste\n").status);

    std::string report;
    const std::vector<std::string> lines = checked("facts", saved, &report);
    std::map<std::string, std::vector<std::string>> facts;
    std::string current;
    for (const std::string& line : lines)
    {
        if (line.compare(0, 2, "P ") != 0 && line.compare(0, 2, "R ") != 0)
            current = line;
        else
            facts[current].push_back(line);
    }
    EXPECT_EQ(expected, facts[saved[0]]) << report;
    EXPECT_EQ(expected, facts[saved[1]]) << report;
    const std::vector<std::string>& items = facts[saved[2]];
    ASSERT_GE(items.size(), 4u) << report;
    const std::vector<std::string> tail(items.end() - 3, items.end());
    EXPECT_EQ((std::vector<std::string>{"P \"First item\" align=left left=720 first=-360 list=1",
                                        "P \"Second item\" align=left left=720 first=-360 list=1",
                                        "P \"The last paragraph.\" align=left left=0 first=0 list=0"}),
              tail)
        << report;
}

TEST_F(WpEdit, CountsAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    // The known differences, and the fixtures' texts to find them in.
    std::vector<std::pair<std::string, int>> differences;
    std::istringstream table(readAll(kData + "wordcount_differences.txt"));
    for (std::string line; std::getline(table, line);)
        if (!line.empty() && line[0] != '#' && line.find('\t') != std::string::npos)
            differences.push_back({line.substr(0, line.find('\t')), std::atoi(line.c_str() + line.find('\t') + 1)});
    ASSERT_FALSE(differences.empty());
    const std::vector<std::string> files = {kData + "wpedit.doc", kData + "wpedit.docx"};
    std::string report;
    const std::vector<std::string> office = checked("stats", files, &report);
    ASSERT_EQ(files.size(), office.size()) << report;
    for (size_t i = 0; i < files.size(); ++i)
    {
        SCOPED_TRACE(files[i]);
        const HostResult ours = edit(files[i], dir + "/unchanged" + std::to_string(i), "stats\n");
        ASSERT_EQ(0, ours.status) << ours.err;
        int words = 0, characters = 0, whitespace = 0;
        ASSERT_EQ(3, std::sscanf(ours.out.c_str(), "stats words %d characters %d whitespace %d", &words, &characters,
                                 &whitespace));
        int loWords = 0, loCharacters = 0, loParagraphs = 0;
        ASSERT_EQ(3, std::sscanf(office[i].c_str() + files[i].size(), " words %d characters %d paragraphs %d",
                                 &loWords, &loCharacters, &loParagraphs))
            << office[i];
        // The fixture's text, as LibreOffice's facts give it.
        const std::vector<std::string> facts = checked("facts", {files[i]}, &report);
        int extra = 0;
        for (const std::string& line : facts)
            for (const auto& d : differences)
                for (size_t at = line.find(d.first); at != std::string::npos; at = line.find(d.first, at + 1))
                    extra += line.compare(0, 2, "P ") == 0 ? d.second : 0;
        EXPECT_EQ(loWords + extra, words);
        EXPECT_EQ(loCharacters, characters);
    }
}

// Pictures cut or copied with the text around them come back where they
// are pasted, in the line or floating, at their sizes, each paste its own,
// as LibreOffice reads the saved files: a .doc's picture in the line and
// its floating picture shape, a .docx's floating picture and its cropped
// picture in the line, each saved as both.
TEST_F(WpEdit, PastedPicturesReachLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    // pictures.doc: "Inline \x01 picture ..." (the picture at 7), its second
    // paragraph beginning with the floating shape's anchor (33 after the
    // cut), "End." at 81 after the cut and at 87 after both pastes.
    const std::string pictures = ZV_SOURCE_DIR "/formats/word/tests/data/pictures.doc";
    const std::string moves = "select 6 9\ncut\nselect 81 81\npaste\npaste\nselect 33 35\ncopy\nselect 91 91\npaste\n";
    // wpwrap.docx: its second paragraph begins with a floating picture,
    // copied with "b1" to the start of the last paragraph.
    const std::string wrap = kData + "wpwrap.docx";
    const std::string copies = "select 39 42\ncopy\nselect 847 847\npaste\n";
    // pictures-lo.docx: its cropped JPEG (at 33) copied to the end of the
    // first paragraph.
    const std::string cropped = ZV_SOURCE_DIR "/openxml/docx/tests/data/pictures-lo.docx";
    const std::string crops = "select 33 34\ncopy\nselect 19 19\npaste\n";
    std::vector<std::string> saved;
    for (const char* kind : {"doc", "docx"})
    {
        saved.push_back(dir + "/pictures." + kind);
        const HostResult moved = edit(pictures, saved.back(), moves, {"--as", kind});
        ASSERT_EQ(0, moved.status) << moved.err;
        saved.push_back(dir + "/wrap." + kind);
        const HostResult copied = edit(wrap, saved.back(), copies, {"--as", kind});
        ASSERT_EQ(0, copied.status) << copied.err;
        saved.push_back(dir + "/cropped." + kind);
        const HostResult crop = edit(cropped, saved.back(), crops, {"--as", kind});
        ASSERT_EQ(0, crop.status) << crop.err;
    }
    std::string report;
    const std::vector<std::string> lines = checked("pictures", saved, &report);
    std::map<std::string, std::vector<std::string>> found;
    std::string current;
    for (const std::string& line : lines)
    {
        if (line.compare(0, 2, "G ") != 0)
            current = line;
        else
            found[current].push_back(line);
    }
    const std::string floating = "G anchor=char w=2160 h=1620 px=16x12 \"\" at=7200,0 from=0,0";
    const std::string inlined = "G anchor=as-char w=1440 h=1080 px=16x12 ";
    const std::vector<std::string> moved = {floating, inlined + "\" \"", inlined + "\"   \""};
    const std::string pastedFloat = "G anchor=char w=2160 h=1620 px=16x12 \"    End.\" at=7200,0 from=0,0";
    EXPECT_EQ((std::vector<std::string>{moved[0], moved[1], moved[2], pastedFloat}), found[saved[3]]) << report;
    // Saved over its .doc as well: the pasted copy is a shape added to the
    // drawing the save carries from the source.
    EXPECT_EQ((std::vector<std::string>{moved[0], moved[1], moved[2], pastedFloat}), found[saved[0]]) << report;
    const std::vector<std::string> wrapped = {
        "G anchor=char w=2160 h=1440 px=30x20 \"\" at=1440,0 from=7,0",
        "G anchor=char w=2880 h=1150 px=30x20 \"\" at=4320,0 from=7,0",
        "G anchor=char w=2160 h=1440 px=30x20 \"\" at=5040,0 from=7,0",
        "G anchor=char w=2160 h=1440 px=30x20 \"\" at=1440,0 from=7,0"};
    EXPECT_EQ(wrapped, found[saved[1]]) << report;
    EXPECT_EQ(wrapped, found[saved[4]]) << report;
    // The pasted copy shown as the cropped original: its size and crop.
    const std::string crop = "G anchor=as-char w=2880 h=1440 px=120x80 ";
    for (size_t i : {2u, 5u})
    {
        const std::vector<std::string>& pictured = found[saved[i]];
        ASSERT_GE(pictured.size(), 3u) << report;
        EXPECT_EQ(crop + "\"Inline PNG  after.\" crop=190,60,0,0", pictured[1]) << saved[i];
        EXPECT_EQ(crop + "\"Cropped JPEG \" crop=190,60,0,0", pictured[2]) << saved[i];
    }
}

// pictures.doc's floating picture (shape 1026, anchored at 36) cut and
// pasted, or a pasted copy of it cut and pasted again, and saved over the
// .doc: each shape of the saved drawing stands once, and each floating one
// has its anchor. The cut shape stayed in the drawing without an anchor.
TEST_F(WpEdit, CutFloatingPicturesLeaveTheDrawing)
{
    const std::string pictures = ZV_SOURCE_DIR "/formats/word/tests/data/pictures.doc";
    const struct
    {
        const char* name;
        const char* script;
        // The saved drawing's shapes (the patriarch 1024 and the source's
        // background shape 1025 first), and its anchors by cp and id.
        const char* shapes;
        std::vector<std::string> anchors;
    } cases[] = {
        {"cut and pasted", "select 36 37\ncut\nselect 10 10\npaste\n", "  shapes 1024 1025 2049\n",
         {"anchor main 10 id 2049 "}},
        {"a pasted copy cut and pasted",
         "select 36 37\ncopy\nselect 10 10\npaste\nselect 10 11\ncut\nselect 20 20\npaste\n",
         "  shapes 1024 1025 1026 2049\n", {"anchor main 20 id 2049 ", "anchor main 37 id 1026 "}},
        {"cut and pasted twice", "select 36 37\ncut\nselect 10 10\npaste\nselect 20 20\npaste\n",
         "  shapes 1024 1025 2049 2050\n", {"anchor main 10 id 2049 ", "anchor main 20 id 2050 "}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string out = dir + "/cut.doc";
        const HostResult moved = edit(pictures, out, c.script, {"--as", "doc"});
        ASSERT_EQ(0, moved.status) << moved.err;
        const HostResult shown = runHost({"doc-pictures", out});
        ASSERT_EQ(0, shown.status) << shown.err;
        EXPECT_NE(std::string::npos, shown.out.find(c.shapes)) << shown.out;
        std::vector<std::string> anchors;
        std::istringstream lines(shown.out);
        for (std::string line; std::getline(lines, line);)
            if (line.compare(0, 12, "anchor main ") == 0)
                anchors.push_back(line.substr(0, line.find(" rect ") + 1));
        EXPECT_EQ(c.anchors, anchors) << shown.out;
    }
}

} // namespace wp_edit_test

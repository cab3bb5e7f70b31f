// zelvane ppt-edit: a script of edits on text.ppt read back by LibreOffice
// (slide order, texts, positions and sizes, rotation, fill, text anchor,
// the picture in the saved "Pictures" stream), the same script undone step
// by step read like text.ppt, and the one-line error of bad scripts.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

namespace ppt_edit_verb_test {

const std::string kText = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/text.ppt";
// A PNG made by this project.
const std::string kPicture = ZV_SOURCE_DIR "/engines/presentation/renderer/tests/data/bullets-flow.png";

// Slide 1's shape moved three times (one step) and resized about its
// centre, a new title-and-body slide 2 with texts, slide 3 rotated and
// filled, slide 4 anchored at the bottom, slide 5 moved to the front, the
// last slide deleted, a blank slide put first, the new slide's title put
// behind its body, the shape of slide 7 deleted, a picture stored.
const char kEdits[] = "# edits of text.ppt\n"
                      "new-slide 2 1\n"
                      "text 2 0 New title\n"
                      "text 2 1 First point\\rSecond point\n"
                      "move 1 0 2880 1000\n"
                      "move 1 0 2900 1100\n"
                      "move 1 0 3000 1200\n"
                      "size 1 0 4000 900\n"
                      "rotate 3 0 15\n"
                      "fill 3 0 FF8000\n"
                      "anchor 4 0 bottom\n"
                      "move-slide 5 1\n"
                      "delete-slide 13\n"
                      "new-slide 1 16\n"
                      "reorder 4 0 1\n"
                      "delete-shape 7 0\n";

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string readLo(const std::string& file)
{
    const PythonOutput read = runPythonScript("engines/presentation/ppt/tests/read_lo_texts.py", "edits " + file);
    EXPECT_EQ(0, read.status) << read.out;
    return read.out.substr(read.out.find("pages "));
}

// The words of the listing's line for a slide's shape.
std::vector<std::string> shapeLine(const std::string& listing, int slide, int index)
{
    std::istringstream in(listing);
    std::string line;
    const std::string start = std::to_string(slide) + " " + std::to_string(index) + " ";
    while (std::getline(in, line))
        if (line.compare(0, start.size(), start) == 0)
        {
            std::istringstream words(line);
            return std::vector<std::string>(std::istream_iterator<std::string>(words),
                                            std::istream_iterator<std::string>());
        }
    return {};
}

TEST(PptEditVerb, EditsReadByLibreOfficeAndUndoneToTheSource)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvpptedit");
    const std::string edits = dir + "/edits.txt", undone = dir + "/undone.txt";
    const std::string script = std::string(kEdits) + "image 50 " + kPicture + "\nsteps\n";
    writeText(edits, script);
    std::string undo = script;
    for (int i = 0; i < 14; ++i)
        undo += "undo\n";
    writeText(undone, undo + "steps\n");

    const HostResult edited = runHost({"ppt-edit", kText, dir + "/edited.ppt", edits});
    ASSERT_EQ(0, edited.status) << edited.err;
    // The three moves of one shape are one step.
    EXPECT_EQ("steps 14\n", edited.out);
    const std::string listing = readLo(dir + "/edited.ppt");
    EXPECT_EQ(0u, listing.find("pages 13\n")) << listing;
    EXPECT_TRUE(shapeLine(listing, 1, 0).empty()) << listing; // blank
    // Slide order: the old slide 4 first, then 1, the new slide, 2, 3, 5 ...
    const std::vector<std::pair<int, std::string>> texts = {
        {2, "Slide 4 in plain ASCII"}, {3, "Grüße"}, {5, "Plain ASCII only"}, {6, "Slide 3:"}, {8, "Slide 6 "},
        {13, "Slide 11:"}};
    for (const auto& expected : texts)
    {
        const std::vector<std::string> words = shapeLine(listing, expected.first, 0);
        ASSERT_LE(11u, words.size()) << expected.first << "\n" << listing;
        std::string text = words[10];
        for (size_t i = 11; i < words.size(); ++i)
            text += " " + words[i];
        EXPECT_EQ(0u, text.find(expected.second)) << expected.first << "\n" << listing;
    }
    EXPECT_TRUE(shapeLine(listing, 7, 0).empty()) << listing; // its shape deleted
    // The title behind the body now.
    const std::vector<std::string> title = shapeLine(listing, 4, 1), body = shapeLine(listing, 4, 0);
    ASSERT_EQ(12u, title.size()) << listing;
    EXPECT_EQ("TitleTextShape", title[2]);
    EXPECT_EQ("title", title[11]);
    ASSERT_LE(12u, body.size()) << listing;
    EXPECT_EQ("OutlinerShape", body[2]);
    EXPECT_EQ("First", body[10]);
    EXPECT_EQ("point\\rSecond", body[11]);
    // Centre (3000, 1200) and size 4000 x 900 master units in 1/100 mm.
    const std::vector<std::string> moved = shapeLine(listing, 3, 0);
    ASSERT_LE(10u, moved.size()) << listing;
    const double mm = 2540.0 / 576.0;
    EXPECT_NEAR(1000 * mm, std::stod(moved[3]), 1.0);
    EXPECT_NEAR(750 * mm, std::stod(moved[4]), 1.0);
    EXPECT_NEAR(4000 * mm, std::stod(moved[5]), 1.0);
    EXPECT_NEAR(900 * mm, std::stod(moved[6]), 1.0);
    // 15 degrees clockwise is LibreOffice's 345 degrees counter-clockwise.
    const std::vector<std::string> turned = shapeLine(listing, 5, 0);
    ASSERT_LE(10u, turned.size()) << listing;
    EXPECT_EQ("34500", turned[7]);
    EXPECT_EQ("FF8000", turned[8]);
    const std::vector<std::string> anchored = shapeLine(listing, 6, 0);
    ASSERT_LE(10u, anchored.size()) << listing;
    EXPECT_EQ("BOTTOM", anchored[9]);

    // The stored picture is in "Pictures", byte for byte.
    const PythonOutput pictures =
        runPythonScript("engines/presentation/ppt/tests/walk_ppt_lists.py", "pictures " + dir + "/edited.ppt");
    ASSERT_EQ(0, pictures.status) << pictures.out;
    std::ifstream png(kPicture, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    std::string hex;
    char pair[3];
    for (unsigned char c : bytes)
    {
        std::snprintf(pair, sizeof pair, "%02x", c);
        hex += pair;
    }
    EXPECT_NE(std::string::npos, pictures.out.find(hex));

    // Every step undone: LibreOffice reads the slides of text.ppt.
    const HostResult back = runHost({"ppt-edit", kText, dir + "/undone.ppt", undone});
    ASSERT_EQ(0, back.status) << back.err;
    EXPECT_EQ("steps 14\nsteps 0\n", back.out);
    EXPECT_EQ(readLo(kText), readLo(dir + "/undone.ppt"));
}

// A PowerPoint 97 document kept in a "PP97_DUALSTORAGE" storage beside the
// root streams of an older layout (as PowerPoint 95 files with a PowerPoint
// 97 copy have them) is read from the storage and saved at the root: the
// storage must not come back unchanged, or every reader (ours and
// LibreOffice's) reads its old copy and the edits are lost.
TEST(PptEditVerb, EditsOfADocumentReadFromItsDualStorageAreKept)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string source = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/reader/dual95.ppt";
    const std::string dir = zvtest::makeTempDir("zvpptedit");
    writeText(dir + "/edits.txt", "text 1 1 Edited\nnew-slide 2 1\ntext 2 0 Added\n");
    const HostResult edited = runHost({"ppt-edit", source, dir + "/edited.ppt", dir + "/edits.txt"});
    ASSERT_EQ(0, edited.status) << edited.err;
    const HostResult before = runHost({"ppt-text", source});
    const HostResult after = runHost({"ppt-text", dir + "/edited.ppt"});
    ASSERT_EQ(0, after.status) << after.err;
    EXPECT_NE(std::string::npos, after.out.find("\tEdited\n")) << after.out;
    EXPECT_NE(std::string::npos, after.out.find("2\t0\t0\tAdded\n")) << after.out;
    EXPECT_EQ(std::string::npos, before.out.find("Edited"));
    // One document in the file, at the root; the storage's summary streams
    // (what the properties were read from) in the root's place.
    const HostResult members = runHost({"cfb-list", dir + "/edited.ppt"});
    ASSERT_EQ(0, members.status) << members.err;
    EXPECT_EQ(std::string::npos, members.out.find("PP97_DUALSTORAGE")) << members.out;
    EXPECT_NE(std::string::npos, members.out.find("\tPowerPoint Document\n")) << members.out;
    // LibreOffice reads the edits too.
    const std::string listing = readLo(dir + "/edited.ppt");
    const std::string original = readLo(source);
    const int pages = std::stoi(original.substr(6));
    EXPECT_EQ(0u, listing.find("pages " + std::to_string(pages + 1) + "\n")) << listing;
    EXPECT_NE(std::string::npos, listing.find(" Edited")) << listing;
    EXPECT_NE(std::string::npos, listing.find(" Added")) << listing;
    zvtest::runCommand({"rm", "-rf", dir});
}

// The listing's blocks: a shape's line with the run lines after it.
std::vector<std::string> shapeBlocks(const std::string& listing)
{
    std::vector<std::string> blocks;
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty())
            continue;
        if (line[0] != '\t' || blocks.empty())
            blocks.emplace_back();
        blocks.back() += line + "\n";
    }
    return blocks;
}

// Character formatting over ranges of text.ppt's texts: the runs holding
// each range take the value as a whole, everything else stays as it was, and
// LibreOffice reads the runs and the flattened values as we do.
TEST(PptEditVerb, CharacterFormattingOverRanges)
{
    const std::string dir = zvtest::makeTempDir("zvppteditformat");
    const std::string script = dir + "/format.txt", edited = dir + "/formatted.ppt";
    writeText(script, "bold 1 0 50 55 on\n"
                      "size 2 0 3 8 32\n"
                      "color 3 0 0 40 FF0000\n"
                      "italic 4 0 5 6 on\n"
                      "underline 5 0 0 1 on\n"
                      "bold 6 0 0 3 on\n"
                      "bold 6 0 0 3 off\n"
                      // A new text changes only what differs: the runs around
                      // the changed character and before the added words stay.
                      "size 7 0 0 10 28\n"
                      "text 7 0 Slide 7: préface — 13 € and «quotes»\\rSecond paragraph of slide 7\n"
                      "text 8 0 Slide 8 in plain ASCII\\rSecond paragraph of slide 8, longer\n"
                      "steps\n");
    const HostResult result = runHost({"ppt-edit", kText, edited, script});
    ASSERT_EQ(0, result.status) << result.err;
    EXPECT_EQ("steps 10\n", result.out);

    const HostResult before = runHost({"ppt-text", kText, "--runs"});
    const HostResult after = runHost({"ppt-text", edited, "--runs"});
    ASSERT_EQ(0, after.status) << after.err;
    std::vector<std::string> expected = shapeBlocks(before.out);
    const std::vector<std::string> got = shapeBlocks(after.out);
    ASSERT_EQ(expected.size(), got.size());
    ASSERT_LE(8u, expected.size());
    const auto replace = [&](size_t block, const std::string& from, const std::string& to) {
        const size_t at = expected[block].find(from);
        ASSERT_NE(std::string::npos, at) << expected[block];
        expected[block].replace(at, from.size(), to);
    };
    replace(0, "\tc 27 colour=#000000", "\tc 27 bold=1 colour=#000000");
    replace(1, "\tc 31 colour=#000000", "\tc 31 size=32 colour=#000000");
    replace(2, "\tc 37 colour=#000000", "\tc 37 colour=#FF0000");
    replace(2, "\tc 27 colour=#000000", "\tc 27 colour=#FF0000");
    replace(3, "\tc 23 colour=#000000", "\tc 23 italic=1 colour=#000000");
    replace(4, "\tc 37 colour=#000000", "\tc 37 underline=1 colour=#000000");
    replace(5, "\tc 23 colour=#000000", "\tc 23 bold=0 colour=#000000");
    replace(6, "12 €", "13 €");
    replace(6, "\tc 37 colour=#000000", "\tc 37 size=28 colour=#000000");
    replace(7, "of slide 8\n", "of slide 8, longer\n");
    replace(7, "\tp 27 0", "\tp 35 0");
    replace(7, "\tc 27 colour", "\tc 35 colour");
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], got[i]) << i;

    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    for (const char* mode : {"runs", "format"})
    {
        const HostResult listing = runHost({"ppt-text", edited, std::string("--") + mode});
        ASSERT_EQ(0, listing.status) << listing.err;
        const std::string saved = dir + "/" + mode + ".txt";
        writeText(saved, listing.out);
        const HostResult theirs = runProgram(
            "/bin/sh", {"-c", std::string(ZV_PYTHON) + " '" ZV_SOURCE_DIR "/engines/presentation/ppt/tests/read_lo_texts.py' " +
                                  mode + " '" + edited + "' < '" + saved + "'"});
        ASSERT_EQ(0, theirs.status) << theirs.err;
        EXPECT_EQ(std::string::npos, theirs.out.find("mismatch")) << mode << ":\n" << theirs.out;
        EXPECT_EQ(0u, theirs.out.find("checked ")) << theirs.out;
        EXPECT_EQ(std::string::npos, theirs.out.find("checked 0\n")) << mode;
    }
}

TEST(PptEditVerb, NewTextMovesItsLinksWithTheTextAround)
{
    // hyperlinks.ppt: "Read the first page and the second page today", a
    // link over each "... page".
    const std::string source = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/hyperlinks.ppt";
    const std::string dir = zvtest::makeTempDir("zvppteditlinks");
    struct Case
    {
        const char* text;
        const char* links; // as ppt-text lists them
    };
    const Case cases[] = {
        // A word replaced at a link's start: the link keeps the new word.
        {"Read our first page and the second page today",
         "{link 1 5-19 https://example.org/first} {link 2 24-39 https://example.net/second}"},
        // Words typed inside the second link widen it.
        {"Read the first page and the other second page today",
         "{link 1 5-19 https://example.org/first} {link 2 24-45 https://example.net/second}"},
        // Typed just after the first link: outside it; the second moves on.
        {"Read the first pages and the second page today",
         "{link 1 5-19 https://example.org/first} {link 2 25-40 https://example.net/second}"},
        // The second link's words deleted: the link goes.
        {"Read the first page today", "{link 1 5-19 https://example.org/first}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string script = dir + "/links.txt", edited = dir + "/links.ppt";
        writeText(script, std::string("text 1 0 ") + c.text + "\n");
        const HostResult result = runHost({"ppt-edit", source, edited, script});
        ASSERT_EQ(0, result.status) << result.err;
        const HostResult listing = runHost({"ppt-text", edited});
        ASSERT_EQ(0, listing.status) << listing.err;
        EXPECT_NE(std::string::npos, listing.out.find(std::string("1\t0\t4\t") + c.text + " " + c.links + "\n"))
            << listing.out;
    }
}

TEST(PptEditVerb, NewTextMovesItsSlideNumberFieldsWithTheTextAround)
{
    // records.ppt, slide 1, shape 0: "Sans text, page *, date 12/14/26" with
    // a slide-number field on the "*", then a paragraph with a link.
    const std::string source = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/records.ppt";
    const std::string dir = zvtest::makeTempDir("zvppteditnumbers");
    struct Case
    {
        const char* text;   // as the script gives it
        const char* listed; // as ppt-text lists the saved text
    };
    const Case cases[] = {
        // Typed before the field: it moves on with its character.
        {"New Sans text, page *, date 12/14/26\\rSerif text with a hyperlink",
         "New Sans text, page {#}, date 12/14/26\\rSerif text with a hyperlink {link 1 53-65 https://example.org/}"},
        // Deleted after the field: it stays.
        {"Sans text, page *\\rSerif text with a hyperlink",
         "Sans text, page {#}\\rSerif text with a hyperlink {link 1 34-46 https://example.org/}"},
        // Its character deleted: the field goes.
        {"Sans text, page , date 12/14/26\\rSerif text with a hyperlink",
         "Sans text, page , date 12/14/26\\rSerif text with a hyperlink {link 1 48-60 https://example.org/}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string script = dir + "/numbers.txt", edited = dir + "/numbers.ppt";
        writeText(script, std::string("text 1 0 ") + c.text + "\n");
        const HostResult result = runHost({"ppt-edit", source, edited, script});
        ASSERT_EQ(0, result.status) << result.err;
        const HostResult listing = runHost({"ppt-text", edited});
        ASSERT_EQ(0, listing.status) << listing.err;
        EXPECT_NE(std::string::npos, listing.out.find(std::string("1\t0\t4\t") + c.listed + "\n")) << listing.out;
    }
}

TEST(PptEditVerb, BadScriptsEndWithOneLineAndNoOutput)
{
    const std::string dir = zvtest::makeTempDir("zvppteditbad");
    const struct
    {
        const char* script;
        const char* message;
    } rows[] = {
        {"bogus 1\n", "2: unknown command: bogus"},
        {"move 1 0 5\n", "1: missing arguments"},
        {"delete-slide 13\n", "1: not a number from 1 to 12: 13"},
        {"move 2 5 0 0\n", "1: not a number from 0 to 0: 5"},
        {"undo\n", "1: nothing to undo"},
        {"redo\n", "1: nothing to redo"},
        {"image 7 /nonexistent/picture.png\n", "1: /nonexistent/picture.png: cannot open"},
        {"new-slide 1 5\n", "1: not a layout (0, 1, 7, 8, 16): 5"},
        {"fill 1 0 12345G\n", "1: not a colour (RRGGBB or none): 12345G"},
        {"anchor 1 0 left\n", "1: not an anchor: left"},
        {"rotate 1 0 nan\n", "1: not an angle: nan"},
        {"bold 1 0 5 5 on\n", "1: not a number from 6 to 74: 5"},
        {"bold 1 0 80 90 on\n", "1: not a number from 0 to 73: 80"},
        {"italic 1 0 0 3 yes\n", "1: not on or off: yes"},
        {"size 1 0 0 3 0\n", "1: not a number from 1 to 4000: 0"},
        {"color 1 0 0 3 red\n", "1: not a colour (RRGGBB): red"},
        {"underline 1 0 0 3\n", "1: missing arguments"},
    };
    for (const auto& row : rows)
    {
        const std::string script = dir + "/bad.txt", out = dir + "/out.ppt";
        // The first row's bad line comes after a good one.
        writeText(script, std::string(row.script).find("bogus") == 0 ? "steps\n" + std::string(row.script)
                                                                       : std::string(row.script));
        const HostResult result = runHost({"ppt-edit", kText, out, script});
        EXPECT_EQ(2, result.status) << row.script;
        EXPECT_EQ("zelvane: " + script + ":" + row.message + "\n", result.err) << row.script;
        EXPECT_EQ("", result.out) << row.script;
        EXPECT_FALSE(std::filesystem::exists(out)) << row.script;
    }
}

} // namespace ppt_edit_verb_test

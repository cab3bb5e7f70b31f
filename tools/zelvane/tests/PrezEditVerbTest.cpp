// zelvane prez-edit: a script through the document controller on a slide
// LibreOffice made (taps on a turned rectangle over a text box, mapping,
// slides inserted, reordered, deleted and brought back, picker shapes and a
// picture), its printed states, the saved file as ppt-text and LibreOffice
// read it, its drawing against ppt-render's, saving over the input, and the
// one-line error of bad scripts and damaged inputs with OUT left as it was.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "apps/presentation/core/ProgressObject.h"
#include "apps/presentation/core/tests/ControllerFixture.h"
#include "apps/presentation/core/tests/FieldRecords.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

namespace prez_edit_verb_test {

const std::string kDeck = ZV_SOURCE_DIR "/apps/presentation/core/tests/data/controller.ppt";
// A PNG made by this project.
const std::string kPicture = ZV_SOURCE_DIR "/engines/presentation/renderer/tests/data/bullets-flow.png";

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The text of LibreOffice's PDF of a file, as pdftotext reads it.
HostResult libreOfficeText(const std::string& path, const std::string& folder)
{
    const std::string pdf = zvtest::convertWithLibreOffice(path, "pdf", folder);
    EXPECT_FALSE(pdf.empty()) << path;
    HostResult shown = runProgram("/usr/bin/pdftotext", {pdf, "-"});
    EXPECT_EQ(0, shown.status) << shown.err;
    return shown;
}

// The words of the line starting with start; empty when there is none.
std::vector<std::string> lineOf(const std::string& listing, const std::string& start)
{
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, start.size(), start) == 0)
        {
            std::istringstream words(line);
            return std::vector<std::string>(std::istream_iterator<std::string>(words),
                                            std::istream_iterator<std::string>());
        }
    return {};
}

TEST(PrezEditVerb, ScriptThroughTheControllerReadBackByUsAndLibreOffice)
{
    const std::string dir = zvtest::makeTempDir("zvprezedit");
    const std::string script = dir + "/edit.txt", out = dir + "/edited.ppt";
    writeText(script, "# taps on the turned rectangle over the box (12.7 cm, 9.5 cm)\n"
                      "print\n"
                      "tap 2880 2154\n"
                      "tap 2880 2154\n"
                      "print\n"
                      "editable-at 2880 2154\n"
                      "shape 1\n"
                      "editable-at 2268 2381\n"
                      "area 10 20 300 225\n"
                      "map 160 132.5\n"
                      "area 0 0 5760 4320\n"
                      "insert-slide\n"
                      "add-shape 1 1000 1000 2596 2000 FF8000\n"
                      "add-shape 202 500 3000 3000 800\n"
                      "edit-finish\n"
                      "add-image " + kPicture + " 4000 3000\n"
                      "print\n"
                      "reorder 3 1\n"
                      "delete-slide 4\n"
                      "undo\n"
                      "redo\n"
                      "print\n"
                      "render 3 " + dir + "/ours.png\n");
    const HostResult edited = runHost({"prez-edit", kDeck, out, script});
    ASSERT_EQ(0, edited.status) << edited.err;
    EXPECT_EQ("slide 1 shape -1 state 1 dirty no undo 0 redo 0\n"
              "slide 1 shape 2 state 3 dirty no undo 0 redo 0\n"
              "editable yes\n"
              "editable no\n"
              "map 2880 2160\n"
              "slide 2 shape 4 state 2 dirty yes undo 4 redo 0\n"
              "slide 1 shape -1 state 1 dirty yes undo 6 redo 0\n",
              edited.out);

    // Our reading: Two moved first, Three deleted, the new slide last.
    const HostResult text = runHost({"ppt-text", out});
    ASSERT_EQ(0, text.status) << text.err;
    EXPECT_EQ("1\t0\t4\tTwo\n1\t1\t4\tSecond body\n"
              "2\t0\t4\tOne\n2\t1\t4\tBox text\n2\t2\t-1\t\n"
              "3\t0\t0\tDefault Title\n3\t1\t1\tDefault Body\n3\t2\t4\t\n3\t3\t4\tText\n",
              text.out);
    // The slide drawn through the controller is ppt-render's of the file.
    const HostResult rendered = runHost({"ppt-render", out, dir + "/theirs"});
    ASSERT_EQ(0, rendered.status) << rendered.err;
    const HostResult same = runImageDiff({dir + "/ours.png", dir + "/theirs/slide-003.png", "--exact"});
    EXPECT_EQ(0, same.status) << same.out << same.err;

    ZV_REQUIRE_TOOL("soffice");
    const std::string odp = zvtest::convertWithLibreOffice(out, "odp", dir + "/lo");
    ASSERT_FALSE(odp.empty());
    const PythonOutput slides = runPythonScript("apps/presentation/core/tests/read_odp_slides.py", odp);
    ASSERT_EQ(0, slides.status) << slides.out;
    EXPECT_EQ(0u, slides.out.find("pages 3\npage 1 Two\n")) << slides.out;
    EXPECT_NE(std::string::npos, slides.out.find("\npage 2 One\n")) << slides.out;
    EXPECT_NE(std::string::npos, slides.out.find("\npage 3 Default Title\n")) << slides.out;
    EXPECT_EQ("Default", lineOf(slides.out, "3 1 ").at(7)) << slides.out;
    EXPECT_EQ("Body", lineOf(slides.out, "3 1 ").at(8)) << slides.out;
    // The rectangle drawn into (1000, 1000, 2596, 2000): 2000 wide, 1.36
    // times as wide as high, centred on the drawn rectangle; the text box as
    // drawn; the picture.
    const struct
    {
        const char* line;
        const char* kind;
        double x, y, w, h;
    } shapes[] = {{"3 2 ", "custom-shape/rectangle", 1298, 1264, 2000, 1470},
                  {"3 3 ", "custom-shape/mso-spt202", 500, 3000, 3000, 800}};
    for (const auto& shape : shapes)
    {
        const std::vector<std::string> words = lineOf(slides.out, shape.line);
        ASSERT_LE(7u, words.size()) << slides.out;
        EXPECT_EQ(shape.kind, words[2]);
        EXPECT_NEAR(shape.x, std::stod(words[3]), 1.0) << shape.line;
        EXPECT_NEAR(shape.y, std::stod(words[4]), 1.0) << shape.line;
        EXPECT_NEAR(shape.w, std::stod(words[5]), 1.0) << shape.line;
        EXPECT_NEAR(shape.h, std::stod(words[6]), 1.0) << shape.line;
    }
    EXPECT_EQ("Text", lineOf(slides.out, "3 3 ").at(7));
    EXPECT_EQ("frame/image", lineOf(slides.out, "3 4 ").at(2)) << slides.out;
    // What nobody changed reads as LibreOffice's own file does.
    const std::string source = zvtest::convertWithLibreOffice(kDeck, "odp", dir + "/source");
    const PythonOutput before = runPythonScript("apps/presentation/core/tests/read_odp_slides.py", source);
    for (const char* line : {"1 0 ", "1 1 ", "1 2 "})
    {
        std::vector<std::string> was = lineOf(before.out, line), now = lineOf(slides.out, std::string("2") + (line + 1));
        ASSERT_FALSE(was.empty()) << before.out;
        ASSERT_EQ(was.size(), now.size()) << slides.out;
        for (size_t i = 2; i < was.size(); ++i)
            EXPECT_EQ(was[i], now[i]) << line;
    }
}

// The shape commands: the turned rectangle moved, dragged, resized, turned
// and filled, put behind the others; the text box's text typed over and
// formatted. LibreOffice reads every change; every step undone, it reads
// the file as it reads the source.
const char kShapeEdits[] = "shape 2\n"
                           "move 3000 2200\n"
                           "drag-move 3500 2600\n"
                           "resize 2000 600\n"
                           "rotate 30\n"
                           "fill FF0000\n"
                           "print\n"
                           "undo\n"
                           "redo\n"
                           "zorder 0\n"
                           "print\n"
                           "shape 2\n"
                           "edit-start\n"
                           "select 0 3\n"
                           "type Boxed\n"
                           "backspace\n"
                           "print text\n"
                           "edit-finish\n"
                           "bold on\n"
                           "italic on\n"
                           "underline on\n"
                           "font Zelvane_Sans 28\n"
                           "color 00AA00\n"
                           "align center\n"
                           "anchor bottom\n"
                           "bullets\n"
                           "indent para more\n"
                           "print text\n"
                           "print\n";

// Each edit of a deck made from the blank presentation, undone, leaves the
// saved file as it was saved without the edit, byte for byte. A drag that
// wrote its steps into the model was undone only back to its last step.
TEST(PrezEditVerb, AnEditUndoneSavesTheDeckAsBefore)
{
    const std::string dir = zvtest::makeTempDir("zvprezeditundo");
    const std::string blank = ZV_SOURCE_DIR "/apps/presentation/resources/PrezmoViewerRes/NewPresentation.ppt";
    const std::string base = "area 0 0 720 540\n"
                             "insert-slide\n"
                             "add-shape 1 100 100 300 200 FF0000\n"
                             "add-shape 202 100 350 300 80 none\n"
                             "type Box words\nedit-finish\n"
                             "insert-slide\n"
                             "slide 1\n";
    const char* const edits[] = {
        "slide 2\nshape 2\nmove 2000 2000\n",
        "slide 2\nshape 2\ndrag-move 3000 3000\n",
        "slide 2\nshape 2\nresize 1000 500\n",
        "slide 2\nshape 2\nfill 00FF00\n",
        "slide 2\nshape 2\nzorder 0\n",
        "slide 2\nshape 3\nedit-start\nselect 0 3\ntype Changed\nedit-finish\n",
        "slide 2\nshape 3\nbold on\n",
        "slide 2\nshape 3\ncolor 0000FF\n",
        "slide 2\nshape 3\nalign center\n",
        "slide 2\nshape 3\nanchor middle\n",
        "slide 2\nshape 3\nfont Arial 30\n",
        "slide 2\nshape 3\nbullets\n",
        "slide 2\nshape 2\nremove-shape\n",
        "insert-slide\n",
        "delete-slide 2\n",
        "reorder 3 1\n",
    };
    writeText(dir + "/base.txt", base);
    ASSERT_EQ(0, runHost({"prez-edit", blank, dir + "/base.ppt", dir + "/base.txt"}).status);
    const std::string before = zvtest::readFile(dir + "/base.ppt");
    ASSERT_FALSE(before.empty());
    for (const char* edit : edits)
    {
        SCOPED_TRACE(edit);
        writeText(dir + "/edit.txt", base + edit + "undo\n");
        const HostResult r = runHost({"prez-edit", blank, dir + "/edit.ppt", dir + "/edit.txt"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_TRUE(zvtest::readFile(dir + "/edit.ppt") == before);
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// A font name with spaces is given in quotes and lands in the font table
// whole, as one name.
// A .pptx is edited and saved as a .ppt, which we and LibreOffice read with
// the edits, the group and the linked text; as a package it is refused, OUT
// untouched.
TEST(PrezEditVerb, APackageEditedAndSavedAsPpt)
{
    const std::string dir = zvtest::makeTempDir("zvprezeditpackage");
    const std::string deck = ZV_SOURCE_DIR "/apps/presentation/core/tests/data/package-deck.pptx";
    const std::string script = dir + "/edit.txt", out = dir + "/edited.ppt";
    writeText(script, "delete-slide 3\n"
                      "print\n");
    const HostResult edited = runHost({"prez-edit", deck, out, script});
    ASSERT_EQ(0, edited.status) << edited.err;
    EXPECT_EQ("slide 1 shape -1 state 1 dirty yes undo 1 redo 0\n", edited.out);
    const HostResult text = runHost({"ppt-text", out});
    ASSERT_EQ(0, text.status) << text.err;
    EXPECT_EQ("1\t0\t4\tWide first\n1\t1/1\t-1\t\n1\t1/2\t-1\t\n"
              "1\t2\t4\tVisit example today {link 1 6-13 http://example.com/}\n"
              "2\t0\t4\tSecond\n",
              text.out);

    const std::string package = dir + "/edited.pptx";
    writeText(package, "old bytes");
    const HostResult refused = runHost({"prez-edit", deck, package, script});
    EXPECT_EQ(2, refused.status);
    EXPECT_EQ("zelvane: " + deck + ": .pptx presentations are opened read-only and cannot be saved\n", refused.err);
    EXPECT_EQ("old bytes", zvtest::readFile(package));

    ZV_REQUIRE_TOOL("soffice");
    const std::string odp = zvtest::convertWithLibreOffice(out, "odp", dir + "/lo");
    ASSERT_FALSE(odp.empty());
    const PythonOutput slides = runPythonScript("apps/presentation/core/tests/read_odp_slides.py", odp);
    ASSERT_EQ(0, slides.status) << slides.out;
    EXPECT_EQ(0u, slides.out.find("pages 2\npage 1 Wide first\n")) << slides.out;
    EXPECT_NE(std::string::npos, slides.out.find("\n1 1 g ")) << slides.out;
    // The text box at (5400000, 2160000) EMU.
    const std::vector<std::string> box = lineOf(slides.out, "1 2 ");
    ASSERT_LE(7u, box.size()) << slides.out;
    EXPECT_NEAR(3401.6, std::stod(box[3]), 1.0);
    EXPECT_NEAR(1360.6, std::stod(box[4]), 1.0);
}

// A text box added to a LibreOffice .pptx saved as a .ppt: LibreOffice takes
// the default graphic style, which the box's text follows, from the
// document's "other" text style, and reads it as written (black, 18 pt), not
// shifted by a wrap-flags word it would skip (white at 1 pt).
TEST(PrezEditVerb, ATextBoxAddedToAPackageReadsInItsStyleInLibreOffice)
{
    const std::string dir = zvtest::makeTempDir("zvprezedittextbox");
    const std::string deck = ZV_SOURCE_DIR "/apps/presentation/core/tests/data/package-deck.pptx";
    const std::string script = dir + "/edit.txt", out = dir + "/boxed.ppt";
    writeText(script, "slide 2\n"
                      "add-shape 202 50 50 200 60\n"
                      "type Boxed\n"
                      "edit-finish\n");
    const HostResult edited = runHost({"prez-edit", deck, out, script});
    ASSERT_EQ(0, edited.status) << edited.err;

    ZV_REQUIRE_TOOL("soffice");
    const std::string flat = zvtest::convertWithLibreOffice(out, "fodp", dir + "/lo");
    ASSERT_FALSE(flat.empty());
    const std::string xml = zvtest::readFile(flat);
    const size_t start = xml.find("<style:style style:name=\"standard\" style:family=\"graphic\"");
    ASSERT_NE(std::string::npos, start);
    const std::string style = xml.substr(start, xml.find("</style:style>", start) - start);
    std::smatch text;
    ASSERT_TRUE(std::regex_search(style, text, std::regex("<style:text-properties fo:font-variant[^>]*>")));
    EXPECT_NE(std::string::npos, text.str().find("fo:color=\"#000000\"")) << text.str();
    EXPECT_NE(std::string::npos, text.str().find("fo:font-size=\"18pt\"")) << text.str();
    // The first keys replace the new box's "Text".
    EXPECT_NE(std::string::npos, xml.find("Boxed")) << "the box's text";
    EXPECT_EQ(std::string::npos, xml.find("TextBoxed")) << "the box's text";
}

// A new text box opens for typing as on the screen, its whole "Text"
// selected: the first keys replace it, and the editing ends as one step.
TEST(PrezEditVerb, ANewTextBoxTakesTheFirstKeys)
{
    const std::string dir = zvtest::makeTempDir("zvprezeditnewbox");
    const std::string script = dir + "/edit.txt", out = dir + "/boxed.ppt";
    // An undo while typing ends the editing as its step and takes back the
    // typing, not the box under it.
    writeText(script, "add-shape 202 100 100 200 60\n"
                      "type Hi\n"
                      "print text\n"
                      "edit-finish\n"
                      "print\n"
                      "add-shape 202 100 300 200 60\n"
                      "type Gone\n"
                      "undo\n"
                      "print\n");
    const HostResult edited = runHost({"prez-edit", kDeck, out, script});
    ASSERT_EQ(0, edited.status) << edited.err;
    EXPECT_EQ(0u, edited.out.find("text Hi\\v\n")) << edited.out;
    EXPECT_NE(std::string::npos, edited.out.find("undo 2 redo 0\n")) << edited.out;
    EXPECT_NE(std::string::npos, edited.out.find("undo 3 redo 1\n")) << edited.out;
    const HostResult text = runHost({"ppt-text", out});
    ASSERT_EQ(0, text.status) << text.err;
    EXPECT_NE(std::string::npos, text.out.find("\t4\tHi\n")) << text.out;
    EXPECT_NE(std::string::npos, text.out.find("\t4\tText\n")) << text.out;
    EXPECT_EQ(std::string::npos, text.out.find("Gone")) << text.out;
}

// The custom shows of a LibreOffice .pptx saved as a .ppt are the .ppt's
// named shows, each naming its slides by id: LibreOffice reads them with
// their slides in show order, and a slide deleted before the save leaves
// its show (the others keep theirs wherever they moved).
TEST(PrezEditVerb, CustomShowsOfAPackageSavedAsPpt)
{
    const std::string dir = zvtest::makeTempDir("zvprezeditshows");
    ZV_REQUIRE_TOOL("soffice");
    const std::string deck = zvtest::convertWithLibreOffice(
        ZV_SOURCE_DIR "/apps/presentation/core/tests/data/shows.fodp", "pptx", dir + "/made");
    ASSERT_FALSE(deck.empty());
    const struct
    {
        const char* name;
        const char* script;
        std::vector<std::string> shows;
    } cases[] = {
        {"as-made", "print\n",
         {"presentation:name=\"Backwards\" presentation:pages=\"page3,page1\"",
          "presentation:name=\"Middle\" presentation:pages=\"page2\""}},
        {"first-deleted", "delete-slide 1\n",
         {"presentation:name=\"Backwards\" presentation:pages=\"page2\"",
          "presentation:name=\"Middle\" presentation:pages=\"page1\""}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string script = dir + "/" + c.name + ".txt", out = dir + "/" + c.name + ".ppt";
        writeText(script, c.script);
        const HostResult edited = runHost({"prez-edit", deck, out, script});
        ASSERT_EQ(0, edited.status) << edited.err;
        const std::string flat = zvtest::convertWithLibreOffice(out, "fodp", dir + "/lo-" + c.name);
        ASSERT_FALSE(flat.empty());
        const std::string xml = zvtest::readFile(flat);
        for (const std::string& show : c.shows)
            EXPECT_NE(std::string::npos, xml.find("<presentation:show " + show + "/>")) << show;
    }
}

// A .pptx saved as a .ppt keeps what the .ppt can hold of its capitals,
// shadows and notes pages, as LibreOffice reads the .ppt: the title in
// capitals and shadowed, the red rectangle's shadow, notes pages of 8.5 by
// 11 inches.
TEST(PrezEditVerb, CapitalsShadowsAndNotesSizeOfAPackageSavedAsPpt)
{
    const std::string dir = zvtest::makeTempDir("zvprezediteffects");
    const std::string deck = ZV_SOURCE_DIR "/apps/presentation/core/tests/data/effects-deck.pptx";
    const std::string script = dir + "/edit.txt", out = dir + "/effects.ppt";
    writeText(script, "");
    const HostResult saved = runHost({"prez-edit", deck, out, script});
    ASSERT_EQ(0, saved.status) << saved.err;
    const HostResult text = runHost({"ppt-text", out});
    ASSERT_EQ(0, text.status) << text.err;
    EXPECT_EQ(0u, text.out.find("1\t0\t4\tSHAPES\n")) << text.out;

    ZV_REQUIRE_TOOL("soffice");
    const std::string odp = zvtest::convertWithLibreOffice(out, "odp", dir + "/lo");
    ASSERT_FALSE(odp.empty());
    const PythonOutput effects = runPythonScript("apps/presentation/core/tests/read_odp_effects.py", odp);
    ASSERT_EQ(0, effects.status) << effects.out;
    // The red rectangle keeps its name ("red") too.
    EXPECT_EQ(0u, effects.out.find("shape - shadow no\nspan SHAPES shadow yes\nshape red shadow yes\n")) << effects.out;
    EXPECT_NE(std::string::npos, effects.out.find("\npage 21.59cm 27.94cm\n")) << effects.out;
}

TEST(PrezEditVerb, FontNamesWithSpacesInQuotes)
{
    const std::string dir = zvtest::makeTempDir("zvprezeditfont");
    const std::string script = dir + "/edit.txt", out = dir + "/edited.ppt";
    writeText(script, "shape 1\nfont \"DejaVu Sans\" 20\n");
    const HostResult edited = runHost({"prez-edit", kDeck, out, script});
    ASSERT_EQ(0, edited.status) << edited.err;
    const HostResult fonts = runHost({"ppt-open", out});
    ASSERT_EQ(0, fonts.status) << fonts.err;
    EXPECT_NE(std::string::npos, fonts.out.find("font \"Times New Roman\"\nfont \"Arial\"\nfont \"DejaVu Sans\"\n"))
        << fonts.out;
    const HostResult runs = runHost({"ppt-text", out, "--runs"});
    ASSERT_EQ(0, runs.status) << runs.err;
    EXPECT_NE(std::string::npos, runs.out.find("1\t1\t4\tBox text\n\tp 8 0 bullet=0 spacing=93 before=-1 after=-1 wrap=5\n"
                                               "\tc 8 size=20 font=2 colour=#000000\n"))
        << runs.out;
}

TEST(PrezEditVerb, ShapeCommandsReadBackByUsAndLibreOffice)
{
    const std::string dir = zvtest::makeTempDir("zvprezeditshape");
    const std::string script = dir + "/edit.txt", out = dir + "/edited.ppt";
    writeText(script, std::string(kShapeEdits) + "render 1 " + dir + "/ours.png\n");
    const HostResult edited = runHost({"prez-edit", kDeck, out, script});
    ASSERT_EQ(0, edited.status) << edited.err;
    const std::string formatted = "\tp 9 0 bullet=1 margin=200 indent=200 align=1 spacing=93 before=-1 after=-1 wrap=5\n"
                                  "\tc 4 bold=1 italic=1 underline=1 size=28 font=4 colour=#00AA00\n"
                                  "\tc 5 bold=1 italic=1 underline=1 size=28 font=4 colour=#00AA00\n";
    EXPECT_EQ("slide 1 shape 2 state 2 dirty yes undo 4 redo 0\n"
              "slide 1 shape 0 state 2 dirty yes undo 5 redo 0\n"
              "text Boxe text\\v\n"
              "\tp 10 0 bullet=0 spacing=93 before=-1 after=-1 wrap=5\n"
              "\tc 4 colour=#000000\n"
              "\tc 6 colour=#000000\n"
              "text Boxe text\n" +
                  formatted + "slide 1 shape 2 state 2 dirty yes undo 15 redo 0\n",
              edited.out);
    const HostResult runs = runHost({"ppt-text", out, "--runs"});
    ASSERT_EQ(0, runs.status) << runs.err;
    EXPECT_NE(std::string::npos, runs.out.find("1\t2\t4\tBoxe text\n" + formatted)) << runs.out;
    const HostResult rendered = runHost({"ppt-render", out, dir + "/theirs"});
    ASSERT_EQ(0, rendered.status) << rendered.err;
    const HostResult same = runImageDiff({dir + "/ours.png", dir + "/theirs/slide-001.png", "--exact"});
    EXPECT_EQ(0, same.status) << same.out << same.err;

    ZV_REQUIRE_TOOL("soffice");
    const std::string odp = zvtest::convertWithLibreOffice(out, "odp", dir + "/lo");
    ASSERT_FALSE(odp.empty());
    const PythonOutput slides = runPythonScript("apps/presentation/core/tests/read_odp_slides.py", odp + " --format");
    ASSERT_EQ(0, slides.status) << slides.out;
    // The rectangle: centre (3500, 2600), 2000 x 600, turned 30 degrees,
    // red; first in the stacking order.
    const std::vector<std::string> turned = lineOf(slides.out, "1 0 ");
    ASSERT_LE(7u, turned.size()) << slides.out;
    EXPECT_EQ("custom-shape/rectangle", turned[2]);
    EXPECT_NEAR(2500, std::stod(turned[3]), 1.0);
    EXPECT_NEAR(2300, std::stod(turned[4]), 1.0);
    EXPECT_NEAR(2000, std::stod(turned[5]), 1.0);
    EXPECT_NEAR(600, std::stod(turned[6]), 1.0);
    EXPECT_NE(std::string::npos, slides.out.find("1 0 custom-shape/rectangle " + turned[3] + " " + turned[4] + " " +
                                                 turned[5] + " " + turned[6] + " -\n"
                                                 "\tshape fill #ff0000 rot 30.0 anchor middle\n"))
        << slides.out;
    // The text box: centred and bulleted with its text 200 units in, at the
    // bottom, its characters bold, italic, underlined, 28 points, green.
    EXPECT_NE(std::string::npos,
              slides.out.find("Boxe text\n\tshape fill #ffffcc rot 0 anchor bottom\n"
                              "\tpara center list yes margin 200.0 indent 200.0\n"
                              "\tspan bold 1 italic 1 underline 1 size 28pt font Zelvane_Sans colour #00aa00 Boxe text\n"))
        << slides.out;

    // No fill: the rectangle without one.
    writeText(script, "shape 2\nfill none\n");
    const std::string unfilled = dir + "/unfilled.ppt";
    ASSERT_EQ(0, runHost({"prez-edit", kDeck, unfilled, script}).status);
    const std::string unfilledOdp = zvtest::convertWithLibreOffice(unfilled, "odp", dir + "/unfilled");
    ASSERT_FALSE(unfilledOdp.empty());
    const PythonOutput none = runPythonScript("apps/presentation/core/tests/read_odp_slides.py", unfilledOdp + " --format");
    EXPECT_NE(std::string::npos, none.out.find("1 2 custom-shape/rectangle ")) << none.out;
    EXPECT_NE(std::string::npos, none.out.find(" -\n\tshape fill none rot 45.0 anchor middle\n")) << none.out;

    // Every step undone: LibreOffice reads the source's slides.
    std::string undoAll = std::string(kShapeEdits);
    for (int i = 0; i < 15; ++i)
        undoAll += "undo\n";
    writeText(script, undoAll);
    const std::string back = dir + "/undone.ppt";
    const HostResult undone = runHost({"prez-edit", kDeck, back, script});
    ASSERT_EQ(0, undone.status) << undone.err;
    const std::string undoneOdp = zvtest::convertWithLibreOffice(back, "odp", dir + "/undone");
    const std::string sourceOdp = zvtest::convertWithLibreOffice(kDeck, "odp", dir + "/source");
    ASSERT_FALSE(undoneOdp.empty());
    ASSERT_FALSE(sourceOdp.empty());
    const PythonOutput before = runPythonScript("apps/presentation/core/tests/read_odp_slides.py", sourceOdp + " --format");
    const PythonOutput after = runPythonScript("apps/presentation/core/tests/read_odp_slides.py", undoneOdp + " --format");
    ASSERT_EQ(0, before.status);
    EXPECT_EQ(before.out, after.out);
}

// The board file and the pasteboard of the host runs in a folder of the
// test's own.
class PrezEditClipboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* before = std::getenv("ZELVANE_HOME");
        m_saved = before ? before : "";
        m_hadHome = before != nullptr;
        m_dir = zvtest::makeTempDir("zv-prezclip");
        ::setenv("ZELVANE_HOME", (m_dir + "/home").c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadHome)
            ::setenv("ZELVANE_HOME", m_saved.c_str(), 1);
        else
            ::unsetenv("ZELVANE_HOME");
    }
    std::string m_dir;
    std::string m_saved;
    bool m_hadHome = false;
};

// "Box" made bold and red, the whole line copied (a paragraph's break
// added) and pasted after it, then "Box " cut: the board holds what the
// last copy put there, in the word processor's conventions, and the pasted
// runs read back in the saved file, ours and LibreOffice's reading.
TEST_F(PrezEditClipboard, CopyCutAndPasteThroughTheBoard)
{
    const std::string script = m_dir + "/clip.txt", out = m_dir + "/pasted.ppt";
    writeText(script, "shape 1\nedit-start\nselect 0 3\nbold on\ncolor FF0000\nselect 0 8\ncopy\nselect 8 0\n"
                      "paste\nprint text\nselect 0 4\ncut\nprint text\nedit-finish\n");
    const HostResult edited = runHost({"prez-edit", kDeck, out, script});
    ASSERT_EQ(0, edited.status) << edited.err;
    EXPECT_EQ(0u, edited.out.find("text Box textBox text\\r\\v\n")) << edited.out;
    EXPECT_NE(std::string::npos, edited.out.find("\ntext textBox text\\r\\v\n")) << edited.out;

    const std::string board = m_dir + "/home/Library/Application Support/Zelvane/Clipboard/clip.bin";
    const HostResult dump = runHost({"clip-dump", board});
    ASSERT_EQ(0, dump.status) << dump.err;
    EXPECT_EQ(0u, dump.out.find("text \"Box \"\n")) << dump.out;
    // One paragraph format over the four characters; the bold red run and
    // the space after it, 18 points (360 twips) in the text's font.
    EXPECT_NE(std::string::npos, dump.out.find("para 0 justificationOverridden=true justification=0 ")) << dump.out;
    EXPECT_NE(std::string::npos, dump.out.find(" startPos=0 numChars=4\nchar 0 bold=true ")) << dump.out;
    const std::vector<std::string> first = lineOf(dump.out, "char 0 ");
    const std::vector<std::string> second = lineOf(dump.out, "char 1 ");
    const auto has = [](const std::vector<std::string>& words, const std::string& word) {
        return std::find(words.begin(), words.end(), word) != words.end();
    };
    for (const char* word : {"height=360", "color=16711680", "fontNameOverridden=true", "numChars=3"})
        EXPECT_TRUE(has(first, word)) << word << "\n" << dump.out;
    for (const char* word : {"bold=false", "color=0", "startPos=3", "numChars=1"})
        EXPECT_TRUE(has(second, word)) << word << "\n" << dump.out;

    const HostResult text = runHost({"ppt-text", out});
    ASSERT_EQ(0, text.status) << text.err;
    EXPECT_NE(std::string::npos, text.out.find("1\t1\t4\ttextBox text\\r\n")) << text.out;
    ZV_REQUIRE_TOOL("soffice");
    const std::string odp = zvtest::convertWithLibreOffice(out, "odp", m_dir + "/lo");
    ASSERT_FALSE(odp.empty());
    const PythonOutput slides = runPythonScript("apps/presentation/core/tests/read_odp_slides.py", odp + " --format");
    ASSERT_EQ(0, slides.status) << slides.out;
    EXPECT_NE(std::string::npos, slides.out.find("\tspan bold 1 italic - underline 0 size 18pt font Arial colour #ff0000 Box\n"))
        << slides.out;

    // Copying needs editing; an empty board pastes nothing.
    writeText(script, "shape 1\ncopy\n");
    HostResult refused = runHost({"prez-edit", kDeck, out, script});
    EXPECT_EQ(2, refused.status);
    EXPECT_EQ("zelvane: " + script + ":2: the shape's text is not being edited\n", refused.err);
    ::setenv("ZELVANE_HOME", (m_dir + "/empty").c_str(), 1);
    writeText(script, "shape 1\nedit-start\npaste\n");
    refused = runHost({"prez-edit", kDeck, out, script});
    EXPECT_EQ(2, refused.status);
    EXPECT_EQ("zelvane: " + script + ":3: the clipboard is empty\n", refused.err);
}

// A slide-number field in a text edited through the controller stays a
// field: moved to the second slide, the saved file shows 2 there, in our
// reading and LibreOffice's.
TEST(PrezEditVerb, EditedSlideNumberFieldsStayFields)
{
    const std::string dir = zvtest::makeTempDir("zvprezeditfield");
    const std::string script = dir + "/edit.txt", out = dir + "/edited.ppt";
    writeText(script, "shape 0\nedit-start\nselect 0 0\ntype New \nselect 20 0\nbackspace\n"
                      "edit-finish\nreorder 1 end\n");
    const HostResult edited =
        runHost({"prez-edit", ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/handouts.ppt", out, script});
    ASSERT_EQ(0, edited.status) << edited.err;
    const HostResult text = runHost({"ppt-text", out});
    ASSERT_EQ(0, text.status) << text.err;
    EXPECT_NE(std::string::npos, text.out.find("\n2\t0\t4\tNew Sans text, page{#}, date 12/14/26")) << text.out;

    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    const HostResult shown = libreOfficeText(out, dir + "/lo");
    EXPECT_NE(std::string::npos, shown.out.find("New Sans text, page2, date 12/14/26")) << shown.out;
}

// The slide-number field of a .pptx saved as a .ppt stands on its '*', as
// PowerPoint keeps it: editing the text keeps the field, and LibreOffice
// shows the slide's number there after the slide moved.
TEST(PrezEditVerb, APackagesSlideNumberFieldStaysAFieldInItsPpt)
{
    const std::string dir = zvtest::makeTempDir("zvprezeditpackagefield");
    const std::string script = dir + "/edit.txt", out = dir + "/edited.ppt";
    // Edited, then made the second slide.
    writeText(script, "shape 0\nedit-start\nselect 0 0\ntype New \nedit-finish\ninsert-slide\nreorder 1 end\n");
    const HostResult edited =
        runHost({"prez-edit", ZV_SOURCE_DIR "/openxml/drawingml/tests/data/paragraphs.pptx", out, script});
    ASSERT_EQ(0, edited.status) << edited.err;
    const HostResult text = runHost({"ppt-text", out});
    ASSERT_EQ(0, text.status) << text.err;
    EXPECT_NE(std::string::npos, text.out.find("\n2\t0\t4\tNew Centred")) << text.out;
    EXPECT_NE(std::string::npos, text.out.find("\\rSlide {#} on ")) << text.out;

    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    const HostResult shown = libreOfficeText(out, dir + "/lo");
    EXPECT_NE(std::string::npos, shown.out.find("Slide 2 on")) << shown.out;
}

// Date, header and footer fields in a text edited before them are saved at
// their characters: our reading finds each record on its '*', LibreOffice
// shows the date and the footer where their fields now stand.
TEST(PrezEditVerb, EditedTextKeepsItsDateHeaderAndFooterFieldsInPlace)
{
    const std::string dir = zvtest::makeTempDir("zvprezeditdates");
    const std::string fields = dir + "/fields.ppt", script = dir + "/edit.txt", out = dir + "/edited.ppt";
    {
        const std::string handouts = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/handouts.ppt";
        prezmo_controller_fixture::Loaded loaded(handouts);
        field_records::addOtherFields(*loaded.slide(0).GetChild(0));
        ORX::PZ_App::ProgressObject progress(nullptr);
        std::u16string message;
        ASSERT_TRUE(loaded.document->SaveFile(fields, handouts, progress, &message));
    }
    {
        prezmo_controller_fixture::Loaded loaded(fields);
        ASSERT_EQ("n16 d21 f26 g31 h39 r42", field_records::fieldRecords(*loaded.slide(0).GetChild(0)));
    }
    writeText(script, "shape 0\nedit-start\nselect 0 0\ntype New \nselect 30 0\nbackspace\nedit-finish\n");
    const HostResult edited = runHost({"prez-edit", fields, out, script});
    ASSERT_EQ(0, edited.status) << edited.err;
    const HostResult text = runHost({"ppt-text", out});
    ASSERT_EQ(0, text.status) << text.err;
    EXPECT_NE(std::string::npos, text.out.find("\tNew Sans text, page {#}, d *, f*, g *\\rSerif *, * with a hyperlink"))
        << text.out;
    {
        prezmo_controller_fixture::Loaded loaded(out);
        EXPECT_EQ("n20 d25 f29 g34 h42 r45", field_records::fieldRecords(*loaded.slide(0).GetChild(0)));
    }

    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    const HostResult shown = libreOfficeText(out, dir + "/lo");
    // The date stands for its '*' after "d " (today's, in the field's third
    // format), the footer's text right after "f".
    const std::string before = "New Sans text, page 1, d ", after = ", fRecords footer, g";
    const size_t start = shown.out.find(before), end = shown.out.find(after);
    ASSERT_NE(std::string::npos, start) << shown.out;
    ASSERT_NE(std::string::npos, end) << shown.out;
    ASSERT_LT(start + before.size(), end) << shown.out;
    const std::string date = shown.out.substr(start + before.size(), end - start - before.size());
    EXPECT_TRUE(std::regex_match(date, std::regex("[A-Z][a-z]+ [0-9]{1,2}, [0-9]{4}"))) << date;
}

// A range holding a slide-number, date and footer field copied and pasted
// over a word of the next paragraph: the saved file holds the pasted fields
// as records at their characters, and LibreOffice shows the page number,
// the date and the footer in the pasted place as in the copied one.
TEST_F(PrezEditClipboard, PastedFieldsAreSavedAsFields)
{
    const std::string& dir = m_dir;
    const std::string fields = dir + "/fields.ppt", script = dir + "/edit.txt", out = dir + "/pasted.ppt";
    {
        const std::string handouts = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/handouts.ppt";
        prezmo_controller_fixture::Loaded loaded(handouts);
        field_records::addOtherFields(*loaded.slide(0).GetChild(0));
        ORX::PZ_App::ProgressObject progress(nullptr);
        std::u16string message;
        ASSERT_TRUE(loaded.document->SaveFile(fields, handouts, progress, &message));
    }
    // "page 1, d *, f *, g *" over "Serif".
    writeText(script, "shape 0\nedit-start\nselect 11 21\ncopy\nselect 33 5\npaste\nedit-finish\n");
    const HostResult edited = runHost({"prez-edit", fields, out, script});
    ASSERT_EQ(0, edited.status) << edited.err;
    // The board holds the fields over the characters they show.
    const HostResult dump =
        runHost({"clip-dump", dir + "/home/Library/Application Support/Zelvane/Clipboard/clip.bin"});
    ASSERT_EQ(0, dump.status) << dump.err;
    EXPECT_NE(std::string::npos, dump.out.find("field 0 recordType=4056 formatIndex=0 formatText=absent startPos=5 "
                                               "numChars=1\n"))
        << dump.out;
    EXPECT_NE(std::string::npos, dump.out.find("field 2 recordType=4090 ")) << dump.out;
    {
        prezmo_controller_fixture::Loaded loaded(out);
        EXPECT_EQ("n16 d21 f26 g31 n38 d43 f48 g53 h55 r58", field_records::fieldRecords(*loaded.slide(0).GetChild(0)));
    }
    const HostResult text = runHost({"ppt-text", out});
    ASSERT_EQ(0, text.status) << text.err;
    EXPECT_NE(std::string::npos, text.out.find("\\rpage {#}, d *, f *, g * *, * with a hyperlink")) << text.out;

    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    const HostResult shown = libreOfficeText(out, dir + "/lo");
    const std::regex place("page 1, d [A-Z][a-z]+ [0-9]{1,2}, [0-9]{4}, f ?Records footer, g [0-9]{2}/[0-9]{2}/");
    const auto found = std::distance(std::sregex_iterator(shown.out.begin(), shown.out.end(), place),
                                     std::sregex_iterator());
    EXPECT_EQ(2, found) << shown.out;
}

// "a hyperlink" copied and pasted over a word of the same text, into the
// next shape, into another presentation's second slide and into the title
// of a slide added there: the board holds
// the link's address over its characters, each pasted copy is saved as a
// link (new link records; in the other presentation a new hyperlink entry
// too), LibreOffice shows each as a link to the address, and each stays a
// link through a save and reopen in ours.
TEST_F(PrezEditClipboard, PastedLinksAreSavedAsLinks)
{
    const std::string& dir = m_dir;
    const std::string handouts = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/handouts.ppt";
    const std::string script = dir + "/edit.txt", same = dir + "/same.ppt", other = dir + "/other.ppt";
    writeText(script, "shape 0\nedit-start\nselect 49 11\ncopy\nselect 33 5\npaste\nedit-finish\n"
                      "shape 1\nedit-start\nselect 0 0\npaste\nedit-finish\n");
    const HostResult edited = runHost({"prez-edit", handouts, same, script});
    ASSERT_EQ(0, edited.status) << edited.err;
    const HostResult dump =
        runHost({"clip-dump", dir + "/home/Library/Application Support/Zelvane/Clipboard/clip.bin"});
    ASSERT_EQ(0, dump.status) << dump.err;
    EXPECT_NE(std::string::npos, dump.out.find("link 0 address=\"https://example.org/\" startPos=0 numChars=11\n"))
        << dump.out;
    writeText(script, "slide 2\nshape 0\nedit-start\nselect 3 0\npaste\nedit-finish\n");
    const HostResult pasted = runHost({"prez-edit", kDeck, other, script});
    ASSERT_EQ(0, pasted.status) << pasted.err;
    // A new slide's title keeps its text in the slide's outline texts.
    const std::string outline = dir + "/outline.ppt";
    writeText(script, "slide 3\ninsert-slide\nslide 4\nshape 0\nedit-start\nselect 0 0\ntype Title \npaste\n"
                      "edit-finish\n");
    const HostResult titled = runHost({"prez-edit", kDeck, outline, script});
    ASSERT_EQ(0, titled.status) << titled.err;

    const struct
    {
        std::string file;
        std::vector<std::string> lines;
    } cases[] = {
        {same,
         {"\\ra hyperlink text with a hyperlink {link 1 33-44 https://example.org/} {link 1 55-67 "
          "https://example.org/}",
          "a hyperlinkNext {link 1 0-11 https://example.org/}"}},
        {other, {"Twoa hyperlink {link 1 3-14 https://example.org/}"}},
        {outline, {"4\t0\t0\tTitle a hyperlinkDefault Title {link 1 6-17 https://example.org/}"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        // Ours, as saved and after one more save of the reopened file.
        const std::string again = c.file + ".again.ppt";
        writeText(script, "shape 0\nedit-start\nselect 0 0\nedit-finish\n");
        const HostResult resaved = runHost({"prez-edit", c.file, again, script});
        ASSERT_EQ(0, resaved.status) << resaved.err;
        for (const std::string& path : {c.file, again})
        {
            const HostResult text = runHost({"ppt-text", path});
            ASSERT_EQ(0, text.status) << text.err;
            for (const std::string& line : c.lines)
                EXPECT_NE(std::string::npos, text.out.find(line)) << path << "\n" << text.out;
        }

        ZV_REQUIRE_TOOL("soffice");
        const std::string flat = zvtest::convertWithLibreOffice(c.file, "fodp", dir + "/lo");
        ASSERT_FALSE(flat.empty());
        std::ifstream in(flat, std::ios::binary);
        const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string body = xml.substr(std::min(xml.size(), xml.find("<office:body")));
        const std::string link = "<text:a xlink:href=\"https://example.org/\" xlink:type=\"simple\">a hyperlink</text:a>";
        size_t links = 0;
        for (size_t at = body.find(link); at != std::string::npos; at = body.find(link, at + 1))
            ++links;
        EXPECT_EQ(c.file == same ? 3u : 1u, links) << body;
    }
}

// The links of a PDF's pages, one line each: "page N" for a link to page N
// (from 1), "uri ADDRESS" for a link to an address.
std::string pdfLinks(const std::string& pdf)
{
    static const char* const script = R"(
import re, sys, zlib
data = open(sys.argv[1], 'rb').read()
parts = [data]
for m in re.finditer(rb'stream\r?\n(.*?)endstream', data, re.S):
    try:
        parts.append(zlib.decompress(m.group(1)))
    except Exception:
        pass
text = b''.join(parts)
pages = [int(n) for n in re.findall(rb'(\d+) 0 R', re.search(rb'/Kids\s*\[([^\]]*)\]', text).group(1))]
for m in re.finditer(rb'/Subtype\s*/Link.*?>>', text, re.S):
    dest = re.search(rb'/Dest\s*\[\s*(\d+) 0 R', m.group(0))
    uri = re.search(rb'/URI\s*\(([^)]*)\)', m.group(0))
    if dest:
        print('page', pages.index(int(dest.group(1))) + 1)
    elif uri:
        print('uri', uri.group(1).decode('latin-1'))
)";
    const HostResult links = runProgram("/usr/bin/python3", {"-c", script, pdf});
    EXPECT_EQ(0, links.status) << links.err;
    return links.out;
}

// A link to the third slide (LibreOffice's .ppt of slide-links.fodp: a
// hyperlink with a shown text and a location, no address) copied and
// pasted into its own text, onto the second slide, into another
// presentation of three slides and into one of two: the board holds the
// slide's number, not the location; in its own presentation each copy goes
// to the third slide through the link's own entry, in the other one of
// three to that one's third slide through an entry made for it, and the
// one of two has no third slide, so the words come as plain text. Each
// stays so through another save; LibreOffice shows the pasted copies in
// the same presentation and the one in the other presentation of three
// as links to the third page (it finds a link's slide through the list of
// hyperlinks of the document summary, which each save writes).
TEST_F(PrezEditClipboard, PastedSlideLinksGoToTheSlideOfTheirNumber)
{
    const std::string& dir = m_dir;
    ZV_REQUIRE_TOOL("soffice");
    const std::string source =
        zvtest::convertWithLibreOffice(ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/slide-links.fodp", "ppt",
                                       dir + "/made");
    ASSERT_FALSE(source.empty());
    const std::string handouts = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/handouts.ppt";
    const std::string script = dir + "/edit.txt", same = dir + "/same.ppt", other = dir + "/other.ppt",
                      fewer = dir + "/fewer.ppt";
    // "to three" pasted at the end of its text and onto the second slide.
    writeText(script, "shape 0\nedit-start\nselect 3 8\ncopy\nselect 18 0\npaste\nedit-finish\n"
                      "slide 2\nshape 0\nedit-start\nselect 0 0\npaste\nedit-finish\n");
    const HostResult edited = runHost({"prez-edit", source, same, script});
    ASSERT_EQ(0, edited.status) << edited.err;
    const HostResult dump =
        runHost({"clip-dump", dir + "/home/Library/Application Support/Zelvane/Clipboard/clip.bin"});
    ASSERT_EQ(0, dump.status) << dump.err;
    EXPECT_NE(std::string::npos, dump.out.find("link 0 address=\"\" slide=3 startPos=0 numChars=8\n")) << dump.out;
    writeText(script, "slide 2\nshape 0\nedit-start\nselect 0 0\npaste\nedit-finish\n");
    for (const std::pair<std::string, std::string>& paste : {std::make_pair(kDeck, other), std::make_pair(handouts, fewer)})
    {
        const HostResult pasted = runHost({"prez-edit", paste.first, paste.second, script});
        ASSERT_EQ(0, pasted.status) << pasted.err;
    }

    const struct
    {
        std::string file;
        std::vector<std::string> lines;
    } cases[] = {
        {same,
         {"1\t0\t4\tGo to three or webto three {link 1 3-11 258,3,Slide 3} {link 2 15-18 https://example.org/} "
          "{link 1 18-26 258,3,Slide 3}\n",
          "2\t0\t4\tto threeSecond {link 1 0-8 258,3,Slide 3}\n"}},
        {other, {"2\t0\t4\tto threeTwo {link 1 0-8 258,3,Slide 3}\n"}},
        {fewer, {"2\t0\t4\tto threeSecond slide\n"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string again = c.file + ".again.ppt";
        writeText(script, "shape 0\nedit-start\nselect 0 0\nedit-finish\n");
        const HostResult resaved = runHost({"prez-edit", c.file, again, script});
        ASSERT_EQ(0, resaved.status) << resaved.err;
        for (const std::string& path : {c.file, again})
        {
            const HostResult text = runHost({"ppt-text", path});
            ASSERT_EQ(0, text.status) << text.err;
            for (const std::string& line : c.lines)
                EXPECT_NE(std::string::npos, text.out.find(line)) << path << "\n" << text.out;
        }
    }
    // The entry made in the other presentation: a shown text and the
    // location of its third slide, no address.
    const HostResult open = runHost({"ppt-open", other});
    ASSERT_EQ(0, open.status) << open.err;
    EXPECT_NE(std::string::npos, open.out.find("hyperlink 1 \"Slide 3\" \"258,3,Slide 3\"\n")) << open.out;
    const HostResult fewerOpen = runHost({"ppt-open", fewer});
    ASSERT_EQ(0, fewerOpen.status) << fewerOpen.err;
    EXPECT_EQ(std::string::npos, fewerOpen.out.find("Slide 3")) << fewerOpen.out;

    const std::string flat = zvtest::convertWithLibreOffice(same, "fodp", dir + "/lo");
    ASSERT_FALSE(flat.empty());
    const std::string xml = zvtest::readFile(flat);
    const std::string link = "<text:a xlink:href=\"#Slide 3\" xlink:type=\"simple\">to three</text:a>";
    size_t links = 0;
    for (size_t at = xml.find(link); at != std::string::npos; at = xml.find(link, at + 1))
        ++links;
    EXPECT_EQ(3u, links) << xml;
    const std::string otherFlat = zvtest::convertWithLibreOffice(other, "fodp", dir + "/lo-other");
    ASSERT_FALSE(otherFlat.empty());
    EXPECT_NE(std::string::npos, zvtest::readFile(otherFlat).find(link)) << zvtest::readFile(otherFlat);
    const std::string pdf = zvtest::convertWithLibreOffice(same, "pdf", dir + "/lo");
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ("page 3\nuri https://example.org/\npage 3\npage 3\n", pdfLinks(pdf));
}

// Undoing the editing that pasted a link into a presentation without
// hyperlinks takes back the entry the paste made and the external-object
// list made for it: the save after the undo is the file saved after typing
// the same words and undoing that, to the byte (an address's entry, a
// slide's entry); redoing brings the link and its entry back.
TEST_F(PrezEditClipboard, UndoingAPasteTakesBackTheHyperlinkItMade)
{
    const std::string& dir = m_dir;
    const std::string script = dir + "/edit.txt";
    ZV_REQUIRE_TOOL("soffice");
    const std::string source = zvtest::convertWithLibreOffice(
        ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/slide-links.fodp", "ppt", dir + "/made");
    ASSERT_FALSE(source.empty());
    struct Row
    {
        std::string name, copy, words, link;
    };
    const Row rows[] = {
        {"address", "shape 0\nedit-start\nselect 15 3\ncopy\nedit-finish\n", "web",
         "{link 1 0-3 https://example.org/}"},
        {"slide", "shape 0\nedit-start\nselect 3 8\ncopy\nedit-finish\n", "to three", "{link 1 0-8 258,3,Slide 3}"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        writeText(script, row.copy);
        const HostResult copied = runHost({"prez-edit", source, dir + "/copied.ppt", script});
        ASSERT_EQ(0, copied.status) << copied.err;
        const std::string pasted = dir + "/" + row.name + "-pasted.ppt", typed = dir + "/" + row.name + "-typed.ppt",
                          redone = dir + "/" + row.name + "-redone.ppt";
        writeText(script, "shape 0\nedit-start\nselect 0 0\npaste\nedit-finish\nundo\n");
        ASSERT_EQ(0, runHost({"prez-edit", kDeck, pasted, script}).status);
        writeText(script, "shape 0\nedit-start\nselect 0 0\ntype " + row.words + "\nedit-finish\nundo\n");
        ASSERT_EQ(0, runHost({"prez-edit", kDeck, typed, script}).status);
        EXPECT_TRUE(zvtest::readFile(typed) == zvtest::readFile(pasted));
        const HostResult open = runHost({"ppt-open", pasted});
        ASSERT_EQ(0, open.status) << open.err;
        EXPECT_EQ(std::string::npos, open.out.find("hyperlink")) << open.out;

        writeText(script, "shape 0\nedit-start\nselect 0 0\npaste\nedit-finish\nundo\nredo\n");
        ASSERT_EQ(0, runHost({"prez-edit", kDeck, redone, script}).status);
        const HostResult text = runHost({"ppt-text", redone});
        ASSERT_EQ(0, text.status) << text.err;
        EXPECT_NE(std::string::npos, text.out.find("1\t0\t4\t" + row.words + "One " + row.link + "\n")) << text.out;
    }
}

// A text box without a style record keeps its slide-number, date, header
// and footer fields and its link through an editing before them: the saved
// file holds each record at its character in our reading, and LibreOffice
// shows the link on its words.
TEST(PrezEditVerb, EditedTextWithoutAStyleRecordKeepsItsFieldsAndLink)
{
    const std::string dir = zvtest::makeTempDir("zvprezeditplain");
    const std::string fields = dir + "/plain.ppt", script = dir + "/edit.txt", out = dir + "/edited.ppt";
    auto read = [](const std::string& path) {
        prezmo_controller_fixture::Loaded loaded(path);
        ORX::PZEngine::PZ_Object& shape = *loaded.slide(0).GetChild(0);
        std::unique_ptr<ORX::PZEngine::ZV_PPT_RichText> text(ORX::PZEngine::ZV_PPT_RichText::GetRichText(
            loaded.presentation(), loaded.slide(0), shape));
        std::vector<int> numbers;
        std::vector<ORX::PZEngine::UrlInfoT> links;
        text->GetFields(numbers, links);
        std::string out = field_records::fieldRecords(shape);
        for (const ORX::PZEngine::UrlInfoT& link : links)
            out += " link" + std::to_string(link.m_id) + ":" + std::to_string(link.m_begin) + "-" +
                   std::to_string(link.m_end);
        return out;
    };
    {
        const std::string handouts = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/handouts.ppt";
        prezmo_controller_fixture::Loaded loaded(handouts);
        ORX::PZEngine::PZ_Object& shape = *loaded.slide(0).GetChild(0);
        field_records::addOtherFields(shape);
        field_records::clientTextBox(shape).DeleteChild(PptStyleTextPropertyAtom::RecordType, 1);
        ORX::PZ_App::ProgressObject progress(nullptr);
        std::u16string message;
        ASSERT_TRUE(loaded.document->SaveFile(fields, handouts, progress, &message));
    }
    ASSERT_EQ("n16 d21 f26 g31 h39 r42 link1:49-61", read(fields));
    writeText(script, "shape 0\nedit-start\nselect 0 0\ntype New \nedit-finish\n");
    const HostResult edited = runHost({"prez-edit", fields, out, script});
    ASSERT_EQ(0, edited.status) << edited.err;
    EXPECT_EQ("n20 d25 f30 g35 h43 r46 link1:53-65", read(out));

    ZV_REQUIRE_TOOL("soffice");
    const std::string flat = zvtest::convertWithLibreOffice(out, "fodp", dir + "/lo");
    ASSERT_FALSE(flat.empty());
    std::ifstream in(flat, std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string body = xml.substr(std::min(xml.size(), xml.find("<office:body")));
    EXPECT_NE(std::string::npos, body.find("New Sans text, page <text:page-number>")) << body;
    EXPECT_NE(std::string::npos,
              body.find("<text:a xlink:href=\"https://example.org/\" xlink:type=\"simple\">a hyperlink</text:a>"))
        << body;
}

TEST(PrezEditVerb, SavesOverItsInput)
{
    const std::string dir = zvtest::makeTempDir("zvprezeditover");
    const std::string deck = dir + "/deck.ppt", script = dir + "/edit.txt";
    std::filesystem::copy_file(kDeck, deck);
    writeText(script, "slide 3\ninsert-slide\ndelete-slide 1\n");
    const HostResult edited = runHost({"prez-edit", deck, deck, script});
    ASSERT_EQ(0, edited.status) << edited.err;
    const HostResult text = runHost({"ppt-text", deck});
    ASSERT_EQ(0, text.status) << text.err;
    EXPECT_EQ("1\t0\t4\tTwo\n1\t1\t4\tSecond body\n2\t0\t4\tThree\n3\t0\t0\tDefault Title\n3\t1\t1\tDefault Body\n",
              text.out);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_TRUE(entry.path().filename() == "deck.ppt" || entry.path().filename() == "edit.txt")
            << entry.path();
}

TEST(PrezEditVerb, BadLinesAndInputsEndWithOneLineAndOutUntouched)
{
    const std::string dir = zvtest::makeTempDir("zvprezeditbad");
    const std::string script = dir + "/bad.txt", out = dir + "/out.ppt";
    const struct
    {
        std::string script;
        std::string message;
    } rows[] = {
        {"bogus 1\n", "1: unknown command: bogus"},
        {"print 1\n", "1: too many arguments"},
        {"map 1\n", "1: missing arguments"},
        {"slide 4\n", "1: not a number from 1 to 3: 4"},
        {"slide 0\n", "1: not a number from 1 to 3: 0"},
        {"slide -1\n", "1: not a number from 1 to 3: -1"},
        {"shape 3\n", "1: not a number from -1 to 2: 3"},
        {"shape -2\n", "1: not a number from -1 to 2: -2"},
        {"delete-slide 9\n", "1: not a number from 1 to 3: 9"},
        {"reorder 1,5 end\n", "1: not a number from 1 to 3: 5"},
        {"reorder 1,,2 end\n", "1: not a number from 1 to 3: "},
        {"reorder 1 4\n", "1: not a number from 1 to 3: 4"},
        {"add-shape 203 0 0 10 10\n", "1: not a number from 1 to 202: 203"},
        {"add-shape 1 0 0 -5 10\n", "1: the shape needs a width and height above 0"},
        {"add-shape 1 0 0 10 10 12345G\n", "1: not a colour (RRGGBB or none): 12345G"},
        {"add-image /nonexistent/picture.png 1 1\n", "1: /nonexistent/picture.png: cannot open"},
        {"add-image " + kDeck + " 1 1\n", "1: not a PNG or JPEG picture: " + kDeck},
        {"render 4 " + dir + "/x.png\n", "1: not a number from 1 to 3: 4"},
        {"render 1 " + dir + "/x.png --width 9000\n", "1: not a number from 1 to 8192: 9000"},
        {"tap 1e9 0\n", "1: not a coordinate: 1e9"},
        {"editable-at nan 0\n", "1: not a coordinate: nan"},
        {"area 0 0 0 100\n", "1: the area needs a width and height above 0"},
        {"undo\n", "1: nothing to undo"},
        {"redo\n", "1: nothing to redo"},
        {"remove-shape\n", "1: no shape is selected"},
        {"insert-slide\nundo\nundo\n", "3: nothing to undo"},
        {"insert-slide\nslide 5\n", "2: not a number from 1 to 4: 5"},
        {"move 1 1\n", "1: no shape is selected"},
        {"shape 2\nrotate abc\n", "2: not an angle: abc"},
        {"shape 2\nfill red\n", "2: not a colour (RRGGBB or none): red"},
        {"shape 2\nzorder 3\n", "2: not a number from 0 to 2: 3"},
        {"shape 2\nresize -1 10\n", "2: the size cannot be below 0"},
        {"shape 1\ntype x\n", "2: the shape's text is not being edited"},
        {"shape 1\nedit-finish\n", "2: the shape's text is not being edited"},
        {"shape 1\nedit-start\nedit-start\n", "3: the shape's text is being edited already"},
        {"shape 1\nedit-start\nselect 0 99\n", "3: not a number from 0 to 8: 99"},
        {"shape 1\nedit-start\nselect 9 0\n", "3: not a number from 0 to 8: 9"},
        {"shape 1\nbold maybe\n", "2: not on or off: maybe"},
        {"shape 1\nalign up\n", "2: not an alignment: up"},
        {"shape 1\nanchor left\n", "2: not an anchor: left"},
        {"shape 1\nindent para up\n", "2: not more or less: up"},
        {"shape 1\nfont - 0\n", "2: neither a font nor a size"},
        {"shape 1\nfont Arial 5000\n", "2: not a number from 0 to 4000: 5000"},
        {"shape 1\nfont \"Times New 12\n", "2: the name's quotes are not closed"},
        {"shape 1\nfont \"\" 12\n", "2: the name is empty"},
        {"shape 1\ncolor 12\n", "2: not a colour (RRGGBB): 12"},
        {"print text\n", "1: no shape is selected"},
    };
    for (const auto& row : rows)
    {
        writeText(out, "previous");
        writeText(script, row.script);
        const HostResult result = runHost({"prez-edit", kDeck, out, script});
        EXPECT_EQ(2, result.status) << row.script;
        EXPECT_EQ("zelvane: " + script + ":" + row.message + "\n", result.err) << row.script;
        EXPECT_EQ("", result.out) << row.script;
        EXPECT_EQ("previous", zvtest::readFile(out)) << row.script;
    }

    // Damaged inputs: one line naming the input, OUT as it was.
    const std::string deck = zvtest::readFile(kDeck);
    const std::string truncated = dir + "/truncated.ppt", garbage = dir + "/garbage.ppt", zeroed = dir + "/zeroed.ppt";
    writeText(truncated, deck.substr(0, 4096));
    writeText(garbage, std::string(5000, 'x'));
    std::string holes = deck;
    for (size_t i = 8192; i < holes.size(); i += 3)
        holes[i] = 0;
    writeText(zeroed, holes);
    writeText(script, "insert-slide\n");
    for (const std::string& input : {truncated, garbage, zeroed, dir + "/missing.ppt"})
    {
        writeText(out, "previous");
        const HostResult result = runHost({"prez-edit", input, out, script});
        EXPECT_EQ(2, result.status) << input;
        EXPECT_EQ(0u, result.err.find("zelvane: " + input + ": ")) << result.err;
        EXPECT_EQ(1, std::count(result.err.begin(), result.err.end(), '\n')) << result.err;
        EXPECT_EQ("previous", zvtest::readFile(out)) << input;
    }
    const HostResult usage = runHost({"prez-edit", kDeck, out});
    EXPECT_EQ(2, usage.status);
    EXPECT_EQ("zelvane: usage: zelvane prez-edit IN OUT SCRIPT\n", usage.err);
}

} // namespace prez_edit_verb_test

namespace prez_edit_verb_test {

// The slide persist records of the masters', slides' and notes pages' lists
// come back as LibreOffice wrote them (text.ppt: flags 4 on every slide and
// notes page, the page holding more than its outline text) after a save
// without an edit and after a slide's deletion, which leaves the other pages'
// records as they were. The notes list is written anew at each save, and
// its records came back with the flags 0.
TEST(PrezEditVerb, PersistRecordsKeepTheirFlags)
{
    const std::string text = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/text.ppt";
    const std::string dir = zvtest::makeTempDir("zvtest-prez-persist");
    const auto records = [](const std::string& file) {
        const PythonOutput read = runPythonScript("formats/powerpoint/tests/persist_records.py", file);
        EXPECT_EQ(0, read.status) << read.out;
        return read.out;
    };
    const std::string source = records(text);
    ASSERT_NE(std::string::npos, source.find("list 2 persist 16 flags 4 body")) << source;
    const struct
    {
        const char* script;
        // The source's lines the save leaves out.
        std::vector<std::string> gone;
    } cases[] = {
        {"print\n", {}},
        {"delete-slide 2\nprint\n", {"list 0 persist 5 ", "list 2 persist 17 "}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        const std::string script = dir + "/edit.txt", out = dir + "/out.ppt";
        writeText(script, c.script);
        const HostResult edited = runHost({"prez-edit", text, out, script});
        ASSERT_EQ(0, edited.status) << edited.err;
        std::istringstream in(source);
        std::string line, expected;
        while (std::getline(in, line))
            if (std::none_of(c.gone.begin(), c.gone.end(),
                             [&](const std::string& g) { return line.compare(0, g.size(), g) == 0; }))
                expected += line + "\n";
        EXPECT_EQ(expected, records(out));
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace prez_edit_verb_test

// zelvane wp-doc: the listing of a document opened as the word processor
// does, its saves and searches, and one line for each file it cannot open.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace wp_doc_test {

const std::string kData = ZV_SOURCE_DIR "/apps/wordprocessor/core/tests/data/";
const std::string kWordData = ZV_SOURCE_DIR "/formats/word/tests/data/";

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WpDoc, ListsSavesAndFinds)
{
    const std::string dir = zvtest::makeTempDir("zv-wpdoc-verb");
    const HostResult doc = runHost({"wp-doc", kData + "wpdoc.doc"});
    ASSERT_EQ(doc.status, 0) << doc.err;
    EXPECT_EQ(doc.out.compare(0, 43, "type com.microsoft.word.doc\nfilter doc\nchar"), 0) << doc.out;
    EXPECT_NE(doc.out.find("\nparagraphs "), std::string::npos) << doc.out;

    // Saved as .docx, the copy lists as a .docx of the same text.
    const std::string out = dir + "/saved.docx";
    const HostResult saved = runHost({"wp-doc", kData + "wpdoc.doc", "--save", out, "--as", "docx"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.out, doc.out + "saved " + out + "\n");
    const HostResult back = runHost({"wp-doc", out});
    ASSERT_EQ(back.status, 0) << back.err;
    const std::string counts = doc.out.substr(doc.out.find("chars"));
    EXPECT_EQ(back.out.substr(back.out.find("chars")), counts);
    EXPECT_EQ(back.out.compare(0, 64, "type org.openxmlformats.wordprocessingml.document\nfilter docx\nch"), 0);

    // The three needles of the quoted paragraph, whatever their case, then
    // the wrap offer (something was found); taken with --wrap, the search
    // goes round once and offers the wrap again.
    const HostResult found = runHost({"wp-doc", kData + "wpdoc.docx", "--find", "needle"});
    ASSERT_EQ(found.status, 0) << found.err;
    const std::string steps = found.out.substr(found.out.find("found"));
    std::vector<std::string> lines;
    std::istringstream in(steps);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << steps;
    EXPECT_EQ(lines[3], "wrap-down");
    const std::string first = lines[0].substr(6, lines[0].find(' ', 6) - 6);
    const HostResult wrapped =
        runHost({"wp-doc", kData + "wpdoc.docx", "--find", "NEEDLE", "--from", first, "--wrap"});
    ASSERT_EQ(wrapped.status, 0) << wrapped.err;
    EXPECT_EQ(wrapped.out.substr(wrapped.out.find("found")),
              lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\nwrap-down\n" + lines[0] + "\n" + lines[1] + "\n" +
                  lines[2] + "\nwrap-down\n");
    const HostResult up = runHost({"wp-doc", kData + "wpdoc.docx", "--find", "Needle", "--from", first, "--prev"});
    ASSERT_EQ(up.status, 0) << up.err;
    EXPECT_EQ(up.out.substr(up.out.find("wrap")), "wrap-up\n");

    const HostResult absent = runHost({"wp-doc", kData + "wpdoc.docx", "--find", "absent"});
    ASSERT_EQ(absent.status, 0) << absent.err;
    EXPECT_EQ(absent.out.substr(absent.out.find("paragraphs")), "paragraphs 12\nnot-found\n");

    // An empty file named .doc is no Word document (never read as text); as
    // .txt it is plain text.
    std::ofstream(dir + "/empty.doc").close();
    const HostResult empty = runHost({"wp-doc", dir + "/empty.doc"});
    EXPECT_EQ(empty.status, 2);
    EXPECT_EQ(empty.err, "zelvane: " + dir + "/empty.doc: not a document the word processor reads\n");
    std::ofstream(dir + "/empty.txt").close();
    const HostResult text = runHost({"wp-doc", dir + "/empty.txt"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.compare(0, 40, "type public.plain-text\nfilter txt\nchars "), 0) << text.out;
}

// A .docx with pictures saved as .doc ends as the program ends (the quick
// end, with its leak check while the document is still held): every block
// the pictures' property tables own is still found referenced, and the .doc
// opens.
TEST(WpDoc, DocxPicturesSavedAsDocEndWithoutLeaks)
{
    const std::string dir = zvtest::makeTempDir("zv-wpdoc-pictures");
    const std::string inputs[] = {
        ZV_SOURCE_DIR "/openxml/docx/tests/data/pictures-lo.docx",
        ZV_SOURCE_DIR "/openxml/wordprocessingml/tests/data/libreoffice-drawings.docx",
    };
    for (const std::string& input : inputs)
    {
        const std::string out = dir + "/saved.doc";
        const HostResult saved =
            runHost({"wp-doc", input, "--save", out, "--as", "doc"}, nullptr, [] { zelvane::allowQuickEnd(); });
        ASSERT_EQ(saved.status, 0) << input << "\n" << saved.err;
        EXPECT_EQ(saved.err, "") << input;
        const HostResult back = runHost({"wp-doc", out});
        ASSERT_EQ(back.status, 0) << input << "\n" << back.err;
        EXPECT_EQ(back.out.compare(0, 43, "type com.microsoft.word.doc\nfilter doc\nchar"), 0) << back.out;
    }
}

// A package saved as a .doc or as text by the word processor names what it
// left out, as doc-save does: the same count of the same elements, in the
// message shown to the user after the save.
TEST(WpDoc, SavesOfAPackageNameWhatTheyLeftOut)
{
    const std::string dir = zvtest::makeTempDir("zv-wpdoc-leftout");
    const std::string input = ZV_SOURCE_DIR "/openxml/docx/tests/data/runs-pd.docx";
    for (const char* kind : {"doc", "txt"})
    {
        const std::string host = dir + "/host." + kind, app = dir + "/app." + kind;
        const HostResult hostSaved = runHost({"doc-save", input, host});
        ASSERT_EQ(0, hostSaved.status) << hostSaved.err;
        const std::string prefix = "zelvane: left out of " + host + ": ";
        ASSERT_EQ(0u, hostSaved.err.find(prefix)) << hostSaved.err;
        // "N elements kept from the package (...)".
        const std::string what = hostSaved.err.substr(prefix.size(), hostSaved.err.size() - prefix.size() - 1);
        const HostResult appSaved = runHost({"wp-doc", input, "--save", app, "--as", kind});
        ASSERT_EQ(0, appSaved.status) << appSaved.err;
        EXPECT_NE(std::string::npos, appSaved.out.find("saved " + app + ": Left out of " + app + ": " + what + ".\n"))
            << kind << "\n" << appSaved.out;
    }
    // A .docx saved as a .doc with nothing only the package holds says
    // nothing.
    const HostResult plain = runHost({"wp-doc", kData + "wpdoc.docx", "--save", dir + "/plain.doc", "--as", "doc"});
    ASSERT_EQ(0, plain.status) << plain.err;
    EXPECT_NE(std::string::npos, plain.out.find("saved " + dir + "/plain.doc\n")) << plain.out;
    zvtest::runCommand({"rm", "-rf", dir});
}

// A .docx table with one shaded cell saved as .doc and that .doc as .docx:
// the row's other cells stay unshaded. The .doc gives every cell of the row
// an entry of the older shading form, and its automatic colour (0) was read
// as a black fill: the cells were drawn black and went into the .docx so.
TEST(WpDoc, UnshadedCellsBesideAShadedOneStayUnshaded)
{
    ZV_REQUIRE_TOOL("python3-docx");
    const std::string dir = zvtest::makeTempDir("zv-wpdoc-shading");
    const std::string source = dir + "/shaded.docx";
    const std::string make =
        "import docx, sys\n"
        "from docx.oxml import OxmlElement\n"
        "from docx.oxml.ns import qn\n"
        "d = docx.Document()\n"
        "t = d.add_table(rows=2, cols=3)\n"
        "t.style = 'Table Grid'\n"
        "shd = OxmlElement('w:shd')\n"
        "for k, v in (('w:val', 'clear'), ('w:color', 'auto'), ('w:fill', 'FFCC00')):\n"
        "    shd.set(qn(k), v)\n"
        "t.cell(1, 0)._tc.get_or_add_tcPr().append(shd)\n"
        "d.save(sys.argv[1])\n";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", make, source}, dir + "/make.txt"))
        << zvtest::readFile(dir + "/make.txt");
    HostResult r = runHost({"wp-doc", source, "--save", dir + "/shaded.doc", "--as", "doc"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-props", dir + "/shaded.doc"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("tap.c0.Shading=0/auto/#FFCC00")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("tap.c1.Shading=0/#000000/auto")) << r.out;
    EXPECT_EQ(std::string::npos, r.out.find("Shading=0/#000000/#000000")) << r.out;
    r = runHost({"wp-doc", dir + "/shaded.doc", "--save", dir + "/back.docx", "--as", "docx"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string log = dir + "/fills.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import re, sys, zipfile\n"
                                     "x = zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode()\n"
                                     "print(' '.join(re.findall(r'w:fill=\"([^\"]*)\"', x)))\n",
                                     dir + "/back.docx"},
                                    log));
    EXPECT_EQ("FFCC00 auto auto\n", zvtest::readFile(log));
}

// A run's underline kind and emphasis mark go from a .docx into a .doc and
// from that .doc into a .docx again, as LibreOffice reads each (the
// underline was written single, the mark not at all).
TEST(WpDoc, UnderlineKindsAndEmphasisMarksCrossKinds)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-wpdoc-underlines");
    const std::string source = dir + "/marks.docx";
    const std::string make =
        "import docx, sys\n"
        "from docx.oxml import OxmlElement\n"
        "from docx.oxml.ns import qn\n"
        "d = docx.Document()\n"
        "p = d.add_paragraph()\n"
        "for kind, mark in (('wave', None), ('dotted', None), ('double', None), ('dashLong', None),\n"
        "                   ('single', 'dot'), (None, 'circle')):\n"
        "    r = p.add_run('x ')\n"
        "    rpr = r._r.get_or_add_rPr()\n"
        "    for name, value in (('w:u', kind), ('w:em', mark)):\n"
        "        if value:\n"
        "            e = OxmlElement(name)\n"
        "            e.set(qn('w:val'), value)\n"
        "            rpr.append(e)\n"
        "d.save(sys.argv[1])\n";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", make, source}, dir + "/make.txt"))
        << zvtest::readFile(dir + "/make.txt");
    HostResult r = runHost({"wp-doc", source, "--save", dir + "/marks.doc", "--as", "doc"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"wp-doc", dir + "/marks.doc", "--save", dir + "/back.docx", "--as", "docx"});
    ASSERT_EQ(0, r.status) << r.err;
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "fodt", "--outdir", dir + "/lo", dir + "/marks.doc",
                                         dir + "/back.docx"},
                                        dir));
    const std::string list = "import re, sys\n"
                             "for path in sys.argv[1:]:\n"
                             "    s = open(path).read()\n"
                             "    print(' '.join(sorted(set(re.findall(r'(?:text-underline-style|text-underline-type|"
                             "text-emphasize)=\"([^\"]*)\"', s)))))\n";
    const std::string log = dir + "/kinds.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", list, dir + "/lo/marks.fodt", dir + "/lo/back.fodt"}, log));
    // (LibreOffice places a dot below the text where the East Asian
    // language is Chinese, which it took for a .doc that named none; the
    // .doc now names the package's.)
    EXPECT_EQ("circle above dot above dotted double long-dash solid wave\n"
              "circle above dot above dotted double long-dash solid wave\n",
              zvtest::readFile(log));
}

// Paragraph settings go from a .docx into a .doc and from that .doc into a
// .docx again, as LibreOffice reads the source: right to left, no
// hyphenation and no line numbers (on for the rest), a font alignment, a
// heading level, a distributed line, a frame (each was left out one way or
// both).
TEST(WpDoc, ParagraphSettingsCrossKinds)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zv-wpdoc-paragraphs");
    const std::string check = ZV_SOURCE_DIR "/apps/wordprocessor/core/tests/data/paragraph_cross_check.py";
    const std::string source = dir + "/settings.docx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, "make", source}, dir + "/make.txt"))
        << zvtest::readFile(dir + "/make.txt");
    HostResult r = runHost({"wp-doc", source, "--save", dir + "/settings.doc", "--as", "doc"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"wp-doc", dir + "/settings.doc", "--save", dir + "/back.docx", "--as", "docx"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string log = dir + "/read.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, source, dir + "/settings.doc", dir + "/back.docx"}, log))
        << zvtest::readFile(log);
    const std::string facts = "rtl=1 nohyph=0/1 nolines=0/1 middle=3 heading=3 spread=2/2 frames=framed@53,4\n";
    EXPECT_EQ(facts + facts + facts, zvtest::readFile(log));
}

// A run's text animation (w:effect, a .doc's sfxtText) goes from a .docx
// into a .doc and back, as Word keeps it; LibreOffice shows the blinking one
// blink in each (the animation was lost both ways).
TEST(WpDoc, TextEffectsCrossKinds)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-wpdoc-effects");
    const std::string source = dir + "/effects.docx";
    const std::string make = "import docx, sys\n"
                             "from docx.oxml import OxmlElement\n"
                             "from docx.oxml.ns import qn\n"
                             "d = docx.Document()\n"
                             "p = d.add_paragraph()\n"
                             "for effect in ('blinkBackground', 'shimmer', 'antsRed', 'lights', 'none'):\n"
                             "    r = p.add_run(effect + ' ')\n"
                             "    e = OxmlElement('w:effect')\n"
                             "    e.set(qn('w:val'), effect)\n"
                             "    r._r.get_or_add_rPr().append(e)\n"
                             "d.save(sys.argv[1])\n";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", make, source}, dir + "/make.txt"))
        << zvtest::readFile(dir + "/make.txt");
    HostResult r = runHost({"wp-doc", source, "--save", dir + "/effects.doc", "--as", "doc"});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-props", dir + "/effects.doc"});
    ASSERT_EQ(0, r.status) << r.err;
    for (const char* animation : {"TextAnimation=2", "TextAnimation=6", "TextAnimation=5", "TextAnimation=1"})
        EXPECT_NE(std::string::npos, r.out.find(animation)) << animation << "\n" << r.out;
    r = runHost({"wp-doc", dir + "/effects.doc", "--save", dir + "/back.docx", "--as", "docx"});
    ASSERT_EQ(0, r.status) << r.err;
    ASSERT_EQ(0, zvtest::runCommand({"unzip", "-o", "-q", dir + "/back.docx", "word/document.xml", "-d", dir}));
    const std::string body = zvtest::readFile(dir + "/word/document.xml");
    for (const char* effect : {"blinkBackground", "shimmer", "antsRed", "lights"})
        EXPECT_NE(std::string::npos, body.find(std::string("<w:effect w:val=\"") + effect + "\"")) << effect;
    ASSERT_EQ(0, zvtest::runLibreOffice({"--convert-to", "fodt", "--outdir", dir + "/lo", dir + "/effects.doc",
                                         dir + "/back.docx"},
                                        dir));
    for (const char* converted : {"/lo/effects.fodt", "/lo/back.fodt"})
        EXPECT_NE(std::string::npos, zvtest::readFile(dir + converted).find("style:text-blinking=\"true\""))
            << converted;
}

TEST(WpDoc, OneLineForWhatCannotBeOpened)
{
    const std::string dir = zvtest::makeTempDir("zv-wpdoc-bad");
    const std::string doc = bytesOf(kData + "wpdoc.doc");
    const std::string docx = bytesOf(kData + "wpdoc.docx");
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    };
    const std::vector<std::vector<std::string>> runs = {
        {"wp-doc", write("truncated.doc", doc.substr(0, 3000))},
        {"wp-doc", write("truncated.docx", docx.substr(0, docx.size() / 2))},
        // (A .docx renamed .doc opens as the package it is.)
        {"wp-doc", write("zip.doc", "PK\x03\x04 not a package")},
        {"wp-doc", write("zip.pages", "PK\x03\x04 not a package")},
        {"wp-doc", kWordData + "lo-rc4.doc"},
        {"wp-doc", kWordData + "lo-rc4.doc", "--password", "wrong"},
        {"wp-doc", dir + "/missing.doc"},
        {"wp-doc", kData + "wpdoc.doc", "--as", "doc"},
        {"wp-doc", kData + "wpdoc.doc", "--save", dir + "/x.rtf", "--as", "rtf"},
        {"wp-doc", write("word2.doc", std::string("\xDB\xA5\x2D\x00\x00\x00\x09\x04 Word 2.0 words", 23))},
        {"wp-doc", write("text.doc", "plain words named as a Word document")},
    };
    for (const std::vector<std::string>& args : runs)
    {
        const HostResult r = runHost(args);
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args[1] << ": " << r.err;
        EXPECT_EQ(r.err.compare(0, 9, "zelvane: "), 0) << r.err;
    }
    EXPECT_NE(runHost(runs[5]).err.find("wrong password"), std::string::npos);
    EXPECT_NE(runHost(runs[4]).err.find("password is needed"), std::string::npos);
    // Never opened as text: an earlier Word's file is named, and neither
    // file changes.
    EXPECT_EQ(runHost(runs[9]).err,
              "zelvane: " + dir + "/word2.doc: written by Word 2.0, which the word processor does not read\n");
    EXPECT_EQ(runHost(runs[10]).err, "zelvane: " + dir + "/text.doc: not a document the word processor reads\n");
    EXPECT_EQ(bytesOf(dir + "/text.doc"), "plain words named as a Word document");

    // The right password opens it; the save says the protection is gone.
    const HostResult opened =
        runHost({"wp-doc", kWordData + "lo-rc4.doc", "--password", "\xc3\xa4\xe2\x82\xac-Zelvane", "--save",
                 dir + "/clear.doc"});
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_NE(opened.out.find("saved " + dir + "/clear.doc: The document was saved without its password protection.\n"),
              std::string::npos)
        << opened.out;
}

} // namespace wp_doc_test

// zelvane doc-marks: the bookmarks, fields and revision authors of marks.doc
// agree with LibreOffice's .docx export of the same source; doc-roundtrip
// keeps every mark; bad input ends with one line.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace doc_marks_test {

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/word/tests/data/";
const std::string kTests = ZV_SOURCE_DIR "/formats/word/tests/";

} // namespace

TEST(DocMarksVerb, AgreesWithTheDocxExport)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zv-docmarks");
    const std::string docx = zvtest::convertWithLibreOffice(kData + "marks.fodt", "docx", dir);
    ASSERT_FALSE(docx.empty());
    const HostResult r = runProgram(ZV_PYTHON, {kTests + "marks_docx.py", docx, kData + "marks.doc", hostProgram()});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("ok\n", r.out);

    const HostResult marks = runHost({"doc-marks", kData + "marks.doc"});
    ASSERT_EQ(0, marks.status) << marks.err;
    for (const char* expected : {"bookmark Alpha main ", "bookmark Collapsed main ", "bookmark InHeader headers ",
                                 "bookmark InNote footnotes ", "field headers ", "field footnotes ",
                                 "author Ada Lovelace\n", "author Charles Babbage\n", "owner Zelvane\n"})
        EXPECT_NE(std::string::npos, marks.out.find(expected)) << expected << "\n" << marks.out;
}

// marks.doc saved as .docx keeps the bookmarks of its main text, its
// headers and its footnotes where LibreOffice's .docx export of the same
// source has them (the same names over the same text), and LibreOffice's
// text of it shows the REF field's bookmark text. The .doc's bookmarks were
// left out of the .docx: its REF fields read "Error: Reference source not
// found".
TEST(DocMarksVerb, DocxSaveKeepsTheBookmarks)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-docmarks-docx");
    const std::string theirs = zvtest::convertWithLibreOffice(kData + "marks.fodt", "docx", dir + "/lo");
    ASSERT_FALSE(theirs.empty());
    const std::string ours = dir + "/marks.docx";
    const HostResult saved = runHost({"docx-save", kData + "marks.doc", ours});
    ASSERT_EQ(0, saved.status) << saved.err;
    const HostResult r = runProgram(ZV_PYTHON, {"-c",
                                                "import sys\n"
                                                "sys.path.insert(0, sys.argv[1])\n"
                                                "import marks_docx\n"
                                                "ours = marks_docx.docx_marks(sys.argv[2])[0]\n"
                                                "theirs = marks_docx.docx_marks(sys.argv[3])[0]\n"
                                                "for story in ('main', 'headers', 'footnotes'):\n"
                                                "    print(story, sorted(ours[story][0].items()) == \n"
                                                "          sorted(theirs[story][0].items()), sorted(ours[story][0].items()))\n",
                                                kTests, ours, theirs});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("main True")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("headers True")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("footnotes True")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("'Alpha', 'enclosed words'")) << r.out;
    const std::string text = zvtest::convertWithLibreOffice(ours, "txt", dir + "/txt");
    ASSERT_FALSE(text.empty());
    std::ifstream in(text);
    std::stringstream shown;
    shown << in.rdbuf();
    EXPECT_NE(std::string::npos, shown.str().find("see enclosed words")) << shown.str();
    EXPECT_EQ(std::string::npos, shown.str().find("Error")) << shown.str();
}

// notemarks.doc (LibreOffice's .doc of notemarks.fodt) has a bookmark in
// its main text, its footnote and its endnote, and REF fields to the three.
// Saved as .docx, each note's bookmark is in its notes part over its words,
// every bookmark id is used once across the parts, and LibreOffice shows
// the three REF results. The notes' bookmarks were left out and their REFs
// read "Error: Reference source not found".
TEST(DocMarksVerb, DocxSaveKeepsTheNotesBookmarks)
{
    const std::string dir = zvtest::makeTempDir("zv-docmarks-notes");
    const std::string ours = dir + "/notemarks.docx";
    const HostResult saved = runHost({"docx-save", kData + "notemarks.doc", ours});
    ASSERT_EQ(0, saved.status) << saved.err;
    const HostResult r = runProgram(ZV_PYTHON, {"-c",
                                                "import sys, zipfile, re\n"
                                                "sys.path.insert(0, sys.argv[1])\n"
                                                "import marks_docx\n"
                                                "marks = marks_docx.docx_marks(sys.argv[2])[0]\n"
                                                "for story in ('main', 'footnotes', 'endnotes'):\n"
                                                "    print(story, sorted(marks.get(story, ({},))[0].items()))\n"
                                                "z = zipfile.ZipFile(sys.argv[2])\n"
                                                "ids = []\n"
                                                "for n in z.namelist():\n"
                                                "    ids += re.findall(rb'<w:bookmarkStart w:id=\"([^\"]*)\"', z.read(n))\n"
                                                "print('ids', len(ids), 'unique', len(set(ids)))\n",
                                                kTests, ours});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("main [('InMain', 'main words')]")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("footnotes [('InFoot', 'footnote words')]")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("endnotes [('InEnd', 'endnote words')]")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("ids 3 unique 3")) << r.out;
    ZV_REQUIRE_TOOL("soffice");
    const std::string text = zvtest::convertWithLibreOffice(ours, "txt", dir + "/txt");
    ASSERT_FALSE(text.empty());
    std::ifstream in(text);
    std::stringstream shown;
    shown << in.rdbuf();
    EXPECT_NE(std::string::npos, shown.str().find("See footnote words and endnote words and main words."))
        << shown.str();
    EXPECT_EQ(std::string::npos, shown.str().find("Error")) << shown.str();
}

// boxmarks.doc (LibreOffice's .doc of boxmarks.fodt) has a bookmark in its
// main text and one in a text box, and REF fields to both. Saved as .docx,
// the box's bookmark is in the box's w:txbxContent over its words (in the
// drawing's copy, not the VML fallback's), every bookmark id is used once,
// and LibreOffice shows both REF results. The box's bookmark was left out
// and its REF read "Error: Reference source not found".
TEST(DocMarksVerb, DocxSaveKeepsTheTextBoxBookmarks)
{
    const std::string dir = zvtest::makeTempDir("zv-docmarks-box");
    const std::string ours = dir + "/boxmarks.docx";
    const HostResult saved = runHost({"docx-save", kData + "boxmarks.doc", ours});
    ASSERT_EQ(0, saved.status) << saved.err;
    const HostResult r = runProgram(ZV_PYTHON, {"-c",
                                                "import sys, zipfile\n"
                                                "import xml.etree.ElementTree as ET\n"
                                                "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
                                                "MC = '{http://schemas.openxmlformats.org/markup-compatibility/2006}'\n"
                                                "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('word/document.xml'))\n"
                                                "def marked(scope):\n"
                                                "    out, open_ = [], {}\n"
                                                "    for e in scope.iter():\n"
                                                "        if e.tag == W + 'bookmarkStart':\n"
                                                "            open_[e.get(W + 'id')] = [e.get(W + 'name'), '']\n"
                                                "            out.append(open_[e.get(W + 'id')])\n"
                                                "        elif e.tag == W + 'bookmarkEnd':\n"
                                                "            open_.pop(e.get(W + 'id'), None)\n"
                                                "        elif e.tag == W + 't':\n"
                                                "            for m in open_.values(): m[1] += e.text or ''\n"
                                                "    return out\n"
                                                "for box in root.iter(W + 'txbxContent'):\n"
                                                "    print('box', marked(box))\n"
                                                "ids = [e.get(W + 'id') for e in root.iter(W + 'bookmarkStart')]\n"
                                                "print('ids', len(ids), 'unique', len(set(ids)))\n"
                                                "print('fallback', sum(len(list(f.iter(W + 'bookmarkStart'))) "
                                                "for f in root.iter(MC + 'Fallback')))\n",
                                                ours});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("box [['InBox', 'boxed words']]\nbox []\n")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("ids 2 unique 2")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("fallback 0")) << r.out;
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    const std::string pdf = zvtest::convertWithLibreOffice(ours, "pdf", dir + "/pdf");
    ASSERT_FALSE(pdf.empty());
    const HostResult text = runProgram("/usr/bin/pdftotext", {pdf, "-"});
    ASSERT_EQ(0, text.status) << text.err;
    EXPECT_NE(std::string::npos, text.out.find("See boxed words and main")) << text.out;
    EXPECT_EQ(std::string::npos, text.out.find("Error")) << text.out;
}

TEST(DocMarksVerb, RoundtripKeepsEveryMark)
{
    const std::string dir = zvtest::makeTempDir("zv-docmarks-copy");
    for (const char* name : {"marks", "stories"}) {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".doc";
        const std::string out = dir + "/" + name + ".doc";
        const HostResult copied = runHost({"doc-roundtrip", in, out});
        ASSERT_EQ(0, copied.status) << copied.err;
        const HostResult a = runHost({"doc-marks", in});
        const HostResult b = runHost({"doc-marks", out});
        ASSERT_EQ(0, a.status) << a.err;
        EXPECT_EQ(a.out, b.out);
        EXPECT_FALSE(a.out.empty());
    }
}

TEST(DocMarksVerb, BadInputEndsWithOneLine)
{
    const std::string dir = zvtest::makeTempDir("zv-docmarks-bad");
    const std::string whole = zvtest::readFile(kData + "marks.doc");
    const std::string cut = dir + "/cut.doc";
    {
        std::ofstream f(cut, std::ios::binary);
        f << whole.substr(0, 2500);
    }
    for (const std::string& in : {cut, dir + "/missing.doc"}) {
        const HostResult r = runHost({"doc-marks", in});
        EXPECT_EQ(2, r.status) << in;
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    }
    EXPECT_EQ(2, runHost({"doc-marks"}).status);
}

}  // namespace doc_marks_test

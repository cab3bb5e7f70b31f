// A .docx saved as a .doc, as LibreOffice reads the two: a table's lines
// (the table's own, a cell's own) and its cells' shading, bookmarks,
// character spacing and the formatting of empty paragraphs; a table of
// contents in a content control, whose content is read as the text's
// paragraphs while the package keeps the control as it was read.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace docx_as_doc_test {

const std::string kDocx = ZV_SOURCE_DIR "/openxml/docx/tests/";

std::string Data(const std::string& name)
{
    return kDocx + "data/" + name;
}

// What a script prints from the root (root) of a package's main part (W:
// the main namespace in braces).
std::string FromMainPart(const std::string& package, const std::string& script)
{
    const HostResult r =
        runProgram(ZV_PYTHON, {"-c",
                               "import sys, zipfile\n"
                               "from lxml import etree\n"
                               "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
                               "root = etree.fromstring(zipfile.ZipFile(sys.argv[1]).read('word/document.xml'))\n" +
                                   script,
                               package});
    EXPECT_EQ(0, r.status) << r.err;
    return r.out;
}

// The w:sdt elements of a package's main part, one a line: canonical, with
// the namespaces they use alone and no white space between elements.
std::string ContentControls(const std::string& package)
{
    return FromMainPart(package, "for e in root.iter():\n"
                                 "    if e.text is not None and not e.text.strip() and len(e):\n"
                                 "        e.text = None\n"
                                 "    if e.tail is not None and not e.tail.strip():\n"
                                 "        e.tail = None\n"
                                 "for e in root.iter(W + 'sdt'):\n"
                                 "    print(etree.tostring(e, method='c14n', exclusive=True).decode())\n");
}

// The paragraphs' texts of a package's main part (those inside content
// controls too), one a line.
std::string PackageText(const std::string& package)
{
    return FromMainPart(package, "for p in root.iter(W + 'p'):\n"
                                 "    print(''.join(t.text or '' for t in p.iter(W + 't')))\n");
}

// A table with outer and inner lines of two widths and colours, a cell with
// lines of its own, a shaded cell, and a table without lines with a shaded
// cell: LibreOffice reads each cell's four lines and background from the
// .doc as from the .docx, and draws the page alike; so too with the lines
// set as the table's own (they were written in a form LibreOffice ignores,
// and no cell had them) and as its table style's. The shading of a cell
// after an unshaded first one was lost. First run: mean differences 0.59,
// 0.59 and 3.35 a channel, 99.57, 99.57 and 98.50 % of the pixels within 48.
// And bookmarks in a table of contents, a run's letter spacing, kerning and
// raised or lowered position, a style's spacing, kerning on by default and
// an empty paragraph's mark formatting: the bookmark between the content
// control's blocks and the mark's formatting were lost. And tracked changes
// a package shows as accepted, which the .doc showed marked. And headers and
// footers of every kind in two sections (a first page's own, odd and even
// pages', a picture in one, page number and count fields and a table in a
// footer), and a second section that names some of them alone and takes
// the others from the first: the .doc had none. And the same package with
// its default header, first page's header and footer and its default
// footer between its two fields edited (doc-edit on the headers story),
// saved as a .docx and as a .doc: the .docx kept the headers as read. All
// in one office start. And a table of 26 columns with shaded cells:
// LibreOffice gave the cells from the 23rd on the 16-colour shading, as it
// reads their true colours only from the modifier Word writes beside the
// one we wrote.
TEST(DocxAsDoc, TablesMarksSpacingAndHeadersAsLibreOfficeReadsThePackage)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("python3-numpy");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-doc-tables");
    std::vector<std::string> check{kDocx + "docsave_check.py", dir + "/lo"};
    for (const char* docx :
         {"docsave-tables-lo.docx", "docsave-tables-grid.docx", "docsave-tables-wide.docx",
          "docsave-tables-exceptions.docx", "tables-wrap.docx", "docsave-marks-lo.docx",
          "docsave-revisions-shown-accepted.docx", "docsave-headers-lo.docx", "docsave-headers-inherit.docx"})
    {
        const std::string doc = dir + "/" + docx + ".doc";
        HostResult r = runHost({"doc-save", Data(docx), doc});
        ASSERT_EQ(0, r.status) << docx << r.err;
        check.push_back(Data(docx));
        check.push_back(doc);
    }
    {
        // Offsets of the headers story, the later edits first: the first
        // page's footer's end, the first page's header before its picture,
        // " of " between the default footer's fields, the default header's
        // start.
        const std::string script = dir + "/headers.script";
        std::ofstream(script) << "story headers\n"
                                 "insert 155 \" (edited)\"\n"
                                 "insert 133 \"logo \"\n"
                                 "insert 65 69 \" out of \"\n"
                                 "insert 20 \"Edited \"\n";
        const std::string edited = dir + "/edited-headers.docx";
        for (const std::string& out : {edited, edited + ".doc"})
        {
            HostResult r = runHost({"doc-edit", Data("docsave-headers-lo.docx"), out, "--script", script});
            ASSERT_EQ(0, r.status) << out << r.err;
            check.push_back(out);
        }
    }
    const HostResult r = runProgram(ZV_PYTHON, check);
    EXPECT_EQ(0, r.status) << r.out << r.err;
}

// A row's lines of its own (w:tblPrEx) are drawn round its cells, as
// LibreOffice draws them (the .doc of the package, which the check above
// compares, gives them to the row's cells): the row was drawn with its
// table's lines. A package saved from it keeps the table's own lines as
// read, though its first row has lines of its own.
TEST(DocxAsDoc, RowExceptionLinesDrawnRoundTheRow)
{
    ZV_REQUIRE_TOOL("python3-PIL");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-row-exceptions");
    const HostResult drawn = runHost({"doc-render", Data("docsave-tables-exceptions.docx"), dir, "--scale", "1"});
    ASSERT_EQ(0, drawn.status) << drawn.err;
    // The rows of the page holding the row's orange, and the columns.
    const HostResult r = runProgram(
        ZV_PYTHON, {"-c",
                    "import sys\nfrom PIL import Image\n"
                    "im = Image.open(sys.argv[1]).convert('RGB')\n"
                    "w, h = im.size\n"
                    "near = lambda p: abs(p[0] - 0xED) < 40 and abs(p[1] - 0x7D) < 40 and abs(p[2] - 0x31) < 40\n"
                    "found = [(x, y) for y in range(h) for x in range(w) if near(im.getpixel((x, y)))]\n"
                    "print(len(set(y for _, y in found)) >= 10, len(set(x for x, _ in found)) >= 300)\n",
                    dir + "/page-1.png"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("True True\n", r.out);
    const std::string saved = dir + "/saved.docx";
    const HostResult again = runHost({"docx-save", Data("docsave-tables-exceptions.docx"), saved});
    ASSERT_EQ(0, again.status) << again.err;
    // The table's top line, the first line of its w:tblPr.
    const HostResult part = runProgram(
        ZV_PYTHON, {"-c",
                    "import re, sys, zipfile\n"
                    "x = zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode()\n"
                    "m = re.search(r'<w:tblPr>.*?<w:tblBorders>\\s*<w:top [^>]*w:color=\"(\\w+)\"', x, re.S)\n"
                    "print(m.group(1) if m else x)\n",
                    saved});
    ASSERT_EQ(0, part.status) << part.err;
    EXPECT_EQ("1F3864\n", part.out);
}

// The table of contents LibreOffice writes in a content control: saved as a
// .doc, its field and entries are the .doc's; saved as a package, the
// control comes back as it was read while its text is unchanged, and an
// edit of that text is saved inside the control, whose properties stay as
// read (the edited text was once saved without the control).
TEST(DocxAsDoc, ContentControlContentIsText)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-doc-controls");
    const std::string source = Data("docsave-lo.docx");
    const std::string controls = ContentControls(source);
    ASSERT_NE(std::string::npos, controls.find("Table of Contents")) << controls;

    const std::string same = dir + "/same.docx";
    HostResult r = runHost({"docx-save", source, same});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(controls, ContentControls(same));
    EXPECT_EQ(PackageText(source), PackageText(same));

    const std::string script = dir + "/edit.zvedit";
    std::ofstream(script) << "type 9 \"New \"\n";
    const std::string edited = dir + "/edited.docx";
    r = runHost({"doc-edit", source, edited, "--script", script});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string text = PackageText(edited);
    EXPECT_NE(std::string::npos, text.find("New Introduction1\n")) << text;
    const std::string kept = ContentControls(edited);
    const auto properties = [](const std::string& controls) {
        const size_t from = controls.find("<w:sdtPr"), to = controls.find("</w:sdtPr>");
        return from == std::string::npos || to == std::string::npos ? std::string() : controls.substr(from, to - from);
    };
    EXPECT_NE("", properties(kept)) << kept;
    EXPECT_EQ(properties(controls), properties(kept));
    EXPECT_NE(std::string::npos, kept.find(">New ")) << kept;

    const std::string doc = dir + "/toc.doc";
    r = runHost({"doc-save", source, doc});
    ASSERT_EQ(0, r.status) << r.err;
    // The field's begin mark (0x13) of a table of contents (type 13) at the
    // start of its first entry, after the title; its entries as text.
    r = runHost({"doc-marks", doc});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("field main 9 ch=19 type=13\n")) << r.out;
    r = runHost({"doc-text", doc});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("Contents\nIntroduction\t1\nBackground\t1\nThe Chapter\t1\n")) << r.out;
}

// The bookmarks of a table of contents in a content control, in its
// paragraphs and between its blocks, where the .doc holds them: the one
// between the blocks starts before the field that starts the paragraph it
// stands before and ends after the last entry's mark.
TEST(DocxAsDoc, BookmarksInAContentControl)
{
    const std::string dir = zvtest::makeTempDir("zvtest-docx-doc-bookmarks");
    const std::string doc = dir + "/marks.doc";
    HostResult r = runHost({"doc-save", Data("docsave-marks-lo.docx"), doc});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-marks", doc});
    ASSERT_EQ(0, r.status) << r.err;
    for (const char* line : {"field main 9 ch=19 type=13\n", "bookmark TitleMark main 0-8\n",
                             "bookmark Whole main 9-46\n", "bookmark PointMark main 36-36\n"})
        EXPECT_NE(std::string::npos, r.out.find(line)) << line << r.out;
}

// Runs whose formatting change a package tracks (w:rPrChange) keep the
// formatting they show in the .doc, in the main text and in a header, an
// inserted one its insertion's mark with it and one in a table's first row
// the colour the table style gives it: they were written with no
// formatting at all. The change's mark (its author and date) opens what
// they show, and LibreOffice reads the same changes of formatting from the
// .doc and from the package made of it as from the source: they were lost.
TEST(DocxAsDoc, TrackedFormattingChangesKeepWhatTheyShow)
{
    const std::string dir = zvtest::makeTempDir("zvtest-docx-doc-formatchange");
    const std::string docx = dir + "/changes.docx";
    const HostResult made = runProgram(
        ZV_PYTHON,
        {"-c",
         "import sys, zipfile\n"
         "W = 'xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"'\n"
         "R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'\n"
         "T = 'application/vnd.openxmlformats-officedocument.wordprocessingml.'\n"
         "change = '<w:rPrChange w:id=\"1\" w:author=\"Ann\" w:date=\"2020-01-01T00:00:00Z\">"
         "<w:rPr><w:i/></w:rPr></w:rPrChange>'\n"
         "def run(text, extra=''):\n"
         "    return '<w:r><w:rPr><w:b/><w:sz w:val=\"32\"/>' + extra + change + '</w:rPr><w:t>' + text + "
         "'</w:t></w:r>'\n"
         "body = ('<w:p>' + run('changed') + '</w:p><w:p><w:ins w:id=\"2\" w:author=\"Bo\" "
         "w:date=\"2021-02-03T04:05:00Z\">' + run('inserted', '<w:color w:val=\"FF0000\"/>') + "
         "'</w:ins></w:p><w:tbl><w:tblPr><w:tblStyle w:val=\"Head\"/><w:tblLook w:val=\"04A0\"/></w:tblPr>"
         "<w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:p>' + run('cell') + '</w:p></w:tc></w:tr>"
         "</w:tbl><w:p/><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rH\"/></w:sectPr>')\n"
         "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
         "z.writestr('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
         "content-types\"><Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
         "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/><Override "
         "PartName=\"/word/document.xml\" ContentType=\"' + T + 'document.main+xml\"/><Override "
         "PartName=\"/word/header1.xml\" ContentType=\"' + T + 'header+xml\"/><Override "
         "PartName=\"/word/styles.xml\" ContentType=\"' + T + 'styles+xml\"/></Types>')\n"
         "z.writestr('_rels/.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
         "relationships\"><Relationship Id=\"rId1\" Type=\"' + R + 'officeDocument\" "
         "Target=\"word/document.xml\"/></Relationships>')\n"
         "z.writestr('word/_rels/document.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/"
         "package/2006/relationships\"><Relationship Id=\"rH\" Type=\"' + R + 'header\" "
         "Target=\"header1.xml\"/><Relationship Id=\"rS\" Type=\"' + R + 'styles\" Target=\"styles.xml\"/>"
         "</Relationships>')\n"
         "z.writestr('word/styles.xml', '<w:styles ' + W + '><w:style w:type=\"table\" w:styleId=\"Head\">"
         "<w:name w:val=\"Head\"/><w:tblStylePr w:type=\"firstRow\"><w:rPr><w:color w:val=\"00FF00\"/></w:rPr>"
         "</w:tblStylePr></w:style></w:styles>')\n"
         "z.writestr('word/document.xml', '<w:document ' + W + '><w:body>' + body + '</w:body></w:document>')\n"
         "z.writestr('word/header1.xml', '<w:hdr ' + W + '><w:p>' + run('head') + '</w:p></w:hdr>')\n"
         "z.close()\n",
         docx});
    ASSERT_EQ(0, made.status) << made.err;
    const std::string doc = dir + "/changes.doc";
    HostResult r = runHost({"doc-save", docx, doc});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-props", doc});
    ASSERT_EQ(0, r.status) << r.err;
    // The changes are numbered with the insertion, in the order read. The
    // formatting before a change (italic) goes ahead of its mark, and the
    // formatting after it turns that off again.
    const std::string mark = "rev.RevisionPropertiesDateTime=2020-01-01T00:00 rev.Bold=1 rev.Italic=0 rev.FontSize=32 "
                             "rev.IndexToAuthorIDOfRevisionProperties=";
    // A change covers its text, not the paragraph's mark after it, which
    // shows the same formatting (LibreOffice read the change over the mark).
    for (const std::string& line :
         {"chp main 0 7 Italic=1 " + mark + "1 rev.RevisionProperties=1\nchp main 7 1 Bold=1 FontSize=32\n",
          "chp main 8 8 RevisionEdit=2021-02-03T04:05 Italic=1 RevisionMark=1 IndexToAuthorIDOfRevisionEdit=2 "
          "rev.Color=#FF0000 " +
              mark + "3 rev.RevisionProperties=1\n",
          "chp main 17 4 Italic=1 rev.Color=#00FF00 " + mark + "4 rev.RevisionProperties=1\n",
          "chp headers 0 4 Italic=1 " + mark + "5 rev.RevisionProperties=1\nchp headers 4 1 Bold=1 FontSize=32\n"})
        EXPECT_NE(std::string::npos, r.out.find(line)) << line << "\n" << r.out;
    r = runHost({"doc-marks", doc});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos,
              r.out.find("author Zelvane\nauthor Ann\nauthor Bo\nauthor Ann\nauthor Ann\nauthor Ann\n"))
        << r.out;
    const std::string back = dir + "/back.docx";
    r = runHost({"docx-save", doc, back});
    ASSERT_EQ(0, r.status) << r.err;
    if (!zvtest::haveTool("soffice"))
        return;
    // (LibreOffice holds one change of a range from a .doc: the inserted
    // run's insertion.)
    const std::string check = ZV_SOURCE_DIR "/openxml/docx/tests/marks_check.py";
    zvtest::runCommand({ZV_PYTHON, check, doc, doc, "--print"}, dir + "/doc-facts.txt");
    EXPECT_EQ("redline Format Ann 2020-01-01T00:00\nredline Insert Bo 2021-02-03T04:05\n"
              "redline Format Ann 2020-01-01T00:00\n",
              zvtest::readFile(dir + "/doc-facts.txt"));
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, docx, back, "--print"}, dir + "/back-facts.txt"))
        << zvtest::readFile(dir + "/back-facts.txt");
}

// A package that shows its tracked changes as accepted (w:revisionView
// w:insDel off) gives a .doc that neither shows nor prints them marked;
// one without the setting keeps the .doc's defaults.
TEST(DocxAsDoc, TrackedChangesShownAsAccepted)
{
    const std::string dir = zvtest::makeTempDir("zvtest-docx-doc-revisions");
    for (const bool accepted : {true, false})
    {
        const std::string docx = accepted ? "docsave-revisions-shown-accepted.docx" : "marks-lo.docx";
        const std::string doc = dir + "/" + docx + ".doc";
        HostResult r = runHost({"doc-save", Data(docx), doc});
        ASSERT_EQ(0, r.status) << docx << r.err;
        r = runHost({"doc-info", doc});
        ASSERT_EQ(0, r.status) << docx << r.err;
        for (const char* line : {"dop fRMView 0\n", "dop fRMPrint 0\n"})
            EXPECT_EQ(accepted, r.out.find(line) != std::string::npos) << docx << "\n" << r.out;
    }
}

// A package's view, zoom, mirrored margins, gutter at the top, changes
// tracked, automatic hyphenation and enforced protection go into its .doc's
// record, and from there into a package made from the .doc (a save as the
// other kind left them all out): once with every setting and the document
// read only, once with nothing but comments allowed (which the older flag
// also says). A protection password's hash has no place in the .doc. And
// the notes' numbering format, first number and restart of each section
// and where the notes stand go into the .doc's record (the notes themselves
// stay behind in the .doc, so the way back is not asked).
TEST(DocxAsDoc, SettingsGoThroughADocAndBack)
{
    ZV_REQUIRE_TOOL("python3");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-doc-settings");
    const struct
    {
        const char* name;
        const char* source;
        const char* settings;
        std::vector<std::string> record;
        bool back;
    } cases[] = {
        {"all", "marks-lo.docx",
         "<w:view w:val=\"web\"/><w:zoom w:percent=\"150\"/><w:mirrorMargins/><w:gutterAtTop/>"
         "<w:trackRevisions/><w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\" "
         "w:cryptProviderType=\"rsaAES\" w:cryptAlgorithmClass=\"hash\" w:cryptAlgorithmType=\"typeAny\" "
         "w:cryptAlgorithmSid=\"14\" w:cryptSpinCount=\"100000\" w:hash=\"AAAA\" w:salt=\"AAAA\"/>"
         "<w:defaultTabStop w:val=\"709\"/><w:autoHyphenation/>",
         {"dop fAutoHyphen 1\n", "dop fRevMarking 1\n", "dop fMirrorMargins 1\n", "dop wvkoSaved 5\n", "dop iGutterPos 1\n",
          "dop pctWwdSaved 150\n", "protection fProtEnabled=0 iDocProtCur=3 fEnforceDocProt=1 "},
         true},
        {"comments", "marks-lo.docx",
         "<w:documentProtection w:edit=\"comments\" w:enforcement=\"1\"/><w:defaultTabStop w:val=\"709\"/>",
         {"dop fLockAtn 1\n", "protection fProtEnabled=0 iDocProtCur=1 fEnforceDocProt=1 "}, true},
        {"notes", "runs-lo.docx",
         "<w:defaultTabStop w:val=\"709\"/><w:footnotePr><w:numFmt w:val=\"upperRoman\"/>"
         "<w:numStart w:val=\"3\"/><w:numRestart w:val=\"eachSect\"/><w:footnote w:id=\"0\"/>"
         "<w:footnote w:id=\"1\"/></w:footnotePr><w:endnotePr><w:numFmt w:val=\"upperLetter\"/>"
         "<w:endnote w:id=\"0\"/><w:endnote w:id=\"1\"/></w:endnotePr>",
         {"dop rncFtn 1\n", "dop nFtn 3\n", "dop nfcFtnRef 1\n", "dop nfcEdnRef 3\n"}, false},
        // Footnotes beneath the text numbered again on each page, endnotes
        // at each section's end (the three were lost).
        {"note places", "runs-lo.docx",
         "<w:defaultTabStop w:val=\"709\"/><w:footnotePr><w:pos w:val=\"beneathText\"/>"
         "<w:numRestart w:val=\"eachPage\"/></w:footnotePr><w:endnotePr><w:pos w:val=\"sectEnd\"/></w:endnotePr>",
         {"dop fpc 2\n", "dop rncFtn 2\n", "dop epc 0\n"}, false},
    };
    for (const auto& c : cases)
    {
        const std::string docx = dir + "/" + c.name + ".docx", doc = dir + "/" + c.name + ".doc",
                          back = dir + "/" + c.name + "-back.docx";
        HostResult r = runProgram(
            ZV_PYTHON, {"-c",
                        "import sys, zipfile\n"
                        "src = zipfile.ZipFile(sys.argv[1])\n"
                        "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                        "for item in src.infolist():\n"
                        "    data = src.read(item.filename)\n"
                        "    if item.filename == 'word/settings.xml':\n"
                        "        data = ('<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>'\n"
                        "                '<w:settings xmlns:w=\"http://schemas.openxmlformats.org/'\n"
                        "                'wordprocessingml/2006/main\">' + sys.argv[3] + '</w:settings>').encode()\n"
                        "    out.writestr(item, data)\n"
                        "out.close()\n",
                        Data(c.source), docx, c.settings});
        ASSERT_EQ(0, r.status) << r.err;
        r = runHost({"doc-save", docx, doc});
        ASSERT_EQ(0, r.status) << c.name << r.err;
        r = runHost({"doc-info", doc});
        ASSERT_EQ(0, r.status) << c.name << r.err;
        for (const std::string& line : c.record)
            EXPECT_NE(std::string::npos, ("\n" + r.out).find("\n" + line)) << c.name << ": " << line << "\n" << r.out;
        if (!c.back)
            continue;
        const std::string none = dir + "/none.txt";
        std::ofstream(none).close();
        r = runHost({"wp-edit", doc, back, none, "--as", "docx"});
        ASSERT_EQ(0, r.status) << c.name << r.err;
        r = runProgram(ZV_PYTHON, {"-c",
                                   "import sys, zipfile\n"
                                   "print(zipfile.ZipFile(sys.argv[1]).read('word/settings.xml').decode())\n",
                                   back});
        ASSERT_EQ(0, r.status) << r.err;
        // Each element of the source but the password's attributes.
        std::string expected = c.settings;
        const size_t hash = expected.find(" w:cryptProviderType");
        if (hash != std::string::npos)
            expected.erase(hash, expected.find("/>", hash) - hash);
        const size_t tab = expected.find("<w:defaultTabStop");
        const std::string before = expected.substr(0, tab), after = expected.substr(expected.find("/>", tab) + 2);
        EXPECT_NE(std::string::npos, r.out.find(before + "<w:defaultTabStop w:val=\"709\"/>" + after))
            << c.name << "\n" << r.out;
    }
}

// The pages' background colour (w:background, shown where the settings say
// w:displayBackgroundShape) crosses into a .doc as the main drawing's
// background shape with the record's flag that shows it, and back into a
// package from the .doc; our pages are drawn in it where it is shown, as
// LibreOffice shows the .docx, the .doc and the package again. It was left
// out both ways and never drawn. A LibreOffice .doc's record also reads as
// unprotected (its flag was taken for a fourth bit of the protection's
// kind: 8).
TEST(DocxAsDoc, PageBackgroundCrossesAndIsDrawn)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-doc-background");
    // The colour of a page's top left corner as doc-render draws it.
    const auto corner = [&](const std::string& file) {
        const std::string out = file + "-pages";
        const HostResult drawn = runHost({"doc-render", file, out, "--scale", "0.1"});
        EXPECT_EQ(0, drawn.status) << file << drawn.err;
        const HostResult r = runProgram(
            ZV_PYTHON, {"-c",
                        "import sys\nfrom PIL import Image\n"
                        "print('%02X%02X%02X' % Image.open(sys.argv[1]).convert('RGB').getpixel((2, 2)))\n",
                        out + "/page-1.png"});
        EXPECT_EQ(0, r.status) << r.err;
        return r.out;
    };
    // The page style's background LibreOffice reads, "none" without.
    const auto libreOffice = [&](const std::string& file, const std::string& name) {
        const std::string fodt = zvtest::convertWithLibreOffice(file, "fodt", dir + "/lo-" + name);
        EXPECT_FALSE(fodt.empty()) << "see " << dir << "/lo-" << name << "/soffice.log";
        const HostResult r = runProgram(
            ZV_PYTHON, {"-c",
                        "import re, sys\n"
                        "styles = open(sys.argv[1], encoding='utf-8').read().split('<office:body')[0]\n"
                        "found = re.findall(r'<style:page-layout-properties[^>]*fo:background-color=\"#(\\w+)\"', "
                        "styles)\n"
                        "print(found[0].upper() if found else 'none')\n",
                        fodt});
        EXPECT_EQ(0, r.status) << r.err;
        return r.out;
    };
    const struct
    {
        const char* name;
        bool shown;
        const char* page;
    } cases[] = {
        {"shown", true, "FFE699\n"},
        {"not shown", false, "FFFFFF\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string name = c.shown ? "shown" : "hidden";
        const std::string docx = dir + "/" + name + ".docx", doc = dir + "/" + name + ".doc",
                          back = dir + "/" + name + "-back.docx";
        HostResult r = runProgram(
            ZV_PYTHON, {"-c",
                        "import re, sys, zipfile\n"
                        "src = zipfile.ZipFile(sys.argv[1])\n"
                        "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                        "for item in src.infolist():\n"
                        "    data = src.read(item.filename)\n"
                        "    if item.filename == 'word/document.xml':\n"
                        "        data = re.sub(rb'(<w:document[^>]*>)', rb'\\1<w:background w:color=\"FFE699\"/>', "
                        "data, 1)\n"
                        "    if item.filename == 'word/settings.xml' and sys.argv[3] == '1':\n"
                        "        data = re.sub(rb'(<w:settings[^>]*>(<w:zoom[^>]*/>)?)', rb'\\1"
                        "<w:displayBackgroundShape/>', data, 1)\n"
                        "    out.writestr(item, data)\n"
                        "out.close()\n",
                        Data("runs-lo.docx"), docx, c.shown ? "1" : "0"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(c.page, corner(docx));
        EXPECT_EQ(c.shown ? "FFE699\n" : "none\n", libreOffice(docx, name + "-docx"));

        r = runHost({"doc-save", docx, doc});
        ASSERT_EQ(0, r.status) << r.err;
        r = runHost({"doc-info", doc});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(c.shown, r.out.find("dop fDispBkSpSaved 1\n") != std::string::npos) << r.out;
        EXPECT_EQ(c.page, corner(doc));
        EXPECT_EQ(c.shown ? "FFE699\n" : "none\n", libreOffice(doc, name + "-doc"));

        const std::string none = dir + "/none.txt";
        std::ofstream(none).close();
        r = runHost({"wp-edit", doc, back, none, "--as", "docx"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(std::string(c.shown ? "1 " : "0 ") + "FFE699\n",
                  FromMainPart(back, "import zipfile\n"
                                     "settings = zipfile.ZipFile(sys.argv[1]).read('word/settings.xml')\n"
                                     "print(int(b'<w:displayBackgroundShape' in settings), "
                                     "root.find(W + 'background').get(W + 'color'))\n"));
        EXPECT_EQ(c.shown ? "FFE699\n" : "none\n", libreOffice(back, name + "-back"));

        // LibreOffice's own .doc of it, read and saved as a package.
        const std::string theirs = zvtest::convertWithLibreOffice(docx, "doc", dir + "/lodoc-" + name);
        ASSERT_FALSE(theirs.empty());
        r = runHost({"doc-info", theirs});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("protection fProtEnabled=0 iDocProtCur=0 ")) << r.out;
        EXPECT_EQ(c.page, corner(theirs));
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// LibreOffice's offsets of a story's marks (lines of doc-marks) less shift:
// "field STORY CP ..." and "bookmark NAME STORY FIRST-LIM" of that story.
std::string ShiftedMark(const std::string& line, const std::string& story, uint32_t shift)
{
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;)
        w.push_back(word);
    const auto less = [shift](const std::string& n) { return std::to_string(std::stoul(n) - shift); };
    if (shift == 0 || w.size() < 3)
        return line;
    if (w[0] == "field" && w[1] == story && w.size() >= 3)
        w[2] = less(w[2]);
    else if (w[0] == "bookmark" && w.size() == 4 && w[2] == story)
    {
        const size_t dash = w[3].find('-');
        w[3] = less(w[3].substr(0, dash)) + "-" + less(w[3].substr(dash + 1));
    }
    else
        return line;
    std::string out;
    for (const std::string& word : w)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

// The font of the first text span of part (of a flat ODF document) that
// holds text (UTF-8) alone, by its style in flat; empty when none.
std::string SpanFont(const std::string& flat, const std::string& part, const std::string& text)
{
    const size_t found = part.find(">" + text + "</text:span>");
    if (found == std::string::npos)
        return std::string();
    const size_t open = part.rfind("<text:span text:style-name=\"", found);
    if (open == std::string::npos)
        return std::string();
    const size_t name = open + 28;
    const std::string style = part.substr(name, part.find('"', name) - name);
    const size_t defined = flat.find("<style:style style:name=\"" + style + "\"");
    if (defined == std::string::npos)
        return std::string();
    const std::string definition = flat.substr(defined, flat.find("</style:style>", defined) - defined);
    const size_t font = definition.find("style:font-name=\"");
    return font == std::string::npos ? std::string()
                                     : definition.substr(font + 17, definition.find('"', font + 17) - font - 17);
}

// The fields and bookmarks of a package's footnote, endnote and comment go
// into the .doc's note stories as LibreOffice's own .doc of the package
// holds them: each field's marks and code in the story's text and its
// field table (PAGE 33, TITLE 15, a hyperlink as HYPERLINK 88, AUTHOR 17
// locked, a PAGE field in a hyperlink's result nested, an IF field whose
// code holds a PAGE field), the bookmarks in the document's bookmark table
// at their places in the note stories. The notes had page number fields
// only and no bookmark. (The package is LibreOffice's of
// docsave-notemarks-source.fodt, with the comment's fields and the
// endnote's last ones added by hand: LibreOffice writes a comment's fields
// as plain text, and an IF field's code as text.)
// So too a text box's (docsave-boxmarks-lo.docx): PAGE, TITLE, a
// hyperlink, a NUMPAGES simple field (26) and a REF (3) to the box's own
// bookmark go into the text-box story's field table, the bookmark into the
// bookmark table, which the main text's REF to it finds: the box's fields
// were plain text and its bookmark lost. And the symbols (w:sym) of a
// footnote, an endnote, a comment and a text box are their characters in
// their fonts (Wingdings F04A, Symbol F061), as the main text's: they were
// blanks. And the box's text in a font the package's font table does not
// list (Courier New) names it in the .doc's font table: it named a font
// past the table's end. The word processor's save writes the same marks.
// Neither save names anything left out: the empty run LibreOffice writes
// before a comment's end was counted as an element kept from the package.
TEST(DocxAsDoc, NotesCommentsAndTextBoxesKeepTheirFieldsBookmarksAndSymbols)
{
    struct InFont
    {
        // Where LibreOffice's reading of our .doc holds a text span (from
        // open to close), its text and font.
        const char *open, *close;
        const char* text;
        const char* font;
    };
    struct Case
    {
        const char* docx;
        std::vector<const char*> marks, texts;
        // The stories of LibreOffice's own .doc whose begin marks and
        // bookmarks ours holds too (it writes no separator's type, no locked
        // or nested flag), and one whose offsets lead ours by the empty
        // paragraphs LibreOffice's text of it starts with (an empty box of
        // its own before ours).
        std::vector<const char*> compared;
        const char* shifted;
        // LibreOffice's reading of ours: the element holding the marks, the
        // marks it holds there, the main text's reference.
        const char *open, *close;
        std::vector<const char*> inside;
        const char* reference;
        std::vector<InFont> fonts;
    };
    const Case cases[] = {
        {"docsave-notemarks-lo.docx",
         {"field footnotes 19 ch=19 type=33\n", "field footnotes 26 ch=20 type=33\n",
          "field footnotes 28 ch=21 flags=hasSeparator\n", "field footnotes 36 ch=19 type=15\n",
          "field footnotes 55 ch=21 flags=hasSeparator\n", "field footnotes 62 ch=19 type=88\n",
          "field footnotes 102 ch=21 flags=hasSeparator\n", "field annotations 8 ch=19 type=15\n",
          "field annotations 16 ch=20 type=15\n", "field annotations 27 ch=21 flags=hasSeparator\n",
          "field annotations 35 ch=19 type=7\nfield annotations 40 ch=19 type=33\nfield annotations 47 ch=20 "
          "type=33\nfield annotations 49 ch=21 flags=nested,hasSeparator\nfield annotations 69 ch=20 type=7\n"
          "field annotations 74 ch=21 flags=hasSeparator\n",
          "field endnotes 30 ch=19 type=17\n", "field endnotes 43 ch=21 flags=locked,hasSeparator\n",
          "field endnotes 48 ch=19 type=88\n", "field endnotes 90 ch=19 type=33\n",
          "field endnotes 99 ch=21 flags=nested,hasSeparator\n", "field endnotes 100 ch=21 flags=hasSeparator\n",
          "bookmark InNote footnotes 7-13\n", "bookmark EndPoint endnotes 6-6\n", "note footnotes 9 0+109 1\n",
          "note endnotes 67 0+103 1\n"},
         // The notes show their results, the codes being the fields'.
         {"\tFoot marked page 1 title Note Title link site end.\n", "\tEnd note page 2 by Ann at page 1.\n",
          "Remark Note Title there once"},
         {"field footnotes", "field endnotes", "bookmark "},
         nullptr,
         "<text:note-body>",
         "</text:note-body>",
         {"<text:bookmark-start text:name=\"InNote\"/>", "<text:page-number", "<text:title>Note Title</text:title>",
          "xlink:href=\"https://example.org/\""},
         "text:ref-name=\"InNote\"",
         {}},
        {"docsave-boxmarks-lo.docx",
         {"field textboxes 16 ch=19 type=33\nfield textboxes 23 ch=20 type=33\n"
          "field textboxes 25 ch=21 flags=hasSeparator\nfield textboxes 33 ch=19 type=15\n",
          "field textboxes 51 ch=21 flags=hasSeparator\nfield textboxes 58 ch=19 type=88\n",
          "field textboxes 98 ch=21 flags=hasSeparator\nfield textboxes 113 ch=19 type=26\n",
          "field textboxes 126 ch=21 flags=hasSeparator\nfield textboxes 132 ch=19 type=3\n",
          "field textboxes 154 ch=21 flags=hasSeparator\n", "bookmark InBox textboxes 4-10\n",
          "field main 18 ch=19 type=3\n"},
         {"== textboxes 162\nBox marked page 1 title Box Title link site sym \xEF\x81\x8A\xEF\x81\xA1 pages 1 ref "
          "marked end.\n",
          "\tFoot \xEF\x81\x8A sym.\n", "\tEnd \xEF\x81\xA1 sym.\n", "Remark \xEF\x81\x8A sym\n"},
         {"field textboxes", "bookmark "},
         "textboxes",
         "<draw:text-box",
         "</draw:text-box>",
         {"<text:bookmark-start text:name=\"InBox\"/>", "<text:page-number", "<text:title>Box Title</text:title>",
          "xlink:href=\"https://example.org/\"", "<text:page-count", "text:ref-name=\"InBox\">marked<"},
         "See <text:bookmark-ref text:reference-format=\"text\" text:ref-name=\"InBox\">marked<",
         {{"<draw:text-box", "</draw:text-box>", "\xEF\x81\x8A", "Wingdings"},
          {"<draw:text-box", "</draw:text-box>", "\xEF\x81\xA1", "Symbol"},
          {"text:note-class=\"footnote\"", "</text:note-body>", "\xEF\x81\x8A", "Wingdings"},
          {"text:note-class=\"endnote\"", "</text:note-body>", "\xEF\x81\xA1", "Symbol"},
          {"<office:annotation ", "</office:annotation>", "\xEF\x81\x8A", "Wingdings"},
          {"<draw:text-box", "</draw:text-box>", "Box ", "Courier New"}}},
    };
    const std::string dir = zvtest::makeTempDir("zvtest-docx-doc-notemarks");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.docx);
        const std::string docx = Data(c.docx);
        const std::string doc = dir + "/" + c.docx + ".doc", app = dir + "/" + c.docx + "-wp.doc";
        HostResult r = runHost({"doc-save", docx, doc});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ("", r.err);
        r = runHost({"doc-marks", doc});
        ASSERT_EQ(0, r.status) << r.err;
        const std::string ours = r.out;
        for (const char* line : c.marks)
            EXPECT_NE(std::string::npos, ours.find(line)) << line << ours;
        r = runHost({"doc-text", doc});
        ASSERT_EQ(0, r.status) << r.err;
        for (const char* text : c.texts)
            EXPECT_NE(std::string::npos, r.out.find(text)) << text << r.out;
        // The word processor's save, the same.
        r = runHost({"wp-doc", docx, "--save", app, "--as", "doc"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("saved " + app + "\n")) << r.out;
        r = runHost({"doc-marks", app});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(ours, r.out);
        if (!zvtest::haveTool("soffice"))
            continue;
        const std::string theirs = zvtest::convertWithLibreOffice(docx, "doc", dir + "/lodoc-" + c.docx);
        ASSERT_FALSE(theirs.empty());
        uint32_t shift = 0;
        if (c.shifted)
        {
            r = runHost({"doc-text", theirs});
            ASSERT_EQ(0, r.status) << r.err;
            const size_t story = r.out.find(std::string("== ") + c.shifted + " ");
            ASSERT_NE(std::string::npos, story) << r.out;
            for (size_t at = r.out.find('\n', story) + 1; at < r.out.size() && r.out[at] == '\n'; ++at)
                ++shift;
        }
        r = runHost({"doc-marks", theirs});
        ASSERT_EQ(0, r.status) << r.err;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            for (const char* prefix : c.compared)
                if (line.rfind(prefix, 0) == 0 && line.find("ch=20") == std::string::npos &&
                    line.find("flags=") == std::string::npos)
                {
                    const std::string mark = ShiftedMark(line, c.shifted ? c.shifted : "", shift);
                    EXPECT_NE(std::string::npos, ours.find(mark + "\n")) << mark << "\n" << ours;
                }
        // LibreOffice reads ours with the fields as fields, the bookmark
        // where they are and the main text's reference to it, the symbols
        // and the box's text in their fonts.
        const std::string fodt = zvtest::convertWithLibreOffice(doc, "fodt", dir + "/lo-" + c.docx);
        ASSERT_FALSE(fodt.empty());
        const std::string flat = zvtest::readFile(fodt);
        const size_t open = flat.find(c.open);
        ASSERT_NE(std::string::npos, open) << flat;
        const std::string body = flat.substr(open, flat.find(c.close, open) - open);
        for (const char* mark : c.inside)
            EXPECT_NE(std::string::npos, body.find(mark)) << mark << body;
        EXPECT_NE(std::string::npos, flat.find(c.reference)) << flat;
        for (const InFont& span : c.fonts)
        {
            const size_t from = flat.find(span.open);
            ASSERT_NE(std::string::npos, from) << span.open << flat;
            const std::string part = flat.substr(from, flat.find(span.close, from) - from);
            EXPECT_EQ(span.font, SpanFont(flat, part, span.text)) << span.open << part;
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// A paragraph outside a table carries no table properties in its .doc
// properties (a package's paragraphs and a new document's carried a new
// table's width, cell padding and borders each); a table's paragraphs keep
// theirs, its row ends the row's cells.
TEST(DocxAsDoc, OnlyTableParagraphsCarryTableProperties)
{
    ZV_REQUIRE_TOOL("python3-docx");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-doc-papx");
    const std::string docx = dir + "/table.docx", doc = dir + "/table.doc", fresh = dir + "/new.doc";
    const HostResult made = runProgram(ZV_PYTHON, {"-c",
                                                   "import sys, docx\n"
                                                   "d = docx.Document()\n"
                                                   "d.add_paragraph('before')\n"
                                                   "t = d.add_table(rows=2, cols=2)\n"
                                                   "t.cell(0, 0).text = 'a'\n"
                                                   "d.add_paragraph('after')\n"
                                                   "d.save(sys.argv[1])\n",
                                                   docx});
    ASSERT_EQ(0, made.status) << made.err;
    for (const auto& step : {std::vector<std::string>{"doc-save", docx, doc},
                             std::vector<std::string>{"doc-save", "new", fresh}})
    {
        const HostResult r = runHost(step);
        ASSERT_EQ(0, r.status) << step[1] << ": " << r.err;
    }
    for (const std::string& file : {doc, fresh})
    {
        const HostResult sprms = runHost({"doc-sprms", file});
        ASSERT_EQ(0, sprms.status) << sprms.err;
        size_t outside = 0, inside = 0, rowEnds = 0;
        std::istringstream lines(sprms.out);
        for (std::string line; std::getline(lines, line);)
        {
            if (line.rfind("pap ", 0) != 0)
                continue;
            // sprmPFInTable, the table width and cell padding modifiers.
            const bool inTable = line.find(" 2416:1:01") != std::string::npos;
            const bool table = line.find(" f661:") != std::string::npos || line.find(" d634:") != std::string::npos ||
                               line.find(" d47f:") != std::string::npos;
            (inTable ? inside : outside) += 1;
            if (inTable && line.find(" d608:") != std::string::npos)
                ++rowEnds;
            if (!inTable)
                EXPECT_FALSE(table) << file << ": " << line;
        }
        EXPECT_GE(outside, 1u) << file;
        if (file == doc)
        {
            EXPECT_EQ(6u, inside) << sprms.out;
            EXPECT_EQ(2u, rowEnds) << sprms.out;
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// A symbol, a non-breaking and an optional hyphen and an absolute tab,
// each an element of its own in a .docx, are characters in a .doc (the
// symbol's in its font, the hyphens the .doc's marks 0x1E and 0x1F), as
// LibreOffice writes them: they were left out of it. The view draws the
// symbol.
TEST(DocxAsDoc, SymbolsHyphensAndAbsoluteTabsAreDocCharacters)
{
    ZV_REQUIRE_TOOL("python3-docx");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-doc-symbols");
    const std::string docx = dir + "/symbols.docx";
    const HostResult made = runProgram(
        ZV_PYTHON,
        {"-c",
         "import sys, zipfile, docx\n"
         "d = docx.Document(); d.add_paragraph('SYMS'); d.save(sys.argv[1] + '.0')\n"
         "src = zipfile.ZipFile(sys.argv[1] + '.0'); out = zipfile.ZipFile(sys.argv[1], 'w')\n"
         "for i in src.infolist():\n"
         "    x = src.read(i.filename)\n"
         "    if i.filename == 'word/document.xml':\n"
         "        x = x.replace(b'<w:r><w:t>SYMS</w:t></w:r>', b'<w:r><w:t>A</w:t><w:sym w:font=\"Wingdings\" '\n"
         "            b'w:char=\"F04A\"/><w:t>b</w:t><w:noBreakHyphen/><w:t>c</w:t><w:softHyphen/><w:t>d</w:t>'\n"
         "            b'<w:ptab w:relativeTo=\"margin\" w:alignment=\"right\" w:leader=\"none\"/><w:t>e</w:t>'\n"
         "            b'<w:sym w:font=\"Symbol\" w:char=\"0007\"/></w:r>')\n"
         "    out.writestr(i, x)\n"
         "out.close()\n",
         docx});
    ASSERT_EQ(0, made.status) << made.err;
    // The view draws the symbol as its font's character (Wingdings' J a
    // smiling face), as it draws a .doc's; it drew nothing there.
    const HostResult view = runHost({"doc-view", docx, dir + "/view.png", "--text"});
    ASSERT_EQ(0, view.status) << view.err;
    EXPECT_NE(std::string::npos, view.out.find("\"A\xE2\x98\xBA" "b")) << view.out;
    const std::string doc = dir + "/symbols.doc";
    const HostResult saved = runHost({"doc-save", docx, doc});
    ASSERT_EQ(0, saved.status) << saved.err;
    // The symbol naming a character the text marks (0x07, a cell's end) has
    // none and is the one left out.
    EXPECT_NE(std::string::npos, saved.err.find(": 1 element kept from the package")) << saved.err;
    const HostResult text = runHost({"doc-text", doc});
    ASSERT_EQ(0, text.status) << text.err;
    EXPECT_NE(std::string::npos, text.out.find("A\xEF\x81\x8A" "b\x1E" "c\x1F" "d\te\n")) << text.out;
    // The symbol's character in its own font, the text's around it.
    const HostResult props = runHost({"doc-props", doc});
    ASSERT_EQ(0, props.status) << props.err;
    const HostResult fonts = runHost({"doc-lists", doc});
    ASSERT_EQ(0, fonts.status) << fonts.err;
    const size_t at = props.out.find("chp main 1 1 FontIndexForASCIIText=");
    ASSERT_NE(std::string::npos, at) << props.out;
    const std::string index = props.out.substr(at + 35, props.out.find_first_not_of("0123456789", at + 35) - at - 35);
    const size_t font = fonts.out.find("font=" + index + " ");
    ASSERT_NE(std::string::npos, font) << index << "\n" << fonts.out;
    EXPECT_EQ("name=Wingdings", fonts.out.substr(fonts.out.find(" name=", font) + 1, 14)) << fonts.out;
}

} // namespace docx_as_doc_test

namespace docx_as_doc_test {

// Rows that may not split across pages (w:cantSplit) stay so in the .doc
// (both forms of the row's flag, beside its header flag and height) and in
// the package saved from that .doc; LibreOffice reads them so from all
// three. The .doc's rows lost the flag and split.
TEST(DocxAsDoc, RowsKeptWholeBothWays)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zvtest-docx-doc-cantsplit");
    const std::string docx = dir + "/rows.docx";
    HostResult r = runProgram(ZV_PYTHON, {"-c",
                                          "import sys, docx\n"
                                          "from docx.oxml import OxmlElement\n"
                                          "from docx.oxml.ns import qn\n"
                                          "d = docx.Document()\n"
                                          "t = d.add_table(rows=3, cols=2)\n"
                                          "for i, row in enumerate(t.rows):\n"
                                          "    for c in row.cells:\n"
                                          "        c.text = 'r%d' % i\n"
                                          "    trPr = row._tr.get_or_add_trPr()\n"
                                          "    if i < 2:\n"
                                          "        trPr.append(OxmlElement('w:cantSplit'))\n"
                                          "    if i == 0:\n"
                                          "        trPr.append(OxmlElement('w:tblHeader'))\n"
                                          "    h = OxmlElement('w:trHeight')\n"
                                          "    h.set(qn('w:val'), str(400 + 200 * i))\n"
                                          "    h.set(qn('w:hRule'), 'exact' if i == 0 else 'atLeast')\n"
                                          "    trPr.append(h)\n"
                                          "d.save(sys.argv[1])\n",
                                          docx});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string doc = dir + "/rows.doc", wp = dir + "/rows-wp.doc", back = dir + "/back.docx";
    ASSERT_EQ(0, runHost({"doc-save", docx, doc}).status);
    ASSERT_EQ(0, runHost({"wp-doc", docx, "--save", wp, "--as", "doc"}).status);
    for (const std::string& file : {doc, wp})
    {
        r = runHost({"doc-sprms", file});
        ASSERT_EQ(0, r.status) << r.err;
        // The rows' ends, in order: the lines with a row's height (0x9407).
        std::vector<std::string> rows;
        for (size_t at = 0; (at = r.out.find(" 9407:", at)) != std::string::npos; ++at)
        {
            const size_t begin = r.out.rfind('\n', at) + 1;
            const std::string line = r.out.substr(begin, r.out.find('\n', at) - begin);
            rows.push_back(std::string(line.find(" 3403:1:01") != std::string::npos ? "3403 " : "") +
                           (line.find(" 3466:1:01") != std::string::npos ? "3466 " : "") +
                           (line.find(" 3404:1:01") != std::string::npos ? "header" : ""));
        }
        EXPECT_EQ((std::vector<std::string>{"3403 3466 header", "3403 3466 ", ""}), rows) << file << "\n" << r.out;
    }
    ASSERT_EQ(0, runHost({"docx-save", doc, back}).status);
    EXPECT_EQ("cantSplit tblHeader\ncantSplit\n\n",
              FromMainPart(back, "for tr in root.iter(W + 'tr'):\n"
                                 "    pr = tr.find(W + 'trPr')\n"
                                 "    names = [] if pr is None else [c.tag[len(W):] for c in pr]\n"
                                 "    print(' '.join(n for n in ('cantSplit', 'tblHeader') if n in names))\n"));
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string script = dir + "/rows.py";
    std::ofstream(script) << "import sys\n"
                             "sys.path.insert(0, '" ZV_SOURCE_DIR "/tools/testsupport')\n"
                             "import zvtools\n"
                             "def main():\n"
                             "    for path, d in zvtools.each_document(sys.argv[1:]):\n"
                             "        rows = d.TextTables.getByIndex(0).Rows\n"
                             "        print(' '.join('%s/%d' % (rows.getByIndex(i).IsSplitAllowed,\n"
                             "                                  rows.getByIndex(i).Height) for i in range(rows.Count)))\n"
                             "zvtools.run_main(main)\n";
    r = runProgram(ZV_PYTHON, {script, docx, doc, back});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string row = r.out.substr(0, r.out.find('\n') + 1);
    EXPECT_EQ("False/706 False/1058 True/1411\n", row) << r.out;
    EXPECT_EQ(row + row + row, r.out);
}

} // namespace docx_as_doc_test

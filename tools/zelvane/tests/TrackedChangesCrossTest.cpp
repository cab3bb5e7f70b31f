// Tracked changes through a save as the other kind and as the same kind:
// insertions, deletions, a change of formatting, a deleted paragraph mark
// and moved text, as a .doc's modifiers hold them and as LibreOffice reads
// each save. The fixtures tracked-lo.docx and tracked-lo.doc are
// LibreOffice's conversions of tracked-source.fodt (two authors, five
// changes: an insertion, a deletion, a change to bold, a deleted paragraph
// mark and an inserted paragraph).
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tracked_changes_cross_test {

std::string Data(const std::string& name)
{
    return ZV_SOURCE_DIR "/openxml/docx/tests/data/" + name;
}

// The character runs doc-sprms lists, the lines of a .doc's first page that
// carry modifiers.
std::vector<std::string> CharacterRuns(const std::string& doc)
{
    const HostResult r = runHost({"doc-sprms", doc});
    EXPECT_EQ(0, r.status) << r.err;
    std::vector<std::string> runs;
    size_t at = 0;
    while (at < r.out.size())
    {
        const size_t end = r.out.find('\n', at);
        const std::string line = r.out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.compare(0, 4, "chp ") == 0)
        {
            // Without the "chp page N fc A-B " head.
            size_t cut = line.find(' ', line.find(" fc ") + 4);
            if (cut != std::string::npos)
                runs.push_back(line.substr(cut + 1));
        }
        at = end == std::string::npos ? r.out.size() : end + 1;
    }
    return runs;
}

std::string Main(const std::string& package)
{
    const HostResult r = runProgram(
        ZV_PYTHON, {"-c", "import sys, zipfile\nprint(zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode())",
                    package});
    EXPECT_EQ(0, r.status) << r.err;
    return r.out;
}

// Writes a package whose main part's body is what the script (Python,
// after the names W, T and R) sets as body.
void MakePackage(const std::string& path, const std::string& script)
{
    const HostResult made = runProgram(
        ZV_PYTHON,
        {"-c",
         "import sys, zipfile\n"
         "W = 'xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"'\n"
         "T = 'application/vnd.openxmlformats-officedocument.wordprocessingml.'\n"
         "R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'\n" +
             script +
             "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
             "z.writestr('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
             "content-types\"><Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
             "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/><Override "
             "PartName=\"/word/document.xml\" ContentType=\"' + T + 'document.main+xml\"/></Types>')\n"
             "z.writestr('_rels/.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
             "relationships\"><Relationship Id=\"rId1\" Type=\"' + R + 'officeDocument\" "
             "Target=\"word/document.xml\"/></Relationships>')\n"
             "z.writestr('word/document.xml', '<w:document ' + W + '><w:body>' + body + '</w:body></w:document>')\n"
             "z.close()\n",
         path});
    ASSERT_EQ(0, made.status) << made.err;
}

// Every save of the fixtures, each way: the marks of an inserted run are
// written once (they were written twice from a package), the deleted
// paragraph mark keeps its deletion (lost from a package to a .doc and from
// a .doc to a package), and the change to bold keeps its mark (a .doc
// LibreOffice wrote lost it: the mark ends the run's modifiers). LibreOffice
// reads the same changes, authors and dates from each save as from the
// source.
TEST(TrackedChangesCross, EachSaveKeepsTheChanges)
{
    const std::string dir = zvtest::makeTempDir("zvtest-tracked-cross");
    const std::string docx = Data("tracked-lo.docx"), doc = Data("tracked-lo.doc");
    const struct
    {
        std::string verb, in, out;
    } saves[] = {{"doc-save", docx, dir + "/from-docx.doc"},
                 {"doc-save", doc, dir + "/from-doc.doc"},
                 {"docx-save", doc, dir + "/from-doc.docx"},
                 {"docx-save", docx, dir + "/from-docx.docx"}};
    for (const auto& save : saves)
    {
        const HostResult r = runHost({save.verb, save.in, save.out});
        ASSERT_EQ(0, r.status) << save.out << r.err;
    }
    const std::string inserted = "0801:1:01 4804:2:0100 6805:4:800ae307";
    for (const std::string& saved : {dir + "/from-docx.doc", dir + "/from-doc.doc"})
    {
        const std::vector<std::string> runs = CharacterRuns(saved);
        bool once = false, mark = false, bold = false;
        for (const std::string& run : runs)
        {
            once = once || run == inserted;
            // The deleted paragraph mark: a run of one character (two bytes).
            mark = mark || (run.compare(0, 9, "0800:1:01") == 0 && run.find("4f22e367") != std::string::npos);
            bold = bold || (run.find("0835:1:01") != std::string::npos && run.find("ca57:7:01") != std::string::npos);
        }
        EXPECT_TRUE(once && mark && bold) << saved << "\n" << testing::PrintToString(runs);
    }
    // The .doc's changes in a package: the mark's deletion in its
    // properties, the change of formatting on the run it covers.
    const std::string main = Main(dir + "/from-doc.docx");
    EXPECT_NE(std::string::npos, main.find("<w:rPrChange w:id=\"")) << main;
    EXPECT_NE(std::string::npos,
              main.find("w:author=\"Bob Builder\" w:date=\"2026-03-04T09:15:00Z\"></w:del></w:rPr></w:pPr>"))
        << main;
    if (!zvtest::haveTool("soffice"))
        return;
    const std::string check = ZV_SOURCE_DIR "/openxml/docx/tests/marks_check.py";
    for (const auto& save : saves)
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, Data("tracked-source.fodt"), save.out},
                                        dir + "/facts.txt"))
            << save.out << "\n"
            << zvtest::readFile(dir + "/facts.txt");
}

// Text moved in a package (w:moveFrom and w:moveTo with their range marks)
// is a deletion where it was and an insertion where it went in a .doc (the
// .doc had neither), and a package saved again writes the move as read.
TEST(TrackedChangesCross, MovedTextIsKept)
{
    const std::string dir = zvtest::makeTempDir("zvtest-tracked-move");
    const std::string docx = dir + "/moved.docx";
    MakePackage(docx,
                "c = ' w:author=\"Ann\" w:date=\"2020-05-05T05:05:00Z\"'\n"
                "body = ('<w:p><w:moveFromRangeStart w:id=\"3\" w:name=\"move1\"' + c + '/><w:moveFrom w:id=\"4\"' + c + "
                "'><w:r><w:t>Moved words.</w:t></w:r></w:moveFrom><w:moveFromRangeEnd w:id=\"3\"/>'\n"
                "        '<w:r><w:t xml:space=\"preserve\"> Stay.</w:t></w:r></w:p><w:p><w:r><w:t xml:space=\"preserve\">"
                "Here: </w:t></w:r>'\n"
                "        '<w:moveToRangeStart w:id=\"5\" w:name=\"move1\"' + c + '/><w:moveTo w:id=\"6\"' + c + "
                "'><w:r><w:t>Moved words.</w:t></w:r></w:moveTo><w:moveToRangeEnd w:id=\"5\"/></w:p><w:sectPr/>')\n");
    const std::string doc = dir + "/moved.doc", back = dir + "/moved-again.docx";
    HostResult r = runHost({"doc-save", docx, doc});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-text", doc});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("Moved words. Stay.\nHere: Moved words.\n")) << r.out;
    const std::vector<std::string> runs = CharacterRuns(doc);
    ASSERT_EQ(2u, runs.size()) << testing::PrintToString(runs);
    EXPECT_EQ("0800:1:01 6864:4:45298547 4863:2:0100", runs[0]);
    EXPECT_EQ("0801:1:01 4804:2:0200 6805:4:45298547", runs[1]);
    r = runHost({"docx-save", docx, back});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string main = Main(back);
    for (const char* element : {"<w:moveFromRangeStart w:id=\"3\"", "<w:moveFrom w:id=\"4\"",
                                "<w:moveFromRangeEnd w:id=\"3\"", "<w:moveToRangeStart w:id=\"5\"",
                                "<w:moveTo w:id=\"6\"", "<w:moveToRangeEnd w:id=\"5\""})
        EXPECT_NE(std::string::npos, main.find(element)) << element << "\n" << main;
    EXPECT_EQ(std::string::npos, main.find("delText")) << main;
}

// A package's change of a paragraph's formatting (w:pPrChange) marks the
// paragraph in a .doc with its author and date (the .doc had no mark), as
// an inserted paragraph mark (w:ins in the mark's properties) marks the
// mark (it was lost); the formatting before the change (right-aligned,
// indented further) goes ahead of the mark, the formatting after it states
// again what that one sets (the first line's indent) (the .doc kept only
// the formatting after it), and
// a package made from that .doc has the change again with that former
// formatting (it held an empty w:pPr), as LibreOffice reads it and gives
// back when it rejects the change; a paragraph without a change gets no
// revision modifiers (a package's paragraphs named another paragraph's set
// as their revision set).
TEST(TrackedChangesCross, ParagraphChangeCrosses)
{
    const std::string dir = zvtest::makeTempDir("zvtest-tracked-paragraph");
    const std::string docx = dir + "/paragraph.docx", doc = dir + "/paragraph.doc", back = dir + "/back.docx";
    MakePackage(docx, "body = ('<w:p><w:pPr><w:jc w:val=\"center\"/><w:ind w:left=\"720\" w:hanging=\"360\"/>"
                      "<w:pPrChange w:id=\"1\" w:author=\"Ann\" w:date=\"2020-01-01T10:00:00Z\"><w:pPr>"
                      "<w:jc w:val=\"right\"/><w:ind w:left=\"1440\"/></w:pPr></w:pPrChange></w:pPr>'\n"
                      "        '<w:r><w:t>Centred now.</w:t></w:r></w:p><w:p><w:pPr><w:rPr><w:ins w:id=\"2\" w:author=\"Bo\" "
                      "w:date=\"2021-02-03T04:05:00Z\"/></w:rPr></w:pPr><w:r><w:t>Plain.</w:t></w:r></w:p>"
                      "<w:sectPr/>')\n");
    HostResult r = runHost({"doc-save", docx, doc});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-props", doc});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos,
              r.out.find("pap main 0 13 ParagraphStyleIndex=0 Justification=2 LeadingIndent=1440 "
                         "FirstLineLeadingIndent=0 RevisionMark=1 rev.DttmRevisionMark=2020-01-01T10:00 "
                         "rev.Justification=1 rev.LeadingIndent=720 rev.FirstLineLeadingIndent=-360 "
                         "rev.AuthorIDForRevision=1 rev.RevisionMark=1\n"))
        << r.out;
    EXPECT_NE(std::string::npos, r.out.find("pap main 13 7 ParagraphStyleIndex=0\n")) << r.out;
    // The second paragraph's mark, inserted.
    EXPECT_NE(std::string::npos,
              r.out.find("chp main 19 1 RevisionEdit=2021-02-03T04:05 RevisionMark=1 IndexToAuthorIDOfRevisionEdit=2\n"))
        << r.out;
    r = runHost({"doc-marks", doc});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("author Zelvane\nauthor Ann\nauthor Bo\n")) << r.out;
    r = runHost({"docx-save", doc, back});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string main = Main(back);
    EXPECT_NE(std::string::npos, main.find("w:author=\"Ann\" w:date=\"2020-01-01T10:00:00Z\">\n<w:pPr>\n"
                                           "<w:pStyle w:val=\"Normal\"></w:pStyle>\n<w:ind w:left=\"1440\"></w:ind>\n"
                                           "<w:jc w:val=\"right\"></w:jc></w:pPr></w:pPrChange></w:pPr>"))
        << main;
    EXPECT_NE(std::string::npos, main.find("<w:rPr>\n<w:ins w:id=\"")) << main;
    EXPECT_NE(std::string::npos, main.find("w:author=\"Bo\" w:date=\"2021-02-03T04:05:00Z\"></w:ins></w:rPr></w:pPr>"))
        << main;
    if (!zvtest::haveTool("soffice"))
        return;
    const std::string check = ZV_SOURCE_DIR "/openxml/docx/tests/marks_check.py";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, docx, back, "--paragraphs"}, dir + "/facts.txt"))
        << zvtest::readFile(dir + "/facts.txt");
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, docx, back, "--paragraphs", "--rejected"}, dir + "/facts.txt"))
        << zvtest::readFile(dir + "/facts.txt");
}

} // namespace tracked_changes_cross_test

namespace tracked_changes_cross_test {

// A package's change of formatting keeps the formatting before it in a
// .doc, as the properties ahead of the change's mark, while those after it
// state again what the former ones set (italic off), so that a reader that
// lays all of them over each other shows the formatting after the change;
// a package made from that .doc holds the former formatting in its
// w:rPrChange (both were lost: the .doc had nothing ahead of the mark and
// the package an empty w:rPr). An inserted run's change keeps its
// insertion's mark ahead of the change.
TEST(TrackedChangesCross, FormerFormattingCrosses)
{
    const std::string dir = zvtest::makeTempDir("zvtest-tracked-former");
    const std::string docx = dir + "/former.docx", doc = dir + "/former.doc", back = dir + "/former-back.docx";
    MakePackage(docx,
                "c = ' w:author=\"Ann\" w:date=\"2021-06-07T08:09:00Z\"'\n"
                "body = ('<w:p><w:r><w:rPr><w:sz w:val=\"22\"/></w:rPr><w:t xml:space=\"preserve\">Plain </w:t></w:r>'\n"
                "        '<w:r><w:rPr><w:b/><w:sz w:val=\"32\"/><w:rPrChange w:id=\"1\"' + c + '><w:rPr><w:i/>"
                "<w:sz w:val=\"20\"/></w:rPr></w:rPrChange></w:rPr><w:t>changed</w:t></w:r>'\n"
                "        '<w:ins w:id=\"2\" w:author=\"Bo\" w:date=\"2022-02-02T02:02:00Z\"><w:r><w:rPr><w:u w:val=\"single\"/>"
                "<w:sz w:val=\"22\"/><w:rPrChange w:id=\"3\"' + c + '><w:rPr><w:strike/><w:sz w:val=\"22\"/></w:rPr>"
                "</w:rPrChange></w:rPr><w:t xml:space=\"preserve\"> added</w:t></w:r></w:ins></w:p><w:sectPr/>')\n");
    HostResult r = runHost({"doc-save", docx, doc});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-props", doc});
    ASSERT_EQ(0, r.status) << r.err;
    for (const char* line :
         {"chp main 6 7 Italic=1 FontSize=20 rev.RevisionPropertiesDateTime=2021-06-07T08:09 rev.Bold=1 rev.Italic=0 "
          "rev.FontSize=32 rev.IndexToAuthorIDOfRevisionProperties=1 rev.RevisionProperties=1\n",
          "chp main 13 6 RevisionEdit=2022-02-02T02:02 Strikethrough=1 RevisionMark=1 IndexToAuthorIDOfRevisionEdit=2 "
          "FontSize=22 rev.RevisionPropertiesDateTime=2021-06-07T08:09 rev.Underline=1 rev.Strikethrough=0 "
          "rev.FontSize=22 rev.IndexToAuthorIDOfRevisionProperties=3 rev.RevisionProperties=1\n",
          // The paragraph's mark shows the formatting of the text before the
          // inserted run, without its change (it was marked as changed).
          "chp main 19 1 Bold=1 FontSize=32\n"})
        EXPECT_NE(std::string::npos, r.out.find(line)) << line << r.out;
    r = runHost({"docx-save", doc, back});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string main = Main(back);
    for (const char* former :
         {"w:author=\"Ann\" w:date=\"2021-06-07T08:09:00Z\">\n<w:rPr>\n<w:i w:val=\"1\"></w:i>\n<w:sz w:val=\"20\">",
          "w:author=\"Ann\" w:date=\"2021-06-07T08:09:00Z\">\n<w:rPr>\n<w:strike w:val=\"1\"></w:strike>\n"
          "<w:sz w:val=\"22\">"})
        EXPECT_NE(std::string::npos, main.find(former)) << former << "\n" << main;
    if (!zvtest::haveTool("soffice"))
        return;
    const std::string check = ZV_SOURCE_DIR "/openxml/docx/tests/marks_check.py";
    for (const std::string& saved : {doc, back})
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, docx, saved, "--formatting"}, dir + "/facts.txt"))
            << saved << "\n"
            << zvtest::readFile(dir + "/facts.txt");
}

} // namespace tracked_changes_cross_test

namespace tracked_changes_cross_test {

// The formatting before a change of a paragraph's, each way through a .doc:
// what only the former formatting sets (spacing, a first line's indent) is
// stated again after the change's mark with the value the formatting after
// it has, so that a reader laying both over each other shows no former
// spacing; a cell paragraph's former formatting keeps its place in the
// table (it left the table before the mark). LibreOffice rejecting the
// changes of the package made from that .doc gives the former formatting
// of the source.
TEST(TrackedChangesCross, ParagraphFormerFormattingCases)
{
    const std::string dir = zvtest::makeTempDir("zvtest-tracked-former-paragraphs");
    const std::string docx = dir + "/cases.docx", doc = dir + "/cases.doc", back = dir + "/cases-back.docx";
    MakePackage(docx,
                "c = ' w:id=\"1\" w:author=\"Ann\" w:date=\"2020-01-01T10:00:00Z\"'\n"
                "body = ('<w:p><w:pPr><w:jc w:val=\"center\"/><w:pPrChange' + c + '><w:pPr><w:spacing w:before=\"480\" "
                "w:after=\"240\"/><w:ind w:firstLine=\"567\"/></w:pPr></w:pPrChange></w:pPr><w:r><w:t>Spaced "
                "before.</w:t></w:r></w:p>'\n"
                "        '<w:tbl><w:tblPr><w:tblW w:w=\"4000\" w:type=\"dxa\"/></w:tblPr><w:tblGrid><w:gridCol "
                "w:w=\"4000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w=\"4000\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr>"
                "<w:jc w:val=\"right\"/><w:pPrChange' + c + '><w:pPr><w:jc w:val=\"center\"/></w:pPr></w:pPrChange>"
                "</w:pPr><w:r><w:t>Cell.</w:t></w:r></w:p></w:tc></w:tr></w:tbl>'\n"
                "        '<w:p><w:r><w:t>After.</w:t></w:r></w:p><w:sectPr/>')\n");
    HostResult r = runHost({"doc-save", docx, doc});
    ASSERT_EQ(0, r.status) << r.err;
    r = runHost({"doc-props", doc});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string mark = "RevisionMark=1 rev.DttmRevisionMark=2020-01-01T10:00 ";
    for (const std::string& line :
         {"pap main 0 15 ParagraphStyleIndex=0 FirstLineLeadingIndent=567 SpaceBefore=480 SpaceAfter=240 " + mark +
              "rev.Justification=1 rev.FirstLineLeadingIndent=0 rev.SpaceBefore=0 rev.SpaceAfter=0 "
              "rev.AuthorIDForRevision=1 rev.RevisionMark=1\n",
          "pap main 15 6 ParagraphStyleIndex=0 Justification=1 TableNestingLevel=1 ParagraphInTable=1 " + mark +
              "rev.Justification=2 rev.TableNestingLevel=1 rev.AuthorIDForRevision=2 rev.ParagraphInTable=1 "
              "rev.RevisionMark=1 "})
        EXPECT_NE(std::string::npos, r.out.find(line)) << line << r.out;
    r = runHost({"docx-save", doc, back});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string main = Main(back);
    for (const char* former :
         {"<w:pPr>\n<w:pStyle w:val=\"Normal\"></w:pStyle>\n<w:spacing w:before=\"480\" w:after=\"240\"></w:spacing>\n"
          "<w:ind w:firstLine=\"567\"></w:ind></w:pPr></w:pPrChange>",
          "<w:pPr>\n<w:pStyle w:val=\"Normal\"></w:pStyle>\n<w:jc w:val=\"center\"></w:jc></w:pPr></w:pPrChange>"})
        EXPECT_NE(std::string::npos, main.find(former)) << former << "\n" << main;
    if (!zvtest::haveTool("soffice"))
        return;
    const std::string check = ZV_SOURCE_DIR "/openxml/docx/tests/marks_check.py";
    for (const char* rejected : {"--paragraphs", "--rejected"})
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, docx, back, "--paragraphs", rejected}, dir + "/facts.txt"))
            << rejected << "\n"
            << zvtest::readFile(dir + "/facts.txt");
}

} // namespace tracked_changes_cross_test

namespace tracked_changes_cross_test {

// A package's change of a section's formatting goes into a .doc as a
// paragraph's does: the former formatting (portrait, a first page of its
// own) ahead of the mark, the formatting after it (landscape) restating
// what that one sets (no first page of its own); a package made from that
// .doc has the change with the former formatting in a w:sectPrChange (both
// were lost). The changes of a table's, a row's and a cell's formatting,
// which a .doc does not keep, are named in the save's warning.
TEST(TrackedChangesCross, SectionChangeCrossesAndTableChangesAreNamed)
{
    const std::string dir = zvtest::makeTempDir("zvtest-tracked-section");
    const std::string docx = dir + "/section.docx", doc = dir + "/section.doc", back = dir + "/section-back.docx";
    MakePackage(docx,
                "c = ' w:author=\"Cy\" w:date=\"2022-03-04T05:06:00Z\"'\n"
                "body = ('<w:p><w:r><w:t>Landscape now.</w:t></w:r></w:p>'\n"
                "        '<w:tbl><w:tblPr><w:tblW w:w=\"4000\" w:type=\"dxa\"/><w:tblPrChange w:id=\"6\"' + c + "
                "'><w:tblPr><w:tblW w:w=\"3000\" w:type=\"dxa\"/></w:tblPr></w:tblPrChange></w:tblPr><w:tblGrid>"
                "<w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr><w:trPr><w:cantSplit/><w:trPrChange w:id=\"7\"' + c + "
                "'><w:trPr/></w:trPrChange></w:trPr><w:tc><w:tcPr><w:tcW w:w=\"4000\" w:type=\"dxa\"/><w:tcPrChange "
                "w:id=\"8\"' + c + '><w:tcPr><w:tcW w:w=\"3000\" w:type=\"dxa\"/></w:tcPr></w:tcPrChange></w:tcPr>"
                "<w:p><w:r><w:t>Cell.</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p><w:r><w:t>After.</w:t></w:r></w:p>'\n"
                "        '<w:sectPr><w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/><w:pgMar w:top=\"720\" "
                "w:right=\"720\" w:bottom=\"720\" w:left=\"720\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/>"
                "<w:sectPrChange w:id=\"5\"' + c + '><w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar "
                "w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\" w:header=\"720\" w:footer=\"720\" "
                "w:gutter=\"0\"/><w:titlePg/></w:sectPr></w:sectPrChange></w:sectPr>')\n");
    HostResult r = runHost({"doc-save", docx, doc});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("3 tracked changes of table formatting")) << r.err;
    r = runHost({"doc-props", doc});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos,
              r.out.find("PageWidth=12240 PageHeight=15840 LeftMargin=1800 RightMargin=1800 GutterWidth=0 "
                         "TopPositionOfHeader=720 BottomPositionOfFooter=720 TitlePage=1 "
                         "rev.RevisionDateTime=2022-03-04T05:06 rev.PageOrientation=2 rev.TopMargin=720 "
                         "rev.BottomMargin=720 rev.PageWidth=15840 rev.PageHeight=12240 rev.LeftMargin=720"))
        << r.out;
    EXPECT_NE(std::string::npos, r.out.find("rev.RevisionMark=1 rev.IndexToAuthorIDOfRevision=1 rev.TitlePage=0\n"))
        << r.out;
    r = runHost({"docx-save", doc, back});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string main = Main(back);
    const size_t change = main.find("w:author=\"Cy\" w:date=\"2022-03-04T05:06:00Z\">\n<w:sectPr>");
    ASSERT_NE(std::string::npos, change) << main;
    const std::string former = main.substr(change, main.find("</w:sectPrChange>", change) - change);
    for (const char* setting : {"<w:pgSz w:w=\"12240\" w:h=\"15840\" w:orient=\"portrait\"></w:pgSz>",
                                "<w:pgMar w:top=\"1440\" w:right=\"1800\"", "<w:titlePg></w:titlePg>"})
        EXPECT_NE(std::string::npos, former.find(setting)) << setting << "\n" << main;
}

} // namespace tracked_changes_cross_test

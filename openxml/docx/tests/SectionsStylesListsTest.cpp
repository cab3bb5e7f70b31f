// Sections, styles and lists of .docx packages: what the engine reads from
// w:sectPr, the styles part and the numbering part, what a save writes back
// (exact sections and numbering, the styles part carried), malformed input,
// and the committed LibreOffice and python3-docx fixtures as python3-docx
// and LibreOffice read them before and after a save.
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_HeadersAndFootersStory.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_Style.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_Color.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/operations/SC_Numbering.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "engines/wordprocessing/model/SC_Font.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "engines/wordprocessing/model/SC_StyleNames.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/LibreOfficeBatch.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxSave.h"
#include "openxml/docx/LevelText.h"
#include "openxml/docx/MarksForDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace sections_styles_lists_test {

using namespace ORX::SCEngine;
using ORX::OfficeOpenXML::DocxKind;

const std::string kData = ZV_SOURCE_DIR "/openxml/docx/tests/data/";
const std::string kChecks = ZV_SOURCE_DIR "/openxml/docx/tests/";
const char* const kRoot = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// Each paragraph's properties of the main text, resolved against its style
// chain, in order.
std::vector<ORX::Smart_ptr<SC_ParagraphProperties>> ResolvedParagraphs(Scribent_DOM& d)
{
    std::vector<ORX::Smart_ptr<SC_ParagraphProperties>> out;
    SC_Story& story = d.MainTextStory();
    for (const auto& p : story.ParagraphList())
    {
        const SC_Paragraph& paragraph = static_cast<const SC_Paragraph&>(*p);
        out.push_back(d.GetStyleTable()->Resolve(*story.ParagraphPropertyTable().Retrieve(paragraph.PropertiesIndex())));
    }
    return out;
}

// pd.docx with members replaced: the body given, and the styles and
// numbering parts when given.
std::string Package(const std::string& dir, const std::string& name, const std::string& body,
                    const std::string& styles = std::string(), const std::string& numbering = std::string())
{
    const std::string out = dir + "/" + name;
    const auto part = [&](const std::string& member, const std::string& root, const std::string& content) {
        const std::string path = out + "." + member;
        if (content.empty())
            return std::string("-");
        std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:" << root << " "
                                              << kRoot << ">" << content << "</w:" << root << ">";
        return path;
    };
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "src = zipfile.ZipFile(sys.argv[1])\n"
                                     "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                                     "new = {'word/document.xml': sys.argv[3], 'word/styles.xml': sys.argv[4],\n"
                                     "       'word/numbering.xml': sys.argv[5]}\n"
                                     "for i in src.infolist():\n"
                                     "    p = new.get(i.filename, '-')\n"
                                     "    out.writestr(i, open(p, 'rb').read() if p != '-' else src.read(i.filename))\n"
                                     "out.close()\n",
                                     kData + "pd.docx", out, part("document.xml", "document", "<w:body>" + body + "</w:body>"),
                                     part("styles.xml", "styles", styles), part("numbering.xml", "numbering", numbering)}));
    return out;
}

std::unique_ptr<Scribent_DOM> Load(const std::string& path, std::vector<std::string>* warnings = nullptr)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(nullptr, f) << path;
    if (!f)
        return nullptr;
    int status = 0;
    std::unique_ptr<Scribent_DOM> document;
    try
    {
        document = ORX::ZavOFilter::DocxLoad(f, ORX::zvstring(), status, nullptr, nullptr, warnings);
    }
    catch (const CsException& e)
    {
        ADD_FAILURE() << path << ": " << e.m_code;
    }
    std::fclose(f);
    return document;
}

void Save(Scribent_DOM& document, const std::string& out, const std::string& source,
          std::vector<std::string>* warnings = nullptr)
{
    FILE* f = std::fopen(out.c_str(), "w+b");
    ASSERT_NE(nullptr, f) << out;
    ORX::ZavOFilter::DocxSave(document, f, source, ORX::zvstring(), DocxKind::Document, warnings);
    ASSERT_EQ(0, std::fclose(f));
}

// The document saved as a new .doc at path, read back by the .doc reader.
std::unique_ptr<Scribent_DOM> ThroughDoc(Scribent_DOM& document, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "w+b");
    EXPECT_NE(nullptr, f) << path;
    if (!f)
        return nullptr;
    ORX::WrdFilter::DocSave(document, f, std::string(), ORX::zvstring());
    std::fclose(f);
    return ORX::WrdFilter::DocLoad(path);
}

// The part's XML with the writer's line ends between elements dropped and
// empty elements in their short form.
std::string Compact(const std::string& xml)
{
    std::string out = std::regex_replace(xml, std::regex(">\n<"), "><");
    return std::regex_replace(out, std::regex("<([A-Za-z0-9:]+)([^<>]*[^/<>])?></\\1>"), "<$1$2/>");
}

std::string Member(const std::string& package, const std::string& member)
{
    static int count = 0;
    const std::string out = package + ".member-" + std::to_string(++count);
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1])"
                                     ".read(sys.argv[2]))",
                                     package, member},
                                    out));
    return Compact(zvtest::readFile(out));
}

// Every w:sectPr element of the saved main part, as written.
std::vector<std::string> SavedSections(const std::string& package)
{
    const std::string xml = Member(package, "word/document.xml");
    std::vector<std::string> out;
    for (size_t at = xml.find("<w:sectPr"); at != std::string::npos; at = xml.find("<w:sectPr", at + 1))
    {
        const size_t empty = xml.find("/>", at), open = xml.find('>', at);
        const size_t end = empty == open - 1 ? open + 1 : xml.find("</w:sectPr>", at) + 11;
        out.push_back(xml.substr(at, end - at));
    }
    return out;
}

std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The page's border where one is set: " pageborder=PAGES:DEPTH:FROM" and
// each side as kind/width/distance/RRGGBB (top, left, bottom, right).
std::string PageBorders(const WrdSectionProperties& w)
{
    if (!w.isTopBorderOverridden() && !w.isLeftBorderOverridden() && !w.isBottomBorderOverridden() &&
        !w.isRightBorderOverridden())
        return "";
    std::string out = " pageborder=" + std::to_string(w.getPageBorderApplyTo()) + ":" +
                      std::to_string(w.getPageBorderDepth()) + ":" + std::to_string(w.getPageBorderOffsetFrom());
    for (const WrdBorder* b : {&w.getTopBorder(), &w.getLeftBorder(), &w.getBottomBorder(), &w.getRightBorder()})
    {
        char colour[8];
        std::snprintf(colour, sizeof colour, "%02X%02X%02X", b->colour.red, b->colour.green, b->colour.blue);
        out += " " + std::to_string(b->borderType) + "/" + std::to_string(b->lineWidth) + "/" +
               std::to_string(b->space) + "/" + colour;
    }
    return out;
}

// "start+length break orient WxH" per section.
std::vector<std::string> Sections(Scribent_DOM& document)
{
    std::vector<std::string> out;
    for (auto it = document.SectionList().begin(); it != document.SectionList().end(); ++it)
    {
        const SC_Section& s = static_cast<const SC_Section&>(**it);
        const SC_SectionProperties& p = *SC_SectionPropsRetriever::GetProperties(document, s);
        const WrdSectionProperties& w = *p.getVeltrixObject();
        out.push_back(std::to_string(s.Anchor()) + "+" + std::to_string(s.NumChars()) + " " +
                      std::to_string(p.getBreak()) + " " + std::to_string(p.getPageOrientation()) + " " +
                      std::to_string(p.getPageWidth()) + "x" + std::to_string(p.getPageHeight()) + " cols=" +
                      std::to_string(p.getNumberOfColumnsMinusOne() + 1) + " grid=" +
                      std::to_string(p.getGridDescriptor()) + ":" + std::to_string(p.getLinePitch()) +
                      // Page numbering, where it restarts or has a format.
                      (p.getPageNumberRestart() || p.getNumberFormat()
                           ? " numbers=" + (p.getPageNumberRestart() ? std::to_string(p.getPageNumberStart()) : "-") +
                                 ":" + std::to_string(p.getNumberFormat())
                           : "") +
                      // Line numbers (every, from, distance, restart) and
                      // the text's place between the margins, where set.
                      (w.getLineNumberingCountBy()
                           ? " lines=" + std::to_string(w.getLineNumberingCountBy()) + ":" +
                                 std::to_string(w.getLineNumberStart()) + ":" +
                                 std::to_string(w.getLineNumberDistance()) + ":" +
                                 std::to_string(w.getLineNumberingRestart())
                           : "") +
                      (w.getVerticalJustification() ? " valign=" + std::to_string(w.getVerticalJustification()) : "") +
                      PageBorders(w));
    }
    return out;
}

std::string Text(Scribent_DOM& document)
{
    const SC_DocumentText& text = document.MainTextStory().GetDocText();
    std::string out;
    for (uint32_t i = 0; i < text.GetNumChars(); ++i)
    {
        const unsigned short u = text.GetChar(i);
        out += u == 0x2029 ? std::string("|") : u == 0x0C ? std::string("^") : std::string(1, static_cast<char>(u));
    }
    return out;
}

const char* const kDefaultMargins =
    "<w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\" w:header=\"720\" w:footer=\"720\" "
    "w:gutter=\"0\"/>";

// Sections read from the body's and the paragraphs' w:sectPr, the breaks
// their paragraphs end with, and each written back from the engine's
// values with the children it does not model where they stood.
TEST(DocxSections, ReadIntoTheEngineAndWrittenBack)
{
    const std::string dir = zvtest::makeTempDir("zv-docxsect");
    struct Case
    {
        const char* body;
        const char* text;
        std::vector<std::string> sections;
        std::vector<std::string> written;
        // Saved as a .doc, the sections read back the same.
        bool throughDoc = false;
    };
    const std::string margins = kDefaultMargins;
    const Case cases[] = {
        // The body's section alone covers the whole text.
        {"<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p/><w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" "
         "w:orient=\"landscape\"/><w:type w:val=\"evenPage\"/><w:cols w:num=\"2\" w:space=\"708\"><w:col "
         "w:w=\"4000\" w:space=\"708\"/><w:col w:w=\"5000\"/></w:cols><w:docGrid w:type=\"lines\" "
         "w:linePitch=\"360\"/></w:sectPr>",
         "a||",
         {"0+3 3 2 16838x11906 cols=2 grid=2:360"},
         {"<w:sectPr><w:type w:val=\"evenPage\"/><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>" +
          margins +
          "<w:cols w:num=\"2\" w:space=\"708\" w:equalWidth=\"1\"><w:col w:w=\"4000\" w:space=\"708\"/><w:col "
          "w:w=\"5000\"/></w:cols><w:docGrid w:type=\"lines\" w:linePitch=\"360\" w:charSpace=\"0\"/></w:sectPr>"}},
        // A continuous section ends with its paragraph's mark, one starting
        // a page (the default) with a page break; what the engine does not
        // model stays where it was.
        {"<w:p><w:pPr><w:jc w:val=\"center\"/><w:sectPr><w:type w:val=\"continuous\"/><w:cols "
         "w:equalWidth=\"0\" w:sep=\"1\"/></w:sectPr></w:pPr><w:r><w:t>one</w:t></w:r></w:p>"
         "<w:p><w:pPr><w:sectPr w:rsidR=\"00A1\"><w:pgSz w:w=\"11906\" w:h=\"16838\" w:code=\"9\"/>"
         "<w:pgMar w:top=\"-1000\" w:right=\"1000\" w:bottom=\"-900\" w:left=\"1000\" w:header=\"500\" "
         "w:footer=\"500\" w:gutter=\"0\"/></w:sectPr></w:pPr><w:r><w:t>two</w:t></w:r></w:p>"
         "<w:p><w:r><w:t>three</w:t></w:r></w:p>"
         "<w:sectPr><w:headerReference w:type=\"first\" r:id=\"rId9\"/><w:footerReference w:type=\"default\" "
         "r:id=\"rId8\"/><w:headerReference w:type=\"default\" r:id=\"rId7\"/><w:pgNumType w:start=\"3\"/>"
         "<w:titlePg/><w:docGrid w:type=\"bogus\" w:linePitch=\"-12\"/></w:sectPr>",
         "one|two^three|",
         {"0+4 0 1 12240x15840 cols=1 grid=0:0", "4+4 2 1 11906x16838 cols=1 grid=0:0",
          "8+6 2 1 12240x15840 cols=1 grid=0:-12 numbers=3:0"},
         {"<w:sectPr><w:type w:val=\"continuous\"/><w:pgSz w:w=\"12240\" w:h=\"15840\" w:orient=\"portrait\"/>" +
              margins +
              "<w:cols w:equalWidth=\"0\" w:sep=\"1\" w:space=\"720\" w:num=\"1\"/><w:docGrid w:type=\"default\" "
              "w:linePitch=\"0\" w:charSpace=\"0\"/></w:sectPr>",
          "<w:sectPr w:rsidR=\"00A1\"><w:type w:val=\"nextPage\"/><w:pgSz w:w=\"11906\" w:h=\"16838\" w:code=\"9\" "
          "w:orient=\"portrait\"/><w:pgMar w:top=\"-1000\" w:right=\"1000\" w:bottom=\"-900\" w:left=\"1000\" "
          "w:header=\"500\" w:footer=\"500\" w:gutter=\"0\"/><w:cols w:equalWidth=\"1\" w:space=\"720\" "
          "w:num=\"1\"/><w:docGrid w:type=\"default\" w:linePitch=\"0\" w:charSpace=\"0\"/></w:sectPr>",
          "<w:sectPr><w:headerReference w:type=\"first\" r:id=\"rId9\"/><w:footerReference w:type=\"default\" "
          "r:id=\"rId8\"/><w:headerReference w:type=\"default\" r:id=\"rId7\"/><w:type w:val=\"nextPage\"/>"
          "<w:pgSz w:w=\"12240\" w:h=\"15840\" w:orient=\"portrait\"/>" +
              margins +
              "<w:pgNumType w:start=\"3\"/><w:cols w:equalWidth=\"1\" w:space=\"720\" w:num=\"1\"/><w:titlePg/>"
              "<w:docGrid w:type=\"default\" w:linePitch=\"-12\" w:charSpace=\"0\"/></w:sectPr>"},
         true},
        // Page numbering: a format alone continues the numbers, a first
        // number (0 too) starts them again; a format of no name is none.
        // Each stays as it was read (the numbering was not read at all).
        {"<w:p><w:pPr><w:sectPr><w:type w:val=\"continuous\"/><w:pgNumType w:fmt=\"lowerRoman\"/></w:sectPr>"
         "</w:pPr></w:p><w:p><w:pPr><w:sectPr><w:type w:val=\"continuous\"/><w:pgNumType w:start=\"0\" "
         "w:fmt=\"upperLetter\"/></w:sectPr></w:pPr></w:p><w:p/><w:sectPr><w:type w:val=\"continuous\"/>"
         "<w:pgNumType w:fmt=\"bogus\" w:start=\"12\"/></w:sectPr>",
         "|||",
         {"0+1 0 1 12240x15840 cols=1 grid=0:0 numbers=-:2", "1+1 0 1 12240x15840 cols=1 grid=0:0 numbers=0:3",
          "2+1 0 1 12240x15840 cols=1 grid=0:0 numbers=12:0"},
         {"<w:sectPr><w:type w:val=\"continuous\"/><w:pgSz w:w=\"12240\" w:h=\"15840\" w:orient=\"portrait\"/>" +
              margins +
              "<w:pgNumType w:fmt=\"lowerRoman\"/><w:cols w:equalWidth=\"1\" w:space=\"720\" w:num=\"1\"/>"
              "<w:docGrid w:type=\"default\" w:linePitch=\"0\" w:charSpace=\"0\"/></w:sectPr>",
          "<w:sectPr><w:type w:val=\"continuous\"/><w:pgSz w:w=\"12240\" w:h=\"15840\" w:orient=\"portrait\"/>" +
              margins +
              "<w:pgNumType w:start=\"0\" w:fmt=\"upperLetter\"/><w:cols w:equalWidth=\"1\" w:space=\"720\" "
              "w:num=\"1\"/><w:docGrid w:type=\"default\" w:linePitch=\"0\" w:charSpace=\"0\"/></w:sectPr>",
          "<w:sectPr><w:type w:val=\"continuous\"/><w:pgSz w:w=\"12240\" w:h=\"15840\" w:orient=\"portrait\"/>" +
              margins +
              "<w:pgNumType w:fmt=\"bogus\" w:start=\"12\"/><w:cols w:equalWidth=\"1\" w:space=\"720\" "
              "w:num=\"1\"/><w:docGrid w:type=\"default\" w:linePitch=\"0\" w:charSpace=\"0\"/></w:sectPr>"}},
        // Line numbers and the text's place on the page (what a .doc
        // saved from the package states); each element stays as it was.
        {"<w:p><w:pPr><w:sectPr><w:type w:val=\"continuous\"/><w:lnNumType w:countBy=\"5\" w:start=\"2\" "
         "w:distance=\"360\" w:restart=\"newSection\"/><w:vAlign w:val=\"center\"/></w:sectPr></w:pPr></w:p>"
         "<w:p/><w:sectPr><w:type w:val=\"continuous\"/><w:lnNumType w:countBy=\"3\"/><w:vAlign "
         "w:val=\"bottom\"/></w:sectPr>",
         "||",
         {"0+1 0 1 12240x15840 cols=1 grid=0:0 lines=5:2:360:1 valign=1",
          "1+1 0 1 12240x15840 cols=1 grid=0:0 lines=3:0:0:0 valign=3"},
         {"<w:sectPr><w:type w:val=\"continuous\"/><w:pgSz w:w=\"12240\" w:h=\"15840\" w:orient=\"portrait\"/>" +
              margins +
              "<w:lnNumType w:countBy=\"5\" w:start=\"2\" w:distance=\"360\" w:restart=\"newSection\"/><w:cols "
              "w:equalWidth=\"1\" w:space=\"720\" w:num=\"1\"/><w:vAlign w:val=\"center\"/><w:docGrid "
              "w:type=\"default\" w:linePitch=\"0\" w:charSpace=\"0\"/></w:sectPr>",
          "<w:sectPr><w:type w:val=\"continuous\"/><w:pgSz w:w=\"12240\" w:h=\"15840\" w:orient=\"portrait\"/>" +
              margins +
              "<w:lnNumType w:countBy=\"3\"/><w:cols w:equalWidth=\"1\" w:space=\"720\" w:num=\"1\"/><w:vAlign "
              "w:val=\"bottom\"/><w:docGrid w:type=\"default\" w:linePitch=\"0\" w:charSpace=\"0\"/></w:sectPr>"},
         true},
        // Lines around the page, on every page but the first, measured
        // from the page's edge; a side of no line is none. The element
        // stays as it was.
        {"<w:p/><w:sectPr><w:type w:val=\"continuous\"/><w:pgBorders w:offsetFrom=\"page\" "
         "w:display=\"notFirstPage\" w:zOrder=\"back\"><w:top w:val=\"double\" w:sz=\"6\" w:space=\"24\" "
         "w:color=\"C00000\"/><w:left w:val=\"single\" w:sz=\"12\" w:space=\"40\" w:color=\"auto\"/>"
         "<w:bottom w:val=\"dotted\" w:sz=\"4\" w:space=\"10\" w:color=\"00FF00\"/><w:right w:val=\"nil\"/>"
         "</w:pgBorders></w:sectPr>",
         "|",
         {"0+1 0 1 12240x15840 cols=1 grid=0:0 pageborder=2:1:1 3/6/24/C00000 1/12/31/000000 6/4/10/00FF00 "
          "0/0/0/000000"},
         {"<w:sectPr><w:type w:val=\"continuous\"/><w:pgSz w:w=\"12240\" w:h=\"15840\" w:orient=\"portrait\"/>" +
              margins +
              "<w:pgBorders w:offsetFrom=\"page\" w:display=\"notFirstPage\" w:zOrder=\"back\"><w:top "
              "w:val=\"double\" w:sz=\"6\" w:space=\"24\" w:color=\"C00000\"/><w:left w:val=\"single\" "
              "w:sz=\"12\" w:space=\"40\" w:color=\"auto\"/><w:bottom w:val=\"dotted\" w:sz=\"4\" "
              "w:space=\"10\" w:color=\"00FF00\"/><w:right w:val=\"nil\"/></w:pgBorders><w:cols "
              "w:equalWidth=\"1\" w:space=\"720\" w:num=\"1\"/><w:docGrid w:type=\"default\" "
              "w:linePitch=\"0\" w:charSpace=\"0\"/></w:sectPr>"},
         true},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string in = Package(dir, "in" + std::to_string(++n) + ".docx", c.body);
        std::unique_ptr<Scribent_DOM> document = Load(in);
        ASSERT_TRUE(document) << c.body;
        EXPECT_EQ(c.text, Text(*document)) << c.body;
        EXPECT_EQ(c.sections, Sections(*document)) << c.body;
        const std::string out = dir + "/out" + std::to_string(n) + ".docx";
        Save(*document, out, in);
        EXPECT_EQ(c.written, SavedSections(out)) << c.body;
        // Read again and saved again, the same.
        std::unique_ptr<Scribent_DOM> again = Load(out);
        ASSERT_TRUE(again);
        EXPECT_EQ(c.sections, Sections(*again));
        const std::string twice = dir + "/twice" + std::to_string(n) + ".docx";
        Save(*again, twice, out);
        EXPECT_EQ(c.written, SavedSections(twice));
        if (c.throughDoc)
        {
            std::unique_ptr<Scribent_DOM> doc = ThroughDoc(*document, dir + "/doc" + std::to_string(n) + ".doc");
            ASSERT_TRUE(doc);
            EXPECT_EQ(c.sections, Sections(*doc)) << c.body;
            // And the .doc's sections saved as a package read back the same.
            const std::string fromDoc = dir + "/fromdoc" + std::to_string(n) + ".docx";
            Save(*doc, fromDoc, std::string());
            std::unique_ptr<Scribent_DOM> back = Load(fromDoc);
            ASSERT_TRUE(back);
            EXPECT_EQ(c.sections, Sections(*back)) << c.body;
        }
    }
}

// The styles part: styles after the engine's own, links resolved once the
// whole part is read (forward references hold, a cycle is cut at its first
// repeat, a second style with a used id keeps its style but not the id),
// document defaults in the default style; the part itself carried byte for
// byte, and a warning once a style changed.
TEST(DocxStyles, ReadWithForwardLinksAndCarried)
{
    const std::string dir = zvtest::makeTempDir("zv-docxstyles");
    const std::string styles =
        "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>"
        "<w:spacing w:after=\"160\"/></w:pPr></w:pPrDefault></w:docDefaults>"
        "<w:latentStyles w:count=\"1\"><w:lsdException w:name=\"Normal\" w:qFormat=\"1\"/></w:latentStyles>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Child\"><w:name w:val=\"Child\"/><w:basedOn w:val=\"Parent\"/>"
        "<w:next w:val=\"Parent\"/><w:rPr><w:i/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Parent\"><w:name w:val=\"Parent\"/><w:pPr><w:jc "
        "w:val=\"center\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"30\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Self\"><w:name w:val=\"Self\"/><w:basedOn w:val=\"Self\"/>"
        "</w:style>"
        "<w:style w:type=\"character\" w:styleId=\"A\"><w:name w:val=\"A\"/><w:basedOn w:val=\"B\"/></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"B\"><w:name w:val=\"B\"/><w:basedOn w:val=\"C\"/></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"C\"><w:name w:val=\"C\"/><w:basedOn w:val=\"A\"/>"
        "<w:rPr><w:u w:val=\"single\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Parent\"><w:name w:val=\"Second parent\"/></w:style>"
        "<w:style w:type=\"paragraph\"><w:name w:val=\"No id\"/></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"T\"><w:name w:val=\"T\"/><w:tblStylePr w:type=\"firstRow\"><w:rPr>"
        "<w:b/></w:rPr></w:tblStylePr></w:style>";
    const std::string in = Package(dir, "styles.docx",
                                   "<w:p><w:pPr><w:pStyle w:val=\"Child\"/></w:pPr><w:r><w:rPr><w:rStyle "
                                   "w:val=\"C\"/></w:rPr><w:t>styled</w:t></w:r></w:p><w:p><w:pPr><w:pStyle "
                                   "w:val=\"Missing\"/></w:pPr><w:r><w:t>plain</w:t></w:r></w:p><w:sectPr/>",
                                   styles);
    std::unique_ptr<Scribent_DOM> document = Load(in);
    ASSERT_TRUE(document);
    SC_StyleTable& table = *document->GetStyleTable();
    std::map<std::string, int32_t> index;
    for (const char* id : {"Child", "Parent", "Self", "A", "B", "C", "T"})
    {
        index[id] = table.GetStyleIdIndex(ORX::zvstring(id, id + std::char_traits<char>::length(id)));
        ASSERT_GE(index[id], 0) << id;
    }
    const auto style = [&](int32_t i) { return table.GetStyleFromIndex(static_cast<uint32_t>(i))->getVeltrixObject(); };
    const auto name = [&](int32_t i) {
        const CsString& n = style(i)->name;
        return ORX::ToUtf8(n.m_pBuffer, n.m_ulCount);
    };
    EXPECT_EQ(index["Parent"], style(index["Child"])->basedOn);
    EXPECT_EQ(index["Parent"], style(index["Child"])->nextStyle);
    EXPECT_EQ("Parent", name(index["Parent"]));
    EXPECT_EQ(1u, style(index["Parent"])->styleType);
    EXPECT_EQ(2u, style(index["A"])->styleType);
    EXPECT_EQ(3u, style(index["T"])->styleType);
    // The cycle A -> B -> C -> A loses its last link; Self none.
    EXPECT_EQ(index["B"], style(index["A"])->basedOn);
    EXPECT_EQ(index["C"], style(index["B"])->basedOn);
    const uint16_t none = style(index["T"])->basedOn;
    EXPECT_EQ(none, style(index["C"])->basedOn);
    EXPECT_EQ(none, style(index["Self"])->basedOn);
    // The second "Parent" and the style without an id follow, unreachable
    // by id.
    EXPECT_EQ("Second parent", name(index["T"] - 2));
    EXPECT_EQ("No id", name(index["T"] - 1));
    // Defaults: the size, and left justification set outright.
    const WrdStyle& defaults = table.getVeltrixObject()->getDefaultStyleReference();
    SC_ParagraphProperties defaultParagraph(const_cast<WrdStyle&>(defaults).getResolvedParaPropsReference().clone(), true);
    EXPECT_TRUE(defaultParagraph.JustificationOverridden());
    EXPECT_EQ(0u, defaultParagraph.GetJustification());
    EXPECT_EQ(160u, defaultParagraph.GetSpaceAfter());
    // The paragraph in Child and the run in C resolve through the chains.
    SC_Story& story = document->MainTextStory();
    const SC_Paragraph& first = static_cast<const SC_Paragraph&>(**story.ParagraphList().begin());
    const SC_ParagraphProperties& p = *story.ParagraphPropertyTable().Retrieve(first.PropertiesIndex());
    EXPECT_EQ(static_cast<uint32_t>(index["Child"]), p.GetBaseStyleIndex());
    ORX::Smart_ptr<SC_CharacterProperties> resolved;
    uint32_t length = 0;
    bool inserted = false, deleted = false;
    SC_RunResolver::ResolveChars(*document, 0, 0, resolved, length, inserted, deleted);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(kPropsOn, resolved->GetBold());
    EXPECT_EQ(kPropsOn, resolved->GetItalic());
    EXPECT_EQ(300u, resolved->GetFontHeight());
    EXPECT_EQ(1u, resolved->GetUnderlined());
    const SC_Paragraph& second = static_cast<const SC_Paragraph&>(**++story.ParagraphList().begin());
    EXPECT_FALSE(story.ParagraphPropertyTable().Retrieve(second.PropertiesIndex())->BaseStyleIndexOverridden());

    // Saved: the styles part as it was, the references as read, no warning.
    const std::string out = dir + "/out.docx";
    std::vector<std::string> warnings;
    Save(*document, out, in, &warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(Member(in, "word/styles.xml"), Member(out, "word/styles.xml"));
    const std::string main = Member(out, "word/document.xml");
    EXPECT_NE(std::string::npos, main.find("<w:pStyle w:val=\"Child\"/>")) << main;
    EXPECT_NE(std::string::npos, main.find("<w:pStyle w:val=\"Missing\"/>")) << main;
    EXPECT_NE(std::string::npos, main.find("<w:rStyle w:val=\"C\"/>")) << main;
    // A style changed in the engine is not saved: said once.
    table.GetStyleFromIndex(static_cast<uint32_t>(index["Parent"]))->GetParagraphProperties()->SetJustification(2);
    warnings.clear();
    Save(*document, dir + "/changed.docx", in, &warnings);
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ("zelvane: style changes are not saved (the package keeps its styles part)", warnings[0]);
}

// Styles named as Word's built-in ones (case aside) and of their type keep
// the built-in identifier (a second one of a name, or one of another type,
// is the user's own); Normal, the headings, Default Paragraph Font,
// Table Normal and No List take their fixed slots. Links follow the new
// slots, and all of it comes back from the .doc the document is saved as.
TEST(DocxStyles, BuiltInStylesKeepTheirIdentifiersAndSlotsThroughADoc)
{
    const std::string dir = zvtest::makeTempDir("zv-docxbuiltin");
    const std::string styles =
        "<w:style w:type=\"paragraph\" w:styleId=\"Mine\"><w:name w:val=\"My Style\"/><w:basedOn "
        "w:val=\"H1\"/><w:next w:val=\"N\"/><w:pPr><w:numPr><w:numId w:val=\"0\"/></w:numPr></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"N\"><w:name w:val=\"Normal\"/><w:rPr><w:sz "
        "w:val=\"20\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"H1\"><w:name w:val=\"Heading 1\"/><w:aliases w:val=\"H1,Head\"/><w:basedOn w:val=\"N\"/>"
        "<w:next w:val=\"N\"/><w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"H2\"><w:name w:val=\"heading 2\"/><w:basedOn w:val=\"H1\"/>"
        "<w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr></w:style>"
        "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DPF\"><w:name w:val=\"Default Paragraph "
        "Font\"/></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Link\"><w:name w:val=\"Hyperlink\"/><w:basedOn "
        "w:val=\"DPF\"/><w:rPr><w:u w:val=\"single\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"PLink\"><w:name w:val=\"Hyperlink\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"N2\"><w:name w:val=\"normal\"/></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"TN\"><w:name w:val=\"Normal Table\"/></w:style>"
        "<w:style w:type=\"numbering\" w:styleId=\"NL\"><w:name w:val=\"No List\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"LP\"><w:name w:val=\"List Paragraph\"/><w:basedOn "
        "w:val=\"N\"/></w:style>";
    const std::string in = Package(dir, "builtin.docx",
                                   "<w:p><w:r><w:t>plain</w:t></w:r></w:p><w:p><w:pPr><w:pStyle w:val=\"H2\"/>"
                                   "</w:pPr><w:r><w:rPr><w:rStyle w:val=\"Link\"/></w:rPr><w:t>two</w:t></w:r></w:p>"
                                   "<w:p><w:pPr><w:pStyle w:val=\"Mine\"/></w:pPr><w:r><w:t>mine</w:t></w:r></w:p>"
                                   "<w:sectPr/>",
                                   styles);
    std::unique_ptr<Scribent_DOM> document = Load(in);
    ASSERT_TRUE(document);
    SC_StyleTable& table = *document->GetStyleTable();
    const auto index = [&](const char* id) {
        return table.GetStyleIdIndex(ORX::zvstring(id, id + std::char_traits<char>::length(id)));
    };
    // The appended styles follow the 15 slots of a new sheet in the part's
    // order; -1: any slot past them.
    struct Case
    {
        const char* id;
        int32_t slot;
        uint16_t sti;
    };
    const Case cases[] = {
        {"N", 0, 0},         {"H1", 1, 1},        {"H2", 2, 2},   {"DPF", 10, 65},   {"TN", 11, 105},
        {"NL", 12, 107},     {"Mine", -1, 0x0FFE}, {"Link", -1, 85}, {"PLink", -1, 0x0FFE}, {"N2", -1, 0x0FFE},
        {"LP", -1, 0x0FFE},
    };
    const auto listing = [&](const WrdStyleSheet& sheet, const std::map<std::string, int32_t>& at) {
        std::vector<std::string> out;
        for (const auto& entry : at)
        {
            const WrdStyle& st = sheet.getStyle(static_cast<uint16_t>(entry.second));
            const WrdParagraphProperties& p = st.getResolvedParaProps();
            out.push_back(entry.first + " " + std::to_string(entry.second) + " sti " +
                          std::to_string(st.builtInIdentifier) + " type " + std::to_string(st.styleType) + " " +
                          ORX::ToUtf8(st.name.m_pBuffer, st.name.m_ulCount) + " base " + std::to_string(st.basedOn) +
                          " next " + std::to_string(st.nextStyle) + " outline " +
                          (p.isOutlineLevelOverridden() ? std::to_string(p.getOutlineLevel()) : "-") + " names " +
                          (p.isParagraphStyleIndexOverridden() ? std::to_string(p.getParagraphStyleIndex()) : "-"));
        }
        return out;
    };
    std::map<std::string, int32_t> at;
    for (const Case& c : cases)
    {
        at[c.id] = index(c.id);
        ASSERT_GE(at[c.id], 0) << c.id;
        if (c.slot >= 0)
            EXPECT_EQ(c.slot, at[c.id]) << c.id;
        else
            EXPECT_GE(at[c.id], 15) << c.id;
        EXPECT_EQ(c.sti, table.getVeltrixObject()->getStyle(static_cast<uint16_t>(at[c.id])).builtInIdentifier)
            << c.id;
    }
    const WrdStyleSheet& sheet = *table.getVeltrixObject();
    const WrdStyle& mine = sheet.getStyle(static_cast<uint16_t>(at["Mine"]));
    // A style's paragraph set names the style itself.
    EXPECT_EQ(at["Mine"], mine.getResolvedParaProps().getParagraphStyleIndex());
    EXPECT_EQ(1, mine.basedOn);
    EXPECT_EQ(0, mine.nextStyle);
    // Out of its base's list, the style states the level it inherits.
    ASSERT_TRUE(mine.getResolvedParaProps().isOutlineLevelOverridden());
    EXPECT_EQ(0, mine.getResolvedParaProps().getOutlineLevel());
    EXPECT_EQ(1, sheet.getStyle(2).getResolvedParaProps().getOutlineLevel());
    EXPECT_EQ(10, sheet.getStyle(static_cast<uint16_t>(at["Link"])).basedOn);
    // Without a w:next, a style is its own next style.
    EXPECT_EQ(2, sheet.getStyle(2).nextStyle);
    // The aliases follow the name after a comma, as in a .doc.
    const CsString& aliased = sheet.getStyle(1).name;
    EXPECT_EQ("Heading 1,H1,Head", ORX::ToUtf8(aliased.m_pBuffer, aliased.m_ulCount));
    // A paragraph without a style is in the document's Normal: its size.
    ORX::Smart_ptr<SC_CharacterProperties> resolved;
    uint32_t length = 0;
    bool inserted = false, deleted = false;
    SC_RunResolver::ResolveChars(*document, 0, 0, resolved, length, inserted, deleted);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(200u, resolved->GetFontHeight());

    const std::vector<std::string> read = listing(sheet, at);
    std::unique_ptr<Scribent_DOM> fromDoc = ThroughDoc(*document, dir + "/builtin.doc");
    ASSERT_TRUE(fromDoc);
    EXPECT_EQ(read, listing(*fromDoc->GetStyleTable()->getVeltrixObject(), at));
    SC_Story& story = fromDoc->MainTextStory();
    std::vector<uint32_t> paragraphStyles;
    for (const auto& p : story.ParagraphList())
        paragraphStyles.push_back(
            story.ParagraphPropertyTable().Retrieve(static_cast<const SC_Paragraph&>(*p).PropertiesIndex())->GetBaseStyleIndex());
    EXPECT_EQ((std::vector<uint32_t>{0, 2, static_cast<uint32_t>(at["Mine"])}), paragraphStyles);
}

// Widow control is on in a .docx unless its defaults, a style or the
// paragraph turn it off (as in a .doc); keep with
// next and keep together come from the paragraph's properties.
TEST(DocxStyles, WidowControlAndKeepsResolved)
{
    const std::string dir = zvtest::makeTempDir("zv-docxwidows");
    const std::string body = "<w:p><w:r><w:t>plain</w:t></w:r></w:p>"
                             "<w:p><w:pPr><w:pStyle w:val=\"On\"/></w:pPr><w:r><w:t>styled</w:t></w:r></w:p>"
                             "<w:p><w:pPr><w:pStyle w:val=\"On\"/><w:widowControl w:val=\"0\"/><w:keepNext/>"
                             "<w:keepLines w:val=\"true\"/></w:pPr><w:r><w:t>own</w:t></w:r></w:p><w:sectPr/>";
    const std::string style = "<w:style w:type=\"paragraph\" w:styleId=\"On\"><w:name w:val=\"On\"/><w:pPr>"
                              "<w:widowControl/></w:pPr></w:style>";
    struct Case
    {
        const char* name;
        std::string styles;
        int widowed[3];
    };
    const Case cases[] = {
        {"none.docx", "", {1, 1, 0}},
        {"style.docx", style, {1, 1, 0}},
        {"defaults.docx", "<w:docDefaults><w:pPrDefault><w:pPr><w:widowControl/></w:pPr></w:pPrDefault>"
                          "</w:docDefaults>" + style, {1, 1, 0}},
        {"defaults-off.docx", "<w:docDefaults><w:pPrDefault><w:pPr><w:widowControl w:val=\"0\"/></w:pPr>"
                              "</w:pPrDefault></w:docDefaults>" + style, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> document = Load(Package(dir, c.name, body, c.styles));
        ASSERT_TRUE(document) << c.name;
        SC_Story& story = document->MainTextStory();
        int i = 0;
        for (SC_BaseRunList::iterator it = story.ParagraphList().begin(); it != story.ParagraphList().end() && i < 3;
             ++it, ++i)
        {
            const SC_Paragraph& paragraph = static_cast<const SC_Paragraph&>(**it);
            ORX::Smart_ptr<SC_ParagraphProperties> resolved =
                document->GetStyleTable()->Resolve(*story.ParagraphPropertyTable().Retrieve(paragraph.PropertiesIndex()));
            const WrdParagraphProperties& word = *resolved->getVeltrixObject();
            EXPECT_EQ(c.widowed[i], word.getWidowed()) << c.name << " paragraph " << i;
            EXPECT_EQ(i == 2, word.getKeepFollowingParagraph() != 0) << c.name << " paragraph " << i;
            EXPECT_EQ(i == 2 ? 1 : 0, word.getKeepOnOnePage()) << c.name << " paragraph " << i;
        }
        EXPECT_EQ(3, i) << c.name;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// A paragraph that names no style takes the document defaults' size and
// spacing, whether the part has a Normal style of its own or none (then the
// engine's Normal adds nothing of its own), in the engine and through a .doc.
TEST(DocxStyles, UnstyledParagraphTakesTheDocumentDefaults)
{
    const std::string dir = zvtest::makeTempDir("zv-docxdefaults");
    const std::string defaults = "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"28\"/></w:rPr></w:rPrDefault>"
                                 "<w:pPrDefault><w:pPr><w:spacing w:after=\"240\"/></w:pPr></w:pPrDefault>"
                                 "</w:docDefaults>";
    const std::string body = "<w:p><w:r><w:t>plain</w:t></w:r></w:p><w:sectPr/>";
    const struct
    {
        const char* name;
        std::string styles;
    } cases[] = {
        {"without-normal.docx", defaults},
        {"with-normal.docx",
         defaults + "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"N\"><w:name w:val=\"Normal\"/></w:style>"},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<Scribent_DOM> document = Load(Package(dir, c.name, body, c.styles));
        ASSERT_TRUE(document) << c.name;
        std::unique_ptr<Scribent_DOM> fromDoc = ThroughDoc(*document, dir + "/" + c.name + ".doc");
        ASSERT_TRUE(fromDoc) << c.name;
        for (Scribent_DOM* d : {document.get(), fromDoc.get()})
        {
            const char* where = d == document.get() ? " read" : " through a .doc";
            ORX::Smart_ptr<SC_CharacterProperties> run;
            uint32_t length = 0;
            bool inserted = false, deleted = false;
            SC_RunResolver::ResolveChars(*d, 0, 0, run, length, inserted, deleted);
            ASSERT_TRUE(run) << c.name << where;
            EXPECT_EQ(280u, run->GetFontHeight()) << c.name << where;
            SC_Story& story = d->MainTextStory();
            const SC_Paragraph& first = static_cast<const SC_Paragraph&>(**story.ParagraphList().begin());
            ORX::Smart_ptr<SC_ParagraphProperties> paragraph =
                d->GetStyleTable()->Resolve(*story.ParagraphPropertyTable().Retrieve(first.PropertiesIndex()));
            EXPECT_EQ(240u, paragraph->GetSpaceAfter()) << c.name << where;
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// No space between paragraphs of the same style: read from a style and a
// paragraph (which may turn its style's off) into the engine, carried
// through a .doc, and written into a package once each, from what was read
// or from the .doc.
TEST(DocxStyles, ContextualSpacingReadAndWrittenOnce)
{
    const std::string dir = zvtest::makeTempDir("zv-docxcontextual");
    const std::string body = "<w:p><w:r><w:t>plain</w:t></w:r></w:p>"
                             "<w:p><w:pPr><w:pStyle w:val=\"Items\"/></w:pPr><w:r><w:t>styled</w:t></w:r></w:p>"
                             "<w:p><w:pPr><w:pStyle w:val=\"Items\"/><w:contextualSpacing w:val=\"0\"/></w:pPr>"
                             "<w:r><w:t>off</w:t></w:r></w:p>"
                             "<w:p><w:pPr><w:contextualSpacing/></w:pPr><w:r><w:t>own</w:t></w:r></w:p><w:sectPr/>";
    const std::string styles = "<w:style w:type=\"paragraph\" w:styleId=\"Items\"><w:name w:val=\"Items\"/><w:pPr>"
                               "<w:spacing w:after=\"200\"/><w:contextualSpacing/></w:pPr></w:style>";
    const std::string source = Package(dir, "contextual.docx", body, styles);
    std::unique_ptr<Scribent_DOM> document = Load(source);
    ASSERT_TRUE(document);
    const auto flags = [](Scribent_DOM& d) {
        std::string out;
        for (const ORX::Smart_ptr<SC_ParagraphProperties>& resolved : ResolvedParagraphs(d))
            out += std::to_string(resolved->getVeltrixObject()->getContextualSpacing());
        return out;
    };
    EXPECT_EQ("0101", flags(*document));
    std::unique_ptr<Scribent_DOM> fromDoc = ThroughDoc(*document, dir + "/contextual.doc");
    ASSERT_TRUE(fromDoc);
    EXPECT_EQ("0101", flags(*fromDoc));

    // Each paragraph's w:contextualSpacing elements, and the style's.
    const auto written = [](const std::string& package) {
        std::string out;
        const std::string part = Member(package, "word/document.xml");
        for (size_t at = part.find("<w:p>"); at != std::string::npos; at = part.find("<w:p>", at + 1))
        {
            const std::string p = part.substr(at, part.find("</w:p>", at) - at);
            const size_t flag = p.find("<w:contextualSpacing");
            out += flag == std::string::npos ? "-" : p.substr(flag + 20, p.find("/>", flag) - flag - 20);
            out += p.find("<w:contextualSpacing", flag + 1) == std::string::npos || flag == std::string::npos
                       ? ";"
                       : " twice;";
        }
        const std::string stylesPart = Member(package, "word/styles.xml");
        const size_t items = stylesPart.find("w:styleId=\"Items\"");
        const std::string style =
            items == std::string::npos ? std::string() : stylesPart.substr(items, stylesPart.find("</w:style>", items) - items);
        size_t n = 0;
        for (size_t i = style.find("<w:contextualSpacing"); i != std::string::npos;
             i = style.find("<w:contextualSpacing", i + 1))
            ++n;
        return out + " style " + std::to_string(n);
    };
    const std::string again = dir + "/again.docx";
    Save(*document, again, source);
    EXPECT_EQ("-;-; w:val=\"0\";; style 1", written(again));
    const std::string made = dir + "/fromdoc.docx";
    Save(*fromDoc, made, std::string());
    EXPECT_EQ("-;-; w:val=\"0\"; w:val=\"1\"; style 1", written(made));
    zvtest::runCommand({"rm", "-rf", dir});
}

// A page break before a paragraph, its own or its style's (a heading that
// starts each chapter on a new page), reaches the engine, so the pages break
// there, is carried through a .doc, and is written once into a package
// saved again. It was written but never read: every such paragraph stood on
// the page before, and a .doc made from the package lost the breaks.
TEST(DocxStyles, PageBreakBeforeReadAndWrittenOnce)
{
    const std::string dir = zvtest::makeTempDir("zv-docxbreakbefore");
    const std::string body = "<w:p><w:r><w:t>plain</w:t></w:r></w:p>"
                             "<w:p><w:pPr><w:pStyle w:val=\"Chapter\"/></w:pPr><w:r><w:t>styled</w:t></w:r></w:p>"
                             "<w:p><w:pPr><w:pStyle w:val=\"Chapter\"/><w:pageBreakBefore w:val=\"0\"/></w:pPr>"
                             "<w:r><w:t>off</w:t></w:r></w:p>"
                             "<w:p><w:pPr><w:pageBreakBefore w:val=\"1\"/></w:pPr><w:r><w:t>own</w:t></w:r></w:p>"
                             "<w:sectPr/>";
    const std::string styles = "<w:style w:type=\"paragraph\" w:styleId=\"Chapter\"><w:name w:val=\"Chapter\"/>"
                               "<w:pPr><w:pageBreakBefore/></w:pPr></w:style>";
    const std::string source = Package(dir, "breaks.docx", body, styles);
    std::unique_ptr<Scribent_DOM> document = Load(source);
    ASSERT_TRUE(document);
    const auto flags = [](Scribent_DOM& d) {
        std::string out;
        for (const ORX::Smart_ptr<SC_ParagraphProperties>& resolved : ResolvedParagraphs(d))
            out += std::to_string(resolved->getVeltrixObject()->getPageBreakBefore());
        return out;
    };
    EXPECT_EQ("0101", flags(*document));
    std::unique_ptr<Scribent_DOM> fromDoc = ThroughDoc(*document, dir + "/breaks.doc");
    ASSERT_TRUE(fromDoc);
    EXPECT_EQ("0101", flags(*fromDoc));
    // Each paragraph's w:pageBreakBefore elements.
    const auto written = [](const std::string& package) {
        std::string out;
        const std::string part = Member(package, "word/document.xml");
        for (size_t at = part.find("<w:p>"); at != std::string::npos; at = part.find("<w:p>", at + 1))
        {
            const std::string p = part.substr(at, part.find("</w:p>", at) - at);
            size_t n = 0;
            for (size_t i = p.find("<w:pageBreakBefore"); i != std::string::npos; i = p.find("<w:pageBreakBefore", i + 1))
                ++n;
            out += std::to_string(n);
        }
        return out;
    };
    const std::string again = dir + "/again.docx";
    Save(*document, again, source);
    EXPECT_EQ("0011", written(again));
    zvtest::runCommand({"rm", "-rf", dir});
}

// A paragraph's w:pBdr and w:shd, its own and its style's, reach the
// paragraph's borders and shading (the layout draws them, a .doc carries
// them); a package saved again writes each element once, as read, and one
// made from the .doc writes them from the model.
TEST(DocxStyles, ParagraphBordersAndShadingRead)
{
    const std::string dir = zvtest::makeTempDir("zv-docxpbdr");
    const std::string body =
        "<w:p><w:pPr><w:pBdr><w:top w:val=\"single\" w:sz=\"12\" w:space=\"4\" w:color=\"FF0000\"/>"
        "<w:bottom w:val=\"double\" w:sz=\"6\" w:space=\"1\" w:color=\"auto\"/>"
        "<w:start w:val=\"dashSmallGap\" w:sz=\"4\" w:space=\"40\" w:color=\"00FF00\"/></w:pBdr>"
        "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"99CCFF\"/></w:pPr><w:r><w:t>own</w:t></w:r></w:p>"
        "<w:p><w:pPr><w:pStyle w:val=\"Boxed\"/></w:pPr><w:r><w:t>styled</w:t></w:r></w:p>"
        "<w:p><w:pPr><w:pStyle w:val=\"Boxed\"/><w:pBdr><w:top w:val=\"nil\"/></w:pBdr>"
        "<w:shd w:val=\"nil\"/></w:pPr><w:r><w:t>cancelled</w:t></w:r></w:p>"
        "<w:p><w:pPr><w:pBdr><w:top w:val=\"bogus\" w:sz=\"-3\" w:space=\"x\" w:color=\"12\"/></w:pBdr>"
        "<w:shd w:val=\"pct25\" w:color=\"000080\" w:fill=\"FFFF00\"/></w:pPr><w:r><w:t>odd</w:t></w:r></w:p><w:sectPr/>";
    const std::string styles = "<w:style w:type=\"paragraph\" w:styleId=\"Boxed\"><w:name w:val=\"Boxed\"/><w:pPr>"
                               "<w:pBdr><w:top w:val=\"single\" w:sz=\"8\" w:space=\"2\" w:color=\"0000FF\"/></w:pBdr>"
                               "<w:shd w:val=\"clear\" w:fill=\"CCFFCC\"/></w:pPr></w:style>";
    const std::string source = Package(dir, "pbdr.docx", body, styles);
    std::unique_ptr<Scribent_DOM> document = Load(source);
    ASSERT_TRUE(document);
    // Per paragraph: top, bottom and left as kind/width/space/colour, then
    // the shading's pattern and dominant colour.
    const auto read = [](Scribent_DOM& d) {
        std::string out;
        const auto hex = [](const CsColour& c) {
            char text[16];
            std::snprintf(text, sizeof text, "%02X%02X%02X%s", c.red, c.green, c.blue, c.alpha ? "" : "-");
            return std::string(text);
        };
        const auto line = [&](const WrdBorder& b) {
            return std::to_string(b.borderType) + "/" + std::to_string(b.lineWidth) + "/" + std::to_string(b.space) +
                   "/" + hex(b.colour);
        };
        for (const ORX::Smart_ptr<SC_ParagraphProperties>& resolved : ResolvedParagraphs(d))
        {
            const WrdParagraphProperties& w = *resolved->getVeltrixObject();
            const WrdShading& shading = w.getShading();
            out += line(w.getBorderTop()) + " " + line(w.getBorderBottom()) + " " + line(w.getBorderLeft()) + " " +
                   (w.isShadingOverridden() ? std::to_string(shading.pattern) + "/" + hex(shading.getDominantColor())
                                            : std::string("-")) +
                   ";";
        }
        return out;
    };
    // An automatic colour is transparent ("-"), an unreadable one leaves
    // the record's black.
    const std::string expected = "1/12/4/FF0000 3/6/1/000000- 22/4/31/00FF00 0/99CCFF;"
                                 "1/8/2/0000FF 0/0/0/000000 0/0/0/000000 0/CCFFCC;"
                                 "0/0/0/000000 0/0/0/000000 0/0/0/000000 65535/000000;"
                                 "1/0/0/000000 0/0/0/000000 0/0/0/000000 5/FFFF00;";
    EXPECT_EQ(expected, read(*document));
    std::unique_ptr<Scribent_DOM> fromDoc = ThroughDoc(*document, dir + "/pbdr.doc");
    ASSERT_TRUE(fromDoc);
    EXPECT_EQ(read(*document), read(*fromDoc));

    // How many w:pBdr and w:shd each paragraph holds.
    const auto written = [](const std::string& package) {
        std::string out;
        const std::string part = Member(package, "word/document.xml");
        const auto count = [](const std::string& p, const char* what) {
            int n = 0;
            for (size_t at = p.find(what); at != std::string::npos; at = p.find(what, at + 1))
                ++n;
            return std::to_string(n);
        };
        for (size_t at = part.find("<w:p>"); at != std::string::npos; at = part.find("<w:p>", at + 1))
        {
            const std::string p = part.substr(at, part.find("</w:p>", at) - at);
            out += count(p, "<w:pBdr>") + count(p, "<w:shd ") + ";";
        }
        return out;
    };
    const std::string again = dir + "/again.docx";
    Save(*document, again, source);
    EXPECT_EQ("11;00;11;11;", written(again));
    const std::string stylesPart = Member(again, "word/styles.xml");
    const size_t boxed = stylesPart.find("w:styleId=\"Boxed\"");
    ASSERT_NE(std::string::npos, boxed);
    const std::string style = stylesPart.substr(boxed, stylesPart.find("</w:style>", boxed) - boxed);
    EXPECT_EQ(style.find("<w:pBdr>"), style.rfind("<w:pBdr>")) << style;
    EXPECT_EQ(style.find("<w:shd "), style.rfind("<w:shd ")) << style;
    EXPECT_NE(std::string::npos, Member(again, "word/document.xml").find("w:val=\"dashSmallGap\""));
    std::unique_ptr<Scribent_DOM> back = Load(again);
    ASSERT_TRUE(back);
    EXPECT_EQ(expected, read(*back));
    const std::string made = dir + "/fromdoc.docx";
    Save(*fromDoc, made, std::string());
    std::unique_ptr<Scribent_DOM> madeBack = Load(made);
    ASSERT_TRUE(madeBack);
    // The first paragraph's borders and shading come through the .doc and
    // back into a package.
    EXPECT_EQ(expected.substr(0, expected.find(';') + 1), read(*madeBack).substr(0, expected.find(';') + 1));
    zvtest::runCommand({"rm", "-rf", dir});
}

// A new document saved as a package (over the blank package's styles) shows
// its text in LibreOffice in the face the engine gives it, not in the
// blank package's theme face.
TEST(DocxStyles, NewDocumentKeepsItsFaceInThePackage)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-docxnewface");
    SC_StyleNames* names = new SC_StyleNames();
    names->normalStyleName().append("Normal");
    names->defaultParagraphFontStyleName().append("Default Paragraph Font");
    names->tableNormalStyleName().append("Normal Table");
    names->noListStyleName().append("No List");
    Scribent_DOM document(names, false);
    document.CreateNewDocument();
    CsString units;
    units.append("Typed into a new document");
    ORX::SC_Operations::SC_InsertText()(document, 0, SC_CursorRange(0, 0), SC_CharUpdateProps(), units);

    ORX::Smart_ptr<SC_CharacterProperties> resolved;
    uint32_t length = 0;
    bool inserted = false, deleted = false;
    SC_RunResolver::ResolveChars(document, 0, 0, resolved, length, inserted, deleted);
    ASSERT_TRUE(resolved);
    ORX::Smart_ptr<SC_CharacterProperties> effective(resolved->Clone());
    SC_RunResolver::setCharDefaults(document, *effective);
    ORX::Smart_ptr<SC_Font> font = document.GetFontTable()->GetFontAt(effective->GetFontTableIndex());
    ASSERT_TRUE(font);
    const CsString& family = font->GetFontFamilyName();
    const std::string face = ORX::ToUtf8(family.m_pBuffer, family.m_ulCount);
    ASSERT_FALSE(face.empty());

    const std::string out = dir + "/new.docx";
    Save(document, out, std::string());
    const std::vector<std::string> flat = zvtest::convertAllWithLibreOffice({out}, "fodt", dir + "/lo");
    ASSERT_EQ(1u, flat.size());
    // The face of the default paragraph style, which the text takes.
    const std::string text = zvtest::readFile(flat[0]);
    const size_t style = text.find("<style:default-style style:family=\"paragraph\"");
    const size_t end = text.find("</style:default-style>", style);
    const size_t at = text.find("style:font-name=\"", style);
    ASSERT_TRUE(style != std::string::npos && at != std::string::npos && at < end) << flat[0];
    EXPECT_EQ(face, text.substr(at + 17, text.find('"', at + 17) - at - 17));
    zvtest::runCommand({"rm", "-rf", dir});
}

// A table style's w:tblPr and w:trPr go into the style's own table
// properties (through a based-on chain); a table of the style resolves
// against them where its own properties are silent. The styles part and the
// tables' own properties are saved as read; a change to the style's table
// properties is said to be unsaved. Through a .doc, the styles keep their
// table properties, an automatic line colour too.
TEST(DocxStyles, TableStylePropertiesReadAndResolved)
{
    const std::string dir = zvtest::makeTempDir("zv-docxtablestyles");
    const std::string styles =
        "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:name w:val=\"Grid\"/><w:tblPr><w:jc w:val=\"center\"/>"
        "<w:tblBorders><w:top w:val=\"single\" w:sz=\"12\" w:color=\"FF0000\"/><w:bottom w:val=\"single\" "
        "w:sz=\"4\" w:color=\"auto\"/><w:insideH w:val=\"single\" "
        "w:sz=\"4\" w:color=\"0000FF\"/></w:tblBorders><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"D9E2F3\"/>"
        "<w:tblCellMar><w:left w:w=\"60\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr><w:trPr>"
        "<w:trHeight w:val=\"500\" w:hRule=\"exact\"/><w:tblHeader/></w:trPr><w:tcPr><w:vAlign "
        "w:val=\"bottom\"/></w:tcPr></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"Wide\"><w:name w:val=\"Wide\"/><w:basedOn w:val=\"Grid\"/>"
        "<w:tblPr><w:jc w:val=\"right\"/></w:tblPr></w:style>";
    const auto table = [](const char* style, const char* own) {
        return std::string("<w:tbl><w:tblPr><w:tblStyle w:val=\"") + style + "\"/>" + own +
               "</w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>" + style +
               "</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>";
    };
    const std::string in =
        Package(dir, "tablestyles.docx",
                table("Grid", "<w:tblBorders><w:bottom w:val=\"single\" w:sz=\"8\" w:color=\"00FF00\"/></w:tblBorders>") +
                    table("Wide", "") + "<w:sectPr/>",
                styles);
    std::unique_ptr<Scribent_DOM> document = Load(in);
    ASSERT_TRUE(document);
    SC_StyleTable& sheet = *document->GetStyleTable();
    const char* const id = "Grid";
    const int32_t grid = sheet.GetStyleIdIndex(ORX::zvstring(id, id + 4));
    ASSERT_GE(grid, 0);
    // The style's own set.
    ORX::Smart_ptr<SC_TableProperties> own = sheet.GetStyleFromIndex(static_cast<uint32_t>(grid))->GetTableProperties();
    EXPECT_EQ(1u, static_cast<uint32_t>(own->getTableAlignment()));
    EXPECT_TRUE(own->isBorder_TopOverridden());
    EXPECT_EQ(30u, own->getBorder_Top()->GetWidth());
    EXPECT_TRUE(own->isShadingOverridden());
    EXPECT_EQ(60, own->GetDefaultTableLeftCellPadding());
    EXPECT_TRUE(own->getTableHeader());
    uint32_t height = 0;
    EXPECT_EQ(0u, static_cast<uint32_t>(own->getRowHeight(height)));
    EXPECT_EQ(500u, height);

    // Each table's row resolved against its style: the row's own bottom
    // border, the style's top border, shading, padding, header and height;
    // the based-on style's alignment under its own.
    SC_Story& story = document->MainTextStory();
    std::vector<ORX::Smart_ptr<SC_TableProperties>> resolved;
    for (auto it = story.TableRowList().begin(); it != story.TableRowList().end(); ++it)
    {
        const SC_TableProperties* row =
            story.TablePropertiesTable().Retrieve(static_cast<const SC_TableRow&>(**it).TablePropertiesIndex());
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->isBorder_TopOverridden());
        resolved.push_back(sheet.Resolve(*row));
    }
    ASSERT_EQ(2u, resolved.size());
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(30u, resolved[i]->getBorder_Top()->GetWidth()) << i;
        EXPECT_EQ(10u, resolved[i]->getBorder_InsideH()->GetWidth()) << i;
        EXPECT_EQ(0xD9E2F3u, resolved[i]->getShadingColor().HexValue()) << i;
        EXPECT_EQ(60, resolved[i]->GetDefaultTableLeftCellPadding()) << i;
        EXPECT_TRUE(resolved[i]->getTableHeader()) << i;
        height = 0;
        EXPECT_EQ(0u, static_cast<uint32_t>(resolved[i]->getRowHeight(height))) << i;
        EXPECT_EQ(500u, height) << i;
    }
    EXPECT_EQ(20u, resolved[0]->getBorder_Bottom()->GetWidth());
    EXPECT_EQ(1u, static_cast<uint32_t>(resolved[0]->getTableAlignment()));
    EXPECT_EQ(2u, static_cast<uint32_t>(resolved[1]->getTableAlignment()));

    // Saved over itself: the styles part carried, the tables' own
    // properties only, no warning.
    const std::string out = dir + "/out.docx";
    std::vector<std::string> warnings;
    Save(*document, out, in, &warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(Member(in, "word/styles.xml"), Member(out, "word/styles.xml"));
    const std::string main = Member(out, "word/document.xml");
    EXPECT_EQ(std::string::npos, main.find("FF0000")) << main;
    EXPECT_EQ(std::string::npos, main.find("D9E2F3")) << main;
    EXPECT_EQ(std::string::npos, main.find("trHeight")) << main;
    EXPECT_NE(std::string::npos, main.find("00FF00")) << main;
    // The style's table properties changed in the engine: not saved, said.
    own->setTableAlignment(0);
    warnings.clear();
    Save(*document, dir + "/changed.docx", in, &warnings);
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ("zelvane: style changes are not saved (the package keeps its styles part)", warnings[0]);

    // Through a .doc and saved as a .docx again: the styles part written
    // anew holds the table styles' own table properties.
    own->setTableAlignment(1);
    std::unique_ptr<Scribent_DOM> fromDoc = ThroughDoc(*document, dir + "/tablestyles.doc");
    ASSERT_TRUE(fromDoc);
    const std::string again = dir + "/again.docx";
    Save(*fromDoc, again, std::string());
    const std::string written = Compact(Member(again, "word/styles.xml"));
    const size_t start = written.find("w:styleId=\"Grid\"");
    ASSERT_NE(std::string::npos, start) << written;
    const std::string style = written.substr(start, written.find("</w:style>", start) - start);
    // The automatic colour stays automatic (it was written 000000).
    for (const char* part : {"<w:jc w:val=\"center\"/>", "<w:top w:val=\"single\" w:sz=\"12\" w:color=\"FF0000\"/>",
                             "<w:bottom w:val=\"single\" w:sz=\"4\" w:color=\"auto\"/>",
                             "w:fill=\"D9E2F3\"", "<w:left w:w=\"60\" w:type=\"dxa\"/>"})
        EXPECT_NE(std::string::npos, style.find(part)) << part << "\n" << style;
    const size_t wide = written.find("w:styleId=\"Wide\"");
    ASSERT_NE(std::string::npos, wide) << written;
    EXPECT_NE(std::string::npos,
              written.substr(wide, written.find("</w:style>", wide) - wide).find("<w:jc w:val=\"right\"/>"));
}

TEST(DocxNumbering, LevelTextBothWays)
{
    struct Case
    {
        const char* file;
        std::vector<unsigned short> engine;
        std::vector<uint8_t> positions;
        const char* written;
    };
    const Case cases[] = {
        {"%1.", {0, '.'}, {1}, "%1."},
        {"(%1)", {'(', 0, ')'}, {2}, "(%1)"},
        {"%1.%2.", {0, '.', 1, '.'}, {1, 3}, "%1.%2."},
        {"%1-%2-%3", {0, '-', 1, '-', 2}, {1, 3, 5}, "%1-%2-%3"},
        {"Part %1, item %2", {'P', 'a', 'r', 't', ' ', 0, ',', ' ', 'i', 't', 'e', 'm', ' ', 1}, {6, 14},
         "Part %1, item %2"},
        {"x%1", {'x', 0}, {2}, "x%1"},
        {"%1-", {0, '-'}, {1}, "%1-"},
        {"%0%", {'%', '0', '%'}, {}, "%0%"},
        {"\xE2\x80\xA2", {0x2022}, {}, "\xE2\x80\xA2"},
    };
    for (const Case& c : cases)
    {
        uint8_t positions[9] = {};
        const std::string file = c.file;
        const ORX::zvstring units = ORX::FromUtf8(file);
        const ORX::zvstring engine = ORX::ZavOFilter::LevelTextFromFile(units, positions);
        EXPECT_EQ(ORX::zvstring(c.engine.begin(), c.engine.end()), engine) << c.file;
        for (size_t i = 0; i < 9; ++i)
            EXPECT_EQ(i < c.positions.size() ? c.positions[i] : 0, positions[i]) << c.file << " " << i;
        EXPECT_EQ(ORX::FromUtf8(c.written), ORX::ZavOFilter::LevelTextToFile(engine.data(), engine.size())) << c.file;
    }
    // Two hundred placeholders: all converted, the first nine placed, one
    // character each.
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += "%1";
    uint8_t positions[9] = {};
    const ORX::zvstring engine = ORX::ZavOFilter::LevelTextFromFile(ORX::FromUtf8(many), positions);
    EXPECT_EQ(200u, engine.size());
    EXPECT_EQ(9u, positions[8]);
    EXPECT_EQ(ORX::FromUtf8(many), ORX::ZavOFilter::LevelTextToFile(engine.data(), engine.size()));
}

// LibreOffice's levels without a number (its heading outline) and without
// a tab after the number: read as the number format "none" and the suffix
// "nothing", kept when saved as a .doc, and the heading shows no number.
TEST(DocxNumbering, LevelsWithoutNumberOrTabKeptAsDoc)
{
    const std::string dir = zvtest::makeTempDir("zv-docxnumdoc");
    const auto levels = [](Scribent_DOM& document) {
        std::vector<std::string> out;
        const WrdListFormatTable* table = document.ListData().FormatTable().getVeltrixObject();
        for (uint32_t i = 0; table && i < table->count(); ++i)
        {
            const WrdListFormat& list = *table->getList(i);
            for (uint8_t l = 0; l < 1 && list.hasLevel(l); ++l)
                out.push_back("list " + std::to_string(i) + " level " + std::to_string(l) + " format " +
                              std::to_string(static_cast<int>(list.getListLevel(l)->numberFormat)) + " follow " +
                              std::to_string(list.getListLevel(l)->followCharacter));
        }
        return out;
    };
    std::unique_ptr<Scribent_DOM> document = Load(kData + "lo.docx");
    ASSERT_TRUE(document);
    const std::vector<std::string> read = levels(*document);
    // The outline (no number, nothing after it) and the bullets (nothing
    // after the bullet).
    const std::vector<std::string> expected = {"list 0 level 0 format 255 follow 2",
                                               "list 1 level 0 format 23 follow 2"};
    EXPECT_EQ(expected, read);
    const std::string doc = dir + "/lists.doc";
    std::unique_ptr<Scribent_DOM> fromDoc = ThroughDoc(*document, doc);
    ASSERT_TRUE(fromDoc);
    EXPECT_EQ(read, levels(*fromDoc));
}

const char* const kNumbering =
    "<w:abstractNum w:abstractNumId=\"7\"><w:nsid w:val=\"0A0B0C0D\"/><w:multiLevelType "
    "w:val=\"hybridMultilevel\"/><w:tmpl w:val=\"1234ABCD\"/>"
    "<w:lvl w:ilvl=\"2\" w:tplc=\"04090019\"><w:start w:val=\"3\"/><w:numFmt w:val=\"aiueo\"/><w:lvlText "
    "w:val=\"(%3)\"/><w:lvlJc w:val=\"right\"/><w:pPr><w:ind w:left=\"2160\" w:hanging=\"180\"/></w:pPr></w:lvl>"
    "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"chicago\"/><w:suff w:val=\"space\"/><w:lvlText w:val=\"%1\"/>"
    "<w:lvlJc w:val=\"bogus\"/></w:lvl>"
    "<w:lvl w:ilvl=\"1\"><w:start w:val=\"2\"/><w:numFmt w:val=\"lowerLetter\"/><w:lvlText w:val=\"%2)\"/>"
    "</w:lvl></w:abstractNum>"
    "<w:abstractNum w:abstractNumId=\"3\"><w:multiLevelType w:val=\"singleLevel\"/>"
    "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"o\"/><w:rPr>"
    "<w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\"/></w:rPr></w:lvl></w:abstractNum>"
    "<w:num w:numId=\"5\"><w:abstractNumId w:val=\"7\"/></w:num>"
    "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"3\"/><w:lvlOverride w:ilvl=\"0\"><w:startOverride "
    "w:val=\"4\"/></w:lvlOverride></w:num>"
    "<w:num w:numId=\"6\"/>"
    "<w:num w:numId=\"8\"><w:abstractNumId w:val=\"99\"/></w:num>";

// Lists by their ids: the first w:num is numId 5; levels in document order;
// unknown formats and justifications keep their elements; lists naming no
// definition and references to no list hold no paragraph; written back with
// their ids, the kept elements in place.
TEST(DocxNumbering, ReadByIdAndWrittenBack)
{
    const std::string dir = zvtest::makeTempDir("zv-docxnum");
    const std::string body =
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"5\"/></w:numPr></w:pPr><w:r><w:t>five</w:t>"
        "</w:r></w:p>"
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"2\"/></w:numPr></w:pPr><w:r><w:t>two</w:t>"
        "</w:r></w:p>"
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"6\"/></w:numPr></w:pPr><w:r><w:t>none</w:t>"
        "</w:r></w:p>"
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"99\"/><w:numId w:val=\"5\"/></w:numPr></w:pPr><w:r><w:t>deep</w:t>"
        "</w:r></w:p>"
        "<w:p><w:pPr><w:numPr><w:numId w:val=\"0\"/></w:numPr></w:pPr><w:r><w:t>zero</w:t></w:r></w:p><w:sectPr/>";
    const std::string in = Package(dir, "lists.docx", body, std::string(), kNumbering);
    std::unique_ptr<Scribent_DOM> document = Load(in);
    ASSERT_TRUE(document);
    const WrdListFormatTable& formats = *document->ListData().FormatTable().getVeltrixObject();
    const WrdListFormatOverrideTable& overrides = *document->ListData().Overrides().getVeltrixObject();
    ASSERT_EQ(2u, formats.count());
    ASSERT_EQ(2u, overrides.count());
    EXPECT_EQ(7, overrides.getFormatOverride(0).listID);
    EXPECT_EQ(3, overrides.getFormatOverride(1).listID);
    const WrdListFormat& seven = *formats.getList(0);
    EXPECT_EQ(7, seven.listID);
    EXPECT_FALSE(seven.simpleList);
    EXPECT_EQ(0x08, seven.listFlags & 0x08);
    EXPECT_EQ(0x1234ABCD, seven.templateCode);
    ASSERT_EQ(3, seven.levelCount);
    EXPECT_EQ(3, seven.getListLevel(0)->startAt);
    EXPECT_EQ(12, seven.getListLevel(0)->numberFormat);
    EXPECT_EQ(2, seven.getListLevel(0)->alignment);
    EXPECT_EQ(0, seven.getListLevel(1)->numberFormat);
    EXPECT_EQ(0, seven.getListLevel(1)->alignment);
    EXPECT_EQ(4, seven.getListLevel(2)->numberFormat);
    EXPECT_TRUE(formats.getList(1)->simpleList);

    SC_Story& story = document->MainTextStory();
    std::vector<std::string> lists;
    for (auto it = story.ParagraphList().begin(); it != story.ParagraphList().end(); ++it)
    {
        const SC_ParagraphProperties& p =
            *story.ParagraphPropertyTable().Retrieve(static_cast<const SC_Paragraph&>(**it).PropertiesIndex());
        lists.push_back(std::to_string(p.getVeltrixObject()->isIndexToListOverridden()) + ":" +
                        std::to_string(p.GetListFormatOverrideIndex()) + ":" + std::to_string(p.GetListLevel()));
    }
    EXPECT_EQ((std::vector<std::string>{"1:1:1", "1:2:0", "0:0:0", "1:1:0", "1:0:0"}), lists);

    const std::string out = dir + "/out.docx";
    Save(*document, out, in);
    const std::string written = Member(out, "word/numbering.xml");
    for (const char* piece :
         {"<w:abstractNum w:abstractNumId=\"7\"><w:nsid w:val=\"0A0B0C0D\"/><w:multiLevelType "
          "w:val=\"hybridMultilevel\"/><w:tmpl w:val=\"1234ABCD\"/><w:lvl w:ilvl=\"0\" w:tplc=\"04090019\">"
          "<w:start w:val=\"3\"/><w:numFmt w:val=\"aiueo\"/><w:lvlText w:val=\"(%3)\"/><w:lvlJc w:val=\"right\"/>"
          "<w:pPr><w:ind w:left=\"2160\" w:hanging=\"180\"/></w:pPr></w:lvl>",
          "<w:lvl w:ilvl=\"1\"><w:start w:val=\"0\"/><w:numFmt w:val=\"chicago\"/><w:suff w:val=\"space\"/>"
          "<w:lvlText w:val=\"%1\"/><w:lvlJc w:val=\"bogus\"/></w:lvl>",
          "<w:lvl w:ilvl=\"2\"><w:start w:val=\"2\"/><w:numFmt w:val=\"lowerLetter\"/><w:lvlText w:val=\"%2)\"/>"
          "</w:lvl></w:abstractNum>",
          "<w:abstractNum w:abstractNumId=\"3\"><w:multiLevelType w:val=\"singleLevel\"/><w:tmpl "
          "w:val=\"00000000\"/><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"bullet\"/><w:lvlText "
          "w:val=\"o\"/><w:rPr><w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier "
          "New\"/></w:rPr></w:lvl></w:abstractNum>",
          "<w:num w:numId=\"5\"><w:abstractNumId w:val=\"7\"/></w:num><w:num w:numId=\"2\"><w:abstractNumId "
          "w:val=\"3\"/><w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"4\"/></w:lvlOverride></w:num>"
          "<w:num w:numId=\"6\"/><w:num w:numId=\"8\"><w:abstractNumId w:val=\"99\"/></w:num></w:numbering>"})
        EXPECT_NE(std::string::npos, written.find(piece)) << piece << "\nin\n" << written;
    const std::string main = Member(out, "word/document.xml");
    for (const char* piece : {"<w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"5\"/></w:numPr>",
                              "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"6\"/></w:numPr>",
                              "<w:numPr><w:numId w:val=\"0\"/></w:numPr>"})
        EXPECT_NE(std::string::npos, main.find(piece)) << piece << "\nin\n" << main;
    // Once the lists are gone the part goes with its relationship.
    std::unique_ptr<Scribent_DOM> plain = Load(Package(dir, "plain.docx", "<w:p/><w:sectPr/>", std::string(),
                                                       "<w:abstractNum w:abstractNumId=\"1\"/>"));
    ASSERT_TRUE(plain);
    plain->ListData().FormatTable().getVeltrixObject()->clear();
    Save(*plain, dir + "/plain-out.docx", dir + "/plain.docx");
    const std::string facts = dir + "/plain.facts";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "check_saved.py", dir + "/plain-out.docx",
                                     dir + "/plain.docx", "word/document.xml", "[Content_Types].xml",
                                     "word/_rels/document.xml.rels"},
                                    facts));
    const std::vector<std::string> lines = Lines(facts);
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "missing word/numbering.xml"));
    EXPECT_EQ(std::string::npos, Member(dir + "/plain-out.docx", "word/_rels/document.xml.rels").find("numbering"));
}

// Each paragraph's list number of the main text, "-" for none, joined by "|".
std::string ListNumbers(Scribent_DOM& document)
{
    SC_Numbering::CreateListItemData(document, 0);
    std::string out;
    SC_ParagraphList& list = document.MainTextStory().ParagraphList();
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        CsString text;
        SC_Numbering::GetNumbering(document, 0, (*it)->Anchor(), text);
        std::string number;
        for (uint32_t i = 0; i < text.m_ulCount; ++i)
            number += text.m_pBuffer[i] < 0x80 ? static_cast<char>(text.m_pBuffer[i]) : '?';
        out += (out.empty() ? "" : "|") + (number.empty() ? std::string("-") : number);
    }
    return out;
}

// Instances of one list restarted by w:startOverride or given a level of
// their own number as LibreOffice shows them (I) II) V) VI) 7.), and keep
// doing so through a .docx, a .doc (LibreOffice's reading of it too) and a
// .doc saved as a package; a level override of a level past 8 stays as read.
TEST(DocxNumbering, LevelOverridesNumberedAndKept)
{
    const std::string dir = zvtest::makeTempDir("zv-docxlvlov");
    const std::string numbering =
        "<w:abstractNum w:abstractNumId=\"0\"><w:multiLevelType w:val=\"hybridMultilevel\"/>"
        "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"upperRoman\"/><w:lvlText w:val=\"%1)\"/>"
        "<w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
        "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\"><w:startOverride "
        "w:val=\"5\"/></w:lvlOverride><w:lvlOverride w:ilvl=\"12\"><w:startOverride w:val=\"3\"/></w:lvlOverride>"
        "</w:num>"
        "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\"><w:lvl w:ilvl=\"0\">"
        "<w:start w:val=\"7\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/><w:lvlJc w:val=\"left\"/>"
        "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl></w:lvlOverride></w:num>";
    std::string body;
    for (const auto& p : std::vector<std::pair<const char*, int>>{
             {"alpha", 1}, {"beta", 1}, {"gamma", 2}, {"delta", 2}, {"eps", 3}})
        body += std::string("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"") +
                std::to_string(p.second) + "\"/></w:numPr></w:pPr><w:r><w:t>" + p.first + "</w:t></w:r></w:p>";
    const std::string in = Package(dir, "overrides.docx", body + "<w:sectPr/>", std::string(), numbering);
    const std::string shown = "I)|II)|V)|VI)|7.";
    std::unique_ptr<Scribent_DOM> document = Load(in);
    ASSERT_TRUE(document);
    EXPECT_EQ(shown, ListNumbers(*document));

    const std::string out = dir + "/out.docx";
    Save(*document, out, in);
    const std::string written = Member(out, "word/numbering.xml");
    for (const char* piece :
         {"<w:num w:numId=\"2\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\"><w:startOverride "
          "w:val=\"5\"/></w:lvlOverride><w:lvlOverride w:ilvl=\"12\"><w:startOverride w:val=\"3\"/>"
          "</w:lvlOverride></w:num>",
          "<w:lvlOverride w:ilvl=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"7\"/><w:numFmt w:val=\"decimal\"/>"
          "<w:lvlText w:val=\"%1.\"/><w:lvlJc w:val=\"left\"/>"})
        EXPECT_NE(std::string::npos, written.find(piece)) << piece << "\nin\n" << written;
    std::unique_ptr<Scribent_DOM> again = Load(out);
    ASSERT_TRUE(again);
    EXPECT_EQ(shown, ListNumbers(*again));

    std::unique_ptr<Scribent_DOM> fromDoc = ThroughDoc(*document, dir + "/overrides.doc");
    ASSERT_TRUE(fromDoc);
    EXPECT_EQ(shown, ListNumbers(*fromDoc));
    const std::string docx = dir + "/from-doc.docx";
    Save(*fromDoc, docx, std::string());
    const std::string fromDocXml = Member(docx, "word/numbering.xml");
    EXPECT_NE(std::string::npos, fromDocXml.find("<w:startOverride w:val=\"5\"/>")) << fromDocXml;
    std::unique_ptr<Scribent_DOM> package = Load(docx);
    ASSERT_TRUE(package);
    EXPECT_EQ(shown, ListNumbers(*package));

    // LibreOffice numbers the .doc as the package (a whole level's start
    // stated as a restart too).
    ZV_REQUIRE_TOOL("soffice");
    const std::vector<std::string> texts =
        zvtest::convertAllWithLibreOffice({dir + "/overrides.doc"}, "txt:Text", dir + "/lo");
    ASSERT_EQ(1u, texts.size());
    const std::string text = zvtest::readFile(texts[0]);
    for (const char* label : {"    I) alpha\n", "    V) gamma\n", "    VI) delta\n", "    7. eps\n"})
        EXPECT_NE(std::string::npos, text.find(label)) << label << " in\n" << text;
}

// Malformed numbering and styles load without a loop or a crash and save.
TEST(DocxNumbering, MalformedPartsLoad)
{
    const std::string dir = zvtest::makeTempDir("zv-docxbad");
    std::string ten = "<w:abstractNum w:abstractNumId=\"1\">";
    for (int i = 0; i < 10; ++i)
        ten += "<w:lvl w:ilvl=\"" + std::to_string(i) + "\"><w:lvlText w:val=\"%" + std::to_string(i % 9 + 1) +
               ".\"/></w:lvl>";
    ten += "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>";
    std::string long_text = "<w:abstractNum w:abstractNumId=\"2\"><w:lvl w:ilvl=\"0\"><w:lvlText w:val=\"";
    for (int i = 0; i < 200; ++i)
        long_text += "%1";
    long_text += "\"/></w:lvl></w:abstractNum><w:num w:numId=\"2\"><w:abstractNumId w:val=\"2\"/></w:num>";
    const std::string styles = "<w:style w:styleId=\"x\"><w:basedOn w:val=\"x\"/><w:next w:val=\"nowhere\"/>"
                               "</w:style><w:style/><w:style w:type=\"nonsense\" w:styleId=\"\"/>";
    const std::string body = "<w:p><w:pPr><w:pStyle w:val=\"x\"/><w:numPr><w:ilvl w:val=\"-4\"/><w:numId "
                             "w:val=\"2\"/></w:numPr></w:pPr><w:r><w:t>a</w:t></w:r></w:p><w:p><w:pPr><w:numPr>"
                             "<w:ilvl w:val=\"8\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr></w:p>";
    const std::string in = Package(dir, "bad.docx", body, styles, ten + long_text);
    std::unique_ptr<Scribent_DOM> document = Load(in);
    ASSERT_TRUE(document);
    const WrdListFormatTable& formats = *document->ListData().FormatTable().getVeltrixObject();
    ASSERT_EQ(2u, formats.count());
    EXPECT_EQ(9, formats.getList(0)->levelCount);
    EXPECT_EQ(200u, formats.getList(1)->getListLevel(0)->getNumberTextLength());
    const std::string out = dir + "/out.docx";
    Save(*document, out, in);
    const std::string written = Member(out, "word/numbering.xml");
    // The tenth level comes back after the nine.
    EXPECT_NE(std::string::npos, written.find("<w:lvl w:ilvl=\"9\"><w:lvlText w:val=\"%1.\"/></w:lvl>")) << written;
    std::unique_ptr<Scribent_DOM> again = Load(out);
    ASSERT_TRUE(again);
}

// The committed fixtures: python3-docx reads the same sections and paragraph
// styles from IN, from OUT and from docx-open's engine; LibreOffice shows the
// same list labels for IN and OUT; headers stay with their sections; the
// main and numbering parts hold everything IN's did; styles.xml is carried.
TEST(DocxSections, FixturesAsPython3DocxAndLibreOfficeReadThem)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zv-docxsectfix");
    std::vector<std::string> originals, saved;
    for (const char* file : {"sections-lo.docx", "sections-pd.docx"})
    {
        std::unique_ptr<Scribent_DOM> document = Load(kData + file);
        ASSERT_TRUE(document) << file;
        const std::string out = dir + "/" + file;
        Save(*document, out, kData + file);
        originals.push_back(dir + "/in-" + std::string(file));
        ASSERT_EQ(0, zvtest::runCommand({"cp", kData + file, originals.back()}));
        saved.push_back(out);
        // Sections and styles as python3-docx reads them, and as the engine
        // holds them.
        const std::string a = dir + "/" + file + ".in", b = dir + "/" + file + ".out";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_sections.py", kData + file}, a));
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_sections.py", out}, b));
        EXPECT_EQ(zvtest::readFile(a), zvtest::readFile(b)) << file;
        std::vector<std::string> engine;
        for (auto it = document->SectionList().begin(); it != document->SectionList().end(); ++it)
        {
            const SC_SectionProperties& p =
                *SC_SectionPropsRetriever::GetProperties(*document, static_cast<const SC_Section&>(**it));
            engine.push_back("section " + std::to_string(p.getPageWidth()) + " " + std::to_string(p.getPageHeight()) +
                             " " + (p.getPageOrientation() == 2 ? "landscape" : "portrait") + " " +
                             std::to_string(p.getTopMargin()) + " " + std::to_string(p.getRightMargin()) + " " +
                             std::to_string(p.getBottomMargin()) + " " + std::to_string(p.getLeftMargin()));
        }
        std::vector<std::string> read;
        for (const std::string& line : Lines(a))
            if (line.rfind("section ", 0) == 0)
                read.push_back(line.substr(0, line.find(" headers")));
        EXPECT_EQ(read, engine) << file;
        SC_Story& story = document->MainTextStory();
        std::vector<std::string> styles;
        for (auto it = story.ParagraphList().begin(); it != story.ParagraphList().end(); ++it)
        {
            const SC_ParagraphProperties& p =
                *story.ParagraphPropertyTable().Retrieve(static_cast<const SC_Paragraph&>(**it).PropertiesIndex());
            std::string n = "Normal";
            if (p.BaseStyleIndexOverridden())
            {
                const CsString& s = document->GetStyleTable()->GetStyleFromIndex(p.GetBaseStyleIndex())
                                        ->getVeltrixObject()->name;
                n = ORX::ToUtf8(s.m_pBuffer, s.m_ulCount);
            }
            styles.push_back("style " + n);
        }
        std::vector<std::string> readStyles;
        for (const std::string& line : Lines(a))
            if (line.rfind("style ", 0) == 0)
                readStyles.push_back(line);
        EXPECT_EQ(readStyles, styles) << file;

        const std::string facts = dir + "/" + file + ".facts";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "check_saved.py", out, kData + file,
                                         "word/document.xml", "word/numbering.xml", "[Content_Types].xml",
                                         "docProps/app.xml"},
                                        facts));
        for (const std::string& line : Lines(facts))
            EXPECT_EQ(0u, line.rfind("same ", 0)) << file << ": " << line;
        const std::string diff = dir + "/" + file + ".diff";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_roundtrip_check.py", kData + file, out, "--text"},
                                        diff))
            << file << ":\n" << zvtest::readFile(diff);
    }
    ZV_REQUIRE_TOOL("soffice");
    std::vector<std::string> both = originals;
    both.insert(both.end(), saved.begin(), saved.end());
    const std::vector<std::string> texts = zvtest::convertAllWithLibreOffice(both, "txt:Text", dir + "/lo");
    ASSERT_EQ(both.size(), texts.size());
    const std::vector<std::vector<std::string>> labels = {
        {"    \xE2\x80\xA2 Bullet one\n", "        \xE2\x97\xA6 Bullet inner\n", "    1. First\n",
         "        a) First a\n", "            ii. First a ii\n", "    2. Second\n"},
        {"    (1) Item one\n", "        a) Item one a\n", "    (2) Item two\n", "    4 Four\n",
         "        4.1. Four point one\n", "    5 Five\n", "    (3) Listed by style.\n",
         "\nOut of the style's list\n", "\nIn no list that exists\n"}};
    for (size_t i = 0; i < originals.size(); ++i)
    {
        const std::string a = zvtest::readFile(texts[i]), b = zvtest::readFile(texts[originals.size() + i]);
        EXPECT_EQ(a, b) << originals[i];
        for (const std::string& label : labels[i])
            EXPECT_NE(std::string::npos, a.find(label)) << label << " in\n" << a;
    }
}

// The sections of LibreOffice's .docx saved as a .doc: the .doc read back
// holds each section's page, orientation, margins, columns and break as the
// .docx gave them (the .doc once held no section properties at all, every
// page the default one).
TEST(DocxSections, SavedAsDocKeepPagesMarginsAndColumns)
{
    const std::string dir = zvtest::makeTempDir("zv-docxsectdoc");
    const auto listing = [](Scribent_DOM& document) {
        std::vector<std::string> out;
        for (auto it = document.SectionList().begin(); it != document.SectionList().end(); ++it)
        {
            const SC_Section& section = static_cast<const SC_Section&>(**it);
            const SC_SectionProperties& p = *SC_SectionPropsRetriever::GetProperties(document, section);
            out.push_back("section " + std::to_string(section.Anchor()) + "+" + std::to_string(section.NumChars()) +
                          " page " + std::to_string(p.getPageWidth()) + "x" + std::to_string(p.getPageHeight()) +
                          (p.getPageOrientation() == 2 ? " landscape" : " portrait") + " margins " +
                          std::to_string(p.getTopMargin()) + " " + std::to_string(p.getRightMargin()) + " " +
                          std::to_string(p.getBottomMargin()) + " " + std::to_string(p.getLeftMargin()) +
                          " columns " + std::to_string(p.getNumberOfColumnsMinusOne() + 1) + " gap " +
                          std::to_string(p.getDistanceBetweenColumns()) + " break " + std::to_string(p.getBreak()));
        }
        return out;
    };
    std::unique_ptr<Scribent_DOM> document = Load(kData + "sections-lo.docx");
    ASSERT_TRUE(document);
    const std::vector<std::string> read = listing(*document);
    ASSERT_EQ(2u, read.size());
    // The fixture's two sections differ in every listed value but the break.
    EXPECT_NE(read[0].substr(read[0].find(" page")), read[1].substr(read[1].find(" page")));
    const std::string doc = dir + "/sections.doc";
    std::unique_ptr<Scribent_DOM> fromDoc = ThroughDoc(*document, doc);
    ASSERT_TRUE(fromDoc);
    EXPECT_EQ(read, listing(*fromDoc));
}

// Negative top and bottom margins (exact margins) keep their sign read
// from a package, saved as a .doc and read back, and written again as a
// package.
TEST(DocxSections, NegativeMarginsKeepTheirSignThroughADoc)
{
    const std::string dir = zvtest::makeTempDir("zv-docxnegmargins");
    const std::string in = Package(dir, "in.docx",
                                   "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:sectPr><w:pgSz w:w=\"12240\" "
                                   "w:h=\"15840\"/><w:pgMar w:top=\"-1440\" w:right=\"1800\" w:bottom=\"-900\" "
                                   "w:left=\"1800\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr>");
    const auto margins = [](Scribent_DOM& document) {
        const SC_SectionProperties& p = *SC_SectionPropsRetriever::GetProperties(
            document, static_cast<const SC_Section&>(**document.SectionList().begin()));
        return std::to_string(p.getTopMargin()) + " " + std::to_string(p.getBottomMargin());
    };
    std::unique_ptr<Scribent_DOM> document = Load(in);
    ASSERT_TRUE(document);
    EXPECT_EQ("-1440 -900", margins(*document));
    std::unique_ptr<Scribent_DOM> fromDoc = ThroughDoc(*document, dir + "/margins.doc");
    ASSERT_TRUE(fromDoc);
    EXPECT_EQ("-1440 -900", margins(*fromDoc));
    const std::string out = dir + "/fromdoc.docx";
    Save(*fromDoc, out, std::string());
    const std::vector<std::string> written = SavedSections(out);
    ASSERT_EQ(1u, written.size());
    EXPECT_NE(std::string::npos, written[0].find("w:top=\"-1440\"")) << written[0];
    EXPECT_NE(std::string::npos, written[0].find("w:bottom=\"-900\"")) << written[0];
}

// Each piece of the headers story, six a section in the story's order
// (even header, odd header, even footer, odd footer, first header, first
// footer), as text: paragraph and cell marks as "|", field marks as "{",
// "^" and "}", a picture as "*".
std::vector<std::string> HeaderPieces(Scribent_DOM& document)
{
    typedef uint32_t (SC_HeadersAndFootersStory::*Piece)(uint16_t, uint32_t&) const;
    static const Piece kPieces[] = {
        &SC_HeadersAndFootersStory::GetEvenPageHeader, &SC_HeadersAndFootersStory::GetOddPageHeader,
        &SC_HeadersAndFootersStory::GetEvenPageFooter, &SC_HeadersAndFootersStory::GetOddPageFooter,
        &SC_HeadersAndFootersStory::GetFirstPageHeader, &SC_HeadersAndFootersStory::GetFirstPageFooter};
    std::vector<std::string> out;
    SC_HeadersAndFootersStory& story = document.HeadersAndFootersStory();
    for (uint16_t s = 0; s < story.GetNumberOfSections(); ++s)
        for (Piece piece : kPieces)
        {
            uint32_t start = 0;
            const uint32_t n = (story.*piece)(s, start);
            std::string text;
            for (uint32_t i = start; i < start + n; ++i)
            {
                const unsigned short u = story.GetDocText().GetChar(i);
                text += u == 0x2029 || u == 7 ? '|' : u == 0x13 ? '{' : u == 0x14 ? '^' : u == 0x15 ? '}'
                      : u == 1 ? '*' : u < 128 ? static_cast<char>(u) : '?';
            }
            out.push_back(text);
        }
    return out;
}

// The headers and footers the sections of a package name (LibreOffice's
// .docx of two page styles), in the engine's headers story six a section in
// a .doc's order (even header, odd header, even footer, odd footer, first
// header, first footer), each ended by the guard paragraph a .doc's has; the
// first section has a first page of its own and the document even pages of
// their own; a section naming its default header alone leaves its other
// pieces empty (the previous section's stand). The .doc saved from it (its
// fields made .doc fields as the host's save makes them) reads back the same,
// the fields' codes and marks in the text: the .doc had no headers at all.
TEST(DocxSections, HeadersAndFootersReachTheEngineAndTheDoc)
{
    const std::string dir = zvtest::makeTempDir("zv-docxheaders");
    const auto pieces = HeaderPieces;
    const auto titlePage = [](Scribent_DOM& document) {
        std::string out;
        for (auto it = document.SectionList().begin(); it != document.SectionList().end(); ++it)
            out += SC_SectionPropsRetriever::GetProperties(document, static_cast<const SC_Section&>(**it))
                           ->getTitlePage()
                       ? '1'
                       : '0';
        return out;
    };
    const std::string footer = "Page 3 of 5|Footer a1|Footer b1|Footer a2|Footer b2|||";
    const std::string footerAsDoc = "Page { PAGE ^3} of { NUMPAGES ^5}|Footer a1|Footer b1|Footer a2|Footer b2|||";
    struct Case
    {
        const char* docx;
        std::vector<std::string> second;  // the second section's six pieces
    };
    const Case cases[] = {
        {"docsave-headers-lo.docx",
         {"Header of two||", "Header of two||", "Footer of two, page 5||", "Footer of two, page 5||", "", ""}},
        {"docsave-headers-inherit.docx", {"", "Header of two||", "", "", "", ""}},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> document = Load(kData + c.docx);
        ASSERT_TRUE(document) << c.docx;
        std::vector<std::string> expected = {"Even header of one||", "Odd header of one||", "Even footer of one||",
                                             footer, "First header of one *||", "First footer of one||"};
        expected.insert(expected.end(), c.second.begin(), c.second.end());
        EXPECT_EQ(expected, pieces(*document)) << c.docx;
        EXPECT_EQ("10", titlePage(*document)) << c.docx;
        EXPECT_TRUE(document->GetDocumentProperties()->getFacingPages()) << c.docx;

        const std::string doc = dir + "/" + c.docx + ".doc";
        FILE* f = std::fopen(doc.c_str(), "w+b");
        ASSERT_NE(nullptr, f) << doc;
        ORX::WrdFilter::DocSave(*document, f, std::string(), ORX::zvstring(), nullptr, ORX::ZavOFilter::MarksForDoc);
        ASSERT_EQ(0, std::fclose(f));
        // The save leaves the document as it was.
        EXPECT_EQ(expected, pieces(*document)) << c.docx;
        std::unique_ptr<Scribent_DOM> fromDoc = ORX::WrdFilter::DocLoad(doc);
        ASSERT_TRUE(fromDoc) << c.docx;
        // The fields with their codes and marks.
        for (std::string& piece : expected)
        {
            if (piece == footer)
                piece = footerAsDoc;
            else if (piece == "Footer of two, page 5||")
                piece = "Footer of two, page { PAGE ^5}||";
        }
        EXPECT_EQ(expected, pieces(*fromDoc)) << c.docx;
        EXPECT_EQ("10", titlePage(*fromDoc)) << c.docx;
        EXPECT_TRUE(fromDoc->GetDocumentProperties()->getFacingPages()) << c.docx;
    }
}

// The headers and footers of LibreOffice's package of two page styles,
// edited through the engine's operations: the default header's text, the
// first page's header before its picture, the default footer between its
// page number and page count fields, the first page's footer at its end.
// The save over the package writes each edited piece into its own part (its
// picture's relationship and its fields kept) and leaves every other member
// as it was read, byte for byte; the package read back has the edits; a
// save without an edit, of the source or of that save, changes no part.
// (LibreOffice's reading of such a save: DocxAsDoc.)
TEST(DocxSections, EditedHeadersAndFootersWrittenIntoTheirParts)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zv-docxheaderedit");
    const std::string source = kData + "docsave-headers-lo.docx";
    // The members of the save that differ from the package's (but the main
    // part, the content types and the statistics, written on every save),
    // each with its text.
    const auto changed = [&](const std::string& saved, const std::string& base) {
        const std::string out = saved + ".changed";
        EXPECT_EQ(0, zvtest::runCommand(
                         {ZV_PYTHON, "-c",
                          "import sys, zipfile\n"
                          "from lxml import etree\n"
                          "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
                          "a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
                          "names = set(a.namelist()) | set(b.namelist())\n"
                          "for n in sorted(names - {'word/document.xml', 'docProps/app.xml', '[Content_Types].xml'}):\n"
                          "    x = a.read(n) if n in a.namelist() else None\n"
                          "    y = b.read(n) if n in b.namelist() else None\n"
                          "    if x == y:\n"
                          "        continue\n"
                          "    text = ''\n"
                          "    if x is not None and n.endswith('.xml'):\n"
                          "        root = etree.fromstring(x)\n"
                          "        text = '|'.join(''.join(t.text or '' for t in p.iter(W + 't'))\n"
                          "                        for p in root.iter(W + 'p'))\n"
                          "        text += ' fields=%d pictures=%d' % (len(list(root.iter(W + 'fldSimple'))) +\n"
                          "            len(list(root.iter(W + 'fldChar'))), len(list(root.iter(W + 'drawing'))))\n"
                          "    print(n, text)\n",
                          saved, base},
                         out));
        return zvtest::readFile(out);
    };
    const auto save = [&](Scribent_DOM& document, const std::string& out, const std::string& over) {
        FILE* f = std::fopen(out.c_str(), "w+b");
        ASSERT_NE(nullptr, f) << out;
        ORX::ZavOFilter::DocxSave(document, f, over, ORX::zvstring(), DocxKind::Document);
        ASSERT_EQ(0, std::fclose(f));
    };
    std::unique_ptr<Scribent_DOM> document = Load(source);
    ASSERT_TRUE(document);
    save(*document, dir + "/unedited.docx", source);
    EXPECT_EQ("", changed(dir + "/unedited.docx", source));

    // Where a text starts in the headers story (or ends, with end).
    const auto at = [](Scribent_DOM& d, const char* text, bool end = false) {
        const std::string story = zvwp::StoryText(d.HeadersAndFootersStory());
        const size_t found = story.find(text);
        EXPECT_NE(std::string::npos, found) << text;
        return static_cast<uint32_t>(found + (end ? std::strlen(text) : 0));
    };
    const auto insert = [](Scribent_DOM& d, uint32_t from, uint32_t to, const char* text) {
        CsString units;
        units.append(text);
        ORX::SC_Operations::SC_InsertText()(d, 1, SC_CursorRange(from, to), SC_CharUpdateProps(), units);
    };
    std::vector<std::string> expected = HeaderPieces(*document);
    insert(*document, at(*document, "Odd header of one"), at(*document, "Odd header of one"), "Edited ");
    insert(*document, at(*document, "First header of one ", true), at(*document, "First header of one ", true),
           "logo ");
    insert(*document, at(*document, " of 5"), at(*document, " of 5") + 4, " out of ");
    insert(*document, at(*document, "First footer of one", true), at(*document, "First footer of one", true),
           " (edited)");
    EXPECT_EQ("", zvwp::CheckInvariants(*document, false));
    expected[1] = "Edited Odd header of one||";
    expected[3] = "Page 3 out of 5|Footer a1|Footer b1|Footer a2|Footer b2|||";
    expected[4] = "First header of one logo *||";
    expected[5] = "First footer of one (edited)||";
    EXPECT_EQ(expected, HeaderPieces(*document));
    const std::string edited = dir + "/edited.docx";
    save(*document, edited, source);
    // The save leaves the document as it was.
    EXPECT_EQ(expected, HeaderPieces(*document));
    // The four parts as edited (the others, the first header's picture and
    // its relationships as read).
    const std::string parts = changed(edited, source);
    for (const char* line : {"Edited Odd header of one fields=0 pictures=0\n",
                             "Page 3 out of 5|Footer a1|Footer b1|Footer a2|Footer b2| fields=6 pictures=0\n",
                             "First header of one logo  fields=0 pictures=1\n",
                             "First footer of one (edited) fields=0 pictures=0\n"})
        EXPECT_NE(std::string::npos, parts.find(line)) << line << parts;
    EXPECT_EQ(4, std::count(parts.begin(), parts.end(), '\n')) << parts;
    EXPECT_EQ(std::string::npos, parts.find(".rels")) << parts;

    // Read back as edited, the picture with its bytes; saved again without
    // an edit, every part as that save wrote it.
    std::unique_ptr<Scribent_DOM> again = Load(edited);
    ASSERT_TRUE(again);
    EXPECT_EQ(expected, HeaderPieces(*again));
    EXPECT_EQ(1u, again->HeadersAndFootersStory().PictureList().size());
    save(*again, dir + "/again.docx", edited);
    EXPECT_EQ("", changed(dir + "/again.docx", edited));
}

// A header part that is not well-formed XML leaves the whole headers story
// empty (the package keeps its parts for its own save) and the document
// opens with a warning; a reference to a part the package lacks leaves that
// piece empty with a warning, the others read.
TEST(DocxSections, HeaderPartsThatCannotBeRead)
{
    const std::string dir = zvtest::makeTempDir("zv-docxbadheaders");
    struct Case
    {
        const char* name;
        const char* change;  // Python: the new bytes of word/header2.xml, or None to drop it
        const char* warning;
        uint32_t pieces;     // the pieces with text
    };
    const Case cases[] = {
        {"malformed.docx", "b'<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p>'",
         "the headers and footers cannot be read", 0},
        {"missing.docx", "None", "a header part (rId3) cannot be found", 9},
    };
    for (const Case& c : cases)
    {
        const std::string out = dir + "/" + c.name;
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                         std::string("import sys, zipfile\n"
                                                     "src = zipfile.ZipFile(sys.argv[1])\n"
                                                     "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                                                     "new = ") + c.change + "\n"
                                                     "for i in src.infolist():\n"
                                                     "    if i.filename != 'word/header2.xml':\n"
                                                     "        out.writestr(i, src.read(i.filename))\n"
                                                     "    elif new is not None:\n"
                                                     "        out.writestr(i, new)\n"
                                                     "out.close()\n",
                                         kData + "docsave-headers-lo.docx", out}));
        std::vector<std::string> warnings;
        std::unique_ptr<Scribent_DOM> document = Load(out, &warnings);
        ASSERT_TRUE(document) << c.name;
        bool warned = false;
        for (const std::string& w : warnings)
            warned = warned || w.find(c.warning) != std::string::npos;
        EXPECT_TRUE(warned) << c.name;
        SC_HeadersAndFootersStory& story = document->HeadersAndFootersStory();
        uint32_t withText = 0;
        for (uint16_t s = 0; s < story.GetNumberOfSections(); ++s)
        {
            uint32_t start = 0;
            for (uint32_t n : {story.GetEvenPageHeader(s, start), story.GetOddPageHeader(s, start),
                               story.GetEvenPageFooter(s, start), story.GetOddPageFooter(s, start),
                               story.GetFirstPageHeader(s, start), story.GetFirstPageFooter(s, start)})
                withText += n != 0;
        }
        EXPECT_EQ(c.pieces, withText) << c.name;
        EXPECT_EQ(c.pieces ? 2u : 0u, story.GetNumberOfSections()) << c.name;
    }
}

// A picture a header floats (wp:anchor) that names no place stays kept for
// the package: no picture in the headers story (laid in its line it pushed
// the header and the body about), its placeholder in the text; inline, it
// is a picture.
TEST(DocxSections, FloatingHeaderPictureKeptForThePackage)
{
    const std::string dir = zvtest::makeTempDir("zv-docxfloating");
    for (const bool floating : {false, true})
    {
        const std::string out = dir + (floating ? "/floating.docx" : "/inline.docx");
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                         "import sys, zipfile\n"
                                         "src = zipfile.ZipFile(sys.argv[1])\n"
                                         "members = [(i.filename, src.read(i.filename)) for i in src.infolist()]\n"
                                         "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                                         "for name, data in members:\n"
                                         "    if name == 'word/header3.xml' and sys.argv[3] == '1':\n"
                                         "        data = data.replace(b'wp:inline', b'wp:anchor')\n"
                                         "    out.writestr(name, data)\n"
                                         "out.close()\n",
                                         kData + "docsave-headers-lo.docx", out, floating ? "1" : "0"}));
        std::unique_ptr<Scribent_DOM> document = Load(out);
        ASSERT_TRUE(document) << out;
        SC_HeadersAndFootersStory& story = document->HeadersAndFootersStory();
        uint32_t start = 0;
        const uint32_t n = story.GetFirstPageHeader(0, start);
        ASSERT_LT(20u, n);
        EXPECT_EQ(floating ? 0x8709 : 1, story.GetDocText().GetChar(start + 20)) << out;
        EXPECT_EQ(floating ? 0u : 1u, story.PictureList().size()) << out;
    }
}

// The font table part: each font's family, pitch, character set, alternate
// name, PANOSE number and signature reach the engine's font table, and the
// .doc saved from the package, read back, has them (they were lost: the
// fonts had a name alone). A font the table had (Arial) takes the part's
// values; a second font of a name and values of no meaning change nothing;
// a part that is not well-formed leaves the fonts read before the fault,
// with a warning.
TEST(DocxFonts, FontTableReadIntoTheEngineAndTheDoc)
{
    const std::string dir = zvtest::makeTempDir("zv-docxfonts");
    const std::string fonts =
        "<w:font w:name=\"Courier Odd\"><w:altName w:val=\"Courier New\"/>"
        "<w:panose1 w:val=\"02070309020205020404\"/><w:charset w:val=\"80\"/><w:family w:val=\"modern\"/>"
        "<w:notTrueType/><w:pitch w:val=\"fixed\"/>"
        "<w:sig w:usb0=\"E0002AFF\" w:usb1=\"C0007843\" w:usb2=\"00000009\" w:usb3=\"00000000\" "
        "w:csb0=\"000001FF\" w:csb1=\"00000000\"/></w:font>"
        "<w:font w:name=\"Courier Odd\"><w:family w:val=\"roman\"/><w:pitch w:val=\"variable\"/></w:font>"
        "<w:font w:name=\"Arial\"><w:charset w:val=\"00\"/><w:family w:val=\"swiss\"/>"
        "<w:pitch w:val=\"variable\"/></w:font>"
        "<w:font w:name=\"Odd Values\"><w:charset w:val=\"ZZ\"/><w:family w:val=\"gothic\"/>"
        "<w:pitch w:val=\"wide\"/><w:panose1 w:val=\"0207\"/><w:sig w:usb0=\"1\"/></w:font>"
        "<w:font><w:family w:val=\"script\"/></w:font>"
        "<w:font w:name=\"Script Face\"><w:family w:val=\"script\"/><w:pitch w:val=\"variable\"/></w:font>";
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:fonts " + std::string(kRoot) + ">";
    struct Case
    {
        const char* name;
        std::string part;
        // "NAME family pitch charset truetype alt panose signature" per font
        // of the part, as the engine holds it.
        std::vector<std::string> expected;
        bool warned;
    };
    const std::string courier = "Courier Odd 3 1 128 0 Courier New 02070309020205020404 "
                                "FF2A00E0437800C009000000" "00000000FF01000000000000";
    const std::string arial = "Arial 2 2 0 1  00000000000000000000 000000000000000000000000000000000000000000000000";
    const std::string script = "Script Face 4 2 0 1  00000000000000000000 "
                               "000000000000000000000000000000000000000000000000";
    const std::string odd = "Odd Values 0 0 0 1  00000000000000000000 000000000000000000000000000000000000000000000000";
    const Case cases[] = {
        {"fonts.docx", head + fonts + "</w:fonts>", {courier, arial, odd, script}, false},
        {"cut.docx", head + fonts.substr(0, fonts.find("<w:font w:name=\"Odd")) + "<w:font", {courier, arial}, true},
    };
    const auto describe = [](const WrdFontFamilyNameTable& table, const std::string& name) {
        for (uint32_t i = 0; i < table.count(); ++i)
        {
            const WrdFontFamilyName& f = table.getFontFamilyName(i);
            if (ORX::ToUtf8(f.name.m_pBuffer, f.name.m_ulCount) != name)
                continue;
            std::string out = name + " " + std::to_string(f.family) + " " + std::to_string(f.pitch) + " " +
                              std::to_string(f.characterSet) + " " + std::to_string(f.trueType) + " " +
                              ORX::ToUtf8(f.alternateName.m_pBuffer, f.alternateName.m_ulCount) + " ";
            char hex[4];
            for (uint8_t b = 0; b < WrdFontFamilyName::s_bPanoseSize; ++b)
            {
                std::snprintf(hex, sizeof hex, "%02X", f.getPanose(b));
                out += hex;
            }
            out += " ";
            for (uint8_t b = 0; b < WrdFontFamilyName::s_bFontSignatureSize; ++b)
            {
                std::snprintf(hex, sizeof hex, "%02X", f.getFontSignature(b));
                out += hex;
            }
            return out;
        }
        return name + " missing";
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string part = dir + "/" + c.name + ".fonts";
        std::ofstream(part, std::ios::binary) << c.part;
        const std::string out = dir + "/" + c.name;
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                         "import sys, zipfile\n"
                                         "src = zipfile.ZipFile(sys.argv[1])\n"
                                         "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                                         "for i in src.infolist():\n"
                                         "    data = src.read(i.filename)\n"
                                         "    if i.filename == 'word/fontTable.xml':\n"
                                         "        data = open(sys.argv[3], 'rb').read()\n"
                                         "    out.writestr(i, data)\n"
                                         "out.close()\n",
                                         kData + "docsave-headers-lo.docx", out, part}));
        std::vector<std::string> warnings;
        std::unique_ptr<Scribent_DOM> document = Load(out, &warnings);
        ASSERT_TRUE(document);
        bool warned = false;
        for (const std::string& w : warnings)
            warned = warned || w.find("fontTable.xml cannot be read") != std::string::npos;
        EXPECT_EQ(c.warned, warned);
        std::vector<std::string> names, engine;
        for (const std::string& e : c.expected)
        {
            // The name: the words before the first digit.
            names.push_back(e.substr(0, e.find_first_of("0123456789") - 1));
            engine.push_back(describe(*document->GetFontTable()->getVeltrixObject(), names.back()));
        }
        EXPECT_EQ(c.expected, engine);
        // Through a .doc.
        std::unique_ptr<Scribent_DOM> fromDoc = ThroughDoc(*document, out + ".doc");
        ASSERT_TRUE(fromDoc);
        std::vector<std::string> doc;
        for (const std::string& name : names)
            doc.push_back(describe(*fromDoc->GetFontTable()->getVeltrixObject(), name));
        EXPECT_EQ(c.expected, doc);
    }
}

// The faces of the theme part's font scheme stand for rFonts' theme
// attributes wherever rFonts is read: the document defaults, a style and
// runs, the theme's face winning over the face beside it. An unchanged run
// is saved with its theme attributes as read; a run given another face is
// saved with that face alone, and both read back as they were left.
TEST(DocxFonts, ThemeFacesStandForThemeAttributes)
{
    const std::string dir = zvtest::makeTempDir("zv-docxtheme");
    const std::string a = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";
    // Distinct faces, an empty complex script face, per-script faces and a
    // second scheme (elsewhere) that are not the scheme's fonts.
    const std::string theme =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a:theme " + a + " name=\"T\"><a:themeElements>"
        "<a:fontScheme name=\"T\"><a:majorFont><a:latin typeface=\"Major Latin\"/><a:ea typeface=\"Major East\"/>"
        "<a:cs typeface=\"\"/><a:font script=\"Jpan\" typeface=\"Major Jpan\"/></a:majorFont>"
        "<a:minorFont><a:latin typeface=\"Minor Latin\"/><a:ea typeface=\"Minor East\"/>"
        "<a:cs typeface=\"Minor Bidi\"/><a:font script=\"Arab\" typeface=\"Minor Arab\"/></a:minorFont>"
        "</a:fontScheme></a:themeElements><a:extraClrSchemeLst><a:fontScheme name=\"U\"><a:minorFont>"
        "<a:latin typeface=\"Not The Scheme\"/></a:minorFont></a:fontScheme></a:extraClrSchemeLst></a:theme>";
    const std::string styles =
        "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\" w:asciiTheme=\"minorHAnsi\" "
        "w:eastAsiaTheme=\"minorEastAsia\" w:hAnsiTheme=\"minorHAnsi\" w:cstheme=\"minorBidi\"/></w:rPr>"
        "</w:rPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
        "<w:basedOn w:val=\"Normal\"/><w:rPr><w:rFonts w:asciiTheme=\"majorHAnsi\" w:hAnsiTheme=\"majorHAnsi\"/>"
        "</w:rPr></w:style>";
    struct Case
    {
        const char* rFonts;  // the run's attributes; null: no rFonts
        const char* face;    // as read
    };
    const Case cases[] = {
        {nullptr, "Minor Latin"},
        {"w:asciiTheme=\"majorHAnsi\" w:hAnsiTheme=\"majorHAnsi\"", "Major Latin"},
        {"w:asciiTheme=\"majorAscii\"", "Major Latin"},
        {"w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:asciiTheme=\"minorHAnsi\"", "Minor Latin"},
        {"w:ascii=\"Arial\" w:hAnsi=\"Arial\"", "Arial"},
        {"w:asciiTheme=\"majorEastAsia\"", "Major East"},
        {"w:asciiTheme=\"minorBidi\"", "Minor Bidi"},
        // The theme gives no face there, or the value names none: the face
        // beside it.
        {"w:ascii=\"Arial\" w:asciiTheme=\"majorBidi\"", "Arial"},
        {"w:ascii=\"Arial\" w:asciiTheme=\"minorLatin\"", "Arial"},
        {"w:hAnsi=\"Arial\" w:hAnsiTheme=\"majorHAnsi\"", "Minor Latin"},
    };
    std::string body = "<w:p>";
    for (const Case& c : cases)
        body += std::string("<w:r>") + (c.rFonts ? "<w:rPr><w:rFonts " + std::string(c.rFonts) + "/></w:rPr>" : "") +
                "<w:t>x</w:t></w:r>";
    body += "</w:p><w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>h</w:t></w:r></w:p>";
    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.push_back(c.face);
    expected.push_back("Major Latin");

    const std::string source = Package(dir, "theme.docx", body, styles);
    const std::string themed = dir + "/themed.docx";
    const std::string themePart = dir + "/theme1.xml";
    std::ofstream(themePart, std::ios::binary) << theme;
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "src = zipfile.ZipFile(sys.argv[1])\n"
                                     "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                                     "for i in src.infolist():\n"
                                     "    data = src.read(i.filename)\n"
                                     "    if i.filename == 'word/theme/theme1.xml':\n"
                                     "        data = open(sys.argv[3], 'rb').read()\n"
                                     "    out.writestr(i, data)\n"
                                     "out.close()\n",
                                     source, themed, themePart}));
    // The face of each character of the first paragraph and of the second's.
    const auto faces = [&](Scribent_DOM& document) {
        std::vector<std::string> out;
        for (uint32_t at = 0; at <= sizeof cases / sizeof cases[0] + 1; ++at)
        {
            if (at == sizeof cases / sizeof cases[0])
                continue;  // the first paragraph's mark
            ORX::Smart_ptr<SC_CharacterProperties> resolved;
            uint32_t length = 0;
            bool inserted = false, deleted = false;
            SC_RunResolver::ResolveChars(document, 0, at, resolved, length, inserted, deleted);
            if (!resolved)
            {
                out.push_back("none");
                continue;
            }
            ORX::Smart_ptr<SC_CharacterProperties> effective(resolved->Clone());
            SC_RunResolver::setCharDefaults(document, *effective);
            ORX::Smart_ptr<SC_Font> font = document.GetFontTable()->GetFontAt(effective->GetFontTableIndex());
            const CsString* family = font ? &font->GetFontFamilyName() : nullptr;
            out.push_back(family ? ORX::ToUtf8(family->m_pBuffer, family->m_ulCount) : "none");
        }
        return out;
    };
    std::unique_ptr<Scribent_DOM> document = Load(themed);
    ASSERT_TRUE(document);
    ASSERT_EQ(expected, faces(*document));

    // Saved unchanged: the runs keep their theme attributes.
    const std::string unchanged = dir + "/unchanged.docx";
    Save(*document, unchanged, themed);
    const std::string main = Member(unchanged, "word/document.xml");
    for (const Case& c : cases)
        if (c.rFonts)
            EXPECT_NE(std::string::npos, main.find("<w:rFonts " + std::string(c.rFonts) + "/>")) << c.rFonts;
    std::unique_ptr<Scribent_DOM> again = Load(unchanged);
    ASSERT_TRUE(again);
    EXPECT_EQ(expected, faces(*again));

    // The second run (major theme face) and the fourth (the theme beside
    // Arial) given Courier New.
    SC_FontTable& table = *document->GetFontTable();
    CsString courier;
    courier.append("Courier New");
    int32_t index = table.FontIndex(courier);
    if (index < 0)
        index = static_cast<int32_t>(table.AddFont(courier));
    SC_CharUpdateProps props;
    props.SetFontTableIndex(static_cast<uint32_t>(index));
    ORX::SC_Operations::SC_UpdateAttrRunProps()(*document, 0, SC_CursorRange(1, 2), props);
    ORX::SC_Operations::SC_UpdateAttrRunProps()(*document, 0, SC_CursorRange(3, 4), props);
    expected[1] = expected[3] = "Courier New";
    EXPECT_EQ(expected, faces(*document));
    const std::string edited = dir + "/edited.docx";
    Save(*document, edited, themed);
    std::unique_ptr<Scribent_DOM> read = Load(edited);
    ASSERT_TRUE(read);
    EXPECT_EQ(expected, faces(*read));
    const std::string editedMain = Member(edited, "word/document.xml");
    EXPECT_EQ(std::string::npos, editedMain.find("<w:rFonts w:asciiTheme=\"majorHAnsi\"")) << editedMain;
    EXPECT_EQ(std::string::npos, editedMain.find("<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:asciiTheme"))
        << editedMain;
    const std::string courierFonts = "<w:rFonts w:ascii=\"Courier New\"";
    const size_t first = editedMain.find(courierFonts);
    ASSERT_NE(std::string::npos, first) << editedMain;
    EXPECT_NE(std::string::npos, editedMain.find(courierFonts, first + 1)) << editedMain;
    EXPECT_NE(std::string::npos, editedMain.find("<w:rFonts w:asciiTheme=\"majorAscii\"/>")) << editedMain;
    zvtest::runCommand({"rm", "-rf", dir});
}

// The default tab stop of tabs-lo.docx (LibreOffice's, 0.75 in: 1080
// twips) is the document's default tab width, a .doc saved from it holds it,
// and so does that .doc saved over the blank package; LibreOffice reads the
// same distance from both as from the .docx.
TEST(DocxSettings, DefaultTabStopSavedAsDocAndBack)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-docxtabs");
    std::unique_ptr<Scribent_DOM> document = Load(kData + "tabs-lo.docx");
    ASSERT_TRUE(document);
    EXPECT_EQ(1080, document->GetDocumentProperties()->getDefaultTabWidth());
    const std::string doc = dir + "/tabs.doc";
    std::unique_ptr<Scribent_DOM> fromDoc = ThroughDoc(*document, doc);
    ASSERT_TRUE(fromDoc);
    EXPECT_EQ(1080, fromDoc->GetDocumentProperties()->getDefaultTabWidth());
    const std::string back = dir + "/back.docx";
    Save(*fromDoc, back, std::string());
    EXPECT_NE(std::string::npos, Member(back, "word/settings.xml").find("<w:defaultTabStop w:val=\"1080\"/>"));
    std::unique_ptr<Scribent_DOM> fromBack = Load(back);
    ASSERT_TRUE(fromBack);
    EXPECT_EQ(1080, fromBack->GetDocumentProperties()->getDefaultTabWidth());

    ASSERT_EQ(0, zvtest::runCommand({"cp", kData + "tabs-lo.docx", dir + "/in-tabs.docx"}));
    const std::vector<std::string> flat =
        zvtest::convertAllWithLibreOffice({dir + "/in-tabs.docx", doc, back}, "fodt", dir + "/lo");
    ASSERT_EQ(3u, flat.size());
    // The distance of the paragraphs' default style.
    const auto distance = [](const std::string& path) {
        const std::string text = zvtest::readFile(path);
        const size_t style = text.find("<style:default-style style:family=\"paragraph\"");
        const size_t at = text.find("style:tab-stop-distance=\"", style);
        return style == std::string::npos || at == std::string::npos ? std::string("none")
                                                                      : text.substr(at, text.find('"', at + 25) - at + 1);
    };
    EXPECT_EQ("style:tab-stop-distance=\"0.75in\"", distance(flat[0]));
    EXPECT_EQ(distance(flat[0]), distance(flat[1]));
    EXPECT_EQ(distance(flat[0]), distance(flat[2]));
}

// tabs-lo.docx with its settings part replaced by SETTINGS (written as
// DIR/NAME.docx), loaded.
static std::unique_ptr<Scribent_DOM> LoadWithSettings(const std::string& dir, const std::string& name,
                                               const std::string& settingsXml)
{
    const std::string settings = dir + "/" + name + ".xml", in = dir + "/" + name + ".docx";
    std::ofstream(settings, std::ios::binary) << settingsXml;
    if (zvtest::runCommand({ZV_PYTHON, "-c",
                            "import sys, zipfile\n"
                            "src = zipfile.ZipFile(sys.argv[1])\n"
                            "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                            "for i in src.infolist():\n"
                            "    out.writestr(i, open(sys.argv[3], 'rb').read()\n"
                            "                 if i.filename == 'word/settings.xml' else src.read(i.filename))\n"
                            "out.close()\n",
                            kData + "tabs-lo.docx", in, settings}) != 0)
        return nullptr;
    return Load(in);
}

// The first default tab stop of the settings part is read; one that gives
// no width of 1 to 65535 twips leaves the default of 720 twips.
TEST(DocxSettings, DefaultTabStopValues)
{
    const std::string dir = zvtest::makeTempDir("zv-docxtabvalues");
    const std::string head = std::string("<?xml version=\"1.0\"?><w:settings ") + kRoot + ">";
    const struct
    {
        const char* name;
        std::string settings;
        int width;
    } cases[] = {
        {"twips", head + "<w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"567\"/></w:settings>", 567},
        {"first", head + "<w:defaultTabStop w:val=\"360\"/><w:defaultTabStop w:val=\"900\"/></w:settings>", 360},
        {"largest", head + "<w:defaultTabStop w:val=\"65535\"/></w:settings>", 65535},
        {"none", head + "</w:settings>", 720},
        {"zero", head + "<w:defaultTabStop w:val=\"0\"/></w:settings>", 720},
        {"negative", head + "<w:defaultTabStop w:val=\"-360\"/></w:settings>", 720},
        {"too-large", head + "<w:defaultTabStop w:val=\"65536\"/></w:settings>", 720},
        {"text", head + "<w:defaultTabStop w:val=\"wide\"/></w:settings>", 720},
        {"no-value", head + "<w:defaultTabStop/></w:settings>", 720},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Scribent_DOM> document = LoadWithSettings(dir, c.name, c.settings);
        ASSERT_TRUE(document);
        EXPECT_EQ(c.width, document->GetDocumentProperties()->getDefaultTabWidth());
        EXPECT_EQ(Text(*document).substr(0, 3), "one");
    }
}

// w:compat's w:doNotUseHTMLParagraphAutoSpacing asks for a paragraph's space
// after and the next one's space before to be added; without it (or off)
// the larger of the two stands between them, as LibreOffice lays them out.
// A .doc saved from the document keeps the choice in its compatibility
// options.
TEST(DocxSettings, ParagraphSpacingAddedOrTheLarger)
{
    const std::string dir = zvtest::makeTempDir("zv-docxspacing");
    const std::string head = std::string("<?xml version=\"1.0\"?><w:settings ") + kRoot + ">";
    const struct
    {
        const char* name;
        std::string settings;
        bool adds;
    } cases[] = {
        {"set", head + "<w:compat><w:doNotUseHTMLParagraphAutoSpacing/></w:compat></w:settings>", true},
        {"on", head + "<w:compat><w:doNotUseHTMLParagraphAutoSpacing w:val=\"1\"/></w:compat></w:settings>", true},
        {"off", head + "<w:compat><w:doNotUseHTMLParagraphAutoSpacing w:val=\"false\"/></w:compat></w:settings>",
         false},
        {"none", head + "<w:compat/></w:settings>", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Scribent_DOM> document = LoadWithSettings(dir, c.name, c.settings);
        ASSERT_TRUE(document);
        EXPECT_EQ(c.adds, document->GetDocumentProperties()->getAddsParagraphSpacing());
        // A .doc saved from it asks the same.
        std::unique_ptr<Scribent_DOM> fromDoc = ThroughDoc(*document, dir + "/" + c.name + ".doc");
        ASSERT_TRUE(fromDoc);
        EXPECT_EQ(c.adds, fromDoc->GetDocumentProperties()->getAddsParagraphSpacing());
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// The numbering and place of footnotes and endnotes: the settings part's
// for the document (w:footnotePr, w:endnotePr), a section's own where its
// w:sectPr sets one; values of no meaning change nothing. The document's
// goes into a .doc saved from it whole (restarting on each page, beneath
// the text, at the section's end were lost), and a section's own numbering
// and footnotes' place too.
TEST(DocxSettings, NoteNumberingOfTheDocumentAndItsSections)
{
    const std::string dir = zvtest::makeTempDir("zv-docxnotenumbers");
    const std::string head = std::string("<?xml version=\"1.0\"?><w:settings ") + kRoot + ">";
    const struct
    {
        const char* name;
        std::string settings;
        std::string sectPr;
        // Footnotes then endnotes: "format/start/restart/place" of the
        // document (restart 1 each section, 2 each page), then the section's
        // given ones ("-" where it gives none; endnotes have no place of
        // their own).
        const char* document;
        const char* section;
    } cases[] = {
        {"settings",
         head + "<w:footnotePr><w:numFmt w:val=\"lowerLetter\"/><w:numStart w:val=\"3\"/><w:numRestart "
                "w:val=\"eachSect\"/><w:footnote w:id=\"0\"/></w:footnotePr><w:endnotePr><w:numFmt "
                "w:val=\"upperRoman\"/></w:endnotePr></w:settings>",
         "", "4/3/1/1 1/1/0/3", "-/-/-/- -/-/-"},
        {"places",
         head + "<w:footnotePr><w:pos w:val=\"beneathText\"/><w:numRestart w:val=\"eachPage\"/></w:footnotePr>"
                "<w:endnotePr><w:pos w:val=\"sectEnd\"/></w:endnotePr></w:settings>",
         "<w:footnotePr><w:pos w:val=\"beneathText\"/></w:footnotePr><w:endnotePr><w:pos w:val=\"sectEnd\"/>"
         "</w:endnotePr>",
         "0/1/2/2 2/1/0/0", "-/-/-/2 -/-/-"},
        {"section", head + "</w:settings>",
         "<w:footnotePr><w:numFmt w:val=\"chicago\"/><w:numStart w:val=\"5\"/></w:footnotePr><w:endnotePr>"
         "<w:numFmt w:val=\"decimal\"/><w:numRestart w:val=\"eachSect\"/></w:endnotePr>",
         "0/1/0/1 2/1/0/3", "9/5/-/- 0/-/1"},
        {"meaningless",
         head + "<w:footnotePr><w:pos w:val=\"bogus\"/><w:numFmt w:val=\"bogus\"/><w:numStart w:val=\"0\"/>"
                "</w:footnotePr><w:endnotePr>"
                "<w:numStart w:val=\"70000\"/><w:numRestart w:val=\"bogus\"/></w:endnotePr>"
                "<w:compat><w:footnotePr><w:numFmt w:val=\"upperLetter\"/></w:footnotePr></w:compat></w:settings>",
         "<w:footnotePr><w:pos w:val=\"sectEnd\"/><w:numFmt w:val=\"bogus\"/><w:numStart w:val=\"-2\"/>"
         "<w:numRestart w:val=\"bogus\"/></w:footnotePr>",
         "0/1/0/1 2/1/0/3", "-/-/-/- -/-/-"},
    };
    const auto given = [](bool set, int value) { return set ? std::to_string(value) : std::string("-"); };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string settings = dir + "/" + c.name + "-settings.xml", body = dir + "/" + c.name + "-body.xml",
                          in = dir + "/" + c.name + ".docx";
        std::ofstream(settings, std::ios::binary) << c.settings;
        std::ofstream(body, std::ios::binary)
            << "<?xml version=\"1.0\"?><w:document " << kRoot << "><w:body><w:p><w:r><w:t>one</w:t></w:r></w:p>"
            << "<w:sectPr>" << c.sectPr << "</w:sectPr></w:body></w:document>";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                         "import sys, zipfile\n"
                                         "src = zipfile.ZipFile(sys.argv[1])\n"
                                         "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                                         "new = {'word/settings.xml': sys.argv[3], 'word/document.xml': sys.argv[4]}\n"
                                         "for i in src.infolist():\n"
                                         "    p = new.get(i.filename)\n"
                                         "    out.writestr(i, open(p, 'rb').read() if p else src.read(i.filename))\n"
                                         "out.close()\n",
                                         kData + "tabs-lo.docx", in, settings, body}));
        std::unique_ptr<Scribent_DOM> document = Load(in);
        ASSERT_TRUE(document);
        const auto numbering = [](Scribent_DOM& d) {
            std::string out;
            for (bool endnotes : {false, true})
            {
                const SC_DocProperties::NoteNumbering& n = d.GetDocumentProperties()->getNoteNumbering(endnotes);
                out += (endnotes ? " " : "") + std::to_string(n.format) + "/" + std::to_string(n.start) + "/" +
                       std::to_string(n.restartsEachPage ? 2 : n.restartsEachSection ? 1 : 0) + "/" +
                       std::to_string(n.placed(endnotes));
            }
            return out;
        };
        EXPECT_EQ(c.document, numbering(*document));
        const auto sectionNumbering = [&](Scribent_DOM& d) {
            const SC_Section& section = static_cast<const SC_Section&>(**d.SectionList().begin());
            const WrdSectionProperties& w = *SC_SectionPropsRetriever::GetProperties(d, section)->getVeltrixObject();
            return given(w.isFootnoteNumberFormatOverridden(), w.getFootnoteNumberFormat()) + "/" +
                   given(w.isFootnoteStartNumberOverridden(), w.getFootnoteStartNumber()) + "/" +
                   given(w.isFootnoteNumberingRestartOverridden(), w.getFootnoteNumberingRestart()) + "/" +
                   given(w.isFootnotePositionOverridden(), w.getFootnotePosition()) + " " +
                   given(w.isEndnoteNumberFormatOverridden(), w.getEndnoteNumberFormat()) + "/" +
                   given(w.isEndnoteStartNumberOverridden(), w.getEndnoteStartNumber()) + "/" +
                   given(w.isEndnoteNumberingRestartOverridden(), w.getEndnoteNumberingRestart());
        };
        EXPECT_EQ(c.section, sectionNumbering(*document));
        std::unique_ptr<Scribent_DOM> doc = ThroughDoc(*document, dir + "/" + c.name + ".doc");
        ASSERT_TRUE(doc);
        EXPECT_EQ(c.document, numbering(*doc));
        const std::string read = sectionNumbering(*doc);
        if (std::string(c.name) == "section")
        {
            EXPECT_EQ("9/5", read.substr(0, 3));
            EXPECT_EQ(" 0/", read.substr(read.find(' '), 3));
        }
        if (std::string(c.name) == "places")
        {
            EXPECT_EQ("/2 ", read.substr(read.find(' ') - 2, 3));
        }
    }
}

// A .doc's lists and sections saved over the blank package: LibreOffice
// shows the same text with the same list labels as it does for the .doc,
// the labels doc-open computes.
TEST(DocxNumbering, ListsOfADocAsLibreOfficeShowsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    const std::string dir = zvtest::makeTempDir("zv-docxdoclists");
    const std::string word = ZV_SOURCE_DIR "/formats/word/tests/data/";
    std::unique_ptr<Scribent_DOM> document = ORX::WrdFilter::DocLoad(word + "lists.doc");
    ASSERT_TRUE(document);
    const std::string out = dir + "/lists.docx";
    Save(*document, out, std::string());
    ASSERT_EQ(0, zvtest::runCommand({"cp", word + "lists.doc", dir + "/in-lists.doc"}));
    const std::vector<std::string> texts =
        zvtest::convertAllWithLibreOffice({dir + "/in-lists.doc", out}, "txt:Text", dir + "/lo");
    ASSERT_EQ(2u, texts.size());
    const std::string a = zvtest::readFile(texts[0]), b = zvtest::readFile(texts[1]);
    EXPECT_EQ(a, b);
    for (const char* label : {"    \xE2\x80\xA2 bullet one\n", "    2. decimal two\n", "    ii. roman two\n",
                              "    B. letter two\n", "        a) outline 1.a\n", "            i. outline 1.a.i\n",
                              "    5. five\n", "    1. six\n"})
        EXPECT_NE(std::string::npos, b.find(label)) << label << " in\n" << b;
}

} // namespace sections_styles_lists_test

// .docx tables: the engine's table model read from w:tbl (rows, cells,
// boundaries from the grid, nesting) and written back; the fixtures as
// python3-docx and LibreOffice read them before and after a save; malformed
// and extreme tables loaded and saved again; tables of other sources saved
// as .docx (rows of a .doc starting at different edges among them).
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_Color.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_Style.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdText.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxSave.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace table_import_test {

using namespace ORX::SCEngine;
using ORX::OfficeOpenXML::DocxKind;

const std::string kData = ZV_SOURCE_DIR "/openxml/docx/tests/data/";
const std::string kChecks = ZV_SOURCE_DIR "/openxml/docx/tests/";
const char* const kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// pd.docx with the body given.
std::string PackageWithBody(const std::string& dir, const std::string& name, const std::string& body)
{
    const std::string out = dir + "/" + name;
    const std::string part = out + ".xml";
    std::ofstream(part, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document " << kW
                                          << "><w:body>" << body << "</w:body></w:document>";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "src = zipfile.ZipFile(sys.argv[1])\n"
                                     "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                                     "for i in src.infolist():\n"
                                     "    data = open(sys.argv[3], 'rb').read() if i.filename == 'word/document.xml' "
                                     "else src.read(i.filename)\n"
                                     "    out.writestr(i, data)\n"
                                     "out.close()\n",
                                     kData + "pd.docx", out, part}));
    return out;
}

std::unique_ptr<Scribent_DOM> Load(const std::string& path, int* failure = nullptr)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(nullptr, f) << path;
    if (!f)
        return nullptr;
    int status = 0;
    std::unique_ptr<Scribent_DOM> document;
    std::vector<std::string> warnings;
    try
    {
        document = ORX::ZavOFilter::DocxLoad(f, ORX::zvstring(), status, nullptr, nullptr, &warnings);
    }
    catch (const CsException& e)
    {
        if (failure)
            *failure = e.m_code ? e.m_code : -1;
        else
            ADD_FAILURE() << path << ": " << e.m_code;
    }
    std::fclose(f);
    return document;
}

void Save(Scribent_DOM& document, const std::string& out, const std::string& source)
{
    FILE* f = std::fopen(out.c_str(), "w+b");
    ASSERT_NE(nullptr, f);
    ORX::ZavOFilter::DocxSave(document, f, source, ORX::zvstring(), DocxKind::Document);
    std::fclose(f);
}

const SC_ParagraphProperties& ParagraphPropertiesOf(SC_Story& story, const SC_Paragraph& p)
{
    return *story.ParagraphPropertyTable().Retrieve(p.PropertiesIndex());
}

// The story's tables as lines: per row "T level start length cells=a,b,c"
// with its boundaries, per paragraph "P start length level flags text"
// (flags: t in a table, c last of an inner cell, r row end).
std::string Describe(Scribent_DOM& document)
{
    SC_Story& story = document.MainTextStory();
    std::ostringstream out;
    for (auto it = story.TableRowList().begin(); it != story.TableRowList().end(); ++it)
    {
        const SC_TableRow& row = static_cast<const SC_TableRow&>(**it);
        const SC_TableProperties& t = *story.TablePropertiesTable().Retrieve(row.TablePropertiesIndex());
        const SC_ParagraphProperties& end = ParagraphPropertiesOf(story, row);
        out << "T " << end.GetTableNestingLevel() << " " << row.Anchor() << " " << row.NumChars() << " |";
        for (uint16_t i = 0; i < t.getNumCellsInRow(); ++i)
            out << " " << t.getLeftPositionOfCell(static_cast<uint8_t>(i));
        if (t.getNumCellsInRow())
            out << " " << t.getRightPositionOfCell(static_cast<uint8_t>(t.getNumCellsInRow() - 1));
        out << (end.getVeltrixObject()->getTableTrailerParagraph() ? " trailer" : "")
            << (end.getVeltrixObject()->getInnerTableTrailerParagraph() ? " inner-trailer" : "") << "\n";
    }
    for (auto it = story.TableCellList().begin(); it != story.TableCellList().end(); ++it)
        out << "C " << (*it)->Anchor() << " " << (*it)->NumChars() << "\n";
    for (auto it = story.ParagraphList().begin(); it != story.ParagraphList().end(); ++it)
    {
        const SC_Paragraph& p = static_cast<const SC_Paragraph&>(**it);
        const SC_ParagraphProperties& pp = ParagraphPropertiesOf(story, p);
        std::u16string text;
        for (uint32_t at = p.Anchor(); at + 1 < p.EndPos(); ++at)
            text += static_cast<char16_t>(story.GetDocText().GetChar(at));
        out << "P " << p.Anchor() << " " << p.NumChars() << " " << pp.GetTableNestingLevel() << " "
            << (pp.IsInTable() ? "t" : "-") << (pp.getVeltrixObject()->getInnerTableCell() ? "c" : "-") << " "
            << ORX::ToUtf8(reinterpret_cast<const unsigned short*>(text.data()), text.size()) << "\n";
    }
    return out.str();
}

std::string Tc(const std::string& text, const std::string& tcPr = "")
{
    return "<w:tc>" + (tcPr.empty() ? std::string() : "<w:tcPr>" + tcPr + "</w:tcPr>") + "<w:p><w:r><w:t>" + text +
           "</w:t></w:r></w:p></w:tc>";
}

std::string Grid(const std::vector<const char*>& widths)
{
    std::string g = "<w:tblGrid>";
    for (const char* w : widths)
        g += std::string("<w:gridCol w:w=\"") + w + "\"/>";
    return g + "</w:tblGrid>";
}

// Each row's boundaries (before and after the table's left position moves
// them) and each cell's preferred width as the grid, spans, grid columns
// skipped and cell widths give them.
TEST(DocxTables, CellBoundariesFromTheGrid)
{
    const std::string dir = zvtest::makeTempDir("zv-docxtablegrid");
    const std::string zeroMargin = "<w:tblPr><w:tblCellMar><w:left w:w=\"0\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr>";
    struct Case
    {
        std::string table;
        std::vector<std::string> rows;  // "a b c" boundaries
        std::vector<uint32_t> widths;   // preferred widths of the first row's cells
    };
    const Case cases[] = {
        // Spans 1 and 2 of 2000, 3000, 1000; a spanned cell keeps the width
        // of its first column as its preferred width.
        {zeroMargin + Grid({"2000", "3000", "1000"}) + "<w:tr>" + Tc("a") + Tc("b", "<w:gridSpan w:val=\"2\"/>") + "</w:tr>",
         {"0 2000 6000"}, {2000, 3000}},
        // One grid column skipped before the row.
        {zeroMargin + Grid({"2000", "3000", "1000"}) + "<w:tr><w:trPr><w:gridBefore w:val=\"1\"/></w:trPr>" + Tc("a") +
             Tc("b") + "</w:tr>",
         {"2000 5000 6000"}, {3000, 1000}},
        // More columns skipped than the grid has: the first cell takes them
        // all, the others nothing.
        {zeroMargin + Grid({"2000", "3000", "1000"}) + "<w:tr><w:trPr><w:gridBefore w:val=\"4\"/></w:trPr>" + Tc("a") +
             Tc("b") + Tc("c") + "</w:tr>",
         {"0 6000 6000 6000"}, {6000, 0, 0}},
        // No grid: the cells side by side at their widths in twips (a
        // percentage none).
        {zeroMargin + "<w:tr>" + Tc("a", "<w:tcW w:w=\"1440\" w:type=\"dxa\"/>") +
             Tc("b", "<w:tcW w:w=\"50\" w:type=\"pct\"/>") + Tc("c", "<w:tcW w:w=\"720\" w:type=\"dxa\"/>") + "</w:tr>",
         {"0 1440 1440 2160"}, {1440, 50, 720}},
        // A span past the grid stops at its last column; a span of 0 is 1.
        {zeroMargin + Grid({"1000", "1000"}) + "<w:tr>" + Tc("a", "<w:gridSpan w:val=\"1000\"/>") + "</w:tr><w:tr>" +
             Tc("b", "<w:gridSpan w:val=\"0\"/>") + Tc("c") + "</w:tr>",
         {"0 2000", "0 1000 2000"}, {1000}},
        // Widths beyond the boundaries' range held at 31,680 twips.
        {zeroMargin + Grid({"4294967295", "10"}) + "<w:tr>" + Tc("a") + Tc("b") + "</w:tr>", {"0 31680 31680"}, {31680, 0}},
        // The table's left position moves every boundary: in a package that
        // states no compatibility mode its indent 720 is to the first
        // cell's text, the left cell margin 108 in from its edge.
        {"<w:tblPr><w:tblInd w:w=\"720\" w:type=\"dxa\"/><w:tblCellMar><w:left w:w=\"108\" w:type=\"dxa\"/>"
         "</w:tblCellMar></w:tblPr>" +
             Grid({"1000", "2000"}) + "<w:tr>" + Tc("a") + Tc("b") + "</w:tr>",
         {"612 1612 3612"}, {1000, 2000}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string path = PackageWithBody(dir, "g" + std::to_string(n++) + ".docx",
                                                 "<w:tbl>" + c.table + "</w:tbl><w:p/>");
        std::unique_ptr<Scribent_DOM> document = Load(path);
        ASSERT_TRUE(document) << c.table;
        EXPECT_EQ("", zvwp::CheckInvariants(*document)) << c.table;
        SC_Story& story = document->MainTextStory();
        std::vector<std::string> rows;
        const SC_TableProperties* first = nullptr;
        for (auto it = story.TableRowList().begin(); it != story.TableRowList().end(); ++it)
        {
            const SC_TableProperties* t =
                story.TablePropertiesTable().Retrieve(static_cast<const SC_TableRow&>(**it).TablePropertiesIndex());
            first = first ? first : t;
            std::string b;
            for (uint16_t i = 0; i <= t->getNumCellsInRow(); ++i)
                b += (i ? " " : "") + std::to_string(i < t->getNumCellsInRow()
                                                         ? t->getLeftPositionOfCell(static_cast<uint8_t>(i))
                                                         : t->getRightPositionOfCell(static_cast<uint8_t>(i - 1)));
            rows.push_back(b);
        }
        EXPECT_EQ(c.rows, rows) << c.table;
        std::vector<uint32_t> widths;
        auto cell = story.TableCellList().begin();
        for (size_t i = 0; i < c.widths.size() && cell != story.TableCellList().end(); ++i, ++cell)
            widths.push_back(static_cast<const SC_TableCell&>(**cell).GetTableCellDesc()->GetPreferredCellWidth());
        EXPECT_EQ(c.widths, widths) << c.table;
        // Saved over itself, the table is written as it was read.
        const std::string out = path + ".saved.docx";
        Save(*document, out, path);
        const std::string diff = out + ".diff";
        if (c.table.find("tblGrid") == std::string::npos)
        {
            // Without a grid, one rebuilt from the boundaries is written
            // (before the first row).
            zvtest::runCommand({ZV_PYTHON, kChecks + "docx_roundtrip_check.py", path, out}, diff);
            EXPECT_EQ("missing /body[0]/tbl[0]/tr[1]/{http://schemas.openxmlformats.org/wordprocessingml/2006/main}tr "
                      "(found {http://schemas.openxmlformats.org/wordprocessingml/2006/main}tblGrid)\n"
                      "extra /body[0]/tbl[0]/tr\n",
                      zvtest::readFile(diff))
                << c.table;
        }
        else
            EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_roundtrip_check.py", path, out}, diff))
                << c.table << "\n" << zvtest::readFile(diff);
    }
}

// Rows, cells and paragraphs of tables with empty rows and cells, a cell
// ending with a nested table, rows of equal properties and a table nested
// two deep; written back as read.
TEST(DocxTables, RowsCellsAndNesting)
{
    const std::string dir = zvtest::makeTempDir("zv-docxtablenest");
    const std::string grid = Grid({"2000", "2000"});
    const std::string inner = "<w:tbl>" + grid + "<w:tr>" + Tc("i1") + Tc("i2") + "</w:tr></w:tbl>";
    const std::string body =
        "<w:p><w:r><w:t>x</w:t></w:r></w:p><w:tbl>" + grid +
        // A row without cells, a cell without content.
        "<w:tr></w:tr><w:tr>" + Tc("a") + "<w:tc></w:tc></w:tr>" +
        // A cell ending with a nested table; a row equal to the one before.
        "<w:tr><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p>" + inner + "</w:tc>" + Tc("c") + "</w:tr>" + "<w:tr>" +
        Tc("d") + Tc("e") + "</w:tr></w:tbl><w:p/>";
    const std::string path = PackageWithBody(dir, "nest.docx", body);
    std::unique_ptr<Scribent_DOM> document = Load(path);
    ASSERT_TRUE(document);
    EXPECT_EQ("", zvwp::CheckInvariants(*document));
    // The row without cells is kept whole before the next; the empty cell
    // has an empty paragraph; the cell ending with a nested table ends with
    // its last paragraph; the nested table's paragraphs are at level 2, the
    // last of each cell flagged, its row an inner row end. The default left
    // cell margin (108) moves the boundaries.
    EXPECT_EQ("T 1 2 3 | -108 1892 3892 trailer\n"
              "T 1 5 10 | -108 1892 3892 trailer\n"
              "T 2 7 6 | -108 1892 3892 inner-trailer\n"
              "T 1 15 4 | -108 1892 3892 trailer\n"
              "C 2 2\n"
              "C 4 1\n"
              "C 5 8\n"
              "C 7 3\n"
              "C 10 3\n"
              "C 13 2\n"
              "C 15 2\n"
              "C 17 2\n"
              "P 0 2 0 -- x\n"
              "P 2 2 1 t- a\n"
              "P 4 1 1 t- \n"
              "P 5 2 1 t- b\n"
              "P 7 3 2 tc i1\n"
              "P 10 3 2 tc i2\n"
              "P 13 2 1 t- c\n"
              "P 15 2 1 t- d\n"
              "P 17 2 1 t- e\n"
              "P 19 1 0 -- \n",
              Describe(*document));
    // The rows of equal properties share one entry (the first holds the
    // row kept before it).
    SC_Story& story = document->MainTextStory();
    std::vector<uint32_t> indexes;
    for (auto it = story.TableRowList().begin(); it != story.TableRowList().end(); ++it)
        indexes.push_back(static_cast<const SC_TableRow&>(**it).TablePropertiesIndex());
    ASSERT_EQ(4u, indexes.size());
    EXPECT_EQ(indexes[1], indexes[3]);
    EXPECT_NE(indexes[0], indexes[1]);
    EXPECT_NE(indexes[1], indexes[2]);
    const std::string out = path + ".saved.docx";
    Save(*document, out, path);
    // The empty cell comes back with the paragraph it was given.
    const std::string diff = out + ".diff";
    zvtest::runCommand({ZV_PYTHON, kChecks + "docx_roundtrip_check.py", path, out}, diff);
    EXPECT_EQ("extra /body[0]/tbl[1]/tr[2]/tc[1]/p\n", zvtest::readFile(diff));
    std::unique_ptr<Scribent_DOM> again = Load(out);
    ASSERT_TRUE(again);
    EXPECT_EQ(Describe(*document), Describe(*again));
}

// Rows inside custom-XML elements and content controls (nested too), and
// cells inside them, are read as the table's own rows and cells; the
// wrappers come back around them as read. A wrapper whose cells went
// after an edit is left out and the cells stay.
TEST(DocxTables, RowsAndCellsInsideWrappersReadThrough)
{
    const std::string dir = zvtest::makeTempDir("zv-docxtablewrap");
    const std::string body =
        "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>" + Grid({"1000", "1000", "1000"}) +
        // A custom-XML element around a row whose first two cells are in a
        // content control.
        "<w:customXml w:uri=\"urn:zv\" w:element=\"rows\"><w:customXmlPr><w:placeholder w:val=\"p\"/>"
        "</w:customXmlPr><w:tr><w:sdt><w:sdtPr><w:alias w:val=\"two\"/></w:sdtPr><w:sdtContent>" +
        Tc("a1") + Tc("b1") + "</w:sdtContent></w:sdt>" + Tc("c1") + "</w:tr></w:customXml>" +
        // A custom-XML element around a cell and a content control around
        // the next, with a bookmark among them.
        "<w:tr>" + Tc("a2") + "<w:customXml w:element=\"cells\"><w:bookmarkStart w:id=\"7\" w:name=\"m\"/>" + Tc("b2") +
        "<w:sdt><w:sdtPr><w:tag w:val=\"in\"/></w:sdtPr><w:sdtContent>" + Tc("c2") +
        "</w:sdtContent></w:sdt><w:bookmarkEnd w:id=\"7\"/></w:customXml></w:tr>" +
        // Content controls around rows, one inside the other.
        "<w:sdt><w:sdtPr><w:tag w:val=\"outer\"/></w:sdtPr><w:sdtContent><w:sdt><w:sdtPr><w:tag w:val=\"inner\"/>"
        "</w:sdtPr><w:sdtContent><w:tr>" + Tc("a3") + Tc("b3") + Tc("c3") + "</w:tr></w:sdtContent></w:sdt><w:tr>" +
        Tc("a4") + Tc("b4") + Tc("c4") + "</w:tr></w:sdtContent></w:sdt></w:tbl><w:p/>";
    const std::string path = PackageWithBody(dir, "wrapped.docx", body);
    std::unique_ptr<Scribent_DOM> document = Load(path);
    ASSERT_TRUE(document);
    EXPECT_EQ("", zvwp::CheckInvariants(*document));
    const std::string described = Describe(*document);
    EXPECT_EQ(0u, described.find("T 1 0 9 | -108 892 1892 2892 trailer\n"
                                 "T 1 9 9 | -108 892 1892 2892 trailer\n"
                                 "T 1 18 9 | -108 892 1892 2892 trailer\n"
                                 "T 1 27 9 | -108 892 1892 2892 trailer\n"))
        << described;
    EXPECT_NE(std::string::npos, described.find("P 12 3 1 t- b2\nP 15 3 1 t- c2\n")) << described;
    const std::string out = path + ".saved.docx";
    Save(*document, out, path);
    const std::string diff = out + ".diff";
    for (const std::vector<std::string>& check :
         {std::vector<std::string>{"docx_roundtrip_check.py", path, out, "--text"},
          std::vector<std::string>{"table_check.py", "docx", path, out},
          std::vector<std::string>{"docx_validate.py", path}, std::vector<std::string>{"docx_validate.py", out}})
    {
        std::vector<std::string> command = {ZV_PYTHON, kChecks + check[0]};
        command.insert(command.end(), check.begin() + 1, check.end());
        EXPECT_EQ(0, zvtest::runCommand(command, diff)) << check[0] << "\n" << zvtest::readFile(diff);
    }
    std::unique_ptr<Scribent_DOM> again = Load(out);
    ASSERT_TRUE(again);
    EXPECT_EQ(described, Describe(*again));
}

// Malformed and extreme tables: loaded, saved and loaded again the same,
// quickly and without a sanitizer report.
TEST(DocxTables, MalformedAndExtremeTables)
{
    const std::string dir = zvtest::makeTempDir("zv-docxtablebad");
    std::string wide = "<w:tbl><w:tblGrid>";
    for (int i = 0; i < 300; ++i)
        wide += "<w:gridCol w:w=\"100\"/>";
    wide += "</w:tblGrid><w:tr>";
    for (int i = 0; i < 300; ++i)
        wide += Tc("w" + std::to_string(i));
    wide += "</w:tr></w:tbl>";
    std::string deep = "<w:p/>";
    for (int i = 0; i < 200; ++i)
        deep = "<w:tbl><w:tr><w:tc>" + deep + "</w:tc></w:tr></w:tbl><w:p/>";
    std::string deepCell = Tc("d");
    for (int i = 0; i < 100; ++i)
        deepCell = "<w:sdt><w:sdtContent>" + deepCell + "</w:sdtContent></w:sdt>";
    struct Case
    {
        std::string body;
        uint32_t rows;
    };
    const Case cases[] = {
        // 300 cells: those past 255 kept whole after the last.
        {wide, 1},
        {"<w:tbl>" + Grid({"1000"}) + "<w:tr>" + Tc("a", "<w:gridSpan w:val=\"1000\"/>") + "</w:tr></w:tbl>", 1},
        {"<w:tbl>" + Grid({"4294967295", "4294967295"}) + "<w:tr>" + Tc("a") + Tc("b") + "</w:tr></w:tbl>", 1},
        // Nested 200 deep: the tables past 64 levels kept whole in their cell.
        {deep, 64},
        // A cell outside a row, a table without rows.
        {"<w:tbl>" + Grid({"1000"}) + Tc("stray") + "<w:tr>" + Tc("a") + "</w:tr></w:tbl>", 1},
        {"<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>" + Grid({"1000"}) + "</w:tbl>", 0},
        // Wrappers around cells: one without content, one around 300 cells
        // (those past 255 kept whole inside it), one 100 deep.
        {"<w:tbl>" + Grid({"1000"}) + "<w:tr><w:sdt><w:sdtPr/></w:sdt>" + Tc("a") + "</w:tr></w:tbl>", 1},
        {"<w:tbl>" + Grid({"100"}) + "<w:tr><w:customXml w:element=\"x\">" + wide.substr(wide.find("<w:tc>"), wide.find("</w:tr>") - wide.find("<w:tc>")) +
             "</w:customXml></w:tr></w:tbl>",
         1},
        {"<w:tbl>" + Grid({"1000"}) + "<w:tr>" + deepCell + "</w:tr></w:tbl>", 1},
        // Property values out of range or of no meaning.
        {"<w:tbl>" + Grid({"1000", "1000"}) + "<w:tr><w:trPr><w:trHeight w:val=\"99999999\"/><w:gridBefore w:val=\"-1\"/>"
         "</w:trPr>" + Tc("a", "<w:tcW w:w=\"x\" w:type=\"pct\"/><w:vMerge w:val=\"continue\"/><w:gridSpan w:val=\"0\"/>"
                               "<w:tcBorders><w:top w:val=\"single\" w:sz=\"-1\"/></w:tcBorders>") +
             "</w:tr></w:tbl>",
         1},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string path = PackageWithBody(dir, "b" + std::to_string(n++) + ".docx", c.body + "<w:p/>");
        std::unique_ptr<Scribent_DOM> document = Load(path);
        ASSERT_TRUE(document) << c.body.substr(0, 120);
        EXPECT_EQ("", zvwp::CheckInvariants(*document)) << c.body.substr(0, 120);
        EXPECT_EQ(c.rows, document->MainTextStory().TableRowList().size()) << c.body.substr(0, 120);
        const std::string out = path + ".saved.docx";
        Save(*document, out, path);
        // (lxml reads no document nested past 256 elements.)
        const std::string diff = out + ".diff";
        if (c.rows < 64)
        {
            EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_roundtrip_check.py", path, out}, diff))
                << c.body.substr(0, 120) << "\n" << zvtest::readFile(diff).substr(0, 2000);
        }
        std::unique_ptr<Scribent_DOM> again = Load(out);
        ASSERT_TRUE(again) << c.body.substr(0, 120);
        EXPECT_EQ(Describe(*document), Describe(*again)) << c.body.substr(0, 120);
    }
}

// The fixtures saved over themselves keep their main part whole; python3-docx
// and LibreOffice read the same tables from both.
TEST(DocxTables, FixturesSavedOverThemselves)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zv-docxtablefix");
    std::vector<std::string> outs;
    for (const char* file : {"tables-lo.docx", "tableprops-lo.docx", "tables-pd.docx", "tables-edit.docx", "tables-wrap.docx"})
    {
        std::unique_ptr<Scribent_DOM> document = Load(kData + file);
        ASSERT_TRUE(document) << file;
        EXPECT_EQ("", zvwp::CheckInvariants(*document)) << file;
        const std::string out = dir + "/" + file;
        Save(*document, out, kData + file);
        const std::string diff = out + ".diff";
        for (const std::vector<std::string>& check :
             {std::vector<std::string>{"docx_roundtrip_check.py", kData + file, out, "--text"},
              std::vector<std::string>{"check_saved.py", kData + file, out},
              std::vector<std::string>{"table_check.py", "docx", kData + file, out},
              std::vector<std::string>{"docx_validate.py", out}})
        {
            std::vector<std::string> command = {ZV_PYTHON, kChecks + check[0]};
            command.insert(command.end(), check.begin() + 1, check.end());
            EXPECT_EQ(0, zvtest::runCommand(command, diff)) << file << " " << check[0] << "\n" << zvtest::readFile(diff);
        }
        // A second save writes the same.
        std::unique_ptr<Scribent_DOM> again = Load(out);
        ASSERT_TRUE(again) << file;
        EXPECT_EQ(Describe(*document), Describe(*again)) << file;
        outs.push_back(out);
    }
    ZV_REQUIRE_TOOL("soffice");
    const char* files[] = {"tables-lo.docx", "tableprops-lo.docx", "tables-pd.docx", "tables-edit.docx", "tables-wrap.docx"};
    for (size_t i = 0; i < outs.size(); ++i)
    {
        const std::string diff = outs[i] + ".uno";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "table_check.py", "uno", kData + files[i], outs[i]}, diff))
            << files[i] << "\n" << zvtest::readFile(diff);
    }
}

// Tables of a .doc and of a document the engine built, saved as new
// packages: valid, and read by python3-docx and LibreOffice with their cells
// (the .doc's as LibreOffice reads the .doc: texts, column separators,
// heights, backgrounds, merges and border widths).
TEST(DocxTables, TablesOfOtherSourcesSavedAsDocx)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zv-docxtableother");
    const std::string word = ZV_SOURCE_DIR "/formats/word/tests/data/tables.doc";
    std::unique_ptr<Scribent_DOM> doc = ORX::WrdFilter::DocLoad(word);
    ASSERT_TRUE(doc);
    const std::string fromDoc = dir + "/tables.docx";
    Save(*doc, fromDoc, std::string());
    std::unique_ptr<Scribent_DOM> built =
        zvwp::DocumentBuilder()
            .Paragraph("before")
            .TableOf({{zvwp::Cell("a1", zvwp::kMergeFirst), zvwp::Cell("b1")},
                      {zvwp::Cell("", zvwp::kMergeGoesOn), zvwp::Cell("b2", zvwp::kNotMerged, {{zvwp::Cell("n1"), zvwp::Cell("n2")}})}})
            .Paragraph("after")
            .Build();
    const std::string fromEngine = dir + "/built.docx";
    Save(*built, fromEngine, std::string());
    for (const std::string& f : {fromDoc, fromEngine})
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_validate.py", f}, f + ".valid"))
            << f << "\n" << zvtest::readFile(f + ".valid");
    const std::string out = dir + "/out";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, docx\n"
                                     "def walk(ts, d):\n"
                                     "    for t in ts:\n"
                                     "        for r in t.rows:\n"
                                     "            print(d + '|'.join(c.text.replace('\\n', '/') for c in r.cells))\n"
                                     "            for c in r.cells:\n"
                                     "                walk(c.tables, d + '  ')\n"
                                     "walk(docx.Document(sys.argv[1]).tables, '')\n",
                                     fromEngine},
                                    out));
    // The merged cell as python3-docx shows merges (its text in both rows),
    // the nested table in its cell.
    EXPECT_EQ("a1|b1\n"
              "a1|b2\n"
              "  n1|n2\n",
              zvtest::readFile(out));
    ZV_REQUIRE_TOOL("soffice");
    const std::string uno = dir + "/uno";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "table_check.py", "uno", word, fromDoc}, uno))
        << zvtest::readFile(uno);
}

// Each row's boundaries and the grid columns it leaves empty before and
// after it, "|" between rows: "1892,4892 before=1 after=0|...".
std::string RowEdges(Scribent_DOM& document)
{
    SC_Story& story = document.MainTextStory();
    std::string out;
    for (auto it = story.TableRowList().begin(); it != story.TableRowList().end(); ++it)
    {
        const SC_TableRow& row = static_cast<const SC_TableRow&>(**it);
        const SC_TableProperties& t = *story.TablePropertiesTable().Retrieve(row.TablePropertiesIndex());
        out += out.empty() ? "" : "|";
        for (uint16_t i = 0; i < t.getNumCellsInRow(); ++i)
            out += std::to_string(t.getLeftPositionOfCell(static_cast<uint8_t>(i))) + ",";
        if (t.getNumCellsInRow())
            out += std::to_string(t.getRightPositionOfCell(static_cast<uint8_t>(t.getNumCellsInRow() - 1)));
        out += " before=" + std::to_string(t.getGridBefore()) + " after=" + std::to_string(t.getGridAfter());
    }
    return out;
}

// Tables of lines of odd and even sizes (w:sz in eighths of a point), saved
// as a .doc and the .doc as a package: each size comes through as it was
// given, into the engine, the .doc and the package again, and is drawn in
// whole twips (an odd size is a half twip over, as LibreOffice draws it). Through
// twips an odd size lost an eighth: 11 became 10, 1 no line at all.
TEST(DocxTables, LineSizesKeptThroughADoc)
{
    const std::string dir = zvtest::makeTempDir("zvtest-docx-linesizes");
    const struct
    {
        int size;
        uint32_t drawn;
    } sizes[] = {{1, 2}, {2, 5}, {3, 7}, {5, 12}, {11, 27}, {12, 30}, {24, 60}, {47, 117}, {96, 240}};
    std::string body;
    for (const auto& c : sizes)
    {
        const std::string sz = std::to_string(c.size);
        std::string lines;
        for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
            lines += std::string("<w:") + side + " w:val=\"single\" w:sz=\"" + sz + "\" w:space=\"0\" w:color=\"000000\"/>";
        body += "<w:tbl><w:tblPr><w:tblBorders>" + lines + "</w:tblBorders></w:tblPr>" + Grid({"2000", "2000"}) +
                "<w:tr>" + Tc("s" + sz) + Tc("t" + sz) + "</w:tr></w:tbl><w:p/>";
    }
    std::unique_ptr<Scribent_DOM> package = Load(PackageWithBody(dir, "sizes.docx", body));
    ASSERT_TRUE(package);
    FILE* f = std::fopen((dir + "/sizes.doc").c_str(), "w+b");
    ASSERT_NE(nullptr, f);
    ORX::WrdFilter::DocSave(*package, f, std::string(), ORX::zvstring());
    std::fclose(f);
    std::unique_ptr<Scribent_DOM> doc = ORX::WrdFilter::DocLoad(dir + "/sizes.doc");
    ASSERT_TRUE(doc);
    Save(*doc, dir + "/sizes-saved.docx", std::string());
    std::unique_ptr<Scribent_DOM> back = Load(dir + "/sizes-saved.docx");
    ASSERT_TRUE(back);
    for (Scribent_DOM* document : {package.get(), doc.get(), back.get()})
    {
        SC_Story& story = document->MainTextStory();
        std::vector<const SC_TableProperties*> rows;
        for (auto it = story.TableRowList().begin(); it != story.TableRowList().end(); ++it)
            rows.push_back(story.TablePropertiesTable().Retrieve(static_cast<const SC_TableRow&>(**it).TablePropertiesIndex()));
        ASSERT_EQ(sizeof sizes / sizeof sizes[0], rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
        {
            SCOPED_TRACE(std::string(document == package.get() ? "package" : document == doc.get() ? ".doc" : "again") +
                         " sz " + std::to_string(sizes[i].size));
            // The row's first cell's top and right lines (the .doc keeps the
            // table's lines in its cells).
            const ORX::Smart_ptr<SC_TableCellDescriptor> cell =
                const_cast<SC_TableProperties*>(rows[i])->getTableCellDescriptorPtr(0);
            ASSERT_TRUE(cell);
            const ORX::Smart_ptr<SC_Border> top = document == package.get() ? rows[i]->getBorder_Top() : cell->GetBorder_Top();
            const ORX::Smart_ptr<SC_Border> right =
                document == package.get() ? rows[i]->getBorder_InsideV() : cell->GetBorder_Right();
            for (const ORX::Smart_ptr<SC_Border>& line : {top, right})
            {
                ASSERT_TRUE(line);
                EXPECT_EQ(static_cast<uint32_t>(sizes[i].size), line->GetWidthInEighths());
                EXPECT_EQ(sizes[i].drawn, line->GetWidth());
            }
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Tables whose rows start or end at different edges (grid columns skipped
// before or after a row), saved as a .doc and that .doc as a new package:
// the package's rows start and end where the .doc's do, measured from the
// table's leftmost edge, with the columns skipped stated; LibreOffice draws
// every cell's text of the package where it draws the .doc's.
TEST(DocxTables, RowsOfDifferentEdgesOfADocKeepThemInTheDocx)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zv-docxtableedges");
    const std::string section = "<w:p/><w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" "
                                "w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\" w:header=\"720\" w:footer=\"720\" "
                                "w:gutter=\"0\"/></w:sectPr>";
    const auto skip = [](int before, int after) {
        std::string pr = "<w:trPr>";
        if (before)
            pr += "<w:gridBefore w:val=\"" + std::to_string(before) + "\"/>";
        if (after)
            pr += "<w:gridAfter w:val=\"" + std::to_string(after) + "\"/>";
        return pr + "</w:trPr>";
    };
    const auto w = [](const char* twips) { return std::string("<w:tcW w:w=\"") + twips + "\" w:type=\"dxa\"/>"; };
    const struct
    {
        const char* name;
        std::string table;
        const char* edges; // of the package read back (the .doc's, with the columns skipped)
    } cases[] = {
        {"inset first row",
         Grid({"2000", "3000"}) + "<w:tr>" + skip(1, 0) + Tc("Inset", w("3000")) + "</w:tr><w:tr>" +
             Tc("Left", w("2000")) + Tc("Right", w("3000")) + "</w:tr>",
         "1892,4892 before=1 after=0|-108,1892,4892 before=0 after=0"},
        {"short second row",
         Grid({"2000", "3000"}) + "<w:tr>" + Tc("Wide", w("2000")) + Tc("Wider", w("3000")) + "</w:tr><w:tr>" +
             skip(0, 1) + Tc("Short", w("2000")) + "</w:tr>",
         "-108,1892,4892 before=0 after=0|-108,1892 before=0 after=1"},
        {"rows overlapping",
         Grid({"2000", "3000", "1000"}) + "<w:tr>" + skip(0, 1) + Tc("First", w("2000")) + Tc("Second", w("3000")) +
             "</w:tr><w:tr>" + skip(1, 0) + Tc("Third", w("3000")) + Tc("Fourth", w("1000")) + "</w:tr>",
         "-108,1892,4892 before=0 after=1|1892,4892,5892 before=1 after=0"},
    };
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k)
    {
        const auto& c = cases[k];
        SCOPED_TRACE(c.name);
        const std::string stem = dir + "/case" + std::to_string(k);
        std::unique_ptr<Scribent_DOM> package =
            Load(PackageWithBody(dir, "case" + std::to_string(k) + ".docx", "<w:tbl><w:tblPr/>" + c.table + "</w:tbl>" + section));
        ASSERT_TRUE(package);
        FILE* f = std::fopen((stem + ".doc").c_str(), "w+b");
        ASSERT_NE(nullptr, f);
        ORX::WrdFilter::DocSave(*package, f, std::string(), ORX::zvstring());
        std::fclose(f);
        std::unique_ptr<Scribent_DOM> doc = ORX::WrdFilter::DocLoad(stem + ".doc");
        ASSERT_TRUE(doc);
        Save(*doc, stem + "-saved.docx", std::string());
        std::unique_ptr<Scribent_DOM> back = Load(stem + "-saved.docx");
        ASSERT_TRUE(back);
        EXPECT_EQ(c.edges, RowEdges(*back));
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_validate.py", stem + "-saved.docx"}, stem + ".valid"))
            << zvtest::readFile(stem + ".valid");
    }
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k)
    {
        const std::string stem = dir + "/case" + std::to_string(k);
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "table_edges_check.py", stem + "-lo", stem + ".doc",
                                         stem + "-saved.docx"},
                                        stem + ".lo"))
            << cases[k].name << "\n" << zvtest::readFile(stem + ".lo");
    }
}

// The main text of a .doc as the Word reader gives it.
std::u16string WordMainText(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return u"(no file)";
    WrdBinaryReader reader;
    std::u16string out;
    if (reader.start(f, static_cast<const unsigned short*>(nullptr)) == 0)
    {
        WrdText piece(eMainText, 0, 0);
        piece.text.m_tag = 0;
        piece.text.allocBuffer(4096, true);
        for (;;)
        {
            piece.text.m_length = 0;
            reader.read(piece);
            if (piece.text.m_length == 0)
                break;
            if (piece.text.m_encoding != CharacterEncoding_utf16)
                piece.text.convert(CharacterEncoding_utf16);
            const unsigned short* units = reinterpret_cast<const unsigned short*>(piece.text.m_pBuffer);
            out.append(units, units + piece.text.m_length);
            piece.text.m_tag += static_cast<int32_t>(piece.text.m_length);
        }
        reader.finish();
    }
    std::fclose(f);
    return out;
}

// A package whose body ends with a table, saved as a .doc: an empty
// paragraph follows the last row end, as Word's files end (a .doc text that
// ends with the row end is no table to LibreOffice); the .doc loads and saves
// again as it was, and the package's document is as before the save.
TEST(DocxTables, BodyEndingWithATableSavedAsDoc)
{
    const std::string dir = zvtest::makeTempDir("zv-docxtablelast");
    std::unique_ptr<Scribent_DOM> package =
        Load(PackageWithBody(dir, "last.docx",
                             "<w:p><w:r><w:t>before</w:t></w:r></w:p><w:tbl><w:tblPr/>" + Grid({"2000", "3000"}) +
                                 "<w:tr>" + Tc("a") + Tc("b") + "</w:tr></w:tbl><w:sectPr/>"));
    ASSERT_TRUE(package);
    const std::string before = Describe(*package);
    const std::string doc = dir + "/last.doc", again = dir + "/again.doc";
    FILE* f = std::fopen(doc.c_str(), "w+b");
    ASSERT_NE(nullptr, f);
    ORX::WrdFilter::DocSave(*package, f, std::string(), ORX::zvstring());
    std::fclose(f);
    EXPECT_EQ(before, Describe(*package));
    EXPECT_EQ(u"before\ra\x07" u"b\x07\x07\r", WordMainText(doc));
    std::unique_ptr<Scribent_DOM> loaded = ORX::WrdFilter::DocLoad(doc);
    ASSERT_TRUE(loaded);
    f = std::fopen(again.c_str(), "w+b");
    ASSERT_NE(nullptr, f);
    ORX::WrdFilter::DocSave(*loaded, f, doc, ORX::zvstring());
    std::fclose(f);
    EXPECT_EQ(WordMainText(doc), WordMainText(again));

    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/engines/wordprocessing/filters/tests/lo_tables.py",
                                     dir, doc},
                                    dir + "/log.txt", 600))
        << zvtest::readFile(dir + "/log.txt");
    EXPECT_EQ("== main\nT 1 2|a|b\n== headers\n", zvtest::readFile(dir + "/last.tables"));
    zvtest::runCommand({"rm", "-rf", dir});
}

// A table the engine built, its rows of a table style that gives shading,
// inner borders and an exact row height, one row with its own top border
// and one cell with its own background, saved as a new package: the rows
// are written with their style's properties under their own, and
// LibreOffice reads the heights, backgrounds, borders and the vertical merge
// from it.
TEST(DocxTables, EngineTableOfAStyleSavedAsDocx)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zv-docxtablestyle");
    std::unique_ptr<Scribent_DOM> built =
        zvwp::DocumentBuilder()
            .Paragraph("before")
            .TableOf({{zvwp::Cell("a1", zvwp::kMergeFirst), zvwp::Cell("b1")},
                      {zvwp::Cell("", zvwp::kMergeGoesOn), zvwp::Cell("b2")}})
            .Paragraph("after")
            .Build();
    SC_StyleTable& styles = *built->GetStyleTable();
    ORX::Smart_ptr<SC_Style> style = styles.AddStyle();
    const uint32_t index = styles.GetStyleCount() - 1;
    style->SetStyleType(3);
    style->setDefined();
    ORX::Smart_ptr<SC_TableProperties> look = style->GetTableProperties();
    look->setShadingColor(SC_Color(0xD9, 0xE2, 0xF3, 0xFF));
    look->setRowHeight(0, 600);
    look->setTableAlignment(1);
    const auto line = [](const ORX::Smart_ptr<SC_Border>& from, uint32_t twips, const SC_Color& colour) {
        from->SetStyle(1);
        from->SetWidth(twips);
        from->SetColor(colour);
        return from;
    };
    look->setBorder_InsideH(line(look->getBorder_InsideH(), 30, SC_Color(0, 0, 0xFF, 0xFF)));
    SC_Story& story = built->MainTextStory();
    bool first = true;
    for (auto it = story.TableRowList().begin(); it != story.TableRowList().end(); ++it, first = false)
    {
        SC_TableRow& row = static_cast<SC_TableRow&>(**it);
        ORX::Smart_ptr<SC_TableProperties> own(story.TablePropertiesTable().Retrieve(row.TablePropertiesIndex())->Clone());
        own->SetBaseStyleIndex(index);
        if (first)
            own->setBorder_Top(line(own->getBorder_Top(), 60, SC_Color(0xFF, 0, 0, 0xFF)));
        row.SetTablePropertiesIndex(story.TablePropertiesTable().Attach(*own));
    }
    // The second cell of the first row (a1, b1, then the merged cell's
    // empty paragraph, b2).
    auto cell = story.TableCellList().begin();
    ++cell;
    static_cast<SC_TableCell&>(**cell).GetTableCellDesc()->SetShadingBGColor(SC_Color(0xFF, 0xC0, 0, 0xFF));
    const std::string out = dir + "/styled.docx";
    Save(*built, out, std::string());
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_validate.py", out}, out + ".valid"))
        << zvtest::readFile(out + ".valid");
    const std::string written = dir + "/written";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "x = zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode()\n"
                                     "x = x[x.index('<w:tblPr>'):x.index('</w:tblPr>')]\n"
                                     "print('fill=\"D9E2F3\"' in x, '<w:jc w:val=\"center\"' in x, 'w:tblStyle' in x)\n",
                                     out},
                                    written));
    EXPECT_EQ("True True False\n", zvtest::readFile(written));
    ZV_REQUIRE_TOOL("soffice");
    const std::string facts = dir + "/facts";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "table_check.py", "facts", out}, facts))
        << zvtest::readFile(facts);
    // The style's centring and exact height, the row's own top border
    // (3 pt), the cell's own background, the merge. (LibreOffice shows no
    // table-wide shading; it is in the table's properties.)
    EXPECT_EQ("t0 rows=2\n"
              "t0 back=FFFFFF orient=2\n"
              "t0/r0 separators 0.500\n"
              "t0/r0 height auto=False 1058\n"
              "t0/r1 separators 0.500\n"
              "t0/r1 height auto=False 1058\n"
              "t0/A1 'a1' back=FFFFFF span=2\n"
              "t0/A1 borders 106,18,18,18\n"
              "t0/B1 'b1' back=FFC000 span=1\n"
              "t0/B1 borders 106,18,18,18\n"
              "t0/B2 'b2' back=FFFFFF span=1\n"
              "t0/B2 borders 18,18,18,18\n",
              zvtest::readFile(facts));
}

// A position inside the (last) paragraph of the story whose text is the
// given one: past its first character; 0 when there is none.
uint32_t InsideParagraph(SC_Story& story, const std::string& wanted)
{
    uint32_t at = 0;
    for (auto it = story.ParagraphList().begin(); it != story.ParagraphList().end(); ++it)
    {
        const SC_Paragraph& paragraph = static_cast<const SC_Paragraph&>(**it);
        std::string text;
        for (uint32_t i = paragraph.Anchor(); i + 1 < paragraph.EndPos(); ++i)
            text += static_cast<char>(story.GetDocText().GetChar(i));
        if (text == wanted)
            at = paragraph.Anchor() + 1;
    }
    return at;
}

// The text of a styled table's cells takes what the table's style sets for
// runs (python-docx's "Light Shading Accent 1": its accent colour) above the
// document's defaults and below the paragraph's style ("Quote": black,
// italic), a character style ("Subtle Emphasis": grey) and the run's own
// colour; text outside the table and in a table of a style that sets no run
// properties ("Table Grid") keeps the automatic colour; "Dark List Accent 1"
// gives its text white, drawn on the accent fill of its cells.
TEST(DocxTables, CellTextTakesTheTableStyleRunProperties)
{
    ZV_REQUIRE_TOOL("python3-docx");
    const std::string dir = zvtest::makeTempDir("zv-docxtablerun");
    const auto p = [](const std::string& text, const std::string& pPr = "", const std::string& rPr = "") {
        return "<w:p>" + (pPr.empty() ? std::string() : "<w:pPr>" + pPr + "</w:pPr>") + "<w:r>" +
               (rPr.empty() ? std::string() : "<w:rPr>" + rPr + "</w:rPr>") + "<w:t>" + text + "</w:t></w:r></w:p>";
    };
    const std::string shaded =
        "<w:tbl><w:tblPr><w:tblStyle w:val=\"LightShading-Accent1\"/></w:tblPr>" + Grid({"3000", "3000"}) +
        "<w:tr><w:tc>" + p("tinted") + p("quoted", "<w:pStyle w:val=\"Quote\"/>") + "</w:tc><w:tc>" +
        p("subtle", "", "<w:rStyle w:val=\"SubtleEmphasis\"/>") + p("red", "", "<w:color w:val=\"FF0000\"/>") +
        "</w:tc></w:tr></w:tbl>";
    const std::string grid = "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/></w:tblPr>" + Grid({"3000"}) +
                             "<w:tr><w:tc>" + p("grid") + "</w:tc></w:tr></w:tbl>";
    const std::string dark = "<w:tbl><w:tblPr><w:tblStyle w:val=\"DarkList-Accent1\"/></w:tblPr>" + Grid({"3000"}) +
                             "<w:tr><w:tc>" + p("dark") + "</w:tc></w:tr></w:tbl>";
    const std::string path = PackageWithBody(dir, "runs.docx",
                                             p("before") + shaded + p("between") + grid + p("then") + dark + p("after"));
    std::unique_ptr<Scribent_DOM> document = Load(path);
    ASSERT_TRUE(document);
    SC_Story& story = document->MainTextStory();
    const struct
    {
        const char* text;
        uint32_t color;
        bool italic;
    } cases[] = {{"before", 0, false}, {"tinted", 0x365F91, false}, {"quoted", 0x000000, true},
                 {"subtle", 0x808080, true}, {"red", 0xFF0000, false}, {"between", 0, false},
                 {"grid", 0, false},   {"dark", 0xFFFFFF, false}, {"after", 0, false}};
    for (const auto& c : cases)
    {
        const uint32_t at = InsideParagraph(story, c.text);
        ASSERT_NE(0u, at) << c.text;
        ORX::Smart_ptr<SC_CharacterProperties> resolved;
        uint32_t length = 0;
        bool inserted = false, deleted = false;
        SC_RunResolver::ResolveChars(*document, 0, at, resolved, length, inserted, deleted);
        ASSERT_TRUE(resolved) << c.text;
        ORX::Smart_ptr<SC_CharacterProperties> shown(resolved->Clone());
        SC_RunResolver::setCharDefaults(*document, *shown);
        EXPECT_EQ(c.color, shown->GetFontColor().HexValue()) << c.text;
        EXPECT_EQ(c.italic, shown->GetItalic() == kPropsOn) << c.text;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// The fill python-docx's table styles give their cells, as LibreOffice draws
// them: the style's own (every cell of "Dark List"), its first row's over it
// (black for "Dark List", the accent for "Light List"'s header) and none for
// a style without fills ("Table Grid") or a body cell of "Light List".
TEST(DocxTables, CellsTakeTheTableStyleFill)
{
    ZV_REQUIRE_TOOL("python3-docx");
    const std::string dir = zvtest::makeTempDir("zv-docxtablefill");
    const auto table = [](const char* style, const char* first, const char* second) {
        const auto cell = [](const char* text) { return "<w:tc><w:p><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p></w:tc>"; };
        return "<w:tbl><w:tblPr><w:tblStyle w:val=\"" + std::string(style) +
               "\"/><w:tblLook w:firstRow=\"1\" w:lastRow=\"0\" w:firstColumn=\"0\" w:lastColumn=\"0\" "
               "w:noHBand=\"1\" w:noVBand=\"1\"/></w:tblPr>" +
               Grid({"3000"}) + "<w:tr>" + cell(first) + "</w:tr><w:tr>" + cell(second) + "</w:tr></w:tbl><w:p/>";
    };
    const std::string path = PackageWithBody(dir, "fills.docx",
                                             table("DarkList-Accent1", "darkhead", "darkbody") +
                                                 table("LightList-Accent1", "listhead", "listbody") +
                                                 table("TableGrid", "gridhead", "gridbody"));
    std::unique_ptr<Scribent_DOM> document = Load(path);
    ASSERT_TRUE(document);
    SC_Story& story = document->MainTextStory();
    const SC_StyleTable* styles = document->GetStyleTable();
    ASSERT_TRUE(styles);
    const struct
    {
        const char* text;
        bool filled;
        uint32_t rgb;
    } cases[] = {{"darkhead", true, 0x000000}, {"darkbody", true, 0x4F81BD}, {"listhead", true, 0x4F81BD},
                 {"listbody", false, 0},       {"gridhead", false, 0},       {"gridbody", false, 0}};
    for (const auto& c : cases)
    {
        const uint32_t at = InsideParagraph(story, c.text);
        ASSERT_NE(0u, at) << c.text;
        WrdShading fill;
        const bool filled = styles->GetCellFill(SC_TablePropsRetriever::GetCellStyleAt(*document, 0, at), fill);
        EXPECT_EQ(c.filled, filled) << c.text;
        if (c.filled && filled)
        {
            const CsColour& shown = fill.getDominantColor();
            EXPECT_EQ(c.rgb, (uint32_t(shown.red) << 16) | (uint32_t(shown.green) << 8) | shown.blue) << c.text;
        }
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// The bands of a table's style, as its look asks for them: python-docx's
// "Medium Shading 1 Accent 1" fills its odd row bands (the first row under
// the header, then every other) and its odd column bands (under a first
// column it marks, the second, fourth, ...); the header row keeps its own
// fill over the bands. A style of bands of two rows and of bold and italic
// band text (added to the package's styles) bands by two and gives its
// odd bands' cells that text.
TEST(DocxTables, CellsTakeTheTableStyleBands)
{
    ZV_REQUIRE_TOOL("python3-docx");
    const std::string dir = zvtest::makeTempDir("zv-docxtableband");
    // Rows of cells named row-column after the table's tag.
    const auto table = [](const std::string& tag, const char* style, const char* look, int rows, int columns) {
        std::string xml = "<w:tbl><w:tblPr><w:tblStyle w:val=\"" + std::string(style) + "\"/>" + look + "</w:tblPr>" +
                          Grid(std::vector<const char*>(static_cast<size_t>(columns), "2000"));
        for (int r = 0; r < rows; ++r)
        {
            xml += "<w:tr>";
            for (int c = 0; c < columns; ++c)
                xml += "<w:tc><w:p><w:r><w:t>" + tag + std::to_string(r) + std::to_string(c) + "</w:t></w:r></w:p></w:tc>";
            xml += "</w:tr>";
        }
        return xml + "</w:tbl><w:p/>";
    };
    const char* rowBands = "<w:tblLook w:firstRow=\"1\" w:lastRow=\"0\" w:firstColumn=\"0\" w:lastColumn=\"0\" "
                           "w:noHBand=\"0\" w:noVBand=\"1\"/>";
    const char* columnBands = "<w:tblLook w:firstRow=\"0\" w:lastRow=\"0\" w:firstColumn=\"1\" w:lastColumn=\"0\" "
                              "w:noHBand=\"1\" w:noVBand=\"0\"/>";
    const char* noBands = "<w:tblLook w:firstRow=\"1\" w:lastRow=\"0\" w:firstColumn=\"0\" w:lastColumn=\"0\" "
                          "w:noHBand=\"1\" w:noVBand=\"1\"/>";
    // Column bands over a row that leaves out its first grid column and a
    // row whose first cell spans two: the column left out counts as a cell,
    // the spanning cell once (as LibreOffice lays them out).
    const auto cell = [](const std::string& text, const char* properties) {
        return "<w:tc>" + std::string(properties) + "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:tc>";
    };
    const std::string grid =
        "<w:tbl><w:tblPr><w:tblStyle w:val=\"BandsOfTwo\"/><w:tblLook w:firstRow=\"0\" w:lastRow=\"0\" "
        "w:firstColumn=\"0\" w:lastColumn=\"0\" w:noHBand=\"1\" w:noVBand=\"0\"/></w:tblPr>" +
        Grid({"2000", "2000", "2000", "2000"}) + "<w:tr><w:trPr><w:gridBefore w:val=\"1\"/></w:trPr>" +
        cell("g01", "") + cell("g02", "") + cell("g03", "") + "</w:tr><w:tr>" +
        cell("g10", "<w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr>") + cell("g12", "") + cell("g13", "") +
        "</w:tr></w:tbl><w:p/>";
    const std::string path = PackageWithBody(dir, "bands.docx",
                                             table("h", "MediumShading1-Accent1", rowBands, 5, 1) +
                                                 table("v", "MediumShading1-Accent1", columnBands, 1, 5) +
                                                 table("n", "MediumShading1-Accent1", noBands, 3, 1) +
                                                 table("t", "BandsOfTwo", rowBands, 6, 1) +
                                                 table("u", "BandsOfTwo", columnBands, 1, 4) + grid);
    // The style of two-row bands, in the package's styles.
    const std::string style =
        "<w:style w:type=\"table\" w:styleId=\"BandsOfTwo\"><w:name w:val=\"Bands of two\"/>"
        "<w:tblPr><w:tblStyleRowBandSize w:val=\"2\"/><w:tblStyleColBandSize w:val=\"1\"/></w:tblPr>"
        "<w:tblStylePr w:type=\"band1Horz\"><w:rPr><w:b/></w:rPr><w:tcPr><w:shd w:val=\"clear\" w:color=\"auto\" "
        "w:fill=\"00FF00\"/></w:tcPr></w:tblStylePr>"
        "<w:tblStylePr w:type=\"band2Horz\"><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:tcPr><w:shd "
        "w:val=\"clear\" w:color=\"auto\" w:fill=\"0000FF\"/></w:tcPr></w:tblStylePr>"
        "<w:tblStylePr w:type=\"band1Vert\"><w:rPr><w:i/></w:rPr></w:tblStylePr></w:style>";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile, os\n"
                                     "src = zipfile.ZipFile(sys.argv[1])\n"
                                     "out = zipfile.ZipFile(sys.argv[1] + '.new', 'w', zipfile.ZIP_DEFLATED)\n"
                                     "for i in src.infolist():\n"
                                     "    data = src.read(i.filename)\n"
                                     "    if i.filename == 'word/styles.xml':\n"
                                     "        data = data.replace(b'</w:styles>', sys.argv[2].encode() + b'</w:styles>')\n"
                                     "    out.writestr(i, data)\n"
                                     "out.close()\n"
                                     "os.replace(sys.argv[1] + '.new', sys.argv[1])\n",
                                     path, style}));
    std::unique_ptr<Scribent_DOM> document = Load(path);
    ASSERT_TRUE(document);
    SC_Story& story = document->MainTextStory();
    const SC_StyleTable* styles = document->GetStyleTable();
    ASSERT_TRUE(styles);
    const uint32_t none = 0xFFFFFFFF, accent = 0x4F81BD, band = 0xD3DFEE, green = 0x00FF00, blue = 0x0000FF;
    // centred: the even row band's paragraphs of "Bands of two".
    const struct
    {
        const char* text;
        uint32_t fill;
        bool bold, italic, centred;
    } cases[] = {{"h00", accent, true, false, false}, {"h10", band, false, false, false},
                 {"h20", none, false, false, false},  {"h30", band, false, false, false},
                 {"h40", none, false, false, false},  {"v00", none, true, false, false},
                 {"v01", band, false, false, false},  {"v02", none, false, false, false},
                 {"v03", band, false, false, false},  {"v04", none, false, false, false},
                 {"n00", accent, true, false, false}, {"n10", none, false, false, false},
                 {"n20", none, false, false, false},  {"t00", none, false, false, false},
                 {"t10", green, true, false, false},  {"t20", green, true, false, false},
                 {"t30", blue, false, false, true},   {"t40", blue, false, false, true},
                 {"t50", green, true, false, false},  {"u00", none, false, false, false},
                 {"u01", none, false, true, false},   {"u02", none, false, false, false},
                 {"u03", none, false, true, false},   {"g01", none, false, false, false},
                 {"g02", none, false, true, false},   {"g03", none, false, false, false},
                 {"g10", none, false, true, false},   {"g12", none, false, false, false},
                 {"g13", none, false, true, false}};
    for (const auto& c : cases)
    {
        const uint32_t at = InsideParagraph(story, c.text);
        ASSERT_NE(0u, at) << c.text;
        WrdShading fill;
        uint32_t shown = none;
        if (styles->GetCellFill(SC_TablePropsRetriever::GetCellStyleAt(*document, 0, at), fill))
        {
            const CsColour& colour = fill.getDominantColor();
            shown = (uint32_t(colour.red) << 16) | (uint32_t(colour.green) << 8) | colour.blue;
        }
        EXPECT_EQ(c.fill, shown) << c.text;
        ORX::Smart_ptr<SC_CharacterProperties> resolved;
        uint32_t length = 0;
        bool inserted = false, deleted = false;
        SC_RunResolver::ResolveChars(*document, 0, at, resolved, length, inserted, deleted);
        ASSERT_TRUE(resolved) << c.text;
        EXPECT_EQ(c.bold, resolved->GetBold() == kPropsOn) << c.text;
        EXPECT_EQ(c.italic, resolved->GetItalic() == kPropsOn) << c.text;
        const ORX::Smart_ptr<SC_Paragraph> paragraph = story.ParagraphList().GetParagraphFromTextOffset(at);
        ASSERT_TRUE(paragraph) << c.text;
        const ORX::Smart_ptr<SC_ParagraphProperties> layout = styles->Resolve(
            *SC_ParaPropsRetriever::GetProperties(*document, 0, *paragraph),
            SC_TablePropsRetriever::GetCellStyleAt(*document, 0, at));
        EXPECT_EQ(c.centred ? 1u : 0u, layout->GetJustification()) << c.text;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace table_import_test

namespace table_import_test {

// The paragraphs of a table's cells resolve against the table's style
// (python-docx's "Table Grid": no space after, single lines) above the
// document's defaults (10 points after, 1.15 lines) and below their own
// formatting; paragraphs outside the table, and a table of no style, keep
// the defaults. The file is saved as it was read: no cell paragraph gains
// the style's spacing as its own.
TEST(DocxTables, CellParagraphsTakeTheTableStyle)
{
    ZV_REQUIRE_TOOL("python3-docx");
    const std::string dir = zvtest::makeTempDir("zv-docxtablestyle");
    const auto p = [](const std::string& text, const std::string& pPr = "") {
        return "<w:p>" + (pPr.empty() ? std::string() : "<w:pPr>" + pPr + "</w:pPr>") + "<w:r><w:t>" + text +
               "</w:t></w:r></w:p>";
    };
    const std::string table = "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/></w:tblPr>" + Grid({"3000", "3000"}) +
                              "<w:tr><w:tc>" + p("plain") + "</w:tc><w:tc>" +
                              p("own", "<w:spacing w:after=\"160\"/>") + "</w:tc></w:tr></w:tbl>";
    const std::string unstyled = "<w:tbl>" + Grid({"3000"}) + "<w:tr><w:tc>" + p("nostyle") + "</w:tc></w:tr></w:tbl>";
    const std::string path =
        PackageWithBody(dir, "styled.docx", p("before") + table + p("between") + unstyled + p("after"));
    std::unique_ptr<Scribent_DOM> document = Load(path);
    ASSERT_TRUE(document);
    SC_Story& story = document->MainTextStory();
    const struct
    {
        const char* text;
        uint32_t after, line;
    } cases[] = {{"before", 200, 276}, {"plain", 0, 240},   {"own", 160, 240},
                 {"between", 200, 276}, {"nostyle", 200, 276}, {"after", 200, 276}};
    for (const auto& c : cases)
    {
        const uint32_t at = InsideParagraph(story, c.text);
        ASSERT_NE(0u, at) << c.text;
        ORX::Smart_ptr<SC_ParagraphProperties> resolved;
        SC_RunResolver::ResolvePara(*document, 0, SC_CursorRange(at, at), resolved);
        ASSERT_TRUE(resolved) << c.text;
        EXPECT_EQ(c.after, resolved->GetSpaceAfter()) << c.text;
        EXPECT_EQ(c.line, resolved->GetLineSpacing()) << c.text;
    }
    const std::string out = dir + "/saved.docx";
    Save(*document, out, path);
    const std::string xml = dir + "/saved.xml";
    ASSERT_EQ(0, zvtest::runCommand({"unzip", "-p", out, "word/document.xml"}, xml));
    const std::string saved = zvtest::readFile(xml);
    EXPECT_EQ(std::string::npos, saved.find("w:line=")) << saved;
    EXPECT_EQ(std::string::npos, saved.find("w:after=\"0\"")) << saved;
    EXPECT_NE(std::string::npos, saved.find("w:after=\"160\"")) << saved;
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace table_import_test

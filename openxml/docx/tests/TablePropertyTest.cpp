// .docx table properties: w:tblPr, w:trPr and w:tcPr read into the engine's
// row properties and cell descriptors (borders, widths, indent, shading,
// margins, heights, spans, merges, text direction) and written from them;
// what the elements keep beyond the model comes back as read, and a value an
// edit changed is written from the model.
#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/Literals.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdTableProperties.h"
#include "openxml/docx/BorderLine.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxSave.h"
#include "openxml/docx/export/TablePropertyGenerators.h"
#include "openxml/docx/export/ExportContext.h"
#include "openxml/docx/import/TablePropertyBuilders.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace table_property_test {

using namespace ORX::SCEngine;
using ORX::OfficeOpenXML::DocxKind;
using ORX::OfficeOpenXML::XmlNode;
using ORX::Smart_ptr;

const std::string kData = ZV_SOURCE_DIR "/openxml/docx/tests/data/";
const std::string kChecks = ZV_SOURCE_DIR "/openxml/docx/tests/";

std::string Package(const std::string& dir, const std::string& name, const std::string& body)
{
    const std::string out = dir + "/" + name;
    std::ofstream(out + ".xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        << body << "</w:body></w:document>";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "src = zipfile.ZipFile(sys.argv[1])\n"
                                     "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                                     "for i in src.infolist():\n"
                                     "    data = open(sys.argv[3], 'rb').read() if i.filename == 'word/document.xml' "
                                     "else src.read(i.filename)\n"
                                     "    out.writestr(i, data)\n"
                                     "out.close()\n",
                                     kData + "pd.docx", out, out + ".xml"}));
    return out;
}

std::unique_ptr<Scribent_DOM> Load(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(nullptr, f) << path;
    if (!f)
        return nullptr;
    int status = 0;
    std::unique_ptr<Scribent_DOM> document;
    try
    {
        document = ORX::ZavOFilter::DocxLoad(f, ORX::zvstring(), status, nullptr, nullptr, nullptr);
    }
    catch (const CsException& e)
    {
        ADD_FAILURE() << path << ": " << e.m_code;
    }
    std::fclose(f);
    return document;
}

// An element's content as "name(attr=value,...)[children]" in order.
std::string Show(const XmlNode& node)
{
    std::string out;
    for (const auto& c : node.Children())
    {
        out += out.empty() ? "" : " ";
        out += ORX::ToUtf8(ORX::zvstring(ORX::OfficeOpenXML::Literals::CrcToString(c.first.GetLocalName())));
        std::string attributes;
        for (const auto& a : c.second.Attributes())
            attributes += (attributes.empty() ? "" : ",") +
                          ORX::ToUtf8(ORX::zvstring(ORX::OfficeOpenXML::Literals::CrcToString(a.first.GetLocalName()))) +
                          "=" + ORX::ToUtf8(a.second);
        if (!attributes.empty())
            out += "(" + attributes + ")";
        if (!c.second.Children().empty())
            out += "[" + Show(c.second) + "]";
    }
    return out;
}

std::vector<const SC_TableProperties*> Rows(SC_Story& story)
{
    std::vector<const SC_TableProperties*> rows;
    for (auto it = story.TableRowList().begin(); it != story.TableRowList().end(); ++it)
        rows.push_back(
            story.TablePropertiesTable().Retrieve(static_cast<const SC_TableRow&>(**it).TablePropertiesIndex()));
    return rows;
}

std::vector<Smart_ptr<SC_TableCellDescriptor>> Cells(SC_Story& story)
{
    std::vector<Smart_ptr<SC_TableCellDescriptor>> cells;
    for (auto it = story.TableCellList().begin(); it != story.TableCellList().end(); ++it)
        cells.push_back(static_cast<const SC_TableCell&>(**it).GetTableCellDesc());
    return cells;
}

std::string Tc(const std::string& tcPr)
{
    return "<w:tc><w:tcPr>" + tcPr + "</w:tcPr><w:p/></w:tc>";
}

// What each property element gives the engine, case by case.
TEST(DocxTableProperties, ReadIntoTheModel)
{
    const std::string dir = zvtest::makeTempDir("zv-docxtableprops");
    const std::string grid = "<w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/></w:tblGrid>";
    const std::string body =
        // Table 1: percentage width, indent 720 with left margin 108,
        // centred, shaded (pattern and colour dropped), look, borders.
        "<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/><w:jc w:val=\"center\"/>"
        "<w:tblInd w:w=\"720\" w:type=\"dxa\"/><w:tblBorders><w:top w:val=\"double\" w:sz=\"12\" w:color=\"FF0000\"/>"
        "<w:start w:val=\"single\" w:sz=\"1\" w:color=\"auto\"/><w:insideH w:val=\"nil\"/></w:tblBorders>"
        "<w:shd w:val=\"pct20\" w:color=\"FF0000\" w:fill=\"00FF00\"/>"
        "<w:tblCellMar><w:left w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar><w:tblLook w:val=\"04A0\"/></w:tblPr>" +
        grid +
        "<w:tr><w:trPr><w:trHeight w:val=\"400\"/><w:gridBefore w:val=\"0\"/><w:tblHeader/><w:cantSplit/></w:trPr>" +
        Tc("<w:tcBorders><w:left w:val=\"single\" w:sz=\"8\" w:color=\"0000FF\"/><w:tl2br w:val=\"single\"/></w:tcBorders>"
           "<w:shd w:val=\"pct20\" w:color=\"FF0000\" w:fill=\"00FF00\"/><w:vAlign w:val=\"both\"/>"
           "<w:textDirection w:val=\"tbLrV\"/><w:vMerge w:val=\"restart\"/>") +
        Tc("<w:tcW w:w=\"x\" w:type=\"pct\"/><w:vAlign w:val=\"center\"/><w:textDirection w:val=\"btLr\"/>"
           "<w:noWrap/><w:tcFitText w:val=\"0\"/><w:tcMar><w:top w:w=\"50\" w:type=\"dxa\"/></w:tcMar>") +
        "</w:tr>"
        "<w:tr><w:trPr><w:trHeight w:val=\"400\" w:hRule=\"exact\"/><w:gridBefore w:val=\"-1\"/><w:cantSplit w:val=\"0\"/></w:trPr>" +
        Tc("<w:vMerge/><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"auto\"/>") + Tc("") +
        "</w:tr>"
        "<w:tr><w:trPr><w:trHeight w:val=\"0\"/><w:jc w:val=\"end\"/></w:trPr>" + Tc("") + Tc("") + "</w:tr></w:tbl>"
        // Table 2: a width of type nil sets nothing, a negative indent, a
        // fill "auto".
        "<w:tbl><w:tblPr><w:tblW w:w=\"3000\" w:type=\"nil\"/><w:tblInd w:w=\"-100\" w:type=\"dxa\"/>"
        "<w:shd w:val=\"clear\" w:fill=\"auto\"/></w:tblPr>" +
        grid + "<w:tr>" + Tc("") + "</w:tr></w:tbl><w:p/>";
    std::unique_ptr<Scribent_DOM> document = Load(Package(dir, "props.docx", body));
    ASSERT_TRUE(document);
    EXPECT_EQ("", zvwp::CheckInvariants(*document));
    SC_Story& story = document->MainTextStory();
    const std::vector<const SC_TableProperties*> rows = Rows(story);
    const std::vector<Smart_ptr<SC_TableCellDescriptor>> cells = Cells(story);
    ASSERT_EQ(4u, rows.size());
    ASSERT_EQ(7u, cells.size());
    const SC_TableProperties& r0 = *rows[0];
    EXPECT_EQ(1u, r0.GetWidthUnit());
    EXPECT_EQ(5000, static_cast<uint16_t>(r0.getPreferredTableWidth()));
    EXPECT_EQ(1u, r0.getTableAlignment());
    // The package states no compatibility mode: the indent is to the first
    // cell's text, kept as read; the table's edge is the margin further left.
    EXPECT_EQ(720, r0.getWidthIndent());
    EXPECT_EQ(612, ORX::ZavOFilter::GetTableLeftPosition(r0));
    EXPECT_EQ(0x04A0u, r0.getTblLook());
    // Borders: "double" a single line of 30 twips; sz 1 an eighth of a
    // point, drawn 2 twips (it was stored as no eighth); "auto" leaves the
    // colour; "nil" no line.
    EXPECT_EQ(1u, r0.getBorder_Top()->GetStyle());
    EXPECT_EQ(30u, r0.getBorder_Top()->GetWidth());
    EXPECT_EQ(0xFF0000u, r0.getBorder_Top()->GetColor()->HexValue());
    EXPECT_TRUE(r0.getVeltrixObject()->isLeftBorderOverridden());
    EXPECT_EQ(1u, r0.getBorder_Left()->GetWidthInEighths());
    EXPECT_EQ(2u, r0.getBorder_Left()->GetWidth());
    EXPECT_EQ(0u, r0.getBorder_InsideH()->GetStyle());
    EXPECT_TRUE(r0.isShadingOverridden());
    EXPECT_EQ(SC_Color(0, 255, 0, 255), r0.getShadingColor());
    // Rows: at least 400, a header kept whole (both forms of a .doc row's
    // flag, as Word writes one); exactly 400, no columns skipped, split
    // allowed; auto.
    EXPECT_EQ(1, r0.getCantSplit());
    EXPECT_EQ(1, r0.getVeltrixObject()->getCantSplit());
    EXPECT_EQ(1, r0.getVeltrixObject()->getCantSplit90());
    EXPECT_EQ(0, rows[1]->getCantSplit());
    EXPECT_TRUE(rows[1]->getVeltrixObject()->getOverridden().CantSplit90);
    EXPECT_FALSE(rows[2]->getVeltrixObject()->getOverridden().CantSplit90);
    uint32_t height = 0;
    EXPECT_EQ(2u, r0.getRowHeight(height));
    EXPECT_EQ(400u, height);
    EXPECT_TRUE(r0.getTableHeader());
    EXPECT_EQ(0u, r0.getGridBefore());
    EXPECT_EQ(0u, rows[1]->getRowHeight(height));
    EXPECT_EQ(400u, height);
    EXPECT_EQ(0u, rows[1]->getGridBefore());
    EXPECT_EQ(1u, rows[2]->getRowHeight(height));
    EXPECT_EQ(2u, rows[2]->getTableAlignment());
    // Cells.
    const SC_TableCellDescriptor& c0 = *cells[0];
    EXPECT_TRUE(c0.isLeftBorderOverridden());
    EXPECT_FALSE(c0.isTopBorderOverridden());
    EXPECT_EQ(20u, c0.GetBorder_Left()->GetWidth());
    EXPECT_EQ(4, c0.GetShadingPattern());
    EXPECT_EQ(SC_Color(255, 0, 0, 255), c0.GetShadingFGColor());
    EXPECT_EQ(SC_Color(0, 255, 0, 255), c0.GetShadingBGColor());
    EXPECT_EQ(0u, c0.GetVerticalAlignment());
    EXPECT_EQ(2u, c0.GetVerticalTextFlow());
    EXPECT_TRUE(c0.IsFontRotated());
    EXPECT_TRUE(c0.GetIsVerticallyMergedCell());
    EXPECT_TRUE(c0.GetIsFirstInSetOfVerticallyMergedCells());
    const SC_TableCellDescriptor& c1 = *cells[1];
    EXPECT_EQ(1u, c1.GetWidthUnit());
    EXPECT_EQ(0u, c1.GetPreferredCellWidth());
    EXPECT_EQ(1u, c1.GetVerticalAlignment());
    EXPECT_EQ(2u, c1.GetVerticalTextFlow());
    EXPECT_FALSE(c1.IsFontRotated());
    EXPECT_TRUE(c1.GetNoWrap());
    EXPECT_TRUE(c1.isFitTextOverridden());
    EXPECT_FALSE(c1.GetFitText());
    EXPECT_EQ(50, c1.GetTopPadding());
    const SC_TableCellDescriptor& c2 = *cells[2];
    EXPECT_TRUE(c2.GetIsVerticallyMergedCell());
    EXPECT_FALSE(c2.GetIsFirstInSetOfVerticallyMergedCells());
    EXPECT_EQ(0, c2.GetShadingBGColor().Alpha());
    // Table 2.
    const SC_TableProperties& t2 = *rows[3];
    EXPECT_FALSE(t2.isPreferredTableWidthOverridden());
    EXPECT_EQ(-100 - t2.GetDefaultTableLeftCellPadding(), ORX::ZavOFilter::GetTableLeftPosition(t2));
    EXPECT_TRUE(t2.isShadingOverridden());
    EXPECT_EQ(SC_Color(), t2.getShadingColor());
}

// Border lines and widths both ways: each kind of line kept as the .doc
// line style code it is (a double or dotted table border was read single,
// drawn and saved so), one without a code as single.
TEST(DocxTableProperties, BorderLinesBothWays)
{
    struct Case
    {
        const char* val;
        const char* sz;
        uint32_t twips;
        int code;
        const char* written;
    };
    const Case cases[] = {
        {"single", "4", 10, 1, "val=single,sz=4,color=112233"},
        {"double", "12", 30, 3, "val=double,sz=12,color=112233"},
        {"thick", "1", 2, 2, "val=thick,sz=1,color=112233"},
        {"dotted", "4", 10, 6, "val=dotted,sz=4,color=112233"},
        {"dashed", "8", 20, 7, "val=dashed,sz=8,color=112233"},
        {"dotDash", "8", 20, 8, "val=dotDash,sz=8,color=112233"},
        {"dotDotDash", "8", 20, 9, "val=dotDotDash,sz=8,color=112233"},
        {"triple", "4", 10, 10, "val=triple,sz=4,color=112233"},
        {"thinThickSmallGap", "8", 20, 11, "val=thinThickSmallGap,sz=8,color=112233"},
        {"dashSmallGap", "8", 20, 22, "val=dashSmallGap,sz=8,color=112233"},
        {"inset", "8", 20, 27, "val=inset,sz=8,color=112233"},
        {"apples", "8", 20, 1, "val=single,sz=8,color=112233"},
        {"none", "8", 20, 0, "val=none,sz=8,color=112233"},
        {"nil", "-1", 0, 0, "val=none,sz=0,color=112233"},
        {"single", "99999", 637, 1, "val=single,sz=255,color=112233"},
        // Odd sizes are half a twip over: drawn in whole twips, kept as
        // read (through twips each lost an eighth).
        {"single", "3", 7, 1, "val=single,sz=3,color=112233"},
        {"single", "5", 12, 1, "val=single,sz=5,color=112233"},
        {"single", "11", 27, 1, "val=single,sz=11,color=112233"},
        {"single", "255", 637, 1, "val=single,sz=255,color=112233"},
    };
    for (const Case& c : cases)
    {
        SC_TableProperties t;
        Smart_ptr<SC_Border> b = t.getBorder_Top();
        b->SetWidth(0);
        b->SetColor(SC_Color(0x11, 0x22, 0x33, 255));
        XmlNode e;
        e.Attributes().emplace_back(ORX::ZavOFilter::WmlName("val"), ORX::ZavOFilter::TextOf(c.val));
        e.Attributes().emplace_back(ORX::ZavOFilter::WmlName("sz"), ORX::ZavOFilter::TextOf(c.sz));
        e.Attributes().emplace_back(ORX::ZavOFilter::WmlName("color"), ORX::ZavOFilter::TextOf("auto"));
        ORX::ZavOFilter::ReadBorderLine(e, *b);
        EXPECT_EQ(c.twips, b->GetWidth()) << c.val << " " << c.sz;
        EXPECT_EQ(c.code, b->getVeltrixObject().borderType) << c.val;
        XmlNode holder;
        holder.Children().emplace_back(ORX::ZavOFilter::WmlName("top"), ORX::ZavOFilter::WriteBorderLine(*b));
        EXPECT_EQ(std::string("top(") + c.written + ")", Show(holder)) << c.val << " " << c.sz;
    }

    // Colours: the automatic one (of no opacity, or the opaque black of a
    // .doc's automatic colour index) as "auto", which was written 000000;
    // black set as a colour, and a .doc's black by its index, as 000000.
    const struct
    {
        const char* name;
        Word97ColorEnums index;
        CsColour colour;
        const char* read; // a w:color read over it, or null
        const char* written;
    } colours[] = {
        {".doc automatic index", eWord97Auto, CsColour(0x000000), nullptr, "auto"},
        {".doc black index", eWord97Black, CsColour(0x000000), nullptr, "000000"},
        {"no opacity", eWord97Auto, CsColour(), nullptr, "auto"},
        {"automatic read", eWord97Auto, CsColour(0x000000), "auto", "auto"},
        {"black read", eWord97Auto, CsColour(0x000000), "000000", "000000"},
        {"red read over automatic", eWord97Auto, CsColour(0x000000), "FF0000", "FF0000"},
    };
    for (const auto& c : colours)
    {
        WrdBorder w;
        w.borderType = 1;
        w.lineWidth = 4;
        w.colourIndex = c.index;
        w.colour = c.colour;
        SC_Border b(w);
        if (c.read)
        {
            XmlNode e;
            e.Attributes().emplace_back(ORX::ZavOFilter::WmlName("color"), ORX::ZavOFilter::TextOf(c.read));
            ORX::ZavOFilter::ReadBorderLine(e, b);
        }
        XmlNode holder;
        holder.Children().emplace_back(ORX::ZavOFilter::WmlName("top"), ORX::ZavOFilter::WriteBorderLine(b));
        EXPECT_EQ(std::string("top(val=single,sz=4,color=") + c.written + ")", Show(holder)) << c.name;
    }
}

// Elements written from properties the engine built (no kept element): each
// property only when set, in the element's order.
TEST(DocxTableProperties, WrittenFromTheModel)
{
    std::unique_ptr<Scribent_DOM> document = zvwp::DocumentBuilder().Paragraph("x").Build();
    ORX::ZavOFilter::ExportContext context{document.get(), &document->MainTextStory(), true, nullptr, nullptr,
                                           nullptr, nullptr};
    SC_TableProperties row;
    row.Reset();
    row.setTableAlignment(1);
    row.setGridBefore(1);
    row.setTableHeader(true);
    row.setRowHeight(0, 400);
    EXPECT_EQ("gridBefore(val=1) jc(val=center) tblHeader(val=1) trHeight(val=400,hRule=exact)",
              Show(ORX::ZavOFilter::RowPropertiesElement(row)));
    SC_TableProperties automatic;
    automatic.Reset();
    automatic.setRowHeight(1, 0);
    EXPECT_EQ("trHeight(val=0,hRule=auto)", Show(ORX::ZavOFilter::RowPropertiesElement(automatic)));

    // A table: its shading as a fill, the left border alone (of the
    // automatic colour: none was set), no margins; the indent to its first
    // cell's text (its left position and the left cell margin), as the blank
    // package's compatibility mode places it.
    SC_TableProperties table;
    table.Reset();
    table.setShadingColor(SC_Color(0, 0x80, 0, 255));
    Smart_ptr<SC_Border> left = table.getBorder_Left();
    left->SetStyle(1);
    left->SetWidth(10);
    table.setBorder_Left(left);
    table.SetWidthIndentUnit(2);
    table.setWidthIndent(static_cast<int16_t>(722 + table.GetDefaultTableLeftCellPadding()));
    EXPECT_EQ("tblInd(w=830,type=dxa) tblBorders[left(val=single,sz=4,color=auto)] shd(val=clear,fill=008000)",
              Show(ORX::ZavOFilter::TablePropertiesElement(context, table)));
    // Nested, to its edge: 2 twips toward zero of its left position.
    EXPECT_EQ("tblInd(w=720,type=dxa) tblBorders[left(val=single,sz=4,color=auto)] shd(val=clear,fill=008000)",
              Show(ORX::ZavOFilter::TablePropertiesElement(context, table, true)));
    table.setWidthIndent(static_cast<int16_t>(-108 + table.GetDefaultTableLeftCellPadding()));
    EXPECT_EQ(-106, ORX::ZavOFilter::GetIndent(table));
    // At the margin: written 0 and set back to 0, whatever the saves.
    for (int16_t indent : {0, 1, -1, 720})
    {
        ORX::ZavOFilter::SetIndent(table, indent);
        EXPECT_EQ(indent, ORX::ZavOFilter::GetIndent(table)) << indent;
    }

    // Cells: a span of two grid columns, one of one; top alignment writes
    // nothing; the text directions of the rotated flows.
    SC_TableProperties cells;
    cells.Reset();
    Smart_ptr<SC_TableProperties::Grid> grid(new SC_TableProperties::Grid());
    grid->widths = {2000, 3000, 1000};
    cells.setGrid(grid);
    cells.SetDefaultTableLeftCellPaddingUnit(2);
    cells.SetDefaultTableLeftCellPadding(0);
    Smart_ptr<SC_TableCellDescriptor> a = cells.getTableCellDescriptorPtr(1);
    cells.setCellPosition(0, 0);
    cells.setCellPosition(1, 2000);
    cells.setCellPosition(2, 6000);
    Smart_ptr<SC_TableCellDescriptor> first = cells.getTableCellDescriptorPtr(0);
    first->Reset();
    first->SetVerticalAlignment(0);
    first->SetVerticalTextFlow(0);
    first->SetFontRotated(true);
    a->Reset();
    a->SetVerticalAlignment(2);
    a->SetVerticalTextFlow(2);
    a->SetFontRotated(true);
    a->SetShadingPattern(4);
    a->SetShadingFGColor(SC_Color(255, 0, 0, 255));
    a->SetShadingBGColor(SC_Color());
    const std::vector<Smart_ptr<SC_TableCellDescriptor>> none;
    EXPECT_EQ("textDirection(val=lrTbV)", Show(ORX::ZavOFilter::CellPropertiesElement(*first, 0, cells, nullptr, none)));
    EXPECT_EQ("gridSpan(val=2) shd(val=pct20,color=FF0000,fill=auto) textDirection(val=tbLrV) vAlign(val=bottom)",
              Show(ORX::ZavOFilter::CellPropertiesElement(*a, 1, cells, nullptr, none)));
    // A merge going on below no merged cell starts one.
    a->SetIsVerticallyMergedCell(true);
    EXPECT_NE(std::string::npos,
              Show(ORX::ZavOFilter::CellPropertiesElement(*a, 1, cells, nullptr, none)).find("vMerge(val=restart)"));
}

// A LibreOffice package's table properties saved over it come back as read
// (double lines too); an edited value is written from the model while the
// children the model does not hold stay; LibreOffice reads the borders,
// backgrounds, merges and heights of both alike.
TEST(DocxTableProperties, KeptAsReadAndEdited)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zv-docxtablekept");
    std::unique_ptr<Scribent_DOM> document = Load(kData + "tableprops-lo.docx");
    ASSERT_TRUE(document);
    SC_Story& story = document->MainTextStory();
    // The second row's first cell ("thick"): its alignment to the bottom.
    std::vector<Smart_ptr<SC_TableCellDescriptor>> cells = Cells(story);
    ASSERT_LE(4u, cells.size());
    cells[3]->SetVerticalAlignment(2);
    const std::string out = dir + "/edited.docx";
    FILE* f = std::fopen(out.c_str(), "w+b");
    ASSERT_NE(nullptr, f);
    ORX::ZavOFilter::DocxSave(*document, f, kData + "tableprops-lo.docx", ORX::zvstring(), DocxKind::Document);
    std::fclose(f);
    const std::string diff = out + ".diff";
    zvtest::runCommand({ZV_PYTHON, kChecks + "docx_roundtrip_check.py", kData + "tableprops-lo.docx", out}, diff);
    // Only the edited alignment differs from the package read.
    const std::string differences = zvtest::readFile(diff);
    EXPECT_FALSE(differences.empty());
    for (size_t at = 0; at < differences.size();)
    {
        const size_t end = differences.find('\n', at);
        const std::string line = differences.substr(at, end - at);
        EXPECT_NE(std::string::npos, line.find("vAlign")) << line;
        at = end == std::string::npos ? differences.size() : end + 1;
    }
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "from lxml import etree\n"
                                     "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
                                     "for f in sys.argv[1:]:\n"
                                     "    root = etree.fromstring(zipfile.ZipFile(f).read('word/document.xml'))\n"
                                     "    tc = root.findall('.//' + W + 'tr')[1].findall(W + 'tc')[0]\n"
                                     "    pr = tc.find(W + 'tcPr')\n"
                                     "    print(' '.join(etree.QName(c).localname + ':' + (c.get(W + 'val') or '') "
                                     "for c in pr))\n",
                                     kData + "tableprops-lo.docx", out},
                                    dir + "/tcpr"));
    const std::string tcPr = zvtest::readFile(dir + "/tcpr");
    const size_t line = tcPr.find('\n');
    ASSERT_NE(std::string::npos, line);
    // As read but the alignment, which the model now gives.
    std::string before = tcPr.substr(0, line), after = tcPr.substr(line + 1);
    EXPECT_NE(before + "\n", after);
    EXPECT_NE(std::string::npos, after.find("vAlign:bottom")) << after;
    EXPECT_NE(std::string::npos, after.find("tcBorders:")) << after;
    ZV_REQUIRE_TOOL("soffice");
    const std::string uno = out + ".uno";
    // Nothing but that cell's alignment differs for LibreOffice.
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "table_check.py", "uno", kData + "tableprops-lo.docx", out},
                                    uno))
        << zvtest::readFile(uno);
}

} // namespace table_property_test

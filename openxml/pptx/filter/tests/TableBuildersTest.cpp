// Graphic frames and tables read from cSld snippets against LibreOffice's
// picture-and-table deck (its table-style registry: the predefined styles):
// what a frame needs and keeps, the objects of its graphic data, and the
// table with its properties, style, grid, rows, cells and cell properties.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/XmlBaseParser.h"
#include "openxml/presentationml/PmlStates.h"
#include "openxml/pptx/filter/PptXArchive.h"
#include "openxml/pptx/filter/PptxPropertyText.h"
#include "openxml/pptx/filter/ShapeTreeBuilders.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_Table.h"
#include "openxml/pptx/model/PZX_TableStyle.h"

namespace table_builders_test {

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Filter;
using namespace ORX::OfficeOpenXML;

class SlideRoot : public ParsingState
{
public:
    SlideRoot(PZX_CommonSlide& slide, const TopLevelParameter& parameter)
        : ParsingState(nullptr, nullptr), m_slide(slide), m_parameter(parameter)
    {
    }
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        BindingTableState::changeState(new CT_CommonSlideData_Builder(m_slide, m_parameter), *this, name, attributes,
                                       PptX::PML::CT_CommonSlideData_State::Type);
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const zvstring&) override {}

private:
    PZX_CommonSlide& m_slide;
    const TopLevelParameter& m_parameter;
};

// The committed LibreOffice deck read, so that its table-style registry
// can be asked.
struct Deck
{
    Deck() : archive(presentation, ProgressDivisor{nullptr, 1, 0, 1}, warnings)
    {
        file = std::fopen((std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/tests/data/pictures-tables.pptx").c_str(),
                          "rb");
        EXPECT_NE(nullptr, file);
        if (file)
            archive.Read(file);
    }
    ~Deck()
    {
        if (file)
            std::fclose(file);
    }
    // Reads <p:cSld> with the shapes into slide; the failure's code, 0
    // when it read.
    int Read(PZX_CommonSlide& slide, const std::string& shapes)
    {
        const std::string xml =
            "<p:cSld xmlns:p='http://schemas.openxmlformats.org/presentationml/2006/main' "
            "xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' "
            "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'><p:spTree>"
            "<p:nvGrpSpPr><p:cNvPr id='1' name=''/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>" +
            shapes + "</p:spTree></p:cSld>";
        ProgressDivisor divisor = {nullptr, 1, 0, 1};
        const TopLevelParameter parameter = {&archive, &rels, &divisor};
        ChAutoPtr<XmlByteSource> source(new XmlMemorySource(xml.data(), xml.size()));
        XmlBaseParser parser(new SlideRoot(slide, parameter));
        parser.openSource(source.releaseValue());
        try
        {
            parser.Parse();
        }
        catch (const CsException& e)
        {
            return e.m_code;
        }
        return 0;
    }

    FILE* file = nullptr;
    PZX_Presentation presentation;
    std::vector<std::string> warnings;
    PptXArchive archive;
    MsoxRelationshipList rels;
};

const char kTableUri[] = "http://schemas.openxmlformats.org/drawingml/2006/table";

std::string Frame(int id, const std::string& data, const std::string& nv = "<p:cNvGraphicFramePr/><p:nvPr/>",
                  const std::string& xfrm = "<p:xfrm><a:off x='1' y='2'/><a:ext cx='3' cy='4'/></p:xfrm>")
{
    return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id='" + std::to_string(id) + "' name='F'/>" + nv +
           "</p:nvGraphicFramePr>" + xfrm + "<a:graphic>" + data + "</a:graphic></p:graphicFrame>";
}

std::string Sp(int id)
{
    return "<p:sp><p:nvSpPr><p:cNvPr id='" + std::to_string(id) + "' name='S'/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>"
           "<p:spPr/></p:sp>";
}

const std::string kGrid = "<a:tblGrid><a:gridCol w='100'/></a:tblGrid>";

// The tree as "kind:id" per child, a frame with its uri, tables and their
// listing lines.
std::string Tree(const PZX_CommonSlide& slide)
{
    struct Lines : PZX_ShapeConstVisitor
    {
        std::string out;
        void visit(const PZX_GroupShape&) override { out += "grpSp;"; }
        void visit(const PZX_Shape& s) override { out += "sp:" + std::to_string(s.nvProps.cNvPr.id) + ";"; }
        void visit(const PZX_Connector&) override { out += "cxnSp;"; }
        void visit(const PZX_Picture&) override { out += "pic;"; }
        void visit(const PZX_GraphicalObjectFrame& f) override
        {
            out += "frame:" + std::to_string(f.nvProps.cNvPr.id) + " " + ToUtf8(f.graphicData.uri);
            if (f.xfrm)
                out += " xfrm " + std::to_string(f.xfrm->off.x) + "," + std::to_string(f.xfrm->off.y);
            if (f.GetPh())
                out += " ph";
            if (f.nvProps.nvPr.ph)
                out += " nvPr-ph";
            for (unsigned i = 0; i < f.graphicData.objects.GetCount(); ++i)
            {
                struct Table : PZX_GraphicObjectConstVisitor
                {
                    const PZX_Table* table = nullptr;
                    void visit(const PZX_Table& t) override { table = &t; }
                } found;
                f.graphicData.objects.Get(i).accept(found);
                out += found.table ? " [" + PptxTableModelLines(*found.table, "") + "]" : " [?]";
            }
            out += ";";
        }
    } lines;
    if (slide.spTree)
        for (unsigned i = 0; i < slide.spTree->children.GetCount(); ++i)
            slide.spTree->children.Get(i).accept(lines);
    return lines.out;
}

TEST(GraphicFrameBuilders, FramesInTheTree)
{
    Deck deck;
    const std::string table = "<a:tbl>" + kGrid + "</a:tbl>";
    const std::string data = std::string("<a:graphicData uri='") + kTableUri + "'>";
    const struct
    {
        std::string shapes;
        std::string expected;
    } rows[] = {
        // A chart: the frame with its uri and no object, between its
        // siblings in document order.
        {Sp(2) + Frame(3, "<a:graphicData uri='urn:chart'><c:chart xmlns:c='urn:c' r:id='rId1'/></a:graphicData>") +
             Sp(4),
         "sp:2;frame:3 urn:chart xfrm 1,2;sp:4;"},
        // tbl under any uri, two of them, a pic in graphic data skipped.
        {Frame(2, "<a:graphicData uri='urn:other'>" + table + "<pic:pic xmlns:pic='urn:p'><x/></pic:pic>" + table +
                      "</a:graphicData>"),
         "frame:2 urn:other xfrm 1,2 [table 0x1 noPr\n  col 100\n] [table 0x1 noPr\n  col 100\n];"},
        // The table uri without a tbl; a placeholder frame answers no
        // placeholder (its nvPr keeps it); bwMode, locks and extLst ignored.
        {Frame(2, data + "</a:graphicData>",
               "<p:cNvGraphicFramePr><a:graphicFrameLocks noGrp='1'/></p:cNvGraphicFramePr><p:nvPr><p:ph "
               "type='tbl'/></p:nvPr>") ,
         "frame:2 " + std::string(kTableUri) + " xfrm 1,2 nvPr-ph;"},
        // Two xfrm: the later counts.
        {Frame(2, data + "</a:graphicData>", "<p:cNvGraphicFramePr/><p:nvPr/>",
               "<p:xfrm><a:off x='1' y='2'/></p:xfrm><p:xfrm><a:off x='7' y='8'/></p:xfrm>"),
         "frame:2 " + std::string(kTableUri) + " xfrm 7,8;"},
    };
    for (const auto& row : rows)
    {
        PZX_Slide slide(nullptr);
        ASSERT_EQ(0, deck.Read(slide, row.shapes)) << row.shapes;
        EXPECT_EQ(row.expected, Tree(slide)) << row.shapes;
    }
    // What a frame requires: the frame is then not in the tree.
    const std::string good = data + table + "</a:graphicData>";
    const struct
    {
        std::string frame;
        int code;
    } refusals[] = {
        {"<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id='2' name='F'/><p:cNvGraphicFramePr/><p:nvPr/>"
         "</p:nvGraphicFramePr><a:graphic>" + good + "</a:graphic></p:graphicFrame>",
         1003},
        {"<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id='2' name='F'/><p:cNvGraphicFramePr/><p:nvPr/>"
         "</p:nvGraphicFramePr><p:xfrm/></p:graphicFrame>",
         1003},
        {"<p:graphicFrame><p:xfrm/><a:graphic>" + good + "</a:graphic></p:graphicFrame>", 1003},
        {Frame(2, good, "<p:nvPr/>"), 1003},
        {Frame(2, ""), 1003},
        {Frame(2, data + "<a:tbl/></a:graphicData>"), 1003},
    };
    for (const auto& refusal : refusals)
    {
        PZX_Slide slide(nullptr);
        EXPECT_EQ(refusal.code, deck.Read(slide, Sp(9) + refusal.frame)) << refusal.frame;
        EXPECT_EQ("", Tree(slide)) << refusal.frame;
    }
}

// The listing lines of the one table of a frame holding the tbl given.
std::string TableOf(Deck& deck, const std::string& tbl)
{
    PZX_Slide slide(nullptr);
    if (const int code =
            deck.Read(slide, Frame(2, std::string("<a:graphicData uri='") + kTableUri + "'><a:tbl>" + tbl +
                                                  "</a:tbl></a:graphicData>")))
        return "error " + std::to_string(code);
    const std::string tree = Tree(slide);
    const std::size_t open = tree.find(" ["), close = tree.rfind("]");
    return open == std::string::npos ? tree : tree.substr(open + 2, close - open - 2);
}

TEST(TableBuilders, PropertiesStylesAndGrid)
{
    Deck deck;
    const struct
    {
        std::string tbl;
        std::string expected;
    } rows[] = {
        // No flag given: all false; the first fill; effects and extLst
        // leave no trace; a grid without rows.
        {"<a:tblPr><a:effectLst/><a:noFill/><a:solidFill><a:srgbClr val='FF0000'/></a:solidFill><a:extLst/>"
         "</a:tblPr>" + kGrid,
         "table 0x1 style none fill={none}\n  col 100\n"},
        {"<a:tblPr bandRow='1' firstCol='true' rtl='0'/><a:tblGrid/>", "table 0x0 style none firstCol bandRow\n"},
        // A predefined style by GUID; other letter case or an unknown GUID:
        // a reference without a style.
        {"<a:tblPr><a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId></a:tblPr>" + kGrid,
         "table 0x1 style id {5C22544A-7EE6-4342-B048-85BDC9FD1C3A}\n  col 100\n"},
        {"<a:tblPr><a:tableStyleId>{5c22544a-7ee6-4342-b048-85bdc9fd1c3a}</a:tableStyleId></a:tblPr>" + kGrid,
         "table 0x1 style id -\n  col 100\n"},
        // An inline style; then its GUID is found; the later of the two
        // counts; a GUID already taken keeps the earlier style.
        {"<a:tblPr><a:tableStyle styleId='{AAAAAAAA-0000-0000-0000-000000000001}' styleName='Mine'/>"
         "</a:tblPr>" + kGrid,
         "table 0x1 style inline \"Mine\"\n  col 100\n"},
        {"<a:tblPr><a:tableStyle styleId='{AAAAAAAA-0000-0000-0000-000000000002}' styleName='Two'/>"
         "<a:tableStyleId>{AAAAAAAA-0000-0000-0000-000000000001}</a:tableStyleId></a:tblPr>" + kGrid,
         "table 0x1 style id {AAAAAAAA-0000-0000-0000-000000000001}\n  col 100\n"},
        {"<a:tblPr><a:tableStyleId>{AAAAAAAA-0000-0000-0000-000000000002}</a:tableStyleId>"
         "<a:tableStyle styleId='{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}' styleName='Shadow'/></a:tblPr>" + kGrid,
         "table 0x1 style inline \"Shadow\"\n  col 100\n"},
        // tblPr replaces; two grids add their columns; rows with their
        // heights and negative widths as given.
        {"<a:tblPr firstRow='1'/><a:tblPr lastRow='1'/><a:tblGrid><a:gridCol w='-5'/></a:tblGrid>"
         "<a:tr h='0'/><a:tblGrid><a:gridCol w='2147483647'/></a:tblGrid><a:tr h='-1'/>",
         "table 2x2 style none lastRow\n  col -5\n  col 2147483647\n  row 0\n  row -1\n"},
        // Required: tblGrid, w, h.
        {"<a:tblPr/>", "error 1003"},
        {"<a:tblGrid><a:gridCol/></a:tblGrid>", "error 1003"},
        {kGrid + "<a:tr/>", "error 1003"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.expected, TableOf(deck, row.tbl)) << row.tbl;
    // The style found is the registry's object.
    PZX_Slide slide(nullptr);
    ASSERT_EQ(0, deck.Read(slide, Frame(2, std::string("<a:graphicData uri='") + kTableUri +
                                               "'><a:tbl><a:tblPr><a:tableStyleId>{5C22544A-7EE6-4342-B048-"
                                               "85BDC9FD1C3A}</a:tableStyleId></a:tblPr>" + kGrid +
                                               "</a:tbl></a:graphicData>")));
    const auto& frame = dynamic_cast<const PZX_GraphicalObjectFrame&>(slide.spTree->children.Get(0));
    const auto& table = dynamic_cast<const PZX_Table&>(frame.graphicData.objects.Get(0));
    const auto* id = dynamic_cast<const PZX_TableStyleId*>(table.tblPr->tableStyle.get());
    ASSERT_NE(nullptr, id);
    ASSERT_TRUE(id->style);
    EXPECT_EQ("Medium Style 2 - Accent 1", ToUtf8(id->style->name));
}

TEST(TableBuilders, CellsAndCellProperties)
{
    Deck deck;
    const std::string row = "<a:tr h='10'>";
    const struct
    {
        std::string cells;
        std::string expected;
    } rows[] = {
        // Spans as given (0 and negatives too), merge marks 1 and 2, no mark
        // 0; fewer cells than the grid and a span past it read unchanged.
        {"<a:tc gridSpan='3' hMerge='1'/><a:tc rowSpan='0' vMerge='false'/><a:tc gridSpan='-2'/>",
         "    cell 0 0 span 3/- hMerge=2\n    cell 0 1 span -/0 vMerge=1\n    cell 0 2 span -2/-\n"},
        // An empty tcPr: only the fill member, empty.
        {"<a:tc><a:tcPr/></a:tc>", "    cell 0 0 {fill={-}}\n"},
        // Margins to their members (0 kept, absent unset), the enumerations
        // in the text body's numbering, anchorCtr.
        {"<a:tc><a:tcPr marL='0' marR='-3' marT='7' marB='2147483647' vert='horz' anchor='ctr' horzOverflow='clip' "
         "anchorCtr='0'/></a:tc>",
         "    cell 0 0 {marB=2147483647 marL=0 marT=7 marR=-3 vert=5 horzOverflow=1 anchor=4 anchorCtr=0 fill={-}}\n"},
        // Borders into their members, the later of a side wins; the first
        // fill; cell3D and extLst skipped.
        {"<a:tc><a:tcPr><a:lnL w='1'/><a:lnR w='2'/><a:lnT w='3'/><a:lnB w='4'/><a:lnTlToBr w='5'/>"
         "<a:lnBlToTr w='6'/><a:lnL w='7'><a:solidFill><a:srgbClr val='00FF00'/></a:solidFill></a:lnL>"
         "<a:cell3D><a:bevel/></a:cell3D><a:solidFill><a:srgbClr val='0000FF'/></a:solidFill><a:solidFill>"
         "<a:srgbClr val='FF0000'/></a:solidFill><a:extLst/></a:tcPr></a:tc>",
         "    cell 0 0 {lnB={w=4} lnL={w=7 fill solid srgb 00FF00} lnT={w=3} lnR={w=2} lnBlToTr={w=6} "
         "lnTlToBr={w=5} fill={solid srgb 0000FF}}\n"},
        // tcPr and txBody replace; the cell's text as a text body.
        {"<a:tc><a:txBody><a:bodyPr/><a:p><a:r><a:t>old</a:t></a:r></a:p></a:txBody><a:tcPr marL='1'/>"
         "<a:txBody><a:bodyPr anchor='b'/><a:p><a:r><a:t>new</a:t></a:r></a:p></a:txBody><a:tcPr/></a:tc>",
         "    cell 0 0 {fill={-}}\n      body anchor=1\n      p\n        r \"new\" {}\n        end\n"},
        // Failures inside a cell end the table.
        {"<a:tc><a:tcPr><a:lnL w='-1'/></a:tcPr></a:tc>", "error 1004"},
        {"<a:tc><a:txBody/></a:tc>", "error 1003"},
        {"<a:tc><a:tcPr><a:solidFill><a:srgbClr val='FF0000'/><a:srgbClr val='FF0000'/></a:solidFill></a:tcPr>"
         "</a:tc>",
         "error 23559"},
    };
    for (const auto& r : rows)
    {
        const std::string got = TableOf(deck, "<a:tblGrid><a:gridCol w='5'/><a:gridCol w='6'/></a:tblGrid>" + row +
                                                  r.cells + "</a:tr>");
        const std::string head = "table 1x2 noPr\n  col 5\n  col 6\n  row 10\n";
        EXPECT_EQ(r.expected.compare(0, 6, "error ") == 0 ? r.expected : head + r.expected, got) << r.cells;
    }
}

} // namespace table_builders_test

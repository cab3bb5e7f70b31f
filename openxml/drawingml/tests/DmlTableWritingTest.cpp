// Writing tables and drawing-object properties: hand-made generators for the
// order, count and lifetime of the calls, and what was read written back by
// the tree generators.
#include "openxml/drawingml/DmlChoice.h"
#include "openxml/drawingml/DmlGenerators.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/drawingml/DmlWriters.h"
#include "openxml/drawingml/tests/DmlTestSupport.h"

#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace dml_table_writing_test {

using namespace ORX::OfficeOpenXML;
using namespace DML::DrawMain;

namespace {

// Checks how the table and drawing-property writers drive their generators, and what the readers
// tell their builders. In the first test a writer owns hand-made generators that log births and
// deaths to a shared Life, so a case compares the text written, the order of lifetimes and the
// number left alive. The later tests read XML through dmltest::Read into an EchoContext journal
// and an EchoTree; the journal is compared with the expected builder calls, or the tree is given
// to a generator and written out again. Where xmllint is used, it runs after the comparisons made
// in the process itself.
typedef ORX::ObjectOrNothing<bool> Flag;
typedef ORX::ObjectOrNothing<int> Number;

// Every hand-made generator and item adds its birth and death to one log.
struct Life
{
    // Kept beside the log because it answers a simpler question: whatever the order was, births
    // and deaths must balance to 0 once a case has returned.
    int live = 0;
    std::string log;
};

// Puts the logging under any generator or choice interface I. The Life is held by reference, so it
// must outlive the object, and the destructor overrides that of I, so deleting through an
// interface pointer is logged too.
template <class I>
struct Logged : I
{
    Life& life;
    std::string name;
    Logged(Life& l, std::string n) : life(l), name(std::move(n))
    {
        ++life.live;
        life.log += "+" + name;
    }
    ~Logged() override
    {
        --life.live;
        // A death has a space on both sides and a birth has none, so two deaths in a row leave two
        // spaces, as in "-tr1  -tr2". The expected logs depend on this spacing exactly.
        life.log += " -" + name + " ";
    }
};

struct Row : Logged<iCT_TableRow_Generator>
{
    using Logged::Logged;
    iCT_TableCell_Generator* Get_tc_Generator() override { return nullptr; }
    iCT_OfficeArtExtensionList_Generator* Get_extLst_Generator() override { return nullptr; }
    // The height is all a row gives, so the attribute alone has to bring out the element, as <a:tr
    // h="370840"></a:tr>.
    Number Get_h_Attribute() override { return 370840; }
};

struct Properties : Logged<iCT_TableProperties_Generator>
{
    using Logged::Logged;
    // Three states matter here: nothing leaves the attribute out, false writes bandRow="0" and
    // true writes bandRow="1".
    Flag bandRow;
    // One counter serves the three choice getters. They answer null, so a writer that asks each of
    // them once leaves 3, and one repeated request would show as 4.
    int choicesAsked = 0;
    EG_FillProperties_Choice* Get_EG_FillProperties_Choice_Generator() override { ++choicesAsked; return nullptr; }
    EG_EffectProperties_Choice* Get_EG_EffectProperties_Choice_Generator() override { ++choicesAsked; return nullptr; }
    CT_TableProperties_Choice* Get_CT_TableProperties_Choice_Generator() override { ++choicesAsked; return nullptr; }
    Flag Get_rtl_Attribute() override { return Flag(); }
    Flag Get_firstRow_Attribute() override { return Flag(); }
    Flag Get_firstCol_Attribute() override { return Flag(); }
    Flag Get_lastRow_Attribute() override { return Flag(); }
    Flag Get_lastCol_Attribute() override { return Flag(); }
    Flag Get_bandRow_Attribute() override { return bandRow; }
    Flag Get_bandCol_Attribute() override { return Flag(); }
};

// Gives tblPr, no grid and two rows; counts the row requests.
struct Table : Logged<iCT_Table_Generator>
{
    using Logged::Logged;
    int rowsAsked = 0;
    iCT_TableProperties_Generator* Get_tblPr_Generator() override
    {
        // The table's own Life is passed on, so the child's birth and death land in the same log.
        // The writer takes the new object and has deleted it before it asks for the first row,
        // which gives "+pr -pr +tr1".
        Properties* p = new Properties(life, "pr");
        p->bandRow = true;
        return p;
    }
    iCT_TableGrid_Generator* Get_tblGrid_Generator() override { return nullptr; }
    iCT_TableRow_Generator* Get_tr_Generator() override
    {
        ++rowsAsked;
        // Requests 1 and 2 give tr1 and tr2, and request 3 gives the null that ends the list. The
        // count goes on rising after that, so a writer that asked again after the null would be
        // seen.
        return rowsAsked <= 2 ? new Row(life, "tr" + std::to_string(rowsAsked)) : nullptr;
    }
};

struct Solid : Logged<iCT_SolidColorFillProperties_Generator>
{
    using Logged::Logged;
    // This fill has no attribute and no child to give, and an element with nothing in it is left
    // out unless its start is forced.
    bool ForceStart() override { return true; }
};

// A fill alternative written as a solid fill: no item of the fill group
// exists in the binding, so a filter that wants one brings its own.
struct SolidItem : Logged<EG_FillProperties_Choice>
{
    using Logged::Logged;
    void accept(EG_FillProperties_Visitor& v) override
    {
        // The writer is local and owns the Solid, so the fill dies when accept returns and before
        // its item does: "+item+solid -solid  -item".
        CT_SolidColorFillProperties_Writer writer(new Solid(life, "solid"));
        WriteChild(v.Handler(), writer, ORX::zvstring(L"solidFill"), false);
    }
};

struct CellProperties : Logged<iCT_TableCellProperties_Generator>
{
    using Logged::Logged;
    Number marL;
    // Off by default, so that a CellProperties with no margin set gives nothing at all and the
    // case without an element can use it unchanged.
    bool fill = false;
    iCT_LineProperties_Generator* Get_lnL_Generator() override { return nullptr; }
    iCT_LineProperties_Generator* Get_lnR_Generator() override { return nullptr; }
    iCT_LineProperties_Generator* Get_lnT_Generator() override { return nullptr; }
    iCT_LineProperties_Generator* Get_lnB_Generator() override { return nullptr; }
    iCT_LineProperties_Generator* Get_lnTlToBr_Generator() override { return nullptr; }
    iCT_LineProperties_Generator* Get_lnBlToTr_Generator() override { return nullptr; }
    iCT_Cell3D_Generator* Get_cell3D_Generator() override { return nullptr; }
    EG_FillProperties_Choice* Get_EG_FillProperties_Choice_Generator() override
    {
        return fill ? new SolidItem(life, "item") : nullptr;
    }
    iCT_OfficeArtExtensionList_Generator* Get_extLst_Generator() override { return nullptr; }
    Number Get_marL_Attribute() override { return marL; }
    Number Get_marR_Attribute() override { return Number(); }
    Number Get_marT_Attribute() override { return Number(); }
    Number Get_marB_Attribute() override { return Number(); }
    ORX::ObjectOrNothing<ST_TextVerticalType::Values> Get_vert_Attribute() override { return {}; }
    ORX::ObjectOrNothing<ST_TextAnchoringType::Values> Get_anchor_Attribute() override { return {}; }
    Flag Get_anchorCtr_Attribute() override { return Flag(); }
    ORX::ObjectOrNothing<ST_TextHorzOverflowType::Values> Get_horzOverflow_Attribute() override { return {}; }
};

struct PictureProperties : Logged<iCT_NonVisualPictureProperties_Generator>
{
    using Logged::Logged;
    bool force = false;
    // The only operation overridden here. The two picture cases differ in this answer alone, so it
    // decides between no element and an empty one.
    bool ForceStart() override { return force; }
};

struct Drawing : Logged<iCT_NonVisualDrawingProps_Generator>
{
    using Logged::Logged;
    // The largest 32-bit unsigned value, 2^32 - 1. Formatted as a signed number it would come out
    // as -1, so the expected text shows that the unsigned type is kept down to the output.
    ORX::ObjectOrNothing<unsigned int> Get_id_Attribute() override { return 4294967295u; }
    ORX::ObjectOrNothing<bool> Get_hidden_Attribute() override { return false; }
};

struct Data : Logged<iCT_GraphicalObjectData_Generator>
{
    using Logged::Logged;
    // With the uri as the only answer, the expected graphicData has an attribute and no content.
    ORX::ObjectOrNothing<ORX::zvstring> Get_uri_Attribute() override { return ORX::zvstring(L"urn:d"); }
};

struct Graphic : Logged<iCT_GraphicalObject_Generator>
{
    using Logged::Logged;
    iCT_GraphicalObjectData_Generator* Get_graphicData_Generator() override { return new Data(life, "data"); }
};

// Begins with a space so that it can follow an element name directly. The expected texts use it on
// the root element only, since the children are written without a declaration of their own.
std::string Ns()
{
    return std::string(" xmlns:a=\"") + dmltest::MainNs() + "\"";
}

} // namespace

TEST(DmlTableWriting, GeneratorCallsAndOutput)
{
    struct Case
    {
        const char* what;
        // Builds its generators and writers as locals and returns the text. Everything is
        // destroyed by the time the call returns, so the log is complete when it is compared.
        std::function<std::string(Life&)> run;
        std::string expected;
        const char* log;
    } cases[] = {
        {"two rows then null: three requests, the next asked before the last row dies",
         [](Life& l) {
             Table* t = new Table(l, "tbl");
             CT_Table_Writer w(t);
             std::string out = dmltest::Write(w, "tbl");
             // The generator is still alive here because w owns it until the lambda ends. Reading
             // rowsAsked after w had gone would touch a deleted object.
             return out + " asked " + std::to_string(t->rowsAsked);
         },
         "<a:tbl" + Ns() + "><a:tblPr bandRow=\"1\"></a:tblPr><a:tr h=\"370840\"></a:tr><a:tr h=\"370840\"></a:tr>"
             "</a:tbl> asked 3",
         "+tbl+pr -pr +tr1+tr2 -tr1  -tr2  -tbl "},
        {"properties giving only bandRow false: start tag with it, each choice asked once",
         [](Life& l) {
             Properties* p = new Properties(l, "pr");
             p->bandRow = false;
             CT_TableProperties_Writer w(p);
             std::string out = dmltest::Write(w, "tblPr");
             return out + " choices " + std::to_string(p->choicesAsked);
         },
         "<a:tblPr" + Ns() + " bandRow=\"0\"></a:tblPr> choices 3", "+pr -pr "},
        {"a margin equal to the schema's default is written all the same",
         [](Life& l) {
             CellProperties* p = new CellProperties(l, "tcPr");
             p->marL = 91440;
             CT_TableCellProperties_Writer w(p);
             return dmltest::Write(w, "tcPr");
         },
         "<a:tcPr" + Ns() + " marL=\"91440\"></a:tcPr>", "+tcPr -tcPr "},
        {"no margin, nothing else: no element",
         [](Life& l) {
             CT_TableCellProperties_Writer w(new CellProperties(l, "tcPr"));
             return dmltest::Write(w, "tcPr");
         },
         "", "+tcPr -tcPr "},
        {"a fill item alone starts the cell properties through its parent link",
         [](Life& l) {
             CellProperties* p = new CellProperties(l, "tcPr");
             // The cell properties have nothing of their own to write. The solidFill child written
             // by the item is what makes the tcPr start tag appear, and the tag must come out
             // before the child's.
             p->fill = true;
             CT_TableCellProperties_Writer w(p);
             return dmltest::Write(w, "tcPr");
         },
         "<a:tcPr" + Ns() + "><a:solidFill></a:solidFill></a:tcPr>", "+tcPr+item+solid -solid  -item  -tcPr "},
        {"graphic data without table: uri only",
         [](Life& l) {
             CT_GraphicalObject_Writer w(new Graphic(l, "graphic"));
             return dmltest::Write(w, "graphic");
         },
         "<a:graphic" + Ns() + "><a:graphicData uri=\"urn:d\"></a:graphicData></a:graphic>",
         "+graphic+data -data  -graphic "},
        {"picture properties with nothing: no element; with ForceStart: start and end tag",
         [](Life& l) {
             CT_NonVisualPictureProperties_Writer none(new PictureProperties(l, "none"));
             PictureProperties* p = new PictureProperties(l, "forced");
             p->force = true;
             // Declared after none, so it is destroyed first, which is why the log ends with
             // -forced before -none.
             CT_NonVisualPictureProperties_Writer forced(p);
             return dmltest::Write(none, "cNvPicPr") + "|" + dmltest::Write(forced, "cNvPicPr");
         },
         "|<a:cNvPicPr" + Ns() + "></a:cNvPicPr>", "+none+forced -forced  -none "},
        {"an id above the signed range written unsigned; a flag false written 0",
         [](Life& l) {
             CT_NonVisualDrawingProps_Writer w(new Drawing(l, "cNvPr"));
             return dmltest::Write(w, "cNvPr");
         },
         "<a:cNvPr" + Ns() + " id=\"4294967295\" hidden=\"0\"></a:cNvPr>", "+cNvPr -cNvPr "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new Life for each case, so that neither the log nor the count carries over.
        Life life;
        EXPECT_EQ(c.expected, c.run(life));
        EXPECT_EQ(c.log, life.log);
        EXPECT_EQ(0, life.live);
    }
}

namespace {

// A graphic holding a table and, beside it, an element from another namespace. It mixes
// attributes, nested properties, an empty row and a width given as '1in', which comes back as
// 914400, the number of EMUs in an inch.
const char* const kTable =
    "<a:graphic xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'>"
    "<a:graphicData uri='http://schemas.openxmlformats.org/drawingml/2006/table'><a:tbl>"
    "<a:tblPr firstRow='1' bandRow='1'><a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId>"
    "</a:tblPr><a:tblGrid><a:gridCol w='3048000'/><a:gridCol w='1in'><a:extLst><a:ext uri='u'/></a:extLst>"
    "</a:gridCol></a:tblGrid>"
    "<a:tr h='370840'><a:tc gridSpan='2'><a:tcPr marL='91440' anchor='ctr' vert='vert270'><a:lnL w='12700'>"
    "<a:solidFill><a:schemeClr val='accent1'/></a:solidFill></a:lnL><a:cell3D prstMaterial='clear'><a:bevel w='1'/></a:cell3D></a:tcPr>"
    "<a:txBody><a:bodyPr><a:prstTxWarp prst='textNoShape'/></a:bodyPr><a:lstStyle/><a:p><a:pPr><a:buClr>"
    "<a:schemeClr val='tx1'/></a:buClr></a:pPr><a:r><a:t>A</a:t></a:r></a:p></a:txBody></a:tc>"
    "<a:tc hMerge='1' rowSpan='1' vMerge='0'><a:txBody><a:bodyPr/><a:p/></a:txBody></a:tc></a:tr>"
    "<a:tr h='0'/></a:tbl><x:chart xmlns:x='urn:x'/></a:graphicData></a:graphic>";

} // namespace

TEST(DmlTableWriting, TableReadIsWrittenBackAndValidates)
{
    EchoContext context;
    EchoTree tree;
    dmltest::Read(kTable, CT_GraphicalObject_State::Type, context, tree);
    // Read added the document element to the tree as its child, hence child 0. The tree is
    // declared before the writer and so outlives the generator that was made from one of its
    // nodes.
    CT_GraphicalObject_Writer writer(EchoGeneratorCT_GraphicalObject(tree.Children().at(0).Node()));
    const std::string written = dmltest::Write(writer, "graphic");
    // Written in the writers' order (txBody before tcPr); what has no item or
    // no row (the style identifier, the bullet colour, runs) is left out,
    // empty elements stay; graphic data of another kind is kept in its place.
    EXPECT_EQ("<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData "
              "uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><a:tbl><a:tblPr firstRow=\"1\" "
              "bandRow=\"1\"></a:tblPr><a:tblGrid><a:gridCol w=\"3048000\"></a:gridCol><a:gridCol w=\"914400\">"
              "<a:extLst><a:ext uri=\"u\"></a:ext></a:extLst></a:gridCol></a:tblGrid><a:tr h=\"370840\"><a:tc "
              "gridSpan=\"2\"><a:txBody><a:bodyPr><a:prstTxWarp prst=\"textNoShape\"></a:prstTxWarp></a:bodyPr>"
              "<a:lstStyle></a:lstStyle><a:p><a:pPr></a:pPr></a:p></a:txBody>"
              "<a:tcPr marL=\"91440\" vert=\"vert270\" anchor=\"ctr\"><a:lnL w=\"12700\"><a:solidFill>"
              "<a:schemeClr val=\"accent1\"></a:schemeClr></a:solidFill></a:lnL><a:cell3D prstMaterial=\"clear\">"
              "<a:bevel w=\"1\"></a:bevel></a:cell3D></a:tcPr></a:tc><a:tc rowSpan=\"1\" hMerge=\"1\" "
              "vMerge=\"0\"><a:txBody><a:bodyPr></a:bodyPr><a:p></a:p></a:txBody></a:tc></a:tr><a:tr h=\"0\"></a:tr>"
              "</a:tbl><x:chart xmlns:x=\"urn:x\"></x:chart></a:graphicData></a:graphic>",
              written);
    // The kept element's namespace has no schema: the table is validated.
    std::string table = written;
    // The length is taken from the exact text the writer gives for this element. If the element
    // were not in the output, find would return npos and erase would throw, ending the test there.
    table.erase(table.find("<x:chart"), std::strlen("<x:chart xmlns:x=\"urn:x\"></x:chart>"));

    // Asked for only after the text comparison, so that comparison doesn't depend on xmllint being
    // installed.
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("dmltbl");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before xmllint opens it.
    std::ofstream(dir + "/graphic.xml") << table;
    const std::string schema = std::string(ZV_SOURCE_DIR) + "/openxml/codegen/xsd/dml-main.xsd";
    EXPECT_EQ(0, zvtest::runCommand({"xmllint", "--noout", "--schema", schema, dir + "/graphic.xml"}, dir + "/log"))
        << zvtest::readFile(dir + "/log");
}

// A style list using every part style: valid by the schema, and read in
// document order, each part to its own getter.
TEST(DmlTableWriting, StyleListWithEveryPartValidatesAndReadsInOrder)
{
    // The order is that of the schema's sequence, so moving an entry would make the document
    // invalid. Each name is used twice, as the element name and inside the expected getter call,
    // such as GetwholeTblBuilder.
    static const char* const kParts[] = {"wholeTbl", "band1H", "band2H", "band1V", "band2V", "lastCol", "firstCol",
                                         "lastRow",  "seCell", "swCell", "firstRow", "neCell", "nwCell"};
    std::string xml = std::string("<a:tblStyleLst xmlns:a='") + dmltest::MainNs() +
                      "' def='{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}'><a:tblStyle styleId='{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}' styleName='All'><a:tblBg><a:fillRef idx='2'>"
                      "<a:schemeClr val='accent1'/></a:fillRef></a:tblBg>";
    // The opening calls for the list, the style and its background. The three closing
    // FinishChildren belong to schemeClr, fillRef and tblBg; the style and the list stay open for
    // the parts added below.
    std::string journal = "InitializeElement\nset_def_Attribute \"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}\"\nFinishAttributes\nGettblStyleBuilder\n"
                          "InitializeElement\nset_styleId_Attribute \"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}\"\nset_styleName_Attribute \"All\"\n"
                          "FinishAttributes\nGettblBgBuilder\nInitializeElement\nFinishAttributes\nGetfillRefBuilder\n"
                          "InitializeElement\nset_idx_Attribute 2\nFinishAttributes\nGetschemeClrBuilder\n"
                          "InitializeElement\nset_val_Attribute accent1\nFinishAttributes\nFinishChildren\n"
                          "FinishChildren\nFinishChildren\n";
    for (const char* part : kParts)
    {
        xml += std::string("<a:") + part + "><a:tcTxStyle b='on'/><a:tcStyle><a:tcBdr><a:insideH><a:ln w='1'/>"
               "</a:insideH></a:tcBdr></a:tcStyle></a:" + part + ">";
        // Text and journal grow together, one block for each part. The run of five FinishChildren
        // at the end closes ln, insideH, tcBdr, tcStyle and the part itself.
        journal += std::string("Get") + part + "Builder\nInitializeElement\nFinishAttributes\nGettcTxStyleBuilder\n"
                   "InitializeElement\nset_b_Attribute on\nFinishAttributes\nFinishChildren\nGettcStyleBuilder\n"
                   "InitializeElement\nFinishAttributes\nGettcBdrBuilder\nInitializeElement\nFinishAttributes\n"
                   "GetinsideHBuilder\nInitializeElement\nFinishAttributes\nGetlnBuilder\nInitializeElement\n"
                   "set_w_Attribute 1\nFinishAttributes\nFinishChildren\nFinishChildren\nFinishChildren\n"
                   "FinishChildren\nFinishChildren\n";
    }
    xml += "</a:tblStyle></a:tblStyleLst>";
    // Closes tblStyle and then tblStyleLst, matching the two end tags just added to the text.
    journal += "FinishChildren\nFinishChildren\n";

    EchoContext context;
    EchoTree tree;
    dmltest::Read(xml, CT_TableStyleList_State::Type, context, tree);
    EXPECT_EQ(journal, context.journal);

    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("dmlstyles");
    std::ofstream(dir + "/styles.xml") << xml;
    const std::string schema = std::string(ZV_SOURCE_DIR) + "/openxml/codegen/xsd/dml-main.xsd";
    // It is the input that is validated here, which shows that the sequence of calls above was
    // obtained from a document the schema accepts.
    EXPECT_EQ(0, zvtest::runCommand({"xmllint", "--noout", "--schema", schema, dir + "/styles.xml"}, dir + "/log"))
        << zvtest::readFile(dir + "/log");
}

// Large input ends normally: a row of 100,000 cells gives as many cell
// builders, 10,000 unknown elements in graphic data give nothing.
TEST(DmlTableWriting, ManyCellsAndUnknownDataReadNormally)
{
    const std::string ns = std::string(" xmlns='") + dmltest::MainNs() + "'";
    std::string row = "<tr" + ns + ">";
    for (int i = 0; i < 100000; ++i)
        row += "<tc/>";
    row += "</tr>";
    std::string data = "<graphicData" + ns + " uri='u'>";
    // The inner tbl falls under the default namespace, so it has the very name of a table that
    // graphic data can hold. Inside an unknown element it must still cause no call.
    for (int i = 0; i < 10000; ++i)
        data += "<x:y xmlns:x='urn:x'><tbl/></x:y>";
    data += "</graphicData>";

    EchoContext rows;
    EchoTree rowTree;
    dmltest::Read(row, CT_TableRow_State::Type, rows, rowTree);
    std::size_t cells = 0;
    // Searching on from at + 1 steps past the match just counted; starting again at the same
    // position would find it for ever.
    for (std::size_t at = rows.journal.find("GettcBuilder\n"); at != std::string::npos;
         at = rows.journal.find("GettcBuilder\n", at + 1))
        ++cells;
    EXPECT_EQ(100000u, cells);
    // The builders made for the cells must all have been released by the time Read returns.
    EXPECT_EQ(0, rows.liveBuilders);

    EchoContext unknown;
    EchoTree dataTree;
    dmltest::Read(data, CT_GraphicalObjectData_State::Type, unknown, dataTree);
    // Graphic data of another kind is offered to the builder, each element
    // once, its content unread.
    std::string offered;
    for (int i = 0; i < 10000; ++i)
        offered += "GetUnknownChildNode x:y\n";
    EXPECT_EQ("InitializeElement\nset_uri_Attribute \"u\"\nFinishAttributes\n" + offered + "FinishChildren\n",
              unknown.journal);
}

}  // namespace dml_table_writing_test

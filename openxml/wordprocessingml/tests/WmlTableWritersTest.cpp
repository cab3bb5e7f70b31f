// The table, row and cell writers: a table whose properties are read in
// reverse order written in the schema's, row properties in the order read,
// rsids before the children, a cell of nothing given its paragraph, a nested
// table (through the tree generators, valid against wml.xsd); hand-written
// generators for what is written of nothing, the order and repetition of row
// properties, the leaf items of each value type, merges, widths, the table
// look, grid columns and a failure deep in a nested cell.
#include "openxml/wordprocessingml/WmlChoice.h"
#include "openxml/wordprocessingml/WmlGenerators.h"
#include "openxml/wordprocessingml/WmlTypes.h"
#include "openxml/wordprocessingml/WmlWriters.h"
#include "openxml/wordprocessingml/tests/WmlWriting.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/EchoSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wml_table_writers_test {

using namespace ORX::OfficeOpenXML;
using namespace ZavO::WML;
using wml_test::Counted;
using wml_test::Life;
using wml_test::Maybe;
using wml_test::Z;

namespace {

// The line feed belongs to what follows: it separates the declaration from the document element,
// and Doc relies on it being here.
const std::string kDecl = "<?xml version=\"1.0\" standalone=\"yes\" ?>\n";
// What is left when a writer emits no element: the declaration without the line feed. This tells
// "nothing written" apart from an empty element, which would follow on a line of its own.
const std::string kNothing = "<?xml version=\"1.0\" standalone=\"yes\" ?>";
// Begins with a space and uses double quotes, the form in which the writer emits it. It can
// therefore be put directly after an element name, in input and expected text alike.
const std::string kW = " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
// Expected on a whole document although the input declares w alone. Single elements written
// through Element do not carry it.
const std::string kR = " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// Gives an element as the writer lays it out: a line feed in front, and a start and an end tag
// even when there is nothing between them. E("p") is a line feed and then <w:p></w:p>. Nesting
// calls builds a tree, with no line feed before an end tag.
std::string E(const std::string& name, const std::string& attributes = "", const std::string& content = "")
{
    return "\n<w:" + name + attributes + ">" + content + "</w:" + name + ">";
}

// The one attribute that most leaf elements have, with its leading space. The value is put in as
// it stands, so a case that needs escapes writes them in the escaped form.
std::string V(const std::string& value)
{
    return " w:val=\"" + value + "\"";
}

// An element read (in) and as written (out).
struct Leaf
{
    // They differ wherever writing normalises: <w:bidiVisual/> goes in and w:val="1" comes out.
    std::string in, out;
};

// The elements read in reverse order; written in the order given.
void Reverse(const std::vector<Leaf>& leaves, std::string& in, std::string& out)
{
    // Both loops append, so the strings have to be empty at the call. The list is in the schema's
    // order: entries A, B, C give the input C B A and the expected output A B C, so that a writer
    // which merely repeated its input would fail.
    for (auto it = leaves.rbegin(); it != leaves.rend(); ++it)
        in += it->in;
    for (const Leaf& l : leaves)
        out += l.out;
}

// Runs one writer on one generator and returns the document text, or "throws" and the code. A
// failure thus becomes a string that can be compared in the same table as the successful cases.
// The caller gives up the generator: no case deletes one, yet the live count must be 0 afterwards.
template <class W, class G>
std::string Element(G* generator, const char* name)
{
    try
    {
        // Inside the try block, so the writer is destroyed before the function returns on either
        // path. The log of births and deaths is then complete when the caller looks at it.
        W w(generator);
        return WriteEchoDocument(w, Z(name));
    }
    catch (const CsException& e)
    {
        // Code 1 gives "throws 1", the text a failing case expects.
        return "throws " + std::to_string(e.m_code);
    }
}

// The document element, unlike those from E, has no line feed of its own, as kDecl already ends in
// one. Extra attributes come after the namespace declaration.
std::string Doc(const char* name, const std::string& attributes, const std::string& content)
{
    return kDecl + "<w:" + name + kW + attributes + ">" + content + "</w:" + name + ">";
}

// Generators of the tests: each counts itself; what it supplies is set by
// the case.
struct Width : Counted<iCT_TblWidth_Generator>
{
    using Counted::Counted;
    // Empty by default, which leaves the attribute out. A zero assigned here is a value and is
    // written, as w:w="0".
    ORX::ObjectOrNothing<int> w;
    // An index into the names of ST_TblWidth: 0 is nil, 1 pct, 2 dxa, 3 auto. Below 0 means no
    // type attribute.
    int type = -1;
    ORX::ObjectOrNothing<int> Get_w_Attribute() override { return w; }
    ORX::ObjectOrNothing<ST_TblWidth::Values> Get_type_Attribute() override
    {
        // The cast checks no range, so a case has to give a number from the list.
        return type < 0 ? ORX::ObjectOrNothing<ST_TblWidth::Values>() : static_cast<ST_TblWidth::Values>(type);
    }
};

// With both attributes empty there is nothing to write, and the case of a height of nothing
// expects the element to disappear together with the w:trPr around it.
struct Height : Counted<iCT_Height_Generator>
{
    using Counted::Counted;
    ORX::ObjectOrNothing<unsigned int> val;
    ORX::ObjectOrNothing<ST_HeightRule::Values> rule;
    ORX::ObjectOrNothing<unsigned int> Get_val_Attribute() override { return val; }
    ORX::ObjectOrNothing<ST_HeightRule::Values> Get_hRule_Attribute() override { return rule; }
};

// Row properties handed out from a list of makers, in order.
struct RowProperties : Counted<iCT_TrPr_Generator>
{
    using Counted::Counted;
    // Functions instead of finished objects, so that an item comes into being when the writer asks
    // for it. Only then does the order of births in the log say something about the order of
    // asking.
    std::vector<std::function<CT_TrPr_Choice*()>> items;
    std::size_t next = 0;
    CT_TrPr_Choice* Get_CT_TrPr_Choice_Generator() override
    {
        // Each call moves on by one and returns a new item; null marks the end. The writer calls
        // until it gets null, so the position must not be reset between calls.
        return next < items.size() ? items[next++]() : nullptr;
    }
};

// Overrides nothing, so it stands for a paragraph without properties or content, written as an
// empty w:p.
struct Paragraph : Counted<iCT_P_Generator>
{
    using Counted::Counted;
};

// A cell: its properties and paragraphs from makers, each asked once.
struct Cell : Counted<iCT_Tc_Generator>
{
    using Counted::Counted;
    // An empty function means no properties. A set one creates a new generator on each call, so
    // the case depends on the writer asking once.
    std::function<iCT_TcPr_Generator*()> properties;
    // One list for paragraphs and nested tables, as both are block choices.
    std::vector<std::function<EG_BlockLevelElts_Choice*()>> blocks;
    std::size_t next = 0;
    iCT_TcPr_Generator* Get_tcPr_Generator() override { return properties ? properties() : nullptr; }
    EG_BlockLevelElts_Choice* Get_EG_BlockLevelElts_Choice_Generator() override
    {
        return next < blocks.size() ? blocks[next++]() : nullptr;
    }
};

// Supplies the attributes, the properties and the cells of a row, and can record the order in
// which the writer asks for them.
struct Row : Counted<iCT_Row_Generator>
{
    using Counted::Counted;
    // The four values are stored in the order in which the writer emits them. Empty ones leave no
    // attribute.
    ORX::ObjectOrNothing<unsigned int> rsidRPr, rsidR, rsidDel, rsidTr;
    std::function<iCT_TrPr_Generator*()> properties;
    std::vector<std::function<iCT_Tc_Generator*()>> cells;
    std::size_t next = 0;
    // Points to a string of the case, which must live until the writer has finished. Null switches
    // the record off, and the other cases leave it so.
    std::string* asked = nullptr;  // the accessors in the order asked
    iCT_TrPr_Generator* Get_trPr_Generator() override
    {
        Ask("trPr");
        return properties ? properties() : nullptr;
    }
    EG_ContentCellContent_Choice* Get_EG_ContentCellContent_Choice_Generator() override
    {
        Ask("tc");
        // Wraps the new cell in its choice. The choice itself is not counted, so a log shows the
        // cell alone; that it is freed through the choice follows from the live count of 0.
        return next < cells.size() ? new EG_ContentCellContent_Choice_tc(cells[next++]()) : nullptr;
    }
    // The comma notes the question first and then yields the value. The note is made even when the
    // value is empty, so the record shows what was asked and not what was written.
    ORX::ObjectOrNothing<unsigned int> Get_rsidRPr_Attribute() override { return Ask("rsidRPr"), rsidRPr; }
    ORX::ObjectOrNothing<unsigned int> Get_rsidR_Attribute() override { return Ask("rsidR"), rsidR; }
    ORX::ObjectOrNothing<unsigned int> Get_rsidDel_Attribute() override { return Ask("rsidDel"), rsidDel; }
    ORX::ObjectOrNothing<unsigned int> Get_rsidTr_Attribute() override { return Ask("rsidTr"), rsidTr; }
    void Ask(const char* what)
    {
        // Puts a space between names but none in front of the first, giving a text such as
        // "rsidRPr rsidR".
        if (asked)
            *asked += std::string(asked->empty() ? "" : " ") + what;
    }
};

// A table with rows and, on demand, empty properties and an empty grid. By default it supplies
// neither, so a case can tell what the writer adds by itself: for a table of rows alone, nothing.
struct Table : Counted<iCT_Tbl_Generator>
{
    using Counted::Counted;
    std::vector<std::function<iCT_Row_Generator*()>> rows;
    std::size_t next = 0;
    bool parts = false;  // properties and a grid of nothing
    iCT_TblPr_Generator* Get_tblPr_Generator() override
    {
        // Overrides nothing. That such a generator exists is enough for an empty element to be
        // written, in contrast to returning null, which writes none.
        struct Nothing : Counted<iCT_TblPr_Generator>
        {
            using Counted::Counted;
        };
        return parts ? new Nothing(life) : nullptr;
    }
    iCT_TblGrid_Generator* Get_tblGrid_Generator() override
    {
        struct Nothing : Counted<iCT_TblGrid_Generator>
        {
            using Counted::Counted;
        };
        return parts ? new Nothing(life) : nullptr;
    }
    EG_ContentRowContent_Choice* Get_EG_ContentRowContent_Choice_Generator() override
    {
        // Rows are made one at a time. The log of a table with two rows, +1+2-2+3-3-1, shows the
        // first row freed before the second is created.
        return next < rows.size() ? new EG_ContentRowContent_Choice_tr(rows[next++]()) : nullptr;
    }
};

// Has a single fixed attribute, so it is never empty and its element appears wherever a border is
// supplied.
struct Border : Counted<iCT_Border_Generator>
{
    using Counted::Counted;
    ORX::ObjectOrNothing<ST_Border::Values> Get_val_Attribute() override { return ST_Border::single; }
};

// Fields left alone supply nothing. Elements therefore appear in the output just for what a case
// sets, and their order there is the writer's, whatever the order of assignment.
struct CellProperties : Counted<iCT_TcPr_Generator>
{
    using Counted::Counted;
    ORX::ObjectOrNothing<ST_Merge::Values> hMerge, vMerge;
    // Three states: empty leaves the element out, false writes it with 0, and true writes it with
    // 1.
    ORX::ObjectOrNothing<bool> noWrap, fit, hide;
    ORX::ObjectOrNothing<int> span;
    bool borders = false, change = false;
    // Below 0 supplies nothing. It is an int and not the enumeration so that a case can put in a
    // number beyond the list and see the writer fail.
    int direction = -1;
    ORX::ObjectOrNothing<int> Get_gridSpan_Leaf() override { return span; }
    ORX::ObjectOrNothing<ST_Merge::Values> Get_hMerge_Leaf() override { return hMerge; }
    ORX::ObjectOrNothing<ST_Merge::Values> Get_vMerge_Leaf() override { return vMerge; }
    ORX::ObjectOrNothing<bool> Get_noWrap_Leaf() override { return noWrap; }
    ORX::ObjectOrNothing<bool> Get_tcFitText_Leaf() override { return fit; }
    ORX::ObjectOrNothing<bool> Get_hideMark_Leaf() override { return hide; }
    ORX::ObjectOrNothing<ST_TextDirection::Values> Get_textDirection_Leaf() override
    {
        // The number is cast without a check, which lets 6 reach the writer, where it has no name.
        return direction < 0 ? ORX::ObjectOrNothing<ST_TextDirection::Values>()
                             : static_cast<ST_TextDirection::Values>(direction);
    }
    iCT_TcBorders_Generator* Get_tcBorders_Generator() override
    {
        // Computes the diagonal before the top; top is written first.
        struct Borders : Counted<iCT_TcBorders_Generator>
        {
            using Counted::Counted;
            iCT_Border_Generator* Get_tr2bl_Generator() override { return new Border(life); }
            iCT_Border_Generator* Get_top_Generator() override { return new Border(life); }
        };
        return borders ? new Borders(life) : nullptr;
    }
    // The change record carries an id alone, enough to see its place: directly after hideMark,
    // with no author attribute and no inner properties.
    iCT_TcPrChange_Generator* Get_tcPrChange_Generator() override
    {
        struct Change : Counted<iCT_TcPrChange_Generator>
        {
            using Counted::Counted;
            ORX::ObjectOrNothing<int> Get_id_Attribute() override { return 4; }
        };
        return change ? new Change(life) : nullptr;
    }
};

} // namespace

// A table read with every property child in reverse order (and the grid,
// row exceptions and row properties before what the schema puts first),
// written back in the schema's order; row properties in the order read,
// repeats and all; the rsids before the children; an empty cell given a
// paragraph; a nested table. The result validates against wml.xsd.
TEST(WmlTableWriters, EchoedInTheSchemasOrder)
{
    // The input and the expected text grow from the same list, so an added property needs one
    // entry at its place in the schema's order. Values change on the way: 50% becomes 2500, in
    // fiftieths of a percent; a look with firstRow and noVBand becomes 0020 + 0400 = 0420; start
    // and end become left and right. The properties inside tblPrChange are put in order by the
    // same rule.
    std::string tblIn, tblOut;
    Reverse({{"<w:tblStyle w:val='Grid'/>", E("tblStyle", V("Grid"))},
             {"<w:tblpPr w:tblpY='-5' w:tblpYSpec='top' w:tblpX='-120' w:tblpXSpec='center' w:horzAnchor='margin' "
              "w:vertAnchor='page' w:bottomFromText='4' w:topFromText='3' w:rightFromText='2' w:leftFromText='1'/>",
              E("tblpPr", " w:leftFromText=\"1\" w:rightFromText=\"2\" w:topFromText=\"3\" w:bottomFromText=\"4\" "
                          "w:vertAnchor=\"page\" w:horzAnchor=\"margin\" w:tblpXSpec=\"center\" w:tblpX=\"-120\" "
                          "w:tblpYSpec=\"top\" w:tblpY=\"-5\"")},
             {"<w:tblOverlap w:val='never'/>", E("tblOverlap", V("never"))},
             {"<w:bidiVisual/>", E("bidiVisual", V("1"))},
             {"<w:tblStyleRowBandSize w:val='1'/>", E("tblStyleRowBandSize", V("1"))},
             {"<w:tblStyleColBandSize w:val='2'/>", E("tblStyleColBandSize", V("2"))},
             {"<w:tblW w:type='pct' w:w='50%'/>", E("tblW", " w:w=\"2500\" w:type=\"pct\"")},
             {"<w:jc w:val='start'/>", E("jc", V("left"))},
             {"<w:tblCellSpacing w:w='-200' w:type='dxa'/>", E("tblCellSpacing", " w:w=\"-200\" w:type=\"dxa\"")},
             {"<w:tblInd w:type='auto'/>", E("tblInd", " w:type=\"auto\"")},
             {"<w:tblBorders><w:insideV w:val='nil'/><w:end w:val='single'/><w:top w:sz='4' w:val='double'/>"
              "</w:tblBorders>",
              E("tblBorders", "", E("top", " w:val=\"double\" w:sz=\"4\"") + E("right", V("single")) +
                                      E("insideV", V("nil")))},
             {"<w:shd w:fill='FF0000' w:val='clear'/>", E("shd", " w:val=\"clear\" w:fill=\"FF0000\"")},
             {"<w:tblLayout w:type='fixed'/>", E("tblLayout", " w:type=\"fixed\"")},
             {"<w:tblCellMar><w:right w:w='108' w:type='dxa'/><w:start w:w='0' w:type='dxa'/></w:tblCellMar>",
              E("tblCellMar", "", E("left", " w:w=\"0\" w:type=\"dxa\"") + E("right", " w:w=\"108\" w:type=\"dxa\""))},
             {"<w:tblLook w:firstRow='1' w:noVBand='1'/>", E("tblLook", V("0420"))},
             {"<w:tblPrChange w:author='Ann' w:id='5'><w:tblPr><w:tblW w:w='0' w:type='auto'/>"
              "<w:tblStyle w:val='Old'/></w:tblPr></w:tblPrChange>",
              E("tblPrChange", " w:id=\"5\" w:author=\"Ann\"",
                E("tblPr", "", E("tblStyle", V("Old")) + E("tblW", " w:w=\"0\" w:type=\"auto\"")))}},
            tblIn, tblOut);
    // The cell's list works alike. A vMerge without val comes back with its value, continue, and
    // hideMark with false comes back as 0, so neither is dropped as a default.
    std::string tcIn, tcOut;
    Reverse({{"<w:cnfStyle w:val='100000000000'/>", E("cnfStyle", V("100000000000"))},
             {"<w:tcW w:w='1000' w:type='dxa'/>", E("tcW", " w:w=\"1000\" w:type=\"dxa\"")},
             {"<w:gridSpan w:val='2'/>", E("gridSpan", V("2"))},
             {"<w:hMerge w:val='restart'/>", E("hMerge", V("restart"))},
             {"<w:vMerge/>", E("vMerge", V("continue"))},
             {"<w:tcBorders><w:tr2bl w:val='single'/><w:start w:val='nil'/><w:top w:val='single'/></w:tcBorders>",
              E("tcBorders", "", E("top", V("single")) + E("left", V("nil")) + E("tr2bl", V("single")))},
             {"<w:shd w:val='pct10'/>", E("shd", V("pct10"))},
             {"<w:noWrap w:val='0'/>", E("noWrap", V("0"))},
             {"<w:tcMar><w:end w:w='50' w:type='dxa'/><w:top w:w='0' w:type='nil'/></w:tcMar>",
              E("tcMar", "", E("top", " w:w=\"0\" w:type=\"nil\"") + E("right", " w:w=\"50\" w:type=\"dxa\""))},
             {"<w:textDirection w:val='btLr'/>", E("textDirection", V("btLr"))},
             {"<w:tcFitText/>", E("tcFitText", V("1"))},
             {"<w:vAlign w:val='center'/>", E("vAlign", V("center"))},
             {"<w:hideMark w:val='false'/>", E("hideMark", V("0"))},
             {"<w:cellIns w:id='8' w:author='Bo'/>", E("cellIns", " w:id=\"8\" w:author=\"Bo\"")},
             {"<w:tcPrChange w:id='9' w:author='Bo'><w:tcPr><w:vMerge w:val='restart'/><w:tcW w:w='5' w:type='dxa'/>"
              "</w:tcPr></w:tcPrChange>",
              E("tcPrChange", " w:id=\"9\" w:author=\"Bo\"",
                E("tcPr", "", E("tcW", " w:w=\"5\" w:type=\"dxa\"") + E("vMerge", V("restart"))))}},
            tcIn, tcOut);
    // Besides the lists, this text puts larger parts out of order: the grid before the table
    // properties, the grid change before the columns, the row properties before the exceptions.
    // The second cell has properties but no block and must gain a paragraph. The third has a
    // nested table followed by its own paragraph and must gain none.
    const std::string in =
        "<w:document" + kW + "><w:body><w:tbl>"
        "<w:tblGrid><w:tblGridChange w:id='7'><w:tblGrid><w:gridCol w:w='50'/></w:tblGrid></w:tblGridChange>"
        "<w:gridCol w:w='1000'/><w:gridCol w:w='300'/><w:gridCol w:w='300'/></w:tblGrid>"
        "<w:tblPr>" + tblIn + "</w:tblPr>"
        "<w:tr w:rsidTr='1' w:rsidDel='2' w:rsidR='ABCDEF' w:rsidRPr='ff'>"
        "<w:trPr><w:trPrChange w:id='3' w:author='Bo'><w:trPr><w:cantSplit w:val='0'/></w:trPr></w:trPrChange>"
        "<w:jc w:val='center'/><w:ins w:id='4' w:author='Bo'/><w:cantSplit/><w:trHeight w:hRule='exact' w:val='400'/>"
        "<w:jc w:val='right'/><w:gridBefore w:val='1'/><w:trHeight/></w:trPr>"
        "<w:tblPrEx><w:tblPrExChange w:id='6' w:author='Ann'><w:tblPrEx><w:jc w:val='left'/></w:tblPrEx>"
        "</w:tblPrExChange><w:tblLook w:val='04A0'/><w:tblW w:w='100' w:type='dxa'/></w:tblPrEx>"
        "<w:tc><w:tcPr>" + tcIn + "</w:tcPr><w:p/></w:tc>"
        "<w:tc><w:tcPr><w:tcW w:w='300' w:type='dxa'/></w:tcPr></w:tc>"
        "<w:tc><w:tbl><w:tblPr/><w:tblGrid/><w:tr><w:tc><w:p><w:r><w:t>deep</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
        "<w:p/></w:tc>"
        "</w:tr></w:tbl><w:p/></w:body></w:document>";
    const std::string out = wml_test::EchoDocument(in);
    // In the row properties jc appears twice, as read, but w:ins and w:trPrChange move behind the
    // other items. The last w:trHeight has no attributes and is gone. The rsids are filled up to
    // eight digits: ff gives 000000FF and ABCDEF gives 00ABCDEF.
    const std::string expected =
        kDecl + "<w:document" + kW + kR + ">\n<w:body>\n<w:tbl>" + E("tblPr", "", tblOut) +
        E("tblGrid", "", E("gridCol", " w:w=\"1000\"") + E("gridCol", " w:w=\"300\"") + E("gridCol", " w:w=\"300\"") +
                             E("tblGridChange", " w:id=\"7\"", E("tblGrid", "", E("gridCol", " w:w=\"50\"")))) +
        E("tr", " w:rsidRPr=\"000000FF\" w:rsidR=\"00ABCDEF\" w:rsidDel=\"00000002\" w:rsidTr=\"00000001\"",
          E("tblPrEx", "", E("tblW", " w:w=\"100\" w:type=\"dxa\"") + E("tblLook", V("04A0")) +
                               E("tblPrExChange", " w:id=\"6\" w:author=\"Ann\"", E("tblPrEx", "", E("jc", V("left"))))) +
              E("trPr", "", E("jc", V("center")) + E("cantSplit", V("1")) + E("trHeight", " w:val=\"400\" w:hRule=\"exact\"") +
                                E("jc", V("right")) + E("gridBefore", V("1")) + E("ins", " w:id=\"4\" w:author=\"Bo\"") +
                                E("trPrChange", " w:id=\"3\" w:author=\"Bo\"", E("trPr", "", E("cantSplit", V("0"))))) +
              E("tc", "", E("tcPr", "", tcOut) + E("p")) +
              E("tc", "", E("tcPr", "", E("tcW", " w:w=\"300\" w:type=\"dxa\"")) + E("p")) +
              E("tc", "", E("tbl", "", E("tblPr") + E("tblGrid") +
                                           E("tr", "", E("tc", "", E("p", "", E("r", "", E("t", "", "deep")))))) +
                              E("p"))) +
        "</w:tbl>" + E("p") + "</w:body></w:document>";
    // Compared before the second pass, so a failure here points to the first writing and not to
    // the repetition.
    EXPECT_EQ(expected, out);
    // Written once more, the same.
    EXPECT_EQ(out, wml_test::EchoDocument(out));
    // Receives the validator's message, printed when the check fails. Validation guards against an
    // error made in both the writer and the expected text.
    std::string complaint;
    EXPECT_TRUE(wml_test::ValidDocument(out, complaint)) << complaint;
}

// Hand-written generators: the table, row and cell writers' particulars.
TEST(WmlTableWriters, GeneratorCases)
{
    // Wraps a list of items in a generator and writes it as w:trPr. The RowProperties object is
    // created first, so it is number 1 in the logs of these cases.
    auto trPr = [](Life& l, std::vector<std::function<CT_TrPr_Choice*()>> items) {
        RowProperties* g = new RowProperties(l);
        // The list was passed by value, so it can be moved into the generator without touching the
        // caller's.
        g->items = std::move(items);
        return Element<CT_TrPr_Writer>(g, "trPr");
    };
    // Makes the one item here with a counted generator inside. The other items are plain leaf
    // values and leave no mark in a log.
    auto height = [](Life& l, ORX::ObjectOrNothing<unsigned int> val, ORX::ObjectOrNothing<ST_HeightRule::Values> rule) {
        Height* h = new Height(l);
        h->val = val;
        h->rule = rule;
        return new CT_TrPr_Choice_trHeight(h);
    };
    struct Case
    {
        const char* what;
        // Receives the Life of its case, in which every generator it makes must be registered. The
        // makers capture it by reference, which is sound because it outlives the run.
        std::function<std::string(Life&)> run;
        std::string expected;
        // A plus is a birth and a minus a death, with the generators numbered as they are created.
        // "+1+2-2-1" means that the second was made and freed while the first was alive. Null
        // skips the comparison; the live count is checked regardless.
        const char* log;  // births and deaths, or null
    } cases[] = {
        {"a table of nothing: no element", [](Life& l) { return Element<CT_Tbl_Writer>(new Table(l), "tbl"); },
         kNothing, nullptr},
        {"a table of rows only: no properties or grid; a row of nothing is written",
         [](Life& l) {
             Table* t = new Table(l);
             // Two rows that supply nothing are still written, as <w:tr></w:tr>, while a table
             // that supplies nothing is not.
             t->rows = {[&l] { return new Row(l); }, [&l] { return new Row(l); }};
             return Element<CT_Tbl_Writer>(t, "tbl");
         },
         Doc("tbl", "", E("tr") + E("tr")), "+1+2-2+3-3-1"},
        {"properties and a grid of nothing: written empty, as a table must have them",
         [](Life& l) {
             Table* t = new Table(l);
             // The generators for properties and grid become 2 and 3 in the log, each freed before
             // the next is made.
             t->parts = true;
             return Element<CT_Tbl_Writer>(t, "tbl");
         },
         Doc("tbl", "", E("tblPr") + E("tblGrid")), "+1+2-2+3-3-1"},
        {"rsids in the order rsidRPr, rsidR, rsidDel, rsidTr, eight digits, before the children, though asked after",
         [](Life& l) {
             // Declared before the row, which keeps a pointer to it, and read after Element has
             // freed the row.
             std::string asked;
             Row* r = new Row(l);
             r->asked = &asked;
             // Assigned in the reverse of the written order, so the order in the output cannot
             // come from here. The values show the padding: 0xFFFF gives 0000FFFF and 0x10000
             // gives 00010000.
             r->rsidTr = 0x1u;
             r->rsidDel = 0xFFFFu;
             r->rsidR = 0x10000u;
             r->rsidRPr = ORX::ObjectOrNothing<unsigned int>(0u); // a zero held (GCC takes a cast constant 0 for a null pointer)
             r->cells = {[&l] { return new Cell(l); }};
             // Kept apart from the return so that the record is complete when it is appended. It
             // ends in "tc tc": the second question gets null and closes the list of cells.
             const std::string written = Element<CT_Row_Writer>(r, "tr");
             return written + "|" + asked;
         },
         Doc("tr", " w:rsidRPr=\"00000000\" w:rsidR=\"00010000\" w:rsidDel=\"0000FFFF\" w:rsidTr=\"00000001\"",
             E("tc", "", E("p"))) +
             "|rsidRPr rsidR rsidDel rsidTr trPr tc tc",
         nullptr},
        {"row properties in the order handed out: grid before, an exact height, a header row",
         [&](Life& l) {
             // The log shows +2 for the height alone, as the two leaf items are not counted. The
             // order of the list, with gridBefore before trHeight, is kept as given.
             return trPr(l, {[] { return new CT_TrPr_Choice_gridBefore(1); },
                             [&] { return height(l, 400u, ST_HeightRule::exact); },
                             [] { return new CT_TrPr_Choice_tblHeader(true); }});
         },
         Doc("trPr", "", E("gridBefore", V("1")) + E("trHeight", " w:val=\"400\" w:hRule=\"exact\"") +
                             E("tblHeader", V("1"))),
         "+1+2-2-1"},
        {"a property handed out twice is written twice, in the order handed out",
         [&](Life& l) {
             // The two alignments are separated by another item to show that repeats are neither
             // merged nor brought together. The -1 passes through without a check of its range.
             return trPr(l, {[] { return new CT_TrPr_Choice_jc(ST_Jc::right); },
                             [] { return new CT_TrPr_Choice_gridAfter(-1); },
                             [] { return new CT_TrPr_Choice_jc(ST_Jc::center); }});
         },
         Doc("trPr", "", E("jc", V("right")) + E("gridAfter", V("-1")) + E("jc", V("center"))), nullptr},
        {"leaf items of each value type: a text (escaped), an enumeration, false, a number",
         [&](Life& l) {
             // The text is escaped inside the attribute, so <1&0> becomes &lt;1&amp;0&gt;. The
             // false item is written with 0 and not left out.
             return trPr(l, {[] { return new CT_TrPr_Choice_cnfStyle(Z("<1&0>")); },
                             [] { return new CT_TrPr_Choice_hidden(false); },
                             [] { return new CT_TrPr_Choice_divId(-7); },
                             [] { return new CT_TrPr_Choice_cantSplit(true); }});
         },
         Doc("trPr", "", E("cnfStyle", V("&lt;1&amp;0&gt;")) + E("hidden", V("0")) + E("divId", V("-7")) +
                             E("cantSplit", V("1"))),
         nullptr},
        {"a row height of nothing: neither it nor the row properties",
         [&](Life& l) { return trPr(l, {[&] { return height(l, {}, {}); }}); }, kNothing, "+1+2-2-1"},
        {"a cell of nothing gets its paragraph; a cell of properties only too",
         [](Life& l) {
             // Two documents in one case, joined by a bar. With two roots a single log would be
             // hard to read, so none is expected.
             Cell* bare = new Cell(l);
             Cell* withProperties = new Cell(l);
             // Properties alone do not count as content: the paragraph is added after them.
             withProperties->properties = [&l] {
                 CellProperties* p = new CellProperties(l);
                 p->span = 2;
                 return p;
             };
             return Element<CT_Tc_Writer>(bare, "tc") + "|" + Element<CT_Tc_Writer>(withProperties, "tc");
         },
         Doc("tc", "", E("p")) + "|" + Doc("tc", "", E("tcPr", "", E("gridSpan", V("2"))) + E("p")), nullptr},
        {"a cell with a paragraph or a nested table gets no further paragraph",
         [](Life& l) {
             Cell* c = new Cell(l);
             c->blocks = {[&l] { return new EG_BlockLevelElts_Choice_p(new Paragraph(l)); }};
             Cell* nested = new Cell(l);
             // The nested table is the last block, yet no paragraph follows it in the expected
             // text. Adding one depends on whether any block was written, not on what the last
             // block was.
             nested->blocks = {[&l] {
                 Table* t = new Table(l);
                 t->rows = {[&l] { return new Row(l); }};
                 return new EG_BlockLevelElts_Choice_tbl(t);
             }};
             return Element<CT_Tc_Writer>(c, "tc") + "|" + Element<CT_Tc_Writer>(nested, "tc");
         },
         Doc("tc", "", E("p")) + "|" + Doc("tc", "", E("tbl", "", E("tr"))), nullptr},
        {"merges always with their values; false on/off leaves written 0; top before the diagonal; the change "
         "right after hideMark",
         [](Life& l) {
             CellProperties* p = new CellProperties(l);
             p->hMerge = ST_Merge::restart;
             // The trailing underscore is there because continue is a keyword of C++; the text
             // written is "continue".
             p->vMerge = ST_Merge::continue_;
             // The three switches are set to false, which must not be mistaken for absent. Each
             // gives an element with w:val="0".
             p->noWrap = false;
             p->fit = false;
             p->hide = false;
             p->borders = true;
             p->change = true;
             return Element<CT_TcPr_Writer>(p, "tcPr");
         },
         Doc("tcPr", "", E("hMerge", V("restart")) + E("vMerge", V("continue")) +
                             E("tcBorders", "", E("top", V("single")) + E("tr2bl", V("single"))) + E("noWrap", V("0")) +
                             E("tcFitText", V("0")) + E("hideMark", V("0")) + E("tcPrChange", " w:id=\"4\"")),
         nullptr},
        {"a text direction past the list in a cell of a nested table: CsException 1, every generator freed",
         [](Life& l) {
             // Seven generators are alive when the writing fails: table, row, cell, inner table,
             // inner row, inner cell and its properties. The log must show them freed from the
             // innermost outwards, -7 to -1, and the result is the code with no text.
             Table* t = new Table(l);
             t->rows = {[&l] {
                 Row* r = new Row(l);
                 r->cells = {[&l] {
                     Cell* c = new Cell(l);
                     c->blocks = {[&l] {
                         Table* inner = new Table(l);
                         inner->rows = {[&l] {
                             Row* ir = new Row(l);
                             ir->cells = {[&l] {
                                 Cell* ic = new Cell(l);
                                 ic->properties = [&l] {
                                     CellProperties* p = new CellProperties(l);
                                     // A number without a name in the enumeration. The failure
                                     // comes when the writer looks up its text.
                                     p->direction = 6;
                                     return p;
                                 };
                                 // This maker does not run: the properties are written before the
                                 // blocks and fail first, so the log has no +8.
                                 ic->blocks = {[&l] { return new EG_BlockLevelElts_Choice_p(new Paragraph(l)); }};
                                 return ic;
                             }};
                             return ir;
                         }};
                         return new EG_BlockLevelElts_Choice_tbl(inner);
                     }};
                     return c;
                 }};
                 return r;
             }};
             return Element<CT_Tbl_Writer>(t, "tbl");
         },
         "throws 1", "+1+2+3+4+5+6+7-7-6-5-4-3-2-1"},
        {"three columns in the order delivered, the next asked before the previous is freed; a column without "
         "width writes nothing; all before the grid change",
         [](Life& l) {
             // A column that can lack its width. Without one it writes no element but still counts
             // as delivered, so the writer goes on to the next.
             struct Column : Counted<iCT_TblGridCol_Generator>
             {
                 using Counted::Counted;
                 ORX::ObjectOrNothing<unsigned int> w;
                 ORX::ObjectOrNothing<unsigned int> Get_w_Attribute() override { return w; }
             };
             struct Grid : Counted<iCT_TblGrid_Generator>
             {
                 using Counted::Counted;
                 // The number of columns handed out so far, which serves as index, as source of
                 // the width and as end condition.
                 int columns = 0;
                 // Defined ahead of the columns, yet its element is expected after them, and in
                 // the log it is born last, as +5.
                 iCT_TblGridChange_Generator* Get_tblGridChange_Generator() override
                 {
                     struct Change : Counted<iCT_TblGridChange_Generator>
                     {
                         using Counted::Counted;
                         ORX::ObjectOrNothing<int> Get_id_Attribute() override { return -3; }
                     };
                     return new Change(life);
                 }
                 iCT_TblGridCol_Generator* Get_gridCol_Generator() override
                 {
                     // The fourth question gets null and ends the list.
                     if (columns == 3)
                         return nullptr;
                     Column* c = new Column(life);
                     // The first column gets 100 * 0 = 0, which is written as w:w="0". The second
                     // gets no width and is left out. The third gets 100 * 2 = 200. So three
                     // columns give two elements.
                     if (columns != 1)
                         c->w = static_cast<unsigned int>(100 * columns);
                     // Has to come after the width, which is worked out from the old count.
                     ++columns;
                     return c;
                 }
             };
             // In the log +3 comes before -2 and +4 before -3: the writer holds a column until it
             // has the next one. After null the last is freed with -4, and then the change is
             // created.
             return Element<CT_TblGrid_Writer>(new Grid(l), "tblGrid");
         },
         Doc("tblGrid", "", E("gridCol", " w:w=\"0\"") + E("gridCol", " w:w=\"200\"") +
                                E("tblGridChange", " w:id=\"-3\"")),
         "+1+2+3-2+4-3-4+5-5-1"},
        {"widths: negative, zero, a type alone; the names of the width types",
         [](Life& l) {
             std::string out;
             // The second number is an index into the width types: 2 is dxa, 0 nil, 3 auto, 1 pct.
             // The third entry has no width, written {}, and must give a type attribute alone,
             // while the 0 of the second entry is written.
             const struct
             {
                 ORX::ObjectOrNothing<int> w;
                 int type;
             } widths[] = {{-200, 2}, {0, 0}, {{}, 3}, {5000, 1}};
             for (const auto& w : widths)
             {
                 // A new generator in each round, since Element uses up the one it is given.
                 Width* g = new Width(l);
                 g->w = w.w;
                 g->type = w.type;
                 out += Element<CT_TblWidth_Writer>(g, "tblW") + "|";
             }
             return out;
         },
         Doc("tblW", " w:w=\"-200\" w:type=\"dxa\"", "") + "|" + Doc("tblW", " w:w=\"0\" w:type=\"nil\"", "") + "|" +
             Doc("tblW", " w:type=\"auto\"", "") + "|" + Doc("tblW", " w:w=\"5000\" w:type=\"pct\"", "") + "|",
         nullptr},
        {"table properties: the look in four digits up to FFFF, else eight; right-to-left; a floating position of "
         "tblpX alone; the layout's second name",
         [](Life& l) {
             // A position with one of its attributes set. The element is written with that one,
             // and no defaults are filled in for the others.
             struct Position : Counted<iCT_TblPPr_Generator>
             {
                 using Counted::Counted;
                 ORX::ObjectOrNothing<int> Get_tblpX_Attribute() override { return -120; }
             };
             struct Layout : Counted<iCT_TblLayoutType_Generator>
             {
                 using Counted::Counted;
                 ORX::ObjectOrNothing<ST_TblLayoutType::Values> Get_type_Attribute() override
                 {
                     return ST_TblLayoutType::autofit;
                 }
             };
             struct Properties : Counted<iCT_TblPr_Generator>
             {
                 using Counted::Counted;
                 // Returned as a value even when 0, so this generator has a look in any case.
                 unsigned int look = 0;
                 ORX::ObjectOrNothing<unsigned int> Get_tblLook_Leaf() override { return look; }
                 // The leaf and the two parts below it are declared in a different order from the
                 // output, where the position comes first, then bidiVisual, the layout and the
                 // look.
                 ORX::ObjectOrNothing<bool> Get_bidiVisual_Leaf() override { return true; }
                 iCT_TblPPr_Generator* Get_tblpPr_Generator() override { return new Position(life); }
                 iCT_TblLayoutType_Generator* Get_tblLayout_Generator() override { return new Layout(life); }
             };
             // The two looks lie on either side of the limit: 0x4A0 fits in four digits and gives
             // 04A0; 0x10000 is the first number above FFFF and gives 00010000.
             Properties* a = new Properties(l);
             a->look = 0x4A0u;
             Properties* b = new Properties(l);
             b->look = 0x10000u;
             return Element<CT_TblPr_Writer>(a, "tblPr") + "|" + Element<CT_TblPr_Writer>(b, "tblPr");
         },
         Doc("tblPr", "", E("tblpPr", " w:tblpX=\"-120\"") + E("bidiVisual", V("1")) +
                              E("tblLayout", " w:type=\"autofit\"") + E("tblLook", V("04A0"))) +
             "|" +
             Doc("tblPr", "", E("tblpPr", " w:tblpX=\"-120\"") + E("bidiVisual", V("1")) +
                                  E("tblLayout", " w:type=\"autofit\"") + E("tblLook", V("00010000"))),
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Made new for each case so that the numbers in the log start at 1. It has to outlive the
        // run, as the generators report their deaths to it.
        Life life;
        // The case runs inside this comparison; the live count and the log have their final state
        // only after it.
        EXPECT_EQ(c.expected, c.run(life));
        // Holds for the failing case as well, so a writer that lost a generator on an exception
        // would be noticed here.
        EXPECT_EQ(0, life.live);
        if (c.log)
        {
            // Compares the order of births and deaths, which the live count cannot show: a writer
            // that created all rows ahead would still end at 0.
            EXPECT_EQ(c.log, life.log);
        }
    }
}

// The enumerations of the table writers, whole.
TEST(WmlTableWriters, EnumerationLists)
{
    // Walks a list up to its closing null pointer and joins the names with single spaces. The wide
    // characters are narrowed one by one, which keeps the text intact because the names are plain
    // ASCII. A list without the null would be read past its end.
    auto all = [](const wchar_t* const* strings) {
        std::string out;
        for (std::size_t n = 0; strings[n]; ++n)
            out += (n ? " " : "") + std::string(strings[n], strings[n] + std::char_traits<wchar_t>::length(strings[n]));
        return out;
    };
    // The place in the list is the number of the value, so this pins the numbers as well as the
    // names: dxa is third and therefore 2, the number the width cases use. Inserting a name in the
    // middle would shift those after it.
    EXPECT_EQ("nil pct dxa auto", all(ST_TblWidth::Strings));
    EXPECT_EQ("fixed autofit", all(ST_TblLayoutType::Strings));
    EXPECT_EQ("never overlap", all(ST_TblOverlap::Strings));
    // Puts restart at 1, in agreement with the value read from text in the enumeration tests.
    EXPECT_EQ("continue restart", all(ST_Merge::Strings));
}

} // namespace wml_table_writers_test

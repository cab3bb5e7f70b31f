// Tables, table properties, rows and cells read through the recording
// builders: the order of calls, the extension pairs and the change children
// their base types meet, widths, borders and margins under every name, the
// table look, merges, and input that ends the part.
#include "openxml/wordprocessingml/tests/WmlFragment.h"

#include "openxml/wordprocessingml/WmlBuilders.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace wml_tables_test {

using namespace ORX::OfficeOpenXML;

namespace {

// Adjacent literals join with nothing between them, so the space closing the first one is what
// separates the two declarations; without it the XML would not be well formed. The r prefix is
// needed by the altChunk case, whose r:id lies in the relationships namespace. Single quotes are
// used here and in the fragments so that the C++ strings need no escapes.
const std::string kNs = "xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main' "
                        "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'";

// The journal of the fragment read with the namespaces above (WmlFragment.h).
std::string Read(const std::string& fragment, int32_t& code)
{
    // The journal is the return value and the result code comes back through the reference, so a
    // caller must finish this call before looking at code.
    return wml_test::ReadFragment(fragment, kNs, code);
}

// What a nested element without attributes or children leaves behind. It follows the parent's
// Get...Builder entry and does not include it. It does not suit the outermost element of a
// fragment, whose journal has no InitializeElement or FinishChildren.
const std::string kEmpty = "InitializeElement|FinishAttributes|FinishChildren|";

// Builds the journal of a nested childless element that does have attributes. The argument is a
// run of finished entries, each with its closing bar, in the order the calls are expected: w
// before type, whichever comes first in the XML. With an empty argument the result would equal
// kEmpty.
std::string Width(const std::string& values)
{
    // Attribute calls fall between InitializeElement and FinishAttributes. For "set_w_Attribute
    // 10|" this gives InitializeElement|set_w_Attribute 10|FinishAttributes|FinishChildren|.
    return "InitializeElement|" + values + "FinishAttributes|FinishChildren|";
}

} // namespace

// Each case compares the whole journal, so a missing, extra or moved call fails it. A nested
// element shows as its Get...Builder entry, InitializeElement, its attributes, FinishAttributes,
// its children and FinishChildren. The outermost element shows neither InitializeElement nor
// FinishChildren, so a journal starts with that element's attributes or FinishAttributes and ends
// with its last child. Children keep document order, but attributes come in a fixed order: the
// tblpPr case writes its ten backwards and still expects leftFromText first and tblpY last.
TEST(WmlTables, TablesRowsCellsAndTheirProperties)
{
    // Widths are expected as whole numbers. Measures become twentieths of a point, 1440 to the
    // inch: 1in gives 1440, and 2.5cm gives 2.5 / 2.54 * 1440 = 1417.3, expected as 1417. A
    // percentage becomes fiftieths of a percent, so 50% gives 50 * 50 = 2500. A number out of
    // range, 1e9in, or with stray text, 12ab, gives 0 and reading goes on. A width with no w has
    // no set_w_Attribute entry at all, which differs from a width of 0.
    struct Case
    {
        // Shown in the failure output through SCOPED_TRACE. All cases share one loop and one pair
        // of checks, so this text is what tells them apart.
        const char* what;
        std::string xml;
        // 0 when the fragment is read through, 1 when a value ends the part. An unknown child such
        // as tblCaption or a malformed width still gives 0, while an enumeration or flag text
        // outside its set gives 1. The journal then holds just the calls made before the refusal:
        // tblLayout with Autofit leaves it empty, because FinishAttributes is not reached, while
        // tcW with type eastAsia has already recorded set_w_Attribute 1.
        int32_t code;
        std::string journal;
    } cases[] = {
        {"a table: properties, grid, a row and its cell, in document order",
         "<w:tbl><w:tblPr><w:tblStyle w:val='Grid'/><w:tblW w:type='pct' w:w='5000'/><w:tblLook w:val='04A0'/>"
         "</w:tblPr><w:tblGrid><w:gridCol w:w='2000'/><w:gridCol w:w='3000'/></w:tblGrid><w:tr><w:tc><w:p/>"
         "</w:tc></w:tr></w:tbl>",
         0,
         "FinishAttributes|GettblPrBuilder|InitializeElement|FinishAttributes|Set_tblStyle_Leaf \"Grid\"|"
         "GettblWBuilder|" + Width("set_w_Attribute 5000|set_type_Attribute pct|") + "Set_tblLook_Leaf 04A0|"
             "FinishChildren|GettblGridBuilder|InitializeElement|FinishAttributes|GetgridColBuilder|" +
             Width("set_w_Attribute 2000|") + "GetgridColBuilder|" + Width("set_w_Attribute 3000|") +
             "FinishChildren|GettrBuilder|InitializeElement|FinishAttributes|GettcBuilder|InitializeElement|"
             "FinishAttributes|GetpBuilder|" + kEmpty + "FinishChildren|FinishChildren|"},
        {"widths: type alone, negative, a percentage, measures, out of range",
         "<w:tblPr><w:tblW w:type='auto'/><w:tblInd w:w='-200' w:type='dxa'/><w:tblW w:w='50%' w:type='pct'/>"
         "<w:tblCellSpacing w:w='2.5cm'/><w:tblW w:w='1in'/><w:tblW w:w='1e9in'/><w:tblW w:w='12ab'/></w:tblPr>",
         0,
         "FinishAttributes|GettblWBuilder|" + Width("set_type_Attribute auto|") + "GettblIndBuilder|" +
             Width("set_w_Attribute -200|set_type_Attribute dxa|") + "GettblWBuilder|" +
             Width("set_w_Attribute 2500|set_type_Attribute pct|") + "GettblCellSpacingBuilder|" +
             Width("set_w_Attribute 1417|") + "GettblWBuilder|" + Width("set_w_Attribute 1440|") +
             "GettblWBuilder|" + Width("set_w_Attribute 0|") + "GettblWBuilder|" + Width("set_w_Attribute 0|")},
        {"table properties: leaves with and without val, jc start, borders and margins under every name",
         "<w:tblPr><w:bidiVisual/><w:bidiVisual w:val='off'/><w:tblOverlap/><w:tblStyle w:val=''/>"
         "<w:jc w:val='start'/><w:tblStyleRowBandSize w:val='2'/><w:tblBorders><w:start w:val='single'/><w:end/>"
         "<w:insideV/></w:tblBorders><w:tblCellMar><w:end w:w='108' w:type='dxa'/><w:top/></w:tblCellMar>"
         "<w:tblLayout w:type='autofit'/><w:tblCaption w:val='c'/></w:tblPr>",
         0,
         "FinishAttributes|Set_bidiVisual_Leaf 1|Set_bidiVisual_Leaf 0|Set_tblStyle_Leaf \"\"|Set_jc_Leaf left|"
         "Set_tblStyleRowBandSize_Leaf 2|GettblBordersBuilder|InitializeElement|FinishAttributes|GetleftBuilder|"
         "InitializeElement|set_val_Attribute single|FinishAttributes|FinishChildren|GetrightBuilder|" + kEmpty +
             "GetinsideVBuilder|" + kEmpty + "FinishChildren|GettblCellMarBuilder|InitializeElement|"
             "FinishAttributes|GetrightBuilder|" + Width("set_w_Attribute 108|set_type_Attribute dxa|") +
             "GettopBuilder|" + kEmpty + "FinishChildren|GettblLayoutBuilder|InitializeElement|"
             "set_type_Attribute autofit|FinishAttributes|FinishChildren|GetUnknownChildNode w:tblCaption|"},
        {"the table look from its attributes alone, and its val before them",
         "<w:tblPr><w:tblLook w:firstRow='1' w:lastRow='0' w:noVBand='on' w:firstColumn='true'/>"
         "<w:tblLook w:val='0600' w:firstRow='1'/></w:tblPr>",
         0, "FinishAttributes|Set_tblLook_Leaf 04A0|Set_tblLook_Leaf 0600|"},
        {"a floating table's position: ten attributes in their order",
         "<w:tblpPr w:tblpY='-30' w:tblpYSpec='top' w:tblpX='120' w:tblpXSpec='center' w:horzAnchor='margin' "
         "w:vertAnchor='page' w:bottomFromText='4' w:topFromText='3' w:rightFromText='2' w:leftFromText='1'/>",
         0,
         "set_leftFromText_Attribute 1|set_rightFromText_Attribute 2|set_topFromText_Attribute 3|"
         "set_bottomFromText_Attribute 4|set_vertAnchor_Attribute page|set_horzAnchor_Attribute margin|"
         "set_tblpXSpec_Attribute center|set_tblpX_Attribute 120|set_tblpYSpec_Attribute top|"
         "set_tblpY_Attribute -30|FinishAttributes|"},
        {"change records: their base types meet a change child as an unknown child",
         "<w:tbl><w:tblPr><w:tblPrChange w:id='1' w:author='A'><w:tblPr><w:jc w:val='center'/><w:tblPrChange/>"
         "</w:tblPr></w:tblPrChange></w:tblPr><w:tblGrid><w:tblGridChange w:id='2'><w:tblGrid><w:gridCol/>"
         "<w:tblGridChange/></w:tblGrid></w:tblGridChange></w:tblGrid><w:tr><w:tblPrEx><w:tblPrExChange w:id='3'>"
         "<w:tblPrEx><w:tblPrExChange/></w:tblPrEx></w:tblPrExChange></w:tblPrEx><w:trPr><w:trPrChange w:id='4'>"
         "<w:trPr><w:ins/><w:cantSplit/></w:trPr></w:trPrChange></w:trPr><w:tc><w:tcPr><w:tcPrChange w:id='5'>"
         "<w:tcPr><w:tcPrChange/><w:cellIns w:id='6'/></w:tcPr></w:tcPrChange></w:tcPr></w:tc></w:tr></w:tbl>",
         0,
         "FinishAttributes|GettblPrBuilder|InitializeElement|FinishAttributes|GettblPrChangeBuilder|"
         "InitializeElement|set_id_Attribute 1|set_author_Attribute \"A\"|FinishAttributes|GettblPrBuilder|"
         "InitializeElement|FinishAttributes|Set_jc_Leaf center|GetUnknownChildNode w:tblPrChange|FinishChildren|"
         "FinishChildren|FinishChildren|GettblGridBuilder|InitializeElement|FinishAttributes|"
         "GettblGridChangeBuilder|InitializeElement|set_id_Attribute 2|FinishAttributes|GettblGridBuilder|"
         "InitializeElement|FinishAttributes|GetgridColBuilder|" + kEmpty + "GetUnknownChildNode w:tblGridChange|"
             "FinishChildren|FinishChildren|FinishChildren|GettrBuilder|InitializeElement|FinishAttributes|"
             "GettblPrExBuilder|InitializeElement|FinishAttributes|GettblPrExChangeBuilder|InitializeElement|"
             "set_id_Attribute 3|FinishAttributes|GettblPrExBuilder|InitializeElement|FinishAttributes|"
             "GetUnknownChildNode w:tblPrExChange|FinishChildren|FinishChildren|FinishChildren|GettrPrBuilder|"
             "InitializeElement|FinishAttributes|GettrPrChangeBuilder|InitializeElement|set_id_Attribute 4|"
             "FinishAttributes|GettrPrBuilder|InitializeElement|FinishAttributes|GetUnknownChildNode w:ins|"
             "Set_cantSplit_Leaf 1|FinishChildren|FinishChildren|FinishChildren|GettcBuilder|InitializeElement|"
             "FinishAttributes|GettcPrBuilder|InitializeElement|FinishAttributes|GettcPrChangeBuilder|"
             "InitializeElement|set_id_Attribute 5|FinishAttributes|GettcPrBuilder|InitializeElement|"
             "FinishAttributes|GetUnknownChildNode w:tcPrChange|GetcellInsBuilder|InitializeElement|"
             "set_id_Attribute 6|FinishAttributes|FinishChildren|FinishChildren|FinishChildren|FinishChildren|"
             "FinishChildren|FinishChildren|"},
        {"row properties: a text leaf of val only, heights, header rows, jc twice, revisions",
         "<w:trPr><w:cnfStyle w:val='100000000000' w:firstRow='1'/><w:gridBefore w:val='1'/>"
         "<w:trHeight w:val='400' w:hRule='atLeast'/><w:tblHeader/><w:jc w:val='center'/><w:jc w:val='right'/>"
         "<w:wAfter w:w='10' w:type='dxa'/><w:ins w:id='7'/><w:del/></w:trPr>",
         0,
         "FinishAttributes|Set_cnfStyle_Leaf \"100000000000\"|Set_gridBefore_Leaf 1|GettrHeightBuilder|"
         "InitializeElement|set_val_Attribute 400|set_hRule_Attribute atLeast|FinishAttributes|FinishChildren|"
         "Set_tblHeader_Leaf 1|Set_jc_Leaf center|Set_jc_Leaf right|GetwAfterBuilder|" +
             Width("set_w_Attribute 10|set_type_Attribute dxa|") + "GetinsBuilder|InitializeElement|"
             "set_id_Attribute 7|FinishAttributes|FinishChildren|GetdelBuilder|" + kEmpty},
        {"cell properties: merges both ways, spans, directions, margins and borders under every name",
         "<w:tcPr><w:tcW w:w='2000' w:type='dxa'/><w:gridSpan w:val='2'/><w:vMerge/><w:vMerge w:val='restart'/>"
         "<w:hMerge/><w:textDirection w:val='tbRl'/><w:vAlign w:val='both'/><w:vAlign w:val='center'/>"
         "<w:noWrap/><w:tcMar><w:start w:w='5'/><w:end/></w:tcMar><w:tcBorders><w:tl2br/><w:end/></w:tcBorders>"
         "<w:cellMerge w:vMerge='rest'/></w:tcPr>",
         0,
         "FinishAttributes|GettcWBuilder|" + Width("set_w_Attribute 2000|set_type_Attribute dxa|") +
             "Set_gridSpan_Leaf 2|Set_vMerge_Leaf continue|Set_vMerge_Leaf restart|Set_hMerge_Leaf continue|"
             "Set_textDirection_Leaf tbRl|Set_vAlign_Leaf both|Set_vAlign_Leaf center|Set_noWrap_Leaf 1|"
             "GettcMarBuilder|InitializeElement|FinishAttributes|GetleftBuilder|" + Width("set_w_Attribute 5|") +
             "GetrightBuilder|" + kEmpty + "FinishChildren|GettcBordersBuilder|InitializeElement|FinishAttributes|"
             "Gettl2brBuilder|" + kEmpty + "GetrightBuilder|" + kEmpty + "FinishChildren|GetcellMergeBuilder|"
             "InitializeElement|set_vMerge_Attribute rest|FinishAttributes|FinishChildren|"},
        {"a cell: a paragraph before its properties, a nested table, an alternative chunk, its text",
         "<w:tc>x<w:p/><w:tcPr/><w:tbl><w:tr><w:tc><w:tbl/></w:tc></w:tr></w:tbl><w:altChunk r:id='rId1'/></w:tc>",
         0,
         "FinishAttributes|Contents \"x\"|GetpBuilder|" + kEmpty + "GettcPrBuilder|" + kEmpty +
             "GettblBuilder|InitializeElement|FinishAttributes|GettrBuilder|InitializeElement|FinishAttributes|"
             "GettcBuilder|InitializeElement|FinishAttributes|GettblBuilder|" + kEmpty + "FinishChildren|"
             "FinishChildren|FinishChildren|GetaltChunkBuilder|InitializeElement|set_r_id_Attribute \"rId1\"|"
             "FinishAttributes|FinishChildren|"},
        {"a table style's conditional formatting: base table properties, full row and cell properties",
         "<w:tblStylePr w:type='nwCell'><w:tblPr><w:tblPrChange/></w:tblPr><w:trPr><w:ins/></w:trPr>"
         "<w:tcPr><w:cellDel/><w:tcPrChange/></w:tcPr></w:tblStylePr>",
         0,
         "set_type_Attribute nwCell|FinishAttributes|GettblPrBuilder|InitializeElement|FinishAttributes|"
         "GetUnknownChildNode w:tblPrChange|FinishChildren|GettrPrBuilder|InitializeElement|FinishAttributes|"
         "GetinsBuilder|" + kEmpty + "FinishChildren|GettcPrBuilder|InitializeElement|FinishAttributes|"
             "GetcellDelBuilder|" + kEmpty + "GettcPrChangeBuilder|" + kEmpty + "FinishChildren|"},
        {"a merge of the wrong case", "<w:tcPr><w:vMerge w:val='Restart'/></w:tcPr>", 1, "FinishAttributes|"},
        {"a layout of the wrong case", "<w:tblLayout w:type='Autofit'/>", 1, ""},
        {"a region of the wrong case", "<w:tblStylePr w:type='nwcell'/>", 1, ""},
        {"a width type of another enumeration", "<w:tcPr><w:tcW w:w='1' w:type='eastAsia'/></w:tcPr>", 1,
         "FinishAttributes|GettcWBuilder|InitializeElement|set_w_Attribute 1|"},
        {"a header row flag outside its texts", "<w:trPr><w:tblHeader w:val='yes'/></w:trPr>", 1, "FinishAttributes|"},
        {"a table look attribute outside its texts", "<w:tblPr><w:tblLook w:firstRow='yes'/></w:tblPr>", 1,
         "FinishAttributes|"},
    };
    // The leaf cases fix what a missing val means: bidiVisual, noWrap and tblHeader give 1, vMerge
    // and hMerge give continue, and tblOverlap gives no entry. An empty val is not a missing one,
    // since tblStyle is then set to the empty string. A jc of start is reported as left, and start
    // and end borders and margins go to the left and right builders. Repeated elements are not
    // merged: two jc children give two Set_jc_Leaf entries in document order.
    for (const Case& c : cases)
    {
        // The trace lasts for one pass of the loop, so a failure is labelled with its own case
        // alone.
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that a 1 from one case cannot carry over into the next.
        int32_t code = 0;
        // Read fills code as it produces the journal, so this check has to come before the one on
        // code. For the table look, the expected value is a sum of bits when val is absent:
        // firstRow 0020, firstColumn 0080 and noVBand 0400 make 04A0, and lastRow='0' adds
        // nothing. When val is present it wins: 0600 stays 0600 although firstRow='1' would add
        // 0020.
        EXPECT_EQ(c.journal, Read(c.xml, code));
        // Both checks are EXPECT, so a wrong journal does not hide a wrong code, and the remaining
        // cases still run.
        EXPECT_EQ(c.code, code);
    }
    // The extension pairs derive as their types do.
    using namespace ZavO::WML;
    // Checked at compile time, so a broken derivation stops the build instead of failing a test.
    // The base builder is the one met inside tblPrChange and in a table style's tblStylePr, where
    // a further tblPrChange is reported through GetUnknownChildNode.
    static_assert(std::is_base_of<iCT_TblPrBase_Builder, iCT_TblPr_Builder>::value, "tblPr");
    // The grid inside tblGridChange still delivers its gridCol children; just the nested
    // tblGridChange becomes unknown.
    static_assert(std::is_base_of<iCT_TblGridBase_Builder, iCT_TblGrid_Builder>::value, "tblGrid");
    static_assert(std::is_base_of<iCT_TblPrExBase_Builder, iCT_TblPrEx_Builder>::value, "tblPrEx");
    // The row's base type leaves out more than the change record: inside trPrChange an ins child
    // is unknown as well, while cantSplit is still set. In tblStylePr the row properties are the
    // full type, so ins gets its builder there.
    static_assert(std::is_base_of<iCT_TrPrBase_Builder, iCT_TrPr_Builder>::value, "trPr");
    // The cell's inner type draws the line elsewhere: inside tcPrChange a cellIns child still gets
    // its builder, and tcPrChange alone is unknown.
    static_assert(std::is_base_of<iCT_TcPrInner_Builder, iCT_TcPr_Builder>::value, "tcPr");
}

// Only the result code matters here, so the journal that Read returns is dropped.
TEST(WmlTables, DeepNesting)
{
    // 5,000 nested tables pass the reader's depth limit: the part ends.
    std::string deep = "<w:body>";
    // Each pass opens three elements, a table, a row and a cell, so with the body the depth
    // reaches 5000 * 3 + 1 = 15001 elements.
    for (int i = 0; i < 5000; ++i)
        deep += "<w:tbl><w:tr><w:tc>";
    // Starts at 0, the value for a fragment read through, so the 1 expected below has to come from
    // the read itself.
    int32_t code = 0;
    Read(deep, code);
    EXPECT_EQ(1, code);
}

}  // namespace wml_tables_test

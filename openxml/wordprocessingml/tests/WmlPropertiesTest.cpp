// Paragraph, run and section properties read as fragments through the
// recording builders: row order against document order, leaves with and
// without val, the change records and their inner property sets, the other
// names of indents and alignments, and texts that end the part.
#include "openxml/wordprocessingml/tests/WmlFragment.h"


#include <gtest/gtest.h>

#include <string>

namespace wml_properties_test {

using namespace ORX::OfficeOpenXML;

namespace {

// ReadFragment puts one space in front of this text and sets it into the fragment's first tag, so
// it needs no leading space of its own. A fragment may use w, r and mc freely; an element with
// another prefix has to bring its own declaration, as the w14 children in the last test do.
const std::string kNs = "xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main' "
                        "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships' "
                        "xmlns:mc='http://schemas.openxmlformats.org/markup-compatibility/2006'";

// The journal of the fragment read with the namespaces above (WmlFragment.h).
std::string Read(const std::string& fragment, int32_t& code, std::size_t* lines = nullptr)
{
    // Passing no shared context gives each fragment its own journal and its own builder count, so
    // a row does not see what an earlier row recorded.
    return wml_test::ReadFragment(fragment, kNs, code, nullptr, lines);
}

} // namespace

// The rows show two orders. Attributes are reported in the reader's fixed order: w:ind with
// firstLine, hanging and left in that document order gives left, hanging, firstLine. Child
// elements are reported in document order: w:jc start and then end gives Set_jc_Leaf left and then
// right, and two w:tabs give two builders. A journal for a single empty element ends at
// FinishAttributes, because ReadFragment cuts the outer InitializeElement and the last
// FinishChildren; nested elements keep both.
TEST(WmlProperties, RowsLeavesAndChanges)
{
    // What a leaf without w:val does depends on its type: an on/off leaf counts as set, so w:b
    // gives Set_b_Leaf 1, while w:sz, w:pStyle and the section's w:type leave no line. An empty
    // value is still a value, as w:cnfStyle shows with its pair of quotes. The footerReference
    // with w:id='plain' records only its type, since the id is looked for in the r namespace.
    struct Case
    {
        const char* what;
        // The same element can be read in one place and merely offered in another. A paragraph
        // mark's w:rPr reads w:ins through a builder, while a run's passes it to
        // GetUnknownChildNode; the w:pPr inside a w:pPrChange offers w:rPr and w:sectPr in the
        // same way. Being offered does not end the part.
        std::string xml;
        // The calls in the order they were made, with '|' after each one, so the text ends in '|'
        // too. String values stand in double quotes, while numbers and enumeration names do not: a
        // fill of auto is quoted and a line rule of auto is not.
        std::string journal;
    } cases[] = {
        {"ind: hanging before firstLine whatever the document order",
         "<w:ind w:firstLine='720' w:hanging='360' w:left='-10'/>",
         "set_left_Attribute -10|set_hanging_Attribute 360|set_firstLine_Attribute 720|FinishAttributes|"},
        {"ind: start and end read as left and right when those are absent",
         "<w:ind w:end='50' w:start='100' w:startChars='3'/>",
         "set_left_Attribute 100|set_leftChars_Attribute 3|set_right_Attribute 50|FinishAttributes|"},
        {"ind: start beside left gives way to it", "<w:ind w:start='100' w:left='7' w:endChars='2'/>",
         "set_left_Attribute 7|set_rightChars_Attribute 2|FinishAttributes|"},
        {"spacing: line before lineRule",
         "<w:pPr><w:spacing w:lineRule='auto' w:line='240' w:afterAutospacing='on'/></w:pPr>",
         "FinishAttributes|GetspacingBuilder|InitializeElement|set_afterAutospacing_Attribute 1|"
         "set_line_Attribute 240|set_lineRule_Attribute auto|FinishAttributes|FinishChildren|"},
        {"shd: fill as written, val by position", "<w:shd w:fill='auto' w:val='clear' w:themeFillTint='0F'/>",
         "set_val_Attribute clear|set_fill_Attribute \"auto\"|set_themeFillTint_Attribute 0F|FinishAttributes|"},
        {"a border edge in pBdr: two hexadecimal digits, sz, shadow",
         "<w:pBdr><w:between w:val='single' w:themeTint='BF' w:sz='4' w:shadow='on'/><w:start w:val='single'/>"
         "</w:pBdr>",
         "FinishAttributes|GetbetweenBuilder|InitializeElement|set_val_Attribute single|set_themeTint_Attribute BF|"
         "set_sz_Attribute 4|set_shadow_Attribute 1|FinishAttributes|FinishChildren|GetUnknownChildNode w:start|"},
        {"pPrChange: its pPr reads jc into its own builder and offers rPr",
         "<w:pPr><w:jc w:val='both'/><w:pPrChange w:author='A' w:id='1'><w:pPr><w:rPr><w:b/></w:rPr>"
         "<w:jc w:val='center'/><w:sectPr/></w:pPr></w:pPrChange></w:pPr>",
         "FinishAttributes|Set_jc_Leaf both|GetpPrChangeBuilder|InitializeElement|set_id_Attribute 1|"
         "set_author_Attribute \"A\"|FinishAttributes|GetpPrBuilder|InitializeElement|FinishAttributes|"
         "GetUnknownChildNode w:rPr|Set_jc_Leaf center|GetUnknownChildNode w:sectPr|FinishChildren|FinishChildren|"},
        {"jc start and end are left and right; two tabs lists",
         "<w:pPr><w:jc w:val='start'/><w:jc w:val='end'/><w:tabs/><w:tabs/><w:pStyle/><w:keepNext/>"
         "<w:cnfStyle w:val=''/></w:pPr>",
         "FinishAttributes|Set_jc_Leaf left|Set_jc_Leaf right|GettabsBuilder|InitializeElement|FinishAttributes|"
         "FinishChildren|GettabsBuilder|InitializeElement|FinishAttributes|FinishChildren|Set_keepNext_Leaf 1|"
         "Set_cnfStyle_Leaf \"\"|"},
        {"run leaves: on/off with and without val, sizes, an element inside a leaf",
         "<w:rPr><w:b/><w:i w:val='false'/><w:caps w:val='0'/><w:strike w:val='off'/><w:sz w:val='24'/><w:sz/>"
         "<w:kern w:val='12pt'/><w:u w:val='single' w:color='00FF00'><w:x/></w:u><w:color w:val='FF0000' w:themeTint='99'/>"
         "<w:rStyle w:val='Strong'/></w:rPr>",
         "FinishAttributes|Set_b_Leaf 1|Set_i_Leaf 0|Set_caps_Leaf 0|Set_strike_Leaf 0|Set_sz_Leaf 24|"
         "Set_kern_Leaf 12|GetuBuilder|InitializeElement|set_val_Attribute single|set_color_Attribute \"00FF00\"|"
         "FinishAttributes|GetUnknownChildNode w:x|FinishChildren|GetcolorBuilder|InitializeElement|set_val_Attribute \"FF0000\"|"
         "set_themeTint_Attribute 99|FinishAttributes|FinishChildren|Set_rStyle_Leaf \"Strong\"|"},
        {"rFonts: hint first whatever the order", "<w:rFonts w:ascii='Arial' w:hint='eastAsia' w:cstheme='minorBidi'/>",
         "set_hint_Attribute eastAsia|set_ascii_Attribute \"Arial\"|set_cstheme_Attribute minorBidi|"
         "FinishAttributes|"},
        {"the paragraph mark's rPr reads ins; a run's offers it",
         "<w:pPr><w:rPr><w:ins w:id='2' w:author='B' w:date='d'/><w:b w:val='1'/><w:rPrChange w:id='3'>"
         "<w:rPr><w:rPrChange/><w:i/></w:rPr></w:rPrChange></w:rPr></w:pPr>",
         "FinishAttributes|GetrPrBuilder|InitializeElement|FinishAttributes|GetinsBuilder|InitializeElement|"
         "set_id_Attribute 2|set_author_Attribute \"B\"|set_date_Attribute \"d\"|FinishAttributes|FinishChildren|"
         "Set_b_Leaf 1|GetrPrChangeBuilder|InitializeElement|set_id_Attribute 3|FinishAttributes|GetrPrBuilder|"
         "InitializeElement|FinishAttributes|GetUnknownChildNode w:rPrChange|Set_i_Leaf 1|FinishChildren|"
         "FinishChildren|FinishChildren|"},
        {"a run's rPr: ins offered, a change's rPr offers a nested change",
         "<w:rPr><w:ins/><w:rPrChange><w:rPr><w:rPrChange/></w:rPr></w:rPrChange></w:rPr>",
         "FinishAttributes|GetUnknownChildNode w:ins|GetrPrChangeBuilder|InitializeElement|FinishAttributes|"
         "GetrPrBuilder|InitializeElement|FinishAttributes|GetUnknownChildNode w:rPrChange|FinishChildren|"
         "FinishChildren|"},
        {"a markup-compatibility block in rPr: the fallback",
         "<w:rPr><mc:AlternateContent><mc:Choice Requires='w14'><w:b/></mc:Choice><mc:Fallback><w:i/>"
         "</mc:Fallback></mc:AlternateContent></w:rPr>",
         "FinishAttributes|BeginFallback mc:AlternateContent|Set_i_Leaf 1|EndFallback|"},
        {"sectPr: revision ids, references, rows, the change's sectPr skipping references",
         "<w:sectPr w:rsidSect='FFFFFFFF' w:rsidR='00A1B2C3'><w:headerReference w:type='default' r:id='rId1'/>"
         "<w:footerReference w:type='first' w:id='plain'/><w:pgSz w:orient='landscape' w:h='15840' w:w='12240'/>"
         "<w:pgMar w:top='-1440' w:left='1800'/><w:cols w:num='2'><w:col w:w='1'/><w:col/></w:cols><w:titlePg/>"
         "<w:type/><w:sectPrChange w:id='4'><w:sectPr><w:headerReference/><w:sectPrChange/><w:pgSz w:w='1'/>"
         "</w:sectPr></w:sectPrChange></w:sectPr>",
         "set_rsidR_Attribute 00A1B2C3|set_rsidSect_Attribute FFFFFFFF|FinishAttributes|GetheaderReferenceBuilder|"
         "InitializeElement|set_r_id_Attribute \"rId1\"|set_type_Attribute default|FinishAttributes|FinishChildren|"
         "GetfooterReferenceBuilder|InitializeElement|set_type_Attribute first|FinishAttributes|FinishChildren|"
         "GetpgSzBuilder|InitializeElement|set_w_Attribute 12240|set_h_Attribute 15840|"
         "set_orient_Attribute landscape|FinishAttributes|FinishChildren|GetpgMarBuilder|InitializeElement|"
         "set_top_Attribute -1440|set_left_Attribute 1800|FinishAttributes|FinishChildren|GetcolsBuilder|"
         "InitializeElement|set_num_Attribute 2|FinishAttributes|GetcolBuilder|InitializeElement|set_w_Attribute 1|"
         "FinishAttributes|FinishChildren|GetcolBuilder|InitializeElement|FinishAttributes|FinishChildren|"
         "FinishChildren|Set_titlePg_Leaf 1|GetsectPrChangeBuilder|InitializeElement|set_id_Attribute 4|"
         "FinishAttributes|GetsectPrBuilder|InitializeElement|FinishAttributes|"
         "GetUnknownChildNode w:headerReference|GetUnknownChildNode w:sectPrChange|GetpgSzBuilder|"
         "InitializeElement|set_w_Attribute 1|FinishAttributes|FinishChildren|FinishChildren|FinishChildren|"},
        {"page borders: attributes in their order, edges in the document's",
         "<w:pgBorders w:offsetFrom='page' w:zOrder='back' w:display='firstPage'><w:right/><w:top/></w:pgBorders>",
         "set_zOrder_Attribute back|set_display_Attribute firstPage|set_offsetFrom_Attribute page|"
         "FinishAttributes|GetrightBuilder|InitializeElement|FinishAttributes|FinishChildren|GettopBuilder|"
         "InitializeElement|FinishAttributes|FinishChildren|"},
        {"footnote properties: four leaves, anything else offered",
         "<w:footnotePr><w:numFmt w:val='lowerRoman'/><w:pos w:val='beneathText'/><w:numStart w:val='3'/>"
         "<w:x/></w:footnotePr>",
         "FinishAttributes|Set_numFmt_Leaf lowerRoman|Set_pos_Leaf beneathText|Set_numStart_Leaf 3|"
         "GetUnknownChildNode w:x|"},
    };
    for (const Case& c : cases)
    {
        // The rows share their source lines, so the trace is what tells which row failed.
        SCOPED_TRACE(c.what);
        int32_t code = 0;
        // Read fills code through its reference parameter, so this comparison has to run before
        // the check of code. Both are EXPECT, so a mismatch in one row leaves the later rows
        // running.
        EXPECT_EQ(c.journal, Read(c.xml, code));
        EXPECT_EQ(0, code);
    }
}

// Names are matched exactly, letter case included: w:jc center is read in the test above and
// Center is not, and an on/off value may be on or off but not yes. The exception comes in the
// middle of the read, so the journal shows how far it got. For w:pgSz the width 1 is recorded
// before Landscape fails. For w:rFonts the journal is empty although ascii stands first in the
// document, because hint is read first and EastAsia fails.
TEST(WmlProperties, TextsOutsideTheirTablesEndThePart)
{
    struct Case
    {
        std::string xml;
        std::string journal;  // up to the failure
    } cases[] = {
        {"<w:pPr><w:jc w:val='Center'/></w:pPr>", "FinishAttributes|"},
        {"<w:rPr><w:b w:val='yes'/></w:rPr>", "FinishAttributes|"},
        {"<w:rPr><w:highlight w:val='Yellow'/></w:rPr>", "FinishAttributes|"},
        {"<w:rFonts w:ascii='A' w:hint='EastAsia'/>", ""},
        {"<w:rFonts w:hint='default' w:asciiTheme='MinorHAnsi'/>", "set_hint_Attribute default|"},
        {"<w:color w:val='1' w:themeColor='Accent1'/>", "set_val_Attribute \"1\"|"},
        {"<w:eastAsianLayout w:combine='yes'/>", ""},
        {"<w:eastAsianLayout w:combineBrackets='Round'/>", ""},
        {"<w:pgSz w:w='1' w:orient='Landscape'/>", "set_w_Attribute 1|"},
        {"<w:pgBorders w:zOrder='Front'/>", ""},
        {"<w:lnNumType w:restart='NewPage'/>", ""},
        {"<w:pgNumType w:fmt='Decimal'/>", ""},
        {"<w:pgNumType w:chapSep='Colon'/>", ""},
        {"<w:docGrid w:type='Lines'/>", ""},
        {"<w:cols w:sep='yes'/>", ""},
        {"<w:headerReference r:id='rId1' w:type='Default'/>", "set_r_id_Attribute \"rId1\"|"},
        {"<w:sectPr><w:type w:val='NextPage'/></w:sectPr>", "FinishAttributes|"},
        {"<w:framePr w:wrap='Around'/>", ""},
        {"<w:shd w:val='Clear'/>", ""},
        {"<w:pPr><w:spacing w:lineRule='Auto'/></w:pPr>", "FinishAttributes|GetspacingBuilder|InitializeElement|"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        int32_t code = 0;
        // ReadFragment also expects no live builder after the exception, so every row checks that
        // the builders open at the failure are released, such as the spacing builder inside w:pPr
        // in the last row.
        EXPECT_EQ(c.journal, Read(c.xml, code));
        // 1 is the code carried by the exception; a part refused without an exception would give
        // -1.
        EXPECT_EQ(1, code);
    }
}

TEST(WmlProperties, ManyUnknownChildrenAreOfferedOneByOne)
{
    std::string xml = "<w:rPr>";
    // Every child declares w14 for itself, because kNs does not.
    for (int i = 0; i < 100000; ++i)
        xml += "<w14:glow xmlns:w14='urn:w14'/>";
    xml += "</w:rPr>";
    int32_t code = 0;
    std::size_t lines = 0;
    // With lines given the returned text is empty, so only the count is of use here.
    Read(xml, code, &lines);
    EXPECT_EQ(0, code);
    // The count is taken before the outer lines are cut, so InitializeElement, FinishAttributes
    // and FinishChildren add 3 to the 100000 GetUnknownChildNode lines. Any child skipped or
    // offered twice would change the sum.
    EXPECT_EQ(100000u + 3u, lines);
}

}  // namespace wml_properties_test

// The WordprocessingML parser states read through the recording builders:
// the part roots, the styles root, text, symbols, tab stops and revision
// records, markup-compatibility blocks and unknown children, and the value
// conversions of the enumerations.
#include "openxml/wordprocessingml/WmlTypes.h"
#include "openxml/wordprocessingml/W10Types.h"
#include "openxml/wordprocessingml/echo/WmlParts.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/DescriptorConverter.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/XmlBaseParser.h"

#include <gtest/gtest.h>

#include <string>

namespace wml_states_test {

using namespace ORX::OfficeOpenXML;
using ZavO::WML::WmlPartKind;

namespace {

// Carries no space at either end, so a case writes "<w:tabs " + kW + ">" and adds the gaps itself.
// The single quotes let it sit in a C++ literal without escapes.
const std::string kW = "xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'";
const std::string kMc = "xmlns:mc='http://schemas.openxmlformats.org/markup-compatibility/2006'";

// Holds what one reading leaves behind. A case needs a fresh one, because the journal and the tree
// are taken from it whole, and a code left from an earlier failure would still be there after a
// reading that succeeded.
struct Reading
{
    EchoContext context;
    EchoTree tree;
    // Stays 0 unless a CsException is caught, so 0 stands for a reading that ended normally.
    int32_t code = 0;
    // Set only when a fragment is read, from the return value. After a part, or after a fragment
    // that threw before the assignment, it still holds true, so check the code as well.
    bool known = true;
};

// The journal, lines separated by '|'; the part kind, or any part or
// fragment when kind is null.
std::string Read(Reading& r, const std::string& xml, const WmlPartKind* kind)
{
    // A failure is part of the result: the exception becomes a code and the function still returns
    // the journal up to that point, which lets a case compare how far the reading got.
    try
    {
        if (kind)
            ZavO::WML::ReadWordprocessingMLPart(new XmlMemorySource(xml.data(), xml.size()), *kind, r.context,
                                                r.tree);
        else
            r.known = ZavO::WML::ReadWordprocessingMLAny(new XmlMemorySource(xml.data(), xml.size()), r.context,
                                                         r.tree);
    }
    catch (const CsException& e)
    {
        // Other exception types pass through and fail the running test through gtest.
        r.code = e.m_code;
    }
    // A copy is changed, so the journal in the context keeps its line feeds.
    std::string j = r.context.journal;
    // Turns the line ends into bars so that an expected journal fits in ordinary string literals.
    // The last line also ends in '|', which is why the expected texts do. A line feed inside read
    // text is not affected, as the journal shows it escaped.
    for (char& c : j)
        if (c == '\n')
            c = '|';
    return j;
}

// Builds the string from a pointer range that stops before the terminator, so the terminating zero
// is not part of the compared text. An empty literal gives an empty range.
ORX::zvstring Z(const char* text)
{
    return ORX::zvstring(text, text + std::char_traits<char>::length(text));
}

} // namespace

// A getter line comes from the parent and stands before the child's InitializeElement. Attributes
// follow, then FinishAttributes, the content and FinishChildren. Attributes come in the reader's
// own order: for w:pos='5' w:val='single' the val is converted first and fails, so the journal
// ends at InitializeElement and no set_pos_Attribute 5 appears, although pos stands first in the
// text.
TEST(WmlStates, RootsTextSymbolsTabsAndRevisions)
{
    // The kinds are named objects because the table stores pointers to them. They have to outlive
    // the loop, and the pointer leaves null free to mean a fragment.
    const WmlPartKind document = WmlPartKind::Document;
    const WmlPartKind styles = WmlPartKind::Styles;
    const WmlPartKind numbering = WmlPartKind::Numbering;
    struct Case
    {
        const char* what;
        std::string xml;
        // Null reads the text through ReadWordprocessingMLAny, whose journal starts at
        // InitializeElement, as there is no parent builder to ask for the first element.
        const WmlPartKind* kind;
        int32_t code;
        // The expected text goes up to the failure when the code is not 0. The truncated part
        // shows two InitializeElement lines and no FinishChildren.
        std::string journal;
    } cases[] = {
        {"styles root: every child in document order, docDefaults after the styles",
         "<w:styles " + kW + "><w:style w:type='paragraph'><w:name w:val='Normal'/></w:style><w:style/>"
         "<w:docDefaults/><w:latentStyles/></w:styles>",
         &styles, 0,
         "GetstylesBuilder|InitializeElement|FinishAttributes|GetstyleBuilder|InitializeElement|"
         "set_type_Attribute paragraph|FinishAttributes|Set_name_Leaf \"Normal\"|FinishChildren|GetstyleBuilder|InitializeElement|FinishAttributes|"
         "FinishChildren|GetdocDefaultsBuilder|InitializeElement|FinishAttributes|FinishChildren|"
         "GetlatentStylesBuilder|InitializeElement|FinishAttributes|FinishChildren|FinishChildren|"},
        {"a styles part whose document element is w:document reads nothing",
         "<w:document " + kW + "><w:styles><w:style/></w:styles></w:document>", &styles, 0, ""},
        {"the Strict document and numbering roots",
         "<w:document xmlns:w='http://purl.oclc.org/ooxml/wordprocessingml/main' w:conformance='strict'>"
         "<w:body/></w:document>",
         &document, 0,
         "GetdocumentBuilder|InitializeElement|FinishAttributes|GetbodyBuilder|InitializeElement|FinishAttributes|"
         "FinishChildren|FinishChildren|"},
        {"numbering", "<w:numbering " + kW + "/>", &numbering, 0,
         "GetnumberingBuilder|InitializeElement|FinishAttributes|FinishChildren|"},
        {"w:t: xml:space first, the text in its pieces, an inner element offered whole",
         "<w:t " + kW + " xml:space='preserve'> a &amp; b<w:x>lost</w:x> c </w:t>", nullptr, 0,
         "InitializeElement|set_space_Attribute \"preserve\"|FinishAttributes|Contents \" a \"|Contents \"&\"|"
         "Contents \" b\"|GetUnknownChildNode w:x|Contents \" c \"|FinishChildren|"},
        {"tab stops: val, leader, pos in that order; a signed position; aliases of the transitional schema",
         "<w:tabs " + kW + "><w:tab w:pos='-720'/><w:tab w:pos='1' w:leader='middleDot' w:val='num'/>"
         "<w:tab w:val='start' w:leader='heavy'/><w:tab w:val='end'/></w:tabs>",
         nullptr, 0,
         "InitializeElement|FinishAttributes|GettabBuilder|InitializeElement|set_pos_Attribute -720|"
         "FinishAttributes|FinishChildren|GettabBuilder|InitializeElement|set_val_Attribute num|"
         "set_leader_Attribute middleDot|set_pos_Attribute 1|FinishAttributes|FinishChildren|GettabBuilder|"
         "InitializeElement|set_val_Attribute left|set_leader_Attribute heavy|FinishAttributes|FinishChildren|"
         "GettabBuilder|InitializeElement|set_val_Attribute right|FinishAttributes|FinishChildren|FinishChildren|"},
        {"a tab stop value of another enumeration ends the part",
         "<w:tabs " + kW + "><w:tab w:pos='5' w:val='single'/><w:tab/></w:tabs>", nullptr, 1,
         "InitializeElement|FinishAttributes|GettabBuilder|InitializeElement|"},
        {"a symbol: its font and four hexadecimal digits",
         "<w:sym " + kW + " w:char='F020' w:font='Wingdings'/>", nullptr, 0,
         "InitializeElement|set_font_Attribute \"Wingdings\"|set_char_Attribute F020|FinishAttributes|"
         "FinishChildren|"},
        {"a numbering change with its original and no id",
         "<w:numberingChange " + kW + " w:original='%1.' w:author='Ann'/>", nullptr, 0,
         "InitializeElement|set_author_Attribute \"Ann\"|set_original_Attribute \"%1.\"|FinishAttributes|"
         "FinishChildren|"},
        {"a numbering change: id, author, date, original; a child is offered, not read",
         "<w:numberingChange " + kW + " w:original='x' w:date='2024-01-01T00:00:00Z' w:author='A' w:id='7'>"
         "<w:t>no</w:t></w:numberingChange>",
         nullptr, 0,
         "InitializeElement|set_id_Attribute 7|set_author_Attribute \"A\"|set_date_Attribute "
         "\"2024-01-01T00:00:00Z\"|set_original_Attribute \"x\"|FinishAttributes|GetUnknownChildNode w:t|"
         "FinishChildren|"},
        {"a markup-compatibility block in a part: the fallback is read in its place",
         "<w:styles " + kW + " " + kMc + "><mc:AlternateContent><mc:Choice Requires='w14'><w:style/></mc:Choice>"
         "<mc:Fallback><w:latentStyles/></mc:Fallback></mc:AlternateContent></w:styles>",
         &styles, 0,
         "GetstylesBuilder|InitializeElement|FinishAttributes|BeginFallback mc:AlternateContent|"
         "GetlatentStylesBuilder|InitializeElement|FinishAttributes|FinishChildren|EndFallback|FinishChildren|"},
        {"a truncated part", "<w:styles " + kW + "><w:style>", &styles, 1,
         "GetstylesBuilder|InitializeElement|FinishAttributes|GetstyleBuilder|InitializeElement|FinishAttributes|"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Reading r;
        // Read fills r as it runs, so the checks of the code and of the live builders have to be
        // later statements.
        EXPECT_EQ(c.journal, Read(r, c.xml, c.kind));
        EXPECT_EQ(c.code, r.code);
        // Checked after failures too: the truncated part has created a styles and a style builder
        // by the time it stops, and both must be gone again.
        EXPECT_EQ(0, r.context.liveBuilders);
    }
}

// The journal shows values as text; this looks at what the tree stores. It also separates an
// unknown fragment root, which is reported by a false return, from malformed input, which is
// reported by an exception.
TEST(WmlStates, ValuesKeptInTheTree)
{
    Reading r;
    Read(r, "<w:sym " + kW + " w:char='F020'/>", nullptr);
    // Stops here on a failure, as the at(0) calls below would throw on an empty tree and hide the
    // cause.
    ASSERT_EQ(0, r.code);
    const EchoTree& sym = r.tree.Children().at(0).Node();
    // Compares characters, not addresses, since the type is a C string.
    EXPECT_STREQ("CT_Sym", sym.type);
    // The four digits are stored as a number: F020 is 15 * 4096 + 2 * 16 = 61472. The journal of
    // the same attribute shows F020.
    EXPECT_EQ(61472, sym.Values().at(0).Value().number);

    Reading other;
    // The w:t inside would be readable as a root of its own, but below a root that is not
    // recognised nothing is read, so the journal stays empty.
    EXPECT_EQ("", Read(other, "<w:settings " + kW + "><w:t/></w:settings>", nullptr));
    EXPECT_FALSE(other.known);
    EXPECT_EQ(0, other.code);
}

// The numbers belong to one table and mean nothing across tables: "none" is 17 for underlines, 16
// for highlights and 1 for borders. Matching is exact, so "True", " true" and "true " all fail.
// Aliases share a number with the main name, as "start" and "left" do for ST_Jc at 0.
TEST(WmlEnumerations, NamesAndTheirValues)
{
    using namespace ZavO::WML;
    struct Case
    {
        // A reference, so the converter is given the very table object of the enumeration.
        const EnumTable& table;
        const char* text;
        int32_t value;  // -1: CsException 1
    } cases[] = {
        {ST_OnOff::Table, "true", 0},
        {ST_OnOff::Table, "1", 5},
        {ST_OnOff::Table, "off", 3},
        {ST_OnOff::Table, "True", -1},
        {ST_OnOff::Table, " true", -1},
        {ST_OnOff::Table, "true ", -1},
        {ST_OnOff::Table, "", -1},
        {ST_OnOff::Table, "gramEnd", -1},
        {ST_BrType::Table, "left", -1},
        {ST_HeightRule::Table, "auto", 0},
        {ST_LineSpacingRule::Table, "auto", 0},
        {ST_Wrap::Table, "auto", 0},
        {ST_TextAlignment::Table, "auto", 4},
        {ST_Underline::Table, "none", 17},
        {ST_Underline::Table, "single", 0},
        {ST_HighlightColor::Table, "none", 16},
        {ST_TextEffect::Table, "none", 6},
        {ST_BrClear::Table, "none", 0},
        {ST_Border::Table, "none", 1},
        {ST_Border::Table, "zigZagStitch", 190},
        {ST_Border::Table, "earth3", 191},
        {ST_Border::Table, "custom", 198},
        {ST_Hint::Table, "cs", 2},
        {ST_NumberFormat::Table, "thaiCounting", 59},
        {ST_NumberFormat::Table, "custom", 62},
        {ST_CalendarType::Table, "none", 13},
        {ST_Jc::Table, "start", 0},
        {ST_Jc::Table, "end", 2},
        {ST_Jc::Table, "thaiDistribute", 9},
        {ST_TextDirection::Table, "tbV", 3},
        {ST_TextDirection::Table, "lr", 2},
        {ST_TabJc::Table, "num", 6},
        {ST_TabJc::Table, "end", 3},
        {ST_TabTlc::Table, "middleDot", 5},
        {ST_Merge::Table, "restart", 1},
        {ZavO::W10::borderShadowElt::Table, "t", 0},
        {ZavO::W10::borderShadowElt::Table, "true", 0},
        {ZavO::W10::borderShadowElt::Table, "0", 1},
        {ZavO::W10::borderShadowElt::Table, "yes", -1},
        {ZavO::W10::borderTypeElt::Table, "HTMLInset", 26},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A negative value is a mark in this table and not a result the converter returns.
        if (c.value < 0)
        {
            // Written out instead of EXPECT_THROW because the code inside the exception is
            // compared as well.
            try
            {
                EnumValueFromText(c.table, Z(c.text));
                // Reached when the text was accepted. It records the failure and goes on, so the
                // remaining entries are still tried.
                ADD_FAILURE() << "no failure";
            }
            catch (const CsException& e)
            {
                EXPECT_EQ(1, e.m_code);
            }
        }
        else
            EXPECT_EQ(c.value, EnumValueFromText(c.table, Z(c.text)));
    }
    // Writing names the value by its own text, never by an alias.
    EXPECT_TRUE(Z("left") == EnumTextFromValue(ST_Jc::Strings, 0));
    // 58 enumerations of the main namespace, the two of the tab stops and the
    // four of tables.
    EXPECT_EQ(64u, EnumTableCount);
}

// The same texts as in ST_OnOff, read as a boolean: the spellings collapse to 1 or 0, whereas the
// enumeration keeps them apart ("true" is 0 there and "1" is 5). Code that holds one kind of
// number must not treat it as the other.
TEST(WmlEnumerations, OnOffValuesReadAsBooleans)
{
    struct Case
    {
        const char* text;
        int32_t value;  // -1: CsException 1
    } cases[] = {{"true", 1}, {"on", 1}, {"1", 1}, {"false", 0}, {"off", 0}, {"0", 0},
                 {"True", -1}, {"yes", -1}, {" true", -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Converted once, outside the macros, so both branches test the same string.
        const ORX::zvstring text = Z(c.text);
        // Here the exception type is what counts; the message and code are not looked at.
        if (c.value < 0)
            EXPECT_THROW(BindingTableState::Convert(kValueBool, nullptr, text), CsException);
        else
            EXPECT_EQ(c.value, BindingTableState::Convert(kValueBool, nullptr, text).number);
    }
}

}  // namespace wml_states_test

// Markup-compatibility blocks read through the generated states of the
// sample table (whose family reads them by their fallback), journaled by the
// recording builders.
#include "openxml/codegen/tests/SampleBuilders.h"
#include "openxml/codegen/tests/SampleStates.h"
#include "openxml/codegen/tests/echo/SampleEcho.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace alternate_content_test {

using namespace ORX::OfficeOpenXML;
using namespace ZvSample::Bind;

namespace {

// A block is recognized by this namespace, whatever prefix is bound to it. One case below binds m
// to it and the block is read; it also binds o to urn:o, and that AlternateContent is skipped.
const std::string kMc = "http://schemas.openxmlformats.org/markup-compatibility/2006";

// One Reading serves one Read: the parse appends to context.journal and fills the tree, and both
// are looked at after it returns. Options such as refusedGetters have to be in the context before
// the call.
struct Reading
{
    EchoContext context;
    EchoTree tree;
};

// Reads the markup inside a <sample> root that declares mc; gives the
// journal below the root element, lines separated by '|', and the
// CsException code.
std::string Read(Reading& r, const std::string& body, int32_t& code)
{
    const std::string xml = "<sample xmlns:mc='" + kMc + "'>" + body + "</sample>";
    // Cleared first because the catch below is the one other place that sets it, so 0 after the
    // call means that the parse ran to its end.
    code = 0;
    try
    {
        ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()),
                    new EchoRootState(r.context, r.tree, CT_Sample_State::Type, NewEchoBuilder));
    }
    catch (CsException& e)
    {
        code = e.m_code;
    }
    std::string j = r.context.journal;
    const std::string head = "InitializeElement\nFinishAttributes\n";
    // The root's own two calls are cut only at the very start, so the same two calls of a child
    // further in stay.
    if (j.compare(0, head.size(), head) == 0)
        j.erase(0, head.size());
    const std::string tail = "FinishChildren\n";
    // The root's FinishChildren is cut only after a whole parse. A failed parse stops before it,
    // so a FinishChildren at the end would then belong to a child. The size test keeps the
    // unsigned subtraction from wrapping on a short journal.
    if (code == 0 && j.size() >= tail.size() && j.compare(j.size() - tail.size(), tail.size(), tail) == 0)
        j.erase(j.size() - tail.size());
    for (char& c : j)
        if (c == '\n')
            c = '|';
    return j;
}

// The calls one childless gs causes, each closed by '|' so that pieces join by plain addition:
// Gs(3) is "GetgsBuilder|InitializeElement|set_pos_Attribute 3|FinishAttributes|FinishChildren|".
std::string Gs(int pos)
{
    return "GetgsBuilder|InitializeElement|set_pos_Attribute " + std::to_string(pos) +
           "|FinishAttributes|FinishChildren|";
}

// A block whose fallback holds the inner markup then <gs pos=level/>, nested
// levels deep (the innermost holds only its gs).
std::string Nested(int levels, int level = 1)
{
    if (level > levels)
        return "";
    // The nested block is placed before this level's gs, so the deepest gs comes first in the
    // document. Nested(2) is block 1 around block 2, with pos 2 ahead of pos 1.
    return "<mc:AlternateContent><mc:Choice Requires='x'><junk/></mc:Choice><mc:Fallback>" +
           Nested(levels, level + 1) + "<gs pos='" + std::to_string(level) + "'/></mc:Fallback></mc:AlternateContent>";
}

} // namespace

TEST(AlternateContent, FallbackIsReadInTheBlocksPlace)
{
    std::string depth8;
    // Counts down because the innermost gs is read first. After eight BeginFallback calls in a row
    // come Gs(8), EndFallback, Gs(7), EndFallback and so on to Gs(1). Pos 9 of Nested(9) has no
    // place here, as the ninth block is skipped without any call.
    for (int level = 8; level >= 1; --level)
        depth8 += Gs(level) + "EndFallback|";
    std::string begins;
    for (int level = 1; level <= 8; ++level)
        begins += "BeginFallback mc:AlternateContent|";
    struct Case
    {
        const char* what;
        std::string body;
        // Name of a getter that is to give null, or null for none. With GetgsLstBuilder refused
        // the journal ends at that getter: the block inside gsLst is not even announced by
        // BeginFallback.
        const char* refuse;
        // The failing case gives 1 because flag='True' is no accepted boolean text. Its journal
        // breaks off after set_count_Attribute 2, without an EndFallback, and the sample with
        // count 3 is not reached.
        int32_t code;
        std::string journal;
    } cases[] = {
        {"two choices and a fallback: only the fallback is read, in the block's place",
         "<gsLst><gs pos='0'/><mc:AlternateContent><mc:Choice Requires='a'><gs pos='1'/></mc:Choice>"
         "<mc:Choice Requires='b'><gs pos='2'/></mc:Choice><mc:Fallback><gs pos='3'/><gs pos='4'>"
         "<hslClr hue='5'>t<tint val='6'/></hslClr></gs></mc:Fallback></mc:AlternateContent><gs pos='7'/></gsLst>",
         nullptr, 0,
         "GetgsLstBuilder|InitializeElement|FinishAttributes|" + Gs(0) + "BeginFallback mc:AlternateContent|" +
             Gs(3) + "GetgsBuilder|InitializeElement|set_pos_Attribute 4|FinishAttributes|GethslClrBuilder|"
             "InitializeElement|set_hue_Attribute 5|FinishAttributes|Contents \"t\"|Set_tint_Leaf 6|FinishChildren|"
             "FinishChildren|EndFallback|" + Gs(7) + "FinishChildren|"},
        {"no fallback: the builder is told of the block and reads nothing of it",
         "<gsLst><mc:AlternateContent><mc:Choice Requires='a'><gs pos='1'/></mc:Choice></mc:AlternateContent>"
         "</gsLst>",
         nullptr, 0, "GetgsLstBuilder|InitializeElement|FinishAttributes|BeginFallback mc:AlternateContent|"
                     "EndFallback|FinishChildren|"},
        {"any prefix of the namespace; another namespace's AlternateContent is skipped",
         "<gsLst><m:AlternateContent xmlns:m='" + kMc + "'><m:Fallback><gs pos='1'/></m:Fallback>"
         "</m:AlternateContent><o:AlternateContent xmlns:o='urn:o'><o:Fallback><gs pos='2'/></o:Fallback>"
         "</o:AlternateContent></gsLst>",
         nullptr, 0, "GetgsLstBuilder|InitializeElement|FinishAttributes|BeginFallback m:AlternateContent|" + Gs(1) +
                         "EndFallback|FinishChildren|"},
        {"a block nested in the fallback, directly and in a child",
         "<gsLst><mc:AlternateContent><mc:Fallback><mc:AlternateContent><mc:Fallback><gs pos='1'>"
         "<mc:AlternateContent><mc:Fallback><hslClr hue='2'/></mc:Fallback></mc:AlternateContent></gs>"
         "</mc:Fallback></mc:AlternateContent><gs pos='3'/></mc:Fallback></mc:AlternateContent></gsLst>",
         nullptr, 0,
         "GetgsLstBuilder|InitializeElement|FinishAttributes|BeginFallback mc:AlternateContent|"
         "BeginFallback mc:AlternateContent|GetgsBuilder|InitializeElement|set_pos_Attribute 1|FinishAttributes|"
         "BeginFallback mc:AlternateContent|GethslClrBuilder|InitializeElement|set_hue_Attribute 2|"
         "FinishAttributes|FinishChildren|EndFallback|FinishChildren|EndFallback|" + Gs(3) + "EndFallback|"
         "FinishChildren|"},
        {"eight blocks deep are read, the ninth is skipped",
         "<gsLst>" + Nested(9) + "</gsLst>", nullptr, 0,
         "GetgsLstBuilder|InitializeElement|FinishAttributes|" + begins + depth8 +
             "FinishChildren|"},
        {"a state without builder skips the block",
         "<gsLst><mc:AlternateContent><mc:Fallback><gs pos='1'/></mc:Fallback></mc:AlternateContent></gsLst>",
         "GetgsLstBuilder", 0, "GetgsLstBuilder|"},
        {"a failure inside a nested replayed fallback ends the parse",
         "<mc:AlternateContent><mc:Fallback><sample count='1'/><mc:AlternateContent><mc:Fallback>"
         "<sample count='2' flag='True'/></mc:Fallback></mc:AlternateContent><sample count='3'/></mc:Fallback>"
         "</mc:AlternateContent>",
         nullptr, 1,
         "BeginFallback mc:AlternateContent|GetsampleBuilder|InitializeElement|set_count_Attribute 1|"
         "FinishAttributes|FinishChildren|BeginFallback mc:AlternateContent|GetsampleBuilder|InitializeElement|"
         "set_count_Attribute 2|"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Reading r;
        if (c.refuse)
            r.context.refusedGetters.insert(c.refuse);
        int32_t code = 0;
        // Read fills code as a side effect, so this comparison has to stay ahead of the one for
        // the code.
        EXPECT_EQ(c.journal, Read(r, c.body, code));
        EXPECT_EQ(c.code, code);
        // Checked for the failing case too: builders that were open when the exception was thrown
        // must be deleted as well.
        EXPECT_EQ(0, r.context.liveBuilders);
    }
}

TEST(AlternateContent, BlockIsKeptOnceAndWhatItGaveIsMarked)
{
    Reading r;
    int32_t code = 0;
    Read(r,
         "<gsLst><mc:AlternateContent a='1'><mc:Choice Requires='a'><gs pos='1'/></mc:Choice><mc:Fallback>"
         "<mc:AlternateContent><mc:Fallback><gs pos='2'/></mc:Fallback></mc:AlternateContent></mc:Fallback>"
         "</mc:AlternateContent><gs pos='3'/></gsLst>",
         code);
    ASSERT_EQ(0, code);
    // The tree given to the root state stands above the document: its first child is the sample
    // element, whose first child is gsLst.
    const EchoTree& gsLst = r.tree.Children().at(0).Node().Children().at(0).Node();
    // The block, then the nested block and the gs it gave (both replayed),
    // then the gs after the block.
    ASSERT_EQ(4u, gsLst.Children().size());
    const EchoTree& block = gsLst.Children().at(0).Node();
    ASSERT_TRUE(block.Unknown());
    EXPECT_FALSE(block.replayed);
    // The record is a pair of a name and a node. The node holds the whole block as it was written:
    // the attribute a, then Choice and Fallback as its two children, although only the fallback
    // was replayed into builders. Children()[1] is the Fallback, with the nested block as its one
    // child.
    const XmlNode& recorded = block.Unknown()->second;
    EXPECT_EQ(1u, recorded.Attributes().size());
    ASSERT_EQ(2u, recorded.Children().size());
    EXPECT_EQ(1u, recorded.Children()[1].second.Children().size());
    EXPECT_TRUE(gsLst.Children().at(1).Node().Unknown());
    // The mark tells a second copy from the original. The nested block and the gs with pos 2
    // already stand inside the recorded outer block, so writing them out besides that block would
    // give them twice. The gs with pos 3 stood outside and is unmarked.
    EXPECT_TRUE(gsLst.Children().at(1).replayed);
    EXPECT_TRUE(gsLst.Children().at(2).replayed);
    EXPECT_FALSE(gsLst.Children().at(3).replayed);
    EXPECT_EQ(3, gsLst.Children().at(3).Node().Values().at(0).Value().number);
}

TEST(AlternateContent, HexTwoDigitsJournal)
{
    Reading r;
    int32_t code = 0;
    // The value is journaled with two digits while it fits in them and with four above 0xFF: a
    // becomes 0A, 1ff becomes 01FF.
    EXPECT_EQ("GethlinkClickBuilder|InitializeElement|set_shade_Attribute 0A|FinishAttributes|FinishChildren|"
              "GethlinkClickBuilder|InitializeElement|set_shade_Attribute 01FF|FinishAttributes|FinishChildren|",
              Read(r, "<hlinkClick shade='a'/><hlinkClick shade='1ff'/>", code));
    EXPECT_EQ(0, code);
}

// The document gives miter before w, yet the journal has w first: the rows of the base type are
// set ahead of those the derived type adds, whatever the order of the attributes.
TEST(BindingExtends, BaseRowsFirstAndAChildKnownByItsCode)
{
    // The element names are given as codes, the way the parser gives them:
    // the coded child has no known text.
    auto code = [](const char* text) {
        const ORX::zvstring units(text, text + std::char_traits<char>::length(text));
        return NameCode(units.data(), units.size());
    };
    EchoContext context;
    EchoTree tree;
    EchoRootState* root = new EchoRootState(context, tree, CT_LineJoin_State::Type, NewEchoBuilder);
    {
        ParsingHandler handler(root);
        // Handler and root state are linked both ways: the handler is built from the root, and the
        // root must be given the handler before the first StartElement, since no ReadXmlPart does
        // it here.
        root->SetParser(&handler);
        const auto text = [](const char* t) { return ORX::zvstring(t, t + std::char_traits<char>::length(t)); };
        const AttributeList attributes = {{XmlName(0, code("miter"), 0), text("8")},
                                          {XmlName(0, code("w"), 0), text("12700")}};
        handler.StartElement(XmlName(0, code("lnJoin"), 0), attributes);
        // This child is given by number alone and has no attributes. It still calls its leaf
        // setter, with 1, whereas a tint without val calls nothing.
        handler.StartElement(XmlName(0, 0x3927FFA9u, 0), AttributeList());
        handler.EndElement(XmlName(0, 0x3927FFA9u, 0));
        handler.StartElement(XmlName(0, code("prstDash"), 0), {{XmlName(0, code("val"), 0), text("dash")}});
        handler.EndElement(XmlName(0, code("prstDash"), 0));
        handler.StartElement(XmlName(0, code("hlinkClick"), 0), AttributeList());
        handler.EndElement(XmlName(0, code("hlinkClick"), 0));
        handler.EndElement(XmlName(0, code("lnJoin"), 0));
    }
    EXPECT_EQ("InitializeElement\nset_w_Attribute 12700\nset_miter_Attribute 8\nFinishAttributes\nSet_flag6_Leaf 1\n"
              "Set_prstDash_Leaf dash\nGethlinkClickBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
              "FinishChildren\n",
              context.journal);
    EXPECT_EQ(0, context.liveBuilders);
    // The derived interface is one of its base's.
    static_assert(std::is_base_of<iCT_LineProperties_Builder, iCT_LineJoin_Builder>::value, "derived");
}

// A trailing f divides by 65536, so -32768f is -0.5; a trailing % divides by 100; a bare number is
// taken as it is. Text that does not parse as a whole gives 0 and no exception: no digits, a space
// before the f, a hexadecimal prefix or a number too large for a double.
TEST(BindingExtends, VmlFractions)
{
    struct Case
    {
        const char* text;
        double value;
    } cases[] = {{"0.25", 0.25}, {"10923f", 10923.0 / 65536.0}, {"-32768f", -0.5}, {"12%", 0.12}, {"1", 1.0},
                 {"x", 0.0}, {"", 0.0}, {"f", 0.0}, {"1e400f", 0.0}, {"12 f", 0.0}, {"0x10f", 0.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const ORX::zvstring text(c.text, c.text + std::char_traits<char>::length(c.text));
        EXPECT_DOUBLE_EQ(c.value, BindingTableState::Convert(kValueVmlFraction, nullptr, text).real);
    }
}

// A bare whole number is kept, a percentage counts fifty to the percent (12.5% is 625), and a
// length is turned into twips at 1440 to the inch: 2.5cm is 2.5 / 2.54 * 1440 = 1417.3, cut to
// 1417. Results beyond 32 bits give 0, as 1e9in and 2147483648 do, and so does a fraction without
// a unit.
TEST(BindingExtends, WidthsInTwipsOrFiftiethsOfAPercent)
{
    struct Case
    {
        const char* text;
        int64_t value;
    } cases[] = {{"5000", 5000}, {"-200", -200}, {"50%", 2500}, {"12.5%", 625}, {"1in", 1440}, {"2.5cm", 1417},
                 {"25mm", 1417}, {"72pt", 1440}, {"3pc", 720}, {"1pi", 240}, {"-0.5in", -720}, {"1e9in", 0},
                 {"2147483648", 0}, {"12ab", 0}, {"", 0}, {"in", 0}, {"1.5", 0}, {"%", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const ORX::zvstring text(c.text, c.text + std::char_traits<char>::length(c.text));
        EXPECT_EQ(c.value, BindingTableState::Convert(kValueTwipsPct, nullptr, text).number);
    }
}

}  // namespace alternate_content_test

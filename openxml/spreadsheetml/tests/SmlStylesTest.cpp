// Number formats and fonts: every leaf occurrence reaches the builder, a
// leaf without "val" delivers its default at the end tag (true, "single") or
// nothing, and fonts are written in one fixed leaf order with every entry
// kept in its place.
#include "openxml/spreadsheetml/SmlGenerators.h"
#include "openxml/spreadsheetml/SmlStates.h"
#include "openxml/spreadsheetml/SmlWriters.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"

#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <string>

namespace sml_styles_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;
using smltest::Ns;

namespace {

// Checks the reading and writing of SpreadsheetML fonts and number formats by comparing whole
// strings. On the reading side a fragment is parsed into an EchoContext, whose journal lists the
// builder calls in order, and an EchoTree, which keeps the elements. On the writing side a writer
// takes its values from the small generators defined here or from a generator over a tree just
// read, so a test can cover both directions.
const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";
// The journal of an element that sets no attributes; with attributes, their set_ lines would stand
// between these two.
const std::string kOpen = "InitializeElement\nFinishAttributes\n";

std::string FontJournal(const std::string& leaves)
{
    EchoContext context;
    EchoTree tree;
    smltest::Read("<font" + Ns() + ">" + leaves + "</font>", CT_Font_State::Type, context, tree);
    // The count must be back at zero once the read is over, which a correct journal alone would
    // not show.
    EXPECT_EQ(0, context.liveBuilders);
    return context.journal;
}

// Overrides three leaves and leaves the rest at their defaults. With empty set, these three give
// nothing either, which makes a font without content.
class Font : public iCT_Font_Generator
{
public:
    bool empty = false;
    ORX::ObjectOrNothing<ORX::zvstring> Get_name_Leaf() override
    {
        return empty ? ORX::ObjectOrNothing<ORX::zvstring>() : ORX::zvstring(L"Calibri");
    }
    ORX::ObjectOrNothing<bool> Get_b_Leaf() override
    {
        return empty ? ORX::ObjectOrNothing<bool>() : ORX::ObjectOrNothing<bool>(true);
    }
    ORX::ObjectOrNothing<double> Get_sz_Leaf() override
    {
        return empty ? ORX::ObjectOrNothing<double>() : ORX::ObjectOrNothing<double>(11.0);
    }
};

class Fonts : public iCT_Fonts_Generator
{
public:
    int next = 0;
    iCT_Font_Generator* Get_font_Generator() override
    {
        // Null ends the list after two fonts.
        if (next == 2)
            return nullptr;
        Font* f = new Font;
        // The old value of next is compared, then raised: 0 makes the first font empty, 1 makes
        // the second a full one.
        f->empty = next++ == 0;
        return f;
    }
    // Seven against two fonts given, so a count taken from the generator can be told from one made
    // by counting entries.
    ORX::ObjectOrNothing<unsigned int> Get_count_Attribute() override { return 7u; }
};

} // namespace

TEST(SmlFonts, LeavesReachTheBuilderAsRead)
{
    // Each journal is complete, so a leaf that must deliver nothing is proved by the lack of its
    // line.
    struct Case { const char* what; const char* leaves; std::string journal; } cases[] = {
        {"bool leaves: no val is true, each text of xsd:boolean",
         "<b/><i val='0'/><strike val='false'/><outline val='off'/><shadow val='on'/><condense/><extend val='true'/>",
         kOpen + "Set_b_Leaf 1\nSet_i_Leaf 0\nSet_strike_Leaf 0\nSet_outline_Leaf 0\nSet_shadow_Leaf 1\n"
                 "Set_condense_Leaf 1\nSet_extend_Leaf 1\nFinishChildren\n"},
        {"u without val is single; none is its own value", "<u/><u val='none'/><u val='double'/>",
         kOpen + "Set_u_Leaf single\nSet_u_Leaf none\nSet_u_Leaf double\nFinishChildren\n"},
        {"the other leaves without val deliver nothing",
         "<sz/><name/><charset/><family/><vertAlign/><scheme/>", kOpen + "FinishChildren\n"},
        {"a repeated leaf is delivered each time, in document order", "<b/><b val='0'/>",
         kOpen + "Set_b_Leaf 1\nSet_b_Leaf 0\nFinishChildren\n"},
        {"an element inside a leaf is skipped and the following leaves are read",
         "<b><x val='0'><b val='0'/></x>text</b><sz val='11'/>",
         kOpen + "Set_b_Leaf 1\nSet_sz_Leaf 11.000000\nFinishChildren\n"},
        {"document order on reading; the colour is a complex child",
         "<scheme val='minor'/><sz val='10.5'/><color theme='1'/><family val='2'/><vertAlign val='subscript'/>"
         "<name val='Calibri'/><charset val='-1'/>",
         kOpen + "Set_scheme_Leaf minor\nSet_sz_Leaf 10.500000\nGetcolorBuilder\nInitializeElement\n"
                 "set_theme_Attribute 1\nFinishAttributes\nFinishChildren\nSet_family_Leaf 2\n"
                 "Set_vertAlign_Leaf subscript\nSet_name_Leaf \"Calibri\"\nSet_charset_Leaf -1\nFinishChildren\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.journal, FontJournal(c.leaves));
    }
}

TEST(SmlFonts, BadLeafValuesStopTheParse)
{
    // The boolean takes neither 2 nor yes, Single differs from single by its capital, and an empty
    // val is an error although a missing one is not.
    for (const char* leaves : {"<b val='2'/>", "<u val='Single'/>", "<scheme val=''/>", "<i val='yes'/>"})
    {
        SCOPED_TRACE(leaves);
        EchoContext context;
        EchoTree tree;
        try
        {
            // The leaves around the bad one mark where the parse stops: sz must be in the journal,
            // the b after it must not.
            smltest::Read("<font" + Ns() + "><sz val='9'/>" + leaves + "<b/></font>", CT_Font_State::Type, context,
                          tree);
            ADD_FAILURE() << "taken";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
        }
        // No FinishChildren follows, as the exception leaves the font unfinished.
        EXPECT_EQ(kOpen + "Set_sz_Leaf 9.000000\n", context.journal);
        // The builder of the unfinished font has to be released on this path too.
        EXPECT_EQ(0, context.liveBuilders);
    }
}

TEST(SmlFonts, WrittenInFixedOrderWithEveryEntryKept)
{
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    {
        // Read in another order, written name, family, b, color, sz, u.
        EchoContext context;
        EchoTree tree;
        // Here u has no val and the colour is in small letters; the written form has an explicit
        // single and capital digits.
        smltest::Read("<font" + Ns() + "><u/><sz val='11'/><color rgb='ff0000ff'/><b/><family val='2'/>"
                      "<name val='Arial &amp; Co'/></font>",
                      CT_Font_State::Type, context, tree);
        CT_Font_Writer w(EchoGeneratorCT_Font(tree.Children().at(0).Node()));
        // Doubles are written with six decimals, so 11 becomes 11.000000.
        EXPECT_EQ(kDeclaration + "\n<font" + ns + ">\n<name val=\"Arial &amp; Co\"></name>\n<family val=\"2\"></family>"
                  "\n<b val=\"1\"></b>\n<color rgb=\"FF0000FF\"></color>\n<sz val=\"11.000000\"></sz>"
                  "\n<u val=\"single\"></u></font>",
                  smltest::Write(w, "font"));
    }
    {
        // The first font gives nothing: it is still written, so the second
        // keeps its index. The count is the generator's.
        CT_Fonts_Writer w(new Fonts);
        EXPECT_EQ(kDeclaration + "\n<fonts" + ns + " count=\"7\">\n<font></font>\n<font>\n<name val=\"Calibri\"></name>"
                  "\n<b val=\"1\"></b>\n<sz val=\"11.000000\"></sz></font></fonts>",
                  smltest::Write(w, "fonts"));
    }
}

TEST(SmlNumberFormats, CountAndEntriesAsRead)
{
    EchoContext context;
    EchoTree tree;
    // The count says 3 although one numFmt follows, and formatCode stands before numFmtId. The
    // journal reports the count unchecked and puts numFmtId first, since attributes follow the
    // order of the type's table and not that of the document.
    smltest::Read("<numFmts" + Ns() + " count='3'><numFmt formatCode='0.00%' numFmtId='164'><x/></numFmt>"
                  "<other/></numFmts>",
                  CT_NumFmts_State::Type, context, tree);
    EXPECT_EQ("InitializeElement\nset_count_Attribute 3\nFinishAttributes\nGetnumFmtBuilder\nInitializeElement\n"
              "set_numFmtId_Attribute 164\nset_formatCode_Attribute \"0.00%\"\nFinishAttributes\nFinishChildren\n"
              "FinishChildren\n",
              context.journal);
    CT_NumFmts_Writer w(EchoGeneratorCT_NumFmts(tree.Children().at(0).Node()));
    // The elements x and other are gone, while count stays at 3: it is carried over as an
    // attribute and not recomputed from the single entry left.
    EXPECT_EQ(kDeclaration + "\n<numFmts xmlns=\"" + smltest::kMain +
                  "\" count=\"3\">\n<numFmt numFmtId=\"164\" formatCode=\"0.00%\"></numFmt></numFmts>",
              smltest::Write(w, "numFmts"));
}

}  // namespace sml_styles_test

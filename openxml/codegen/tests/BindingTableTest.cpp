// The generated states of a small table (sample.tab) read through the shared
// interpreter, with the generated recording builders journaling every call.
#include "openxml/codegen/tests/SampleBuilders.h"
#include "openxml/codegen/tests/SampleStates.h"
#include "openxml/codegen/tests/echo/SampleEcho.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/ValueLeaf.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"

#include <gtest/gtest.h>

#include <string>

namespace binding_table_test {

using namespace ORX::OfficeOpenXML;
using namespace ZvSample::Bind;

namespace {

// Fresh for each parse, because the context collects the journal and the tree its nodes. The
// capture and refusal sets in the context steer the builders, so they are filled before Read.
struct Reading
{
    EchoContext context;
    EchoTree tree;
    int32_t code = 0;
};

// Reads the markup inside a <sample> root that declares the prefix r; returns
// the CsException code, or 0.
int32_t Read(Reading& r, const std::string& body)
{
    // Cases depend on this binding: r:id is matched by the prefix r itself. An attribute q:id with
    // q bound to the same urn:r is not taken for it.
    const std::string xml = "<sample xmlns:r='urn:r'>" + body + "</sample>";
    try
    {
        ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()),
                    new EchoRootState(r.context, r.tree, CT_Sample_State::Type, NewEchoBuilder));
    }
    catch (CsException& e)
    {
        // What was journaled up to the exception stays in r.context, so a caller can still check
        // how far the parse came.
        return e.m_code;
    }
    return 0;
}

// The journal below the root element, lines separated by '|'; the root's own
// InitializeElement, FinishAttributes and (after a whole parse) FinishChildren
// are left out.
std::string Inner(const Reading& r, int32_t code)
{
    // Works on a copy, so the Reading keeps its full journal.
    std::string j = r.context.journal;
    const std::string head = "InitializeElement\nFinishAttributes\n";
    if (j.compare(0, head.size(), head) == 0)
        j.erase(0, head.size());
    const std::string tail = "FinishChildren\n";
    // The code decides whether there is a root FinishChildren to cut. After a failure the parse
    // did not get that far, and a last FinishChildren would be a child's; cutting it would hide a
    // call.
    if (code == 0 && j.size() >= tail.size() && j.compare(j.size() - tail.size(), tail.size(), tail) == 0)
        j.erase(j.size() - tail.size());
    for (char& c : j)
        if (c == '\n')
            c = '|';
    return j;
}

} // namespace

TEST(BindingTableState, CallsAndClean_up)
{
    struct Case
    {
        const char* what;
        // Goes inside the root, so its top elements are children of a sample and are dispatched by
        // that type. That is why a comp here is skipped without a call, while a comp inside hslClr
        // reaches GetcompBuilder.
        std::string body;
        const char* capture;  // type whose builder captures, or null
        const char* refuse;   // getter that gives null, or null
        // It is 1 for a text outside an enumeration, for a boolean in the wrong case and for
        // malformed XML alike. Numbers do not fail the parse: hue='2147483648' is one above the
        // 32-bit maximum and gives 0, ' 5' gives 0 for its leading space, and '5 ' gives 5.
        int32_t code;
        // Attributes are converted one by one, each just before its setter. With cstate='bogus'
        // the calls for embed and link are therefore already in the journal when the parse ends,
        // and FinishAttributes is missing.
        const char* journal;
    } cases[] = {
        {"blip with r:embed, cstate and lum",
         "<blipFill><blip r:embed='rId1' cstate='print'><lum bright='10'/></blip></blipFill>", nullptr, nullptr, 0,
         "GetblipFillBuilder|InitializeElement|FinishAttributes|GetblipBuilder|InitializeElement|"
         "set_embed_Attribute \"rId1\"|set_cstate_Attribute print|FinishAttributes|GetlumBuilder|InitializeElement|"
         "set_bright_Attribute 10|FinishAttributes|FinishChildren|FinishChildren|FinishChildren|"},
        {"hslClr with a tint leaf and comp",
         "<hslClr hue='1' sat='2' lum='3'><tint val='50000'/><comp/></hslClr>", nullptr, nullptr, 0,
         "GethslClrBuilder|InitializeElement|set_hue_Attribute 1|set_sat_Attribute 2|set_lum_Attribute 3|"
         "FinishAttributes|Set_tint_Leaf 50000|GetcompBuilder|InitializeElement|FinishAttributes|FinishChildren|"
         "FinishChildren|"},
        {"the first pair with the local name wins, whatever its prefix",
         "<blipFill><blip embed='plain' r:embed='prefixed'/></blipFill>", nullptr, nullptr, 0,
         "GetblipFillBuilder|InitializeElement|FinishAttributes|GetblipBuilder|InitializeElement|"
         "set_embed_Attribute \"plain\"|FinishAttributes|FinishChildren|FinishChildren|"},
        {"a child is dispatched by its local name in any namespace",
         "<blipFill><blip><x:lum xmlns:x='urn:x' bright='1'/></blip></blipFill>", nullptr, nullptr, 0,
         "GetblipFillBuilder|InitializeElement|FinishAttributes|GetblipBuilder|InitializeElement|FinishAttributes|"
         "GetlumBuilder|InitializeElement|set_bright_Attribute 1|FinishAttributes|FinishChildren|FinishChildren|"
         "FinishChildren|"},
        {"setters in the type's order, not the document's", "<hslClr lum='3' hue='1'/>", nullptr, nullptr, 0,
         "GethslClrBuilder|InitializeElement|set_hue_Attribute 1|set_lum_Attribute 3|FinishAttributes|"
         "FinishChildren|"},
        {"r:id only under the prefix r",
         "<hlinkClick id='plain' r:id='rId5' tooltip='t'/><hlinkClick xmlns:q='urn:r' q:id='other' id='x'/>",
         nullptr, nullptr, 0,
         "GethlinkClickBuilder|InitializeElement|set_r_id_Attribute \"rId5\"|set_tooltip_Attribute \"t\"|"
         "FinishAttributes|FinishChildren|GethlinkClickBuilder|InitializeElement|FinishAttributes|FinishChildren|"},
        {"a null getter skips the child and its subtree",
         "<blipFill><blip><lum bright='1'><lum/></lum><extLst/></blip></blipFill>", nullptr, "GetlumBuilder", 0,
         "GetblipFillBuilder|InitializeElement|FinishAttributes|GetblipBuilder|InitializeElement|FinishAttributes|"
         "GetlumBuilder|GetextLstBuilder|InitializeElement|FinishAttributes|FinishChildren|FinishChildren|"
         "FinishChildren|"},
        {"a captured element gets only the three calls",
         "<extLst a='1'>x<ext uri='u'><lum/></ext>y</extLst><hslClr/>", "CT_OfficeArtExtensionList", nullptr, 0,
         "GetextLstBuilder|GetOpaqueOverride|InitializeElement|FinishAttributes|FinishChildren|"
         "GethslClrBuilder|InitializeElement|FinishAttributes|FinishChildren|"},
        {"a repeated child: one getter and one builder each",
         "<gsLst><gs pos='0'/><gs pos='100000'/></gsLst>", nullptr, nullptr, 0,
         "GetgsLstBuilder|InitializeElement|FinishAttributes|GetgsBuilder|InitializeElement|set_pos_Attribute 0|"
         "FinishAttributes|FinishChildren|GetgsBuilder|InitializeElement|set_pos_Attribute 100000|"
         "FinishAttributes|FinishChildren|FinishChildren|"},
        {"a leaf without val calls nothing", "<hslClr><tint/><tint val='-1'/></hslClr>", nullptr, nullptr, 0,
         "GethslClrBuilder|InitializeElement|FinishAttributes|Set_tint_Leaf -1|FinishChildren|"},
        {"text leaves: empty, and pieces joined into one call",
         "<r><t/><t>a&amp;b&#x3c;c</t></r>", nullptr, nullptr, 0,
         "GetrBuilder|InitializeElement|FinishAttributes|Set_t_Leaf \"\"|Set_t_Leaf \"a&b<c\"|FinishChildren|"},
        {"an element inside a leaf is skipped; the next sibling goes to the colour",
         "<hslClr><tint val='1'><tint val='2'><comp/></tint>text</tint><shade val='3'/></hslClr>", nullptr,
         nullptr, 0,
         "GethslClrBuilder|InitializeElement|FinishAttributes|Set_tint_Leaf 1|Set_shade_Leaf 3|FinishChildren|"},
        {"text between children reaches Contents", "<hslClr>a<comp/> b</hslClr>", nullptr, nullptr, 0,
         "GethslClrBuilder|InitializeElement|FinishAttributes|Contents \"a\"|GetcompBuilder|InitializeElement|"
         "FinishAttributes|FinishChildren|Contents \" b\"|FinishChildren|"},
        {"a skipped element holding its own name ends at its own end tag",
         "<junk><junk><hslClr/></junk><hslClr/></junk><comp/>", nullptr, nullptr, 0, ""},
        {"an enumerated leaf and attribute",
         "<ln w='12700' cap='rnd'><prstDash val='sysDot'/></ln>", nullptr, nullptr, 0,
         "GetlnBuilder|InitializeElement|set_w_Attribute 12700|set_cap_Attribute rnd|FinishAttributes|"
         "Set_prstDash_Leaf sysDot|FinishChildren|"},
        {"unsigned, double, by-value text and boolean",
         "<sample count='7' scale='1.5' typeface='Arial' flag='on'/><sample flag='false'/>", nullptr, nullptr, 0,
         "GetsampleBuilder|InitializeElement|set_count_Attribute 7|set_scale_Attribute 1.500000|"
         "set_typeface_Attribute \"Arial\"|set_flag_Attribute 1|FinishAttributes|FinishChildren|"
         "GetsampleBuilder|InitializeElement|set_flag_Attribute 0|FinishAttributes|FinishChildren|"},
        {"numbers that do not fit give 0; trailing text is ignored",
         "<hslClr hue=' 5' sat='5 ' lum='-7'/><hslClr hue='2147483648' sat='-2147483648'/>", nullptr, nullptr, 0,
         "GethslClrBuilder|InitializeElement|set_hue_Attribute 0|set_sat_Attribute 5|set_lum_Attribute -7|"
         "FinishAttributes|FinishChildren|GethslClrBuilder|InitializeElement|set_hue_Attribute 0|"
         "set_sat_Attribute -2147483648|FinishAttributes|FinishChildren|"},
        {"hexadecimal in any case", "<srgbClr val='aBcDeF'/><srgbClr val='0Xff'/>", nullptr, nullptr, 0,
         "GetsrgbClrBuilder|InitializeElement|set_val_Attribute 00ABCDEF|FinishAttributes|FinishChildren|"
         "GetsrgbClrBuilder|InitializeElement|set_val_Attribute 00FF|FinishAttributes|FinishChildren|"},
        {"an unknown enumeration text ends the parse before FinishAttributes",
         "<blipFill><blip r:embed='a' r:link='b' cstate='bogus'><lum/></blip></blipFill>", nullptr, nullptr, 1,
         "GetblipFillBuilder|InitializeElement|FinishAttributes|GetblipBuilder|InitializeElement|"
         "set_embed_Attribute \"a\"|set_link_Attribute \"b\"|"},
        {"a boolean text of the wrong case", "<sample count='1' flag='True'/>", nullptr, nullptr, 1,
         "GetsampleBuilder|InitializeElement|set_count_Attribute 1|"},
        {"an unknown enumerated leaf value", "<ln><prstDash val='Dot'/></ln>", nullptr, nullptr, 1,
         "GetlnBuilder|InitializeElement|FinishAttributes|"},
        {"malformed XML", "<hslClr><comp></hslClr>", nullptr, nullptr, 1,
         "GethslClrBuilder|InitializeElement|FinishAttributes|GetcompBuilder|InitializeElement|FinishAttributes|"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Reading r;
        // Capture is chosen by the name of the type, refusal by the name of the getter; both are
        // consulted while parsing and so must be set before Read.
        if (c.capture)
            r.context.captureTypes.insert(c.capture);
        if (c.refuse)
            r.context.refusedGetters.insert(c.refuse);
        // Kept in a variable because Inner needs it as well, to know whether the root's last call
        // is there.
        const int32_t code = Read(r, c.body);
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.journal, Inner(r, code));
        // Zero is expected after failed parses too, so builders still open at the exception have
        // to be deleted on the way out.
        EXPECT_EQ(0, r.context.liveBuilders);
    }
}

TEST(BindingTableState, CapturedElementIsRecordedIntoTheBuildersNode)
{
    Reading r;
    r.context.captureTypes.insert("CT_OfficeArtExtensionList");
    ASSERT_EQ(0, Read(r, "<blipFill><blip><extLst a='1'>x<ext uri='u'><y:z xmlns:y='urn:y' y:k='v'>t</y:z>"
                         "</ext>y</extLst></blip></blipFill>"));
    const EchoTree& sample = r.tree.Children().at(0).Node();
    // Walks one child a step: sample, blipFill, blip, extLst.
    const EchoTree& extLst = sample.Children().at(0).Node().Children().at(0).Node().Children().at(0).Node();
    ASSERT_TRUE(extLst.captured);
    // Both the flag and the recorded node are asserted, as the next line dereferences the node.
    ASSERT_TRUE(extLst.Captured());
    const XmlNode& node = *extLst.Captured();
    ASSERT_EQ(1u, node.Attributes().size());
    const char16_t xy[] = u"xy";
    // The text before and after the ext child is joined into one string, so its place relative to
    // the child is not kept.
    EXPECT_EQ(ORX::zvstring(xy, xy + 2), node.Text());
    ASSERT_EQ(1u, node.Children().size());
    const XmlNode& ext = node.Children()[0].second;
    ASSERT_EQ(1u, ext.Attributes().size());
    ASSERT_EQ(1u, ext.Children().size());
    const XmlNode& z = ext.Children()[0].second;
    // The name of the recorded element keeps its prefix and namespace beside the local name,
    // unlike the dispatch of known children, which goes by local name alone.
    EXPECT_NE(0u, ext.Children()[0].first.GetPrefix());
    EXPECT_NE(0u, ext.Children()[0].first.GetNamespace());
    // Only y:k counts as an attribute; the declaration xmlns:y on the same tag is not among them.
    ASSERT_EQ(1u, z.Attributes().size());
    EXPECT_EQ(1u, z.Text().size());
}

TEST(BindingTableState, TreeKeepsValuesAndChildrenBySlot)
{
    Reading r;
    ASSERT_EQ(0, Read(r, "<gsLst><gs pos='5'><hslClr hue='7'><tint val='9'/></hslClr></gs><gs/></gsLst>"));
    const EchoTree& gsLst = r.tree.Children().at(0).Node().Children().at(0).Node();
    EXPECT_STREQ("CT_GradientStopList", gsLst.type);
    ASSERT_EQ(2u, gsLst.Children().size());
    const EchoTree& gs = gsLst.Children().at(0).Node();
    // The pos attribute is kept in Values, apart from the child list, so the gs has one value and
    // its colour is child 0.
    ASSERT_EQ(1u, gs.Values().size());
    EXPECT_EQ(5, gs.Values().at(0).Value().number);
    const EchoTree& hsl = gs.Children().at(0).Node();
    EXPECT_STREQ("CT_HslColor", hsl.type);
    // A leaf element is a value in its parent's child list, not a node.
    ASSERT_EQ(1u, hsl.Children().size());
    const EchoItem& tint = hsl.Children().at(0);
    EXPECT_FALSE(tint.IsNode());
    EXPECT_EQ(9, tint.Value().number);
    // The second gs had no attributes or children but still has a node of its own, which keeps the
    // count and order of repeated elements.
    EXPECT_TRUE(gsLst.Children().at(1).Node().Values().empty());
}

TEST(EchoTree, TextPiecesAndItemsKeepTheirOrderInTheArena)
{
    // Contents pieces are joined whatever is recorded between them (so they
    // are sometimes extended in place, sometimes copied), a piece larger
    // than any block gets one of its own, and children, leaf values and
    // attributes keep call order.
    static const char* const names[] = {"CT_Test", "GetkidBuilder", "Set_leaf_Leaf", "set_attr_Attribute"};
    EchoContext context;
    // The tree alone is checked here, so the thousands of calls below are kept out of the journal.
    context.journaling = false;
    EchoTree root;
    ORX::zvstring expected;
    std::string order;
    {
        EchoLink link(context, root, names);
        link.Int(2, -5);
        for (int i = 0; i < 1000; ++i)
        {
            // Length and letter both follow from i, so the check below can rebuild any piece from
            // its number: i = 8 gives length 8 % 7 + 1 = 2 and the letter i, hence "ii".
            const ORX::zvstring piece(static_cast<std::size_t>(i % 7 + 1), static_cast<unsigned short>('a' + i % 26));
            link.Contents(piece);
            expected += piece;
            if (i % 3 == 0)
            {
                // The factory gives no builder, but the child still counts as an item of the list:
                // the order string expects an 'n' for it.
                link.Child(0, [](EchoContext&, EchoTree&) -> Builder* { return nullptr; });
                order += 'n';
            }
            // Leaves come after the child of the same round, so i = 0 adds "nv", i = 3 adds "n"
            // and i = 5 adds "v".
            if (i % 5 == 0)
            {
                link.Text(1, piece);
                order += 'v';
            }
        }
        const ORX::zvstring big(300000, 'z');
        link.Contents(big);
        expected += big;
    }
    // Compared inside EXPECT_TRUE, so a mismatch does not print two strings of over 300000 units.
    EXPECT_TRUE(root.Contents() == expected);
    std::string seen;
    std::size_t values = 0;
    for (const EchoItem& item : root.Children())
    {
        seen += item.IsNode() ? 'n' : 'v';
        if (!item.IsNode())
        {
            // Leaf number k was recorded in round 5 * k, so its piece is rebuilt from that round.
            // The fourth leaf has values = 3 and round 15: length 15 % 7 + 1 = 2, letter p.
            const ORX::zvstring piece(static_cast<std::size_t>((values * 5) % 7 + 1),
                                      static_cast<unsigned short>('a' + (values * 5) % 26));
            EXPECT_TRUE(item.Value().Text() == piece) << values;
            ++values;
        }
    }
    EXPECT_EQ(order, seen);
    // The 200 leaf texts are in the child list, so the attribute set at the start is the one entry
    // in Values.
    ASSERT_EQ(1u, root.Values().size());
    EXPECT_EQ(-5, root.values->number);
    EXPECT_EQ(0, context.liveBuilders);
}

namespace {

// A hand-written root as a filter writes one: it reaches a generated state
// through the template form of changeState, and reads <tint> and <t> with the
// value-leaf templates bound to builders of its own.
class HandRoot : public ParsingState
{
public:
    // A root has no parent and gets no handler here, so both base arguments are null. The two
    // builders are made at once, whichever element will come, and belong to this object.
    HandRoot(EchoContext& c, EchoTree& t)
        : ParsingState(nullptr, nullptr), m_context(c), m_tree(t),
          m_colour(static_cast<iCT_HslColor_Builder*>(EchoNewCT_HslColor(c, t))),
          m_run(static_cast<iCT_RegularTextRun_Builder*>(EchoNewCT_RegularTextRun(c, t))) {}
    ~HandRoot() override
    {
        // The leaf states only call these builders through their functors; this is the one place
        // that deletes them.
        delete m_colour;
        delete m_run;
    }
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // NameCode takes 16-bit units and a length, so the arrays need no terminator, and the
        // counts passed below must match them.
        static const unsigned short kTint[] = {'t', 'i', 'n', 't'};
        static const unsigned short kT[] = {'t'};
        ParsingState* leaf = nullptr;
        if (name.GetLocalName() == NameCode(kTint, 4))
            leaf = new SimpleLeaf<DescriptorConverter<int>, ST_FunctorBase<int>>(
                m_handler, this,
                new PS_FunctorHelper<iCT_HslColor_Builder, ST_FunctorBase<int>, int>(
                    &iCT_HslColor_Builder::Set_tint_Leaf, m_colour));
        else if (name.GetLocalName() == NameCode(kT, 1))
            leaf = new SimpleTypeLeaf<DescriptorConverter<ORX::zvstring>, ST_FunctorBase<const ORX::zvstring&>>(
                m_handler, this,
                new PS_FunctorHelper<iCT_RegularTextRun_Builder, ST_FunctorBase<const ORX::zvstring&>,
                                     const ORX::zvstring&>(&iCT_RegularTextRun_Builder::Set_t_Leaf, m_run));
        if (leaf)
            leaf->Initialize(name, attributes);
        else
            changeState<iCT_HslColor_Builder, CT_HslColor_State>(
                static_cast<iCT_HslColor_Builder*>(EchoNewCT_HslColor(m_context, m_tree)), *this, name, attributes);
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const ORX::zvstring&) override {}

private:
    EchoContext& m_context;
    EchoTree& m_tree;
    iCT_HslColor_Builder* m_colour;
    iCT_RegularTextRun_Builder* m_run;
};

} // namespace

TEST(BindingTableState, HandWrittenStatesAndLeaves)
{
    EchoContext context;
    EchoTree tree;
    // The three documents share one context, so their journals follow each other. The x elements
    // inside the leaves leave no trace: the text "lost" is dropped, and the pieces around it reach
    // Set_t_Leaf in one call as "a&b".
    for (const std::string xml : {"<hslClr sat='4'><shade val='2'/></hslClr>", "<tint val='7'><x val='1'/></tint>",
                                  "<t>a<x>lost</x>&amp;b</t>"})
        ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()), new HandRoot(context, tree));
    EXPECT_EQ("InitializeElement\nset_sat_Attribute 4\nFinishAttributes\nSet_shade_Leaf 2\nFinishChildren\n"
              "Set_tint_Leaf 7\n"
              "Set_t_Leaf \"a&b\"\n",
              context.journal);
    EXPECT_EQ(0, context.liveBuilders);
}

}  // namespace binding_table_test

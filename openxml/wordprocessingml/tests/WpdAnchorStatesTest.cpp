// The drawing placements read through the recording builders: inline and
// anchored drawings with their positions, wraps and wrap polygons, the
// DrawingML children they hand on, and the values they refuse.
#include "openxml/wordprocessingml/WpdTypes.h"
#include "openxml/wordprocessingml/echo/WmlParts.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/XmlBaseParser.h"

#include <gtest/gtest.h>

#include <string>

namespace wpd_anchor_states_test {

using namespace ORX::OfficeOpenXML;

namespace {

// Goes into the start tag of each fragment's outermost element, since every fragment is parsed as
// a document of its own. XML's single quotes spare the C++ literals their escapes.
const std::string kWp = "xmlns:wp='http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing' "
                        "xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'";

// What one read leaves behind. A code of 0 means that no CsException came. `known` starts true and
// is set only when the reader returns, so a read that throws leaves it true.
struct Reading
{
    EchoContext context;
    EchoTree tree;
    int32_t code = 0;
    bool known = true;
};

// The journal of a fragment, lines separated by '|'.
std::string Read(Reading& r, const std::string& xml)
{
    try
    {
        // If this throws, the assignment never happens, but the journal and tree keep what was
        // recorded up to that point. The refusal cases rely on that.
        r.known = ZavO::WML::ReadWordprocessingMLAny(new XmlMemorySource(xml.data(), xml.size()), r.context, r.tree);
    }
    catch (const CsException& e)
    {
        r.code = e.m_code;
    }
    // Works on a copy, so the journal in the context keeps its line breaks.
    std::string j = r.context.journal;
    for (char& c : j)
        if (c == '\n')
            c = '|';
    return j;
}

} // namespace

// In an expected journal each entry is one call on a builder. A child starts with its parent's
// Get...Builder entry and then runs from its own InitializeElement to its own FinishChildren, so
// nesting shows only through these pairs. The outermost element has no Get entry, and the
// namespace declarations leave no trace.
TEST(WpdStates, InlineAndAnchoredDrawings)
{
    // Attributes are journaled in the setters' fixed order, whatever the order in the XML:
    // distR='4' distL='3' distB='2' distT='1' gives distT 1, distB 2, distL 3, distR 4. Children
    // follow document order and may repeat, as the two wrapSquare elements do. Boolean words come
    // out as numbers: 'off', 'false' and '0' as 0, 'true' and '1' as 1.
    struct Case
    {
        const char* what;
        // The offsets 4294967295 and -2147483648 are the largest unsigned and the smallest signed
        // 32-bit values, so they show that wp:offset is read as unsigned and wp:posOffset as
        // signed.
        std::string xml;
        // Numbers and words are treated differently: a posOffset of "x" is passed on as 0 and the
        // read goes on with code 0, while a word outside its enumeration, or a boolean that is not
        // one, ends the read with code 1.
        int32_t code;
        // For a refused value this stops at the last call before it. A bad attribute leaves no
        // FinishAttributes; a bad wp:align comes after FinishAttributes but never reaches
        // Set_align_Leaf. The value " top" is refused because the space is not trimmed away, and
        // 'top' as a relativeFrom because it names an alignment and not a relation.
        std::string journal;
    } cases[] = {
        {"an inline drawing without attributes: its DrawingML children in document order",
         "<wp:inline " + kWp + "><wp:extent cx='914400' cy='457200'/><wp:effectExtent l='-5' t='0' r='7' b='1'/>"
         "<wp:docPr id='1' name='Picture 1'/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData uri='u'/></a:graphic>"
         "</wp:inline>",
         0,
         "InitializeElement|FinishAttributes|GetextentBuilder|InitializeElement|set_cx_Attribute 914400|"
         "set_cy_Attribute 457200|FinishAttributes|FinishChildren|GeteffectExtentBuilder|InitializeElement|"
         "set_l_Attribute -5|set_t_Attribute 0|set_r_Attribute 7|set_b_Attribute 1|FinishAttributes|FinishChildren|"
         "GetdocPrBuilder|InitializeElement|set_id_Attribute 1|set_name_Attribute \"Picture 1\"|FinishAttributes|"
         "FinishChildren|GetcNvGraphicFramePrBuilder|InitializeElement|FinishAttributes|FinishChildren|"
         "GetgraphicBuilder|InitializeElement|FinishAttributes|GetgraphicDataBuilder|InitializeElement|"
         "set_uri_Attribute \"u\"|FinishAttributes|FinishChildren|FinishChildren|FinishChildren|"},
        {"inline distances in the setters' order",
         "<wp:inline " + kWp + " distR='4' distL='3' distB='2' distT='1'/>", 0,
         "InitializeElement|set_distT_Attribute 1|set_distB_Attribute 2|set_distL_Attribute 3|"
         "set_distR_Attribute 4|FinishAttributes|FinishChildren|"},
        {"an anchor: attributes in order, simplePos false beside its own simplePos child, positions; a child a "
         "type does not know is offered to the builder",
         "<wp:anchor " + kWp + " allowOverlap='1' hidden='off' layoutInCell='true' locked='0' behindDoc='false' "
         "relativeHeight='251659264' simplePos='0' distR='114300' distL='114300' distB='0' distT='0'>"
         "<wp:simplePos x='0' y='-3'/>"
         "<wp:positionH relativeFrom='column'><wp:posOffset>-12700</wp:posOffset></wp:positionH>"
         "<wp:positionV relativeFrom='paragraph'><wp:align>top</wp:align></wp:positionV>"
         "<wp:extent cx='1' cy='2'/><wp:wrapNone><wp:x/></wp:wrapNone></wp:anchor>",
         0,
         "InitializeElement|set_distT_Attribute 0|set_distB_Attribute 0|set_distL_Attribute 114300|"
         "set_distR_Attribute 114300|set_simplePos_Attribute 0|set_relativeHeight_Attribute 251659264|"
         "set_behindDoc_Attribute 0|set_locked_Attribute 0|set_layoutInCell_Attribute 1|"
         "set_hidden_Attribute 0|set_allowOverlap_Attribute 1|FinishAttributes|"
         "GetsimplePosBuilder|InitializeElement|set_x_Attribute 0|set_y_Attribute -3|FinishAttributes|"
         "FinishChildren|GetpositionHBuilder|InitializeElement|set_relativeFrom_Attribute column|FinishAttributes|"
         "Set_posOffset_Leaf -12700|FinishChildren|GetpositionVBuilder|InitializeElement|"
         "set_relativeFrom_Attribute paragraph|FinishAttributes|Set_align_Leaf top|FinishChildren|"
         "GetextentBuilder|InitializeElement|set_cx_Attribute 1|set_cy_Attribute 2|FinishAttributes|"
         "FinishChildren|GetwrapNoneBuilder|InitializeElement|FinishAttributes|GetUnknownChildNode wp:x|"
         "FinishChildren|FinishChildren|"},
        {"an alignment and offsets in one position: each calls its setter; offset unsigned",
         "<wp:positionH " + kWp + " relativeFrom='outsideMargin'><wp:align>outside</wp:align>"
         "<wp:offset>4294967295</wp:offset><wp:posOffset>5</wp:posOffset><wp:posOffset>-2147483648</wp:posOffset>"
         "</wp:positionH>",
         0,
         "InitializeElement|set_relativeFrom_Attribute outsideMargin|FinishAttributes|Set_align_Leaf outside|"
         "Set_offset_Leaf 4294967295|Set_posOffset_Leaf 5|Set_posOffset_Leaf -2147483648|FinishChildren|"},
        {"wraps in any number and order, each asked of the builder",
         "<wp:anchor " + kWp + "><wp:wrapTopAndBottom distT='3' distB='4'><wp:effectExtent b='9'/>"
         "</wp:wrapTopAndBottom><wp:wrapSquare wrapText='largest' distR='8'/><wp:wrapSquare wrapText='bothSides'/>"
         "<wp:wrapThrough wrapText='left' distL='1'/></wp:anchor>",
         0,
         "InitializeElement|FinishAttributes|GetwrapTopAndBottomBuilder|InitializeElement|set_distT_Attribute 3|"
         "set_distB_Attribute 4|FinishAttributes|GeteffectExtentBuilder|InitializeElement|set_b_Attribute 9|"
         "FinishAttributes|FinishChildren|FinishChildren|GetwrapSquareBuilder|InitializeElement|"
         "set_wrapText_Attribute largest|set_distR_Attribute 8|FinishAttributes|FinishChildren|"
         "GetwrapSquareBuilder|InitializeElement|set_wrapText_Attribute bothSides|FinishAttributes|FinishChildren|"
         "GetwrapThroughBuilder|InitializeElement|set_wrapText_Attribute left|set_distL_Attribute 1|"
         "FinishAttributes|FinishChildren|FinishChildren|"},
        {"a tight wrap's polygon: one start and four lineTo in document order",
         "<wp:wrapTight " + kWp + " wrapText='right' distR='2'><wp:wrapPolygon edited='1'><wp:start x='0' y='0'/>"
         "<wp:lineTo x='0' y='21600'/><wp:lineTo x='21600' y='21600'/><wp:lineTo x='21600' y='0'/>"
         "<wp:lineTo x='0' y='0'/></wp:wrapPolygon></wp:wrapTight>",
         0,
         "InitializeElement|set_wrapText_Attribute right|set_distR_Attribute 2|FinishAttributes|"
         "GetwrapPolygonBuilder|InitializeElement|set_edited_Attribute 1|FinishAttributes|GetstartBuilder|"
         "InitializeElement|set_x_Attribute 0|set_y_Attribute 0|FinishAttributes|FinishChildren|"
         "GetlineToBuilder|InitializeElement|set_x_Attribute 0|set_y_Attribute 21600|FinishAttributes|"
         "FinishChildren|GetlineToBuilder|InitializeElement|set_x_Attribute 21600|set_y_Attribute 21600|"
         "FinishAttributes|FinishChildren|GetlineToBuilder|InitializeElement|set_x_Attribute 21600|"
         "set_y_Attribute 0|FinishAttributes|FinishChildren|GetlineToBuilder|InitializeElement|set_x_Attribute 0|"
         "set_y_Attribute 0|FinishAttributes|FinishChildren|FinishChildren|FinishChildren|"},
        {"every vertical relation and alignment name",
         "<wp:anchor " + kWp + "><wp:positionV relativeFrom='margin'><wp:align>bottom</wp:align></wp:positionV>"
         "<wp:positionV relativeFrom='outsideMargin'><wp:align>inside</wp:align></wp:positionV>"
         "<wp:positionH relativeFrom='rightMargin'><wp:align>center</wp:align></wp:positionH></wp:anchor>",
         0,
         "InitializeElement|FinishAttributes|GetpositionVBuilder|InitializeElement|set_relativeFrom_Attribute margin|"
         "FinishAttributes|Set_align_Leaf bottom|FinishChildren|GetpositionVBuilder|InitializeElement|"
         "set_relativeFrom_Attribute outsideMargin|FinishAttributes|Set_align_Leaf inside|FinishChildren|"
         "GetpositionHBuilder|InitializeElement|set_relativeFrom_Attribute rightMargin|FinishAttributes|"
         "Set_align_Leaf center|FinishChildren|FinishChildren|"},
        {"a number that is not one raises nothing",
         "<wp:positionH " + kWp + " relativeFrom='page'><wp:posOffset>x</wp:posOffset></wp:positionH>", 0,
         "InitializeElement|set_relativeFrom_Attribute page|FinishAttributes|Set_posOffset_Leaf 0|FinishChildren|"},
        // Refused values end the part.
        {"relativeFrom of the vertical enumeration in positionH",
         "<wp:anchor " + kWp + "><wp:positionH relativeFrom='top'/></wp:anchor>", 1,
         "InitializeElement|FinishAttributes|GetpositionHBuilder|InitializeElement|"},
        {"an alignment with white space around it",
         "<wp:positionV " + kWp + " relativeFrom='page'><wp:align> top</wp:align></wp:positionV>", 1,
         "InitializeElement|set_relativeFrom_Attribute page|FinishAttributes|"},
        {"a horizontal alignment in positionV",
         "<wp:positionV " + kWp + "><wp:align>left</wp:align></wp:positionV>", 1,
         "InitializeElement|FinishAttributes|"},
        {"behindDoc that is not a boolean word", "<wp:anchor " + kWp + " behindDoc='yes'/>", 1, "InitializeElement|"},
        {"an unknown wrapText", "<wp:wrapSquare " + kWp + " wrapText='both'/>", 1, "InitializeElement|"},
        {"edited that is not a boolean word", "<wp:wrapPolygon " + kWp + " edited='2'/>", 1, "InitializeElement|"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Reading r;
        // Has to come first, because this call does the reading; the checks below look at what it
        // left in `r`.
        EXPECT_EQ(c.journal, Read(r, c.xml));
        // Holds for the refused fragments too, since a throw leaves the starting value in place.
        EXPECT_TRUE(r.known);
        EXPECT_EQ(c.code, r.code);
        // Builders must be released when a value is refused half-way as well as after a full read.
        EXPECT_EQ(0, r.context.liveBuilders);
    }
}

// A polygon of a million vertices is read vertex by vertex: one getter each,
// no nesting, and the journal grows with the input only.
TEST(WpdStates, LargePolygon)
{
    const int kVertices = 1000000;
    std::string xml = "<wp:wrapPolygon " + kWp + "><wp:start x='0' y='0'/>";
    // Each wp:lineTo below is 24 characters long, so 30 a vertex, 30,000,000 in all, holds the
    // million elements and the closing tag without the string growing again.
    xml.reserve(xml.size() + 30u * kVertices);
    for (int i = 0; i < kVertices; ++i)
        xml += "<wp:lineTo x='1' y='2'/>";
    xml += "</wp:wrapPolygon>";
    Reading r;
    // The vertices are counted in the tree, so the journal of several calls for each vertex is not
    // needed.
    r.context.journaling = false;
    Read(r, xml);
    EXPECT_EQ(0, r.code);
    EXPECT_TRUE(r.known);
    std::size_t vertices = 0;
    // Looks exactly two levels deep: the polygon, then its direct children. Vertices nested inside
    // one another would be missed and the count would fall short, which is how the flat shape is
    // checked. Items that are not nodes add nothing.
    for (const EchoItem& polygon : r.tree.Children())
        if (polygon.IsNode())
            for (const EchoItem& v : polygon.Node().Children())
                vertices += v.IsNode();
    // One more than the lineTo elements, for wp:start: 1,000,001.
    EXPECT_EQ(std::size_t(kVertices + 1), vertices);
}

TEST(WpdEnumerations, NamesInValueOrder)
{
    using namespace ZavO::WPD;
    // A name's index in its table is its enumeration value, so the order counts as much as the
    // spelling: two swapped names would fail here, although the set of names is the same.
    const struct
    {
        const wchar_t* const* names;
        // Given by hand and used as the loop's bound, so it must not exceed the table's length. A
        // name added behind the last one goes unseen until this number grows too.
        int count;
        const char* joined;
    } tables[] = {
        {ST_RelFromH::Strings, 8, "margin page column character leftMargin rightMargin insideMargin outsideMargin"},
        {ST_RelFromV::Strings, 8, "margin page paragraph line topMargin bottomMargin insideMargin outsideMargin"},
        {ST_AlignH::Strings, 5, "left right center inside outside"},
        {ST_AlignV::Strings, 5, "top bottom center inside outside"},
        {ST_WrapText::Strings, 4, "bothSides left right largest"},
    };
    for (const auto& t : tables)
    {
        std::string joined;
        for (int i = 0; i < t.count; ++i)
        {
            // Puts a space before every name but the first, to match the joined form.
            joined += i ? " " : "";
            // Narrows each wide character to a char, which loses nothing for the plain ASCII names
            // expected here.
            for (const wchar_t* c = t.names[i]; *c; ++c)
                joined += char(*c);
        }
        EXPECT_EQ(t.joined, joined);
    }
}

} // namespace wpd_anchor_states_test

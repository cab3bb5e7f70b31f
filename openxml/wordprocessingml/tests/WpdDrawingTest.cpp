// The inline drawing's writer: its distances, its effect extent, and the
// DrawingML elements it holds under the prefix wp, whose attributes and
// children are the DrawingML writers' own, only the start tag takes wp, and
// the prefix a is declared on it while no ancestor has declared it.
#include "openxml/wordprocessingml/WpdGenerators.h"
#include "openxml/wordprocessingml/WpdWriters.h"

#include "openxml/drawingml/DmlGenerators.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/drawingml/DmlWriters.h"
#include "openxml/drawingml/tests/DmlTestSupport.h"
#include "openxml/drawingml/tests/PictureGenerators.h"

#include "foundation/base/tests/TestTools.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/XmlName.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace wpd_drawing_test {

using namespace ORX::OfficeOpenXML;
using namespace DML::DrawMain;

namespace {

// Unset results of these two types leave the attribute out; a set one is written even when it is
// false or zero.
typedef ORX::ObjectOrNothing<ORX::zvstring> Text;
typedef ORX::ObjectOrNothing<bool> Flag;

// The range ends at the length, so the terminating zero does not become part of the string.
ORX::zvstring Z(const char* ascii)
{
    return ORX::zvstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

// Raised and lowered by Counted. The getters hand out raw pointers from new, so a count above 0
// after the writer is gone means that some generator was never deleted. It is not reset between
// cases, so a leak in one case also fails the checks of the later ones.
int g_live = 0;  // generators of the tests alive

// Adds the live count to a generator interface without touching its getters. The destructor is an
// override, so deleting through a pointer to the interface still lowers the count. Only the
// default constructor counts, so make the generators with new and do not copy them.
template <class I>
struct Counted : I
{
    Counted() { ++g_live; }
    ~Counted() override { --g_live; }
};

// A prefix and a namespace as zero-terminated units, for the declaration that Extent offers.
// Neither shows up in an expected text, so a wrapper that took up the offer would fail the
// comparison.
const unsigned short kX[] = {'x', 0};
const unsigned short kXns[] = {'u', 'r', 'n', ':', 'x', 0};

// In EMU, at 914400 to the inch, this is one inch wide and half an inch high.
struct Extent : Counted<iCT_PositiveSize2D_Generator>
{
    ORX::ObjectOrNothing<int> Get_cx_Attribute() override { return 914400; }
    ORX::ObjectOrNothing<int> Get_cy_Attribute() override { return 457200; }
    // Offered declarations are not used by the wrapper.
    ORX::ObjectOrNothing<NamespaceDecl> getNamespaceDecl() override
    {
        // The postfix increment makes the offer once: the first call finds 0 and returns x, later
        // calls return nothing. A caller that asks until it gets nothing therefore stops.
        return offered++ ? ORX::ObjectOrNothing<NamespaceDecl>() : NamespaceDecl(kX, kXns);
    }
    int offered = 0;
};

// Mixes set and unset attributes: the expected hyperlink carries just r:id and tooltip, in that
// order. The r:id is what makes the hyperlink declare the prefix r.
struct Link : Counted<iCT_Hyperlink_Generator>
{
    iCT_EmbeddedWAVAudioFile_Generator* Get_snd_Generator() override { return nullptr; }
    iCT_OfficeArtExtensionList_Generator* Get_extLst_Generator() override { return nullptr; }
    Text Get_r_id_Attribute() override { return Z("rId7"); }
    Text Get_invalidUrl_Attribute() override { return Text(); }
    Text Get_action_Attribute() override { return Text(); }
    Text Get_tgtFrame_Attribute() override { return Text(); }
    Text Get_tooltip_Attribute() override { return Z("Open"); }
    Flag Get_history_Attribute() override { return Flag(); }
    Flag Get_highlightClick_Attribute() override { return Flag(); }
    Flag Get_endSnd_Attribute() override { return Flag(); }
};

struct DocPr : Counted<iCT_NonVisualDrawingProps_Generator>
{
    ORX::ObjectOrNothing<unsigned int> Get_id_Attribute() override { return 1u; }
    Text Get_name_Attribute() override { return Z("Picture 1"); }
    // Each call makes a new object and gives it to the caller, which has to delete it; the live
    // count catches it otherwise.
    iCT_Hyperlink_Generator* Get_hlinkClick_Generator() override { return new Link; }
};

struct FrameLocks : Counted<iCT_GraphicalObjectFrameLocking_Generator>
{
    Flag Get_noChangeAspect_Attribute() override { return true; }
};

struct FramePr : Counted<iCT_NonVisualGraphicFrameProperties_Generator>
{
    iCT_GraphicalObjectFrameLocking_Generator* Get_graphicFrameLocks_Generator() override { return new FrameLocks; }
};

// Overrides nothing, so it has neither an attribute nor a child to write. It exists, unlike a null
// generator, and so tests that the wrapper drops an element that turns out empty.
struct EmptyFramePr : Counted<iCT_NonVisualGraphicFrameProperties_Generator>
{
};

struct Data : Counted<iCT_GraphicalObjectData_Generator>
{
    Text Get_uri_Attribute() override { return Z("urn:data"); }
};

struct Graphic : Counted<iCT_GraphicalObject_Generator>
{
    iCT_GraphicalObjectData_Generator* Get_graphicData_Generator() override { return new Data; }
};

// What the inline drawing of a test holds.
struct Content
{
    // The cases fill these by position, so a field inserted or moved here silently changes their
    // meaning. A list of six values ends at declareA and leaves the defaulted fields false; the
    // distances case spells out nine to reach the last two.
    bool extent, docPr, framePr, emptyFramePr, graphic, declareA;
    bool picture = false;  // the graphic is the picture of the picture generator set
    bool distances = false;   // distT 0, distB 1, distL 2, distR 3
    bool effectExtent = false;  // l -19050, b 7
};

// Leaves the other two sides to the interface's defaults; the expected element holds just l and b.
// The negative l shows that the value is written as signed.
struct EffectExtent : Counted<ZavO::WPD::iCT_EffectExtent_Generator>
{
    ORX::ObjectOrNothing<int> Get_l_Attribute() override { return -19050; }
    ORX::ObjectOrNothing<int> Get_b_Attribute() override { return 7; }
};

// A wp:inline's generator as the document's drawing gives it; optionally
// declaring a itself.
class Inline : public Counted<ZavO::WPD::iCT_Inline_Generator>
{
public:
    // Keeps its own copy of the content, so the generator does not depend on the life of the
    // caller's object.
    explicit Inline(const Content& content) : m_content(content) {}

    iCT_PositiveSize2D_Generator* Get_extent_Generator() override
    {
        return m_content.extent ? new Extent : nullptr;
    }
    ZavO::WPD::iCT_EffectExtent_Generator* Get_effectExtent_Generator() override
    {
        return m_content.effectExtent ? new EffectExtent : nullptr;
    }
    iCT_NonVisualDrawingProps_Generator* Get_docPr_Generator() override
    {
        return m_content.docPr ? new DocPr : nullptr;
    }
    iCT_NonVisualGraphicFrameProperties_Generator* Get_cNvGraphicFramePr_Generator() override
    {
        // framePr wins when both flags are set; emptyFramePr counts only without it.
        if (m_content.framePr)
            return new FramePr;
        return m_content.emptyFramePr ? new EmptyFramePr : nullptr;
    }
    iCT_GraphicalObject_Generator* Get_graphic_Generator() override
    {
        if (!m_content.graphic)
            return nullptr;
        // The two Graphic classes are unrelated types, so one branch is cast to the shared
        // interface to give the conditional a common type. The picture's generators are counted in
        // picgen::live, not in g_live.
        return m_content.picture ? static_cast<iCT_GraphicalObject_Generator*>(new picgen::Graphic) : new Graphic;
    }
    ORX::ObjectOrNothing<unsigned int> Get_distT_Attribute() override { return Distance(0); }
    ORX::ObjectOrNothing<unsigned int> Get_distB_Attribute() override { return Distance(1); }
    ORX::ObjectOrNothing<unsigned int> Get_distL_Attribute() override { return Distance(2); }
    ORX::ObjectOrNothing<unsigned int> Get_distR_Attribute() override { return Distance(3); }

    ORX::ObjectOrNothing<NamespaceDecl> getNamespaceDecl() override
    {
        // Static, so that pointers to the units stay valid after the return. The namespace has to
        // be the one in kA, or the case where the inline declares a would not match.
        static const unsigned short a[] = {'a', 0};
        static const unsigned short ns[] = {'h', 't', 't', 'p', ':', '/', '/', 's', 'c', 'h', 'e', 'm', 'a', 's', '.',
                                            'o', 'p', 'e', 'n', 'x', 'm', 'l', 'f', 'o', 'r', 'm', 'a', 't', 's', '.',
                                            'o', 'r', 'g', '/', 'd', 'r', 'a', 'w', 'i', 'n', 'g', 'm', 'l', '/', '2',
                                            '0', '0', '6', '/', 'm', 'a', 'i', 'n', 0};
        // Offers a once per generator object: m_declared stays set, so an Inline serves a single
        // write and each test makes a new one.
        if (!m_content.declareA || m_declared)
            return ORX::ObjectOrNothing<NamespaceDecl>();
        m_declared = true;
        return NamespaceDecl(a, ns);
    }

private:
    // Keeps a distance of zero apart from no distance: with distances set, Distance(0) is a set
    // value and is written as distT="0"; without it the attribute is left out.
    ORX::ObjectOrNothing<unsigned int> Distance(unsigned int value)
    {
        return m_content.distances ? ORX::ObjectOrNothing<unsigned int>(value) : ORX::ObjectOrNothing<unsigned int>();
    }

    Content m_content;
    bool m_declared = false;
};

// Each declaration starts with a space, so it can be appended straight after an element name or
// another declaration.
const std::string kWp = " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\"";
const std::string kA = " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";
const std::string kR = " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

} // namespace

TEST(WpdDrawing, DrawingMLChildrenUnderThePrefixWp)
{
    // The marker %A stands right after the element name, where the writer puts declarations, ahead
    // of the attributes.
    const std::string extent = "<wp:extent%A cx=\"914400\" cy=\"457200\"></wp:extent>";
    // The hyperlink has no marker because it finds a declared on wp:docPr around it. The prefix r
    // is first needed on the hyperlink itself, so it is declared there.
    const std::string docPr = "<wp:docPr%A id=\"1\" name=\"Picture 1\"><a:hlinkClick" + kR +
                              " r:id=\"rId7\" tooltip=\"Open\"></a:hlinkClick></wp:docPr>";
    const std::string framePr =
        "<wp:cNvGraphicFramePr%A><a:graphicFrameLocks noChangeAspect=\"1\"></a:graphicFrameLocks>"
        "</wp:cNvGraphicFramePr>";
    struct Case
    {
        const char* what;
        Content content;
        std::string expected;  // %A: where a is declared when no ancestor did
    } cases[] = {
        // Each wrapped element declares a for its own children; the
        // declaration is not recorded, so the next sibling repeats it.
        {"a unknown", {true, true, true, false, false, false},
         "<wp:inline" + kWp + ">" + extent + docPr + framePr + "</wp:inline>"},
        {"a declared by the inline", {true, true, true, false, false, true},
         "<wp:inline" + kWp + kA + ">" + extent + docPr + framePr + "</wp:inline>"},
        // A wrapped element with nothing to write is left out; the inline
        // starts when a:graphic first writes.
        {"empty frame properties, then a graphic", {false, false, false, true, true, false},
         "<wp:inline" + kWp + "><a:graphic" + kA + "><a:graphicData uri=\"urn:data\"></a:graphicData></a:graphic>"
         "</wp:inline>"},
        {"nothing", {false, false, false, true, false, false}, ""},
        // Attributes first, in the order distT, distB, distL, distR; the
        // effect extent after the extent, signed, with no declaration.
        {"distances, extent and a negative effect extent",
         {true, false, false, false, false, false, false, true, true},
         "<wp:inline" + kWp + " distT=\"0\" distB=\"1\" distL=\"2\" distR=\"3\">" + extent +
         "<wp:effectExtent l=\"-19050\" b=\"7\"></wp:effectExtent></wp:inline>"},
    };
    for (const Case& c : cases)
    {
        std::string expected = c.expected;
        // When the inline declares a, the markers are replaced by nothing, since the elements
        // inside inherit the prefix. Otherwise each marked element must carry the declaration
        // itself.
        const std::string declaration = c.content.declareA ? "" : kA;
        // Replaces one marker per round until none is left: three rounds for "a unknown", with
        // extent, docPr and framePr. It ends because the inserted text holds no marker.
        for (std::size_t at; (at = expected.find("%A")) != std::string::npos;)
            expected.replace(at, 2, declaration);
        {
            // The writer takes the generator over. The inner block destroys the writer before
            // g_live is checked; without it the Inline would still be counted.
            ZavO::WPD::CT_Inline_Writer writer(new Inline(c.content));
            EXPECT_EQ(expected, dmltest::Write(writer, "inline")) << c.what;
        }
        EXPECT_EQ(0, g_live) << c.what;
    }
}

// The picture from the generator set, in an inline drawing our writers
// wrote, placed in a minimal document with a small PNG: valid by the
// schemas, and python-docx and LibreOffice see the picture at the extent.
TEST(WpdDrawing, PictureInADocumentShowsInOtherReaders)
{
    ZV_REQUIRE_TOOL("xmllint");
    ZV_REQUIRE_TOOL("soffice");
    // The list stops at declareA, so picture is set by name below. The graphic flag must be true
    // as well, because picture only chooses which graphic is made.
    Content content = {true, true, true, false, true, false};
    content.picture = true;
    std::string inline_;
    {
        // The block ends the writer's life before the two live counts are checked.
        ZavO::WPD::CT_Inline_Writer writer(new Inline(content));
        inline_ = dmltest::Write(writer, "inline");
    }
    EXPECT_EQ(0, g_live);
    EXPECT_EQ(0, picgen::live);
    const std::string dir = zvtest::makeTempDir("wpdpic");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the script opens it.
    std::ofstream(dir + "/inline.xml") << inline_;
    const std::string tests = std::string(ZV_SOURCE_DIR) + "/openxml/drawingml/tests";
    // Asserted rather than expected, because the check below needs the image. With -c, the
    // arguments after the code start at sys.argv[1]: first the folder to import from, then the
    // file to write.
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys; sys.path.insert(0, sys.argv[1]); from make_shapes_fodp import png; "
                                     "open(sys.argv[2], 'wb').write(png(12, 8))",
                                     tests + "/data", dir + "/image.png"}));
    const std::string log = dir + "/check.log";
    // The log is read only when the check fails, to put the script's output in the message.
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, tests + "/picture_check.py", "wrap", dir + "/inline.xml",
                                     dir + "/image.png", dir + "/work"},
                                    log))
        << zvtest::readFile(log);
}

namespace {

// Descriptors store local names as codes, so the expected names go through NameCode before they
// are compared.
unsigned int Code(const char* ascii)
{
    const std::vector<unsigned short> units(ascii, ascii + std::char_traits<char>::length(ascii));
    return NameCode(units.data(), units.size());
}

} // namespace

// The DrawingML types the drawing reads through: their descriptors hold the
// attributes (of these kinds) and then the children the drawing relies on,
// in this order, each at its slot.
TEST(WpdDrawing, ReusedDrawingMLTypesHaveTheirRowsInOrder)
{
    // The order within both lists is part of the expectation: the position of an entry gives the
    // slot it must have.
    struct Expected
    {
        const char* what;
        const BindingType& type;
        std::vector<std::pair<const char*, BindingValueKind>> attributes;
        std::vector<const char*> children;
    } cases[] = {
        {"point", CT_Point2D_State::Type, {{"x", kValueCoordinate}, {"y", kValueCoordinate}}, {}},
        {"extent", CT_PositiveSize2D_State::Type, {{"cx", kValueInt}, {"cy", kValueInt}}, {}},
        {"drawing properties", CT_NonVisualDrawingProps_State::Type,
         {{"id", kValueUnsigned}, {"name", kValueText}, {"descr", kValueText}, {"hidden", kValueBool}},
         {"hlinkClick", "hlinkHover", "extLst"}},
        {"frame properties", CT_NonVisualGraphicFrameProperties_State::Type, {}, {"graphicFrameLocks", "extLst"}},
        {"graphic", CT_GraphicalObject_State::Type, {}, {"graphicData"}},
    };
    for (const Expected& e : cases)
    {
        // Asserted, so that the loop below cannot index past the descriptor's attributes when the
        // counts differ.
        ASSERT_EQ(e.attributes.size(), e.type.attributeCount) << e.what;
        for (std::size_t i = 0; i < e.attributes.size(); ++i)
        {
            const BindingAttribute& a = e.type.attributes[i];
            EXPECT_EQ(Code(e.attributes[i].first), a.local) << e.what << " " << e.attributes[i].first;
            EXPECT_EQ(i, a.slot) << e.what << " " << e.attributes[i].first;
            EXPECT_EQ(e.attributes[i].second, a.kind) << e.what << " " << e.attributes[i].first;
        }
        ASSERT_EQ(e.children.size(), e.type.childCount) << e.what;
        for (std::size_t i = 0; i < e.children.size(); ++i)
        {
            const BindingChild& c = e.type.children[i];
            EXPECT_EQ(Code(e.children[i]), c.local) << e.what << " " << e.children[i];
            // Children take the slots after the attributes. For the drawing properties, four
            // attributes fill slots 0 to 3, so hlinkClick is at 4, hlinkHover at 5 and extLst at
            // 6.
            EXPECT_EQ(e.attributes.size() + i, c.slot) << e.what << " " << e.children[i];
            EXPECT_EQ(kChildState, c.kind) << e.what << " " << e.children[i];
        }
    }
    // Written, the drawing properties keep that order too.
    struct AllProps : Counted<iCT_NonVisualDrawingProps_Generator>
    {
        ORX::ObjectOrNothing<unsigned int> Get_id_Attribute() override { return 4u; }
        Text Get_name_Attribute() override { return Z("Chart 4"); }
        Text Get_descr_Attribute() override { return Z("Sales"); }
        // A set false is still written, as hidden="0".
        Flag Get_hidden_Attribute() override { return false; }
    };
    // Used directly and not through the inline, the same writer gives its start tag the prefix a
    // instead of wp.
    CT_NonVisualDrawingProps_Writer writer(new AllProps);
    EXPECT_EQ("<a:docPr" + kA + " id=\"4\" name=\"Chart 4\" descr=\"Sales\" hidden=\"0\"></a:docPr>",
              dmltest::Write(writer, "docPr"));
}

}  // namespace wpd_drawing_test

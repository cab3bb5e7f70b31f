// The writing state of the DrawingML writers: which element declares the
// prefixes a and pic, and how a choice group starts its container.
#include "openxml/drawingml/DmlChoice.h"
#include "openxml/drawingml/DmlGenerators.h"
#include "openxml/drawingml/DmlWriters.h"
#include "openxml/drawingml/PicGenerators.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/drawingml/PicWriters.h"
#include "openxml/drawingml/tests/DmlTestSupport.h"
#include "openxml/drawingml/tests/PictureGenerators.h"

#include <gtest/gtest.h>

#include <string>

namespace dml_writing_state_test {

using namespace ORX::OfficeOpenXML;
using namespace DML::DrawMain;

const std::string kA = " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";
const std::string kPic = " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Shape properties giving what a case asks: a transform, a black-and-white
// mode, the geometry choice, an outline.
struct ShapeCase : picgen::Counted<iCT_ShapeProperties_Generator>
{
    bool xfrm = false, bwMode = false, geometry = false, outline = false;
    iCT_Transform2D_Generator* Get_xfrm_Generator() override { return xfrm ? new picgen::Transform : nullptr; }
    EG_Geometry_Choice* Get_EG_Geometry_Choice_Generator() override
    {
        return geometry ? new EG_Geometry_Choice_prstGeom(new picgen::Geometry) : nullptr;
    }
    iCT_LineProperties_Generator* Get_ln_Generator() override { return outline ? new picgen::Outline : nullptr; }
    ORX::ObjectOrNothing<ST_BlackWhiteMode::Values> Get_bwMode_Attribute() override
    {
        return bwMode ? ORX::ObjectOrNothing<ST_BlackWhiteMode::Values>(ST_BlackWhiteMode::auto_)
                      : ORX::ObjectOrNothing<ST_BlackWhiteMode::Values>();
    }
};

TEST(DmlWritingState, ChoiceGroupsStartTheirContainerOnce)
{
    const std::string geometry = "<a:prstGeom prst=\"rect\"></a:prstGeom>";
    const std::string xfrm = "<a:xfrm><a:off x=\"0\" y=\"0\"></a:off><a:ext cx=\"1080000\" cy=\"720000\"></a:ext></a:xfrm>";
    const std::string outline =
        "<a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"accent1\"></a:schemeClr></a:solidFill></a:ln>";
    struct Case { const char* what; bool xfrm, bwMode, geometry, outline; std::string expected; } cases[] = {
        // Nothing written yet: the chosen geometry starts spPr, its only content.
        {"geometry alone", false, false, true, false, "<a:spPr" + kA + ">" + geometry + "</a:spPr>"},
        // spPr already started by the transform, or by its attribute: the
        // geometry follows inside it, no second start tag.
        {"after a transform", true, false, true, false, "<a:spPr" + kA + ">" + xfrm + geometry + "</a:spPr>"},
        {"after an attribute", false, true, true, false,
         "<a:spPr" + kA + " bwMode=\"auto\">" + geometry + "</a:spPr>"},
        // No choice: nothing for the group, and spPr is not started for it.
        {"no choice", false, false, false, false, ""},
        {"no choice, an outline", false, false, false, true, "<a:spPr" + kA + ">" + outline + "</a:spPr>"},
        {"everything", true, true, true, true,
         "<a:spPr" + kA + " bwMode=\"auto\">" + xfrm + geometry + outline + "</a:spPr>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShapeCase* g = new ShapeCase;
        g->xfrm = c.xfrm;
        g->bwMode = c.bwMode;
        g->geometry = c.geometry;
        g->outline = c.outline;
        std::string written;
        {
            CT_ShapeProperties_Writer writer(g);
            written = dmltest::Write(writer, "spPr");
        }
        EXPECT_EQ(c.expected, written);
        EXPECT_EQ(0, picgen::live);
    }
}

TEST(DmlWritingState, AChildDeclaresNothing)
{
    // Written with the declaration flag false, an a: element and its
    // children declare nothing, whatever the output knows.
    std::string written;
    {
        CT_Transform2D_Writer writer(new picgen::Transform);
        written = dmltest::Write(writer, "xfrm", false);
    }
    EXPECT_EQ("<a:xfrm><a:off x=\"0\" y=\"0\"></a:off><a:ext cx=\"1080000\" cy=\"720000\"></a:ext></a:xfrm>",
              written);
    {
        CT_Transform2D_Writer writer(new picgen::Transform);
        written = dmltest::Write(writer, "xfrm", true);
    }
    EXPECT_EQ(1u, Count(written, kA)) << written;
    EXPECT_EQ(0u, written.find("<a:xfrm" + kA + ">")) << written;
    EXPECT_EQ(0, picgen::live);
}

// A picture whose blip fill can be left out.
struct PictureCase : picgen::Picture
{
    bool blipFill = true;
    iCT_BlipFillProperties_Generator* Get_blipFill_Generator() override
    {
        return blipFill ? new picgen::BlipFill : nullptr;
    }
};

// A graphic that declares the picture prefix too (extra declarations are
// made by an element written with the declaration flag set).
struct GraphicDeclaringPic : picgen::Graphic
{
    int given = 0;
    ORX::ObjectOrNothing<NamespaceDecl> getNamespaceDecl() override
    {
        static const unsigned short prefix[] = {'p', 'i', 'c', 0};
        static const std::u16string uri = u"http://schemas.openxmlformats.org/drawingml/2006/picture";
        static const std::basic_string<unsigned short> units(uri.begin(), uri.end());
        if (given++ == 0)
            return NamespaceDecl(prefix, units.c_str());
        return ORX::ObjectOrNothing<NamespaceDecl>();
    }
};

TEST(DmlWritingState, PictureDeclarations)
{
    // pic:pic written alone: it declares pic; "a" is unknown to the output,
    // so each of its four pic: wrappers declares it again (not recorded), and
    // the a: elements inside them declare nothing; nvPicPr declares nothing.
    std::string written;
    {
        DML::Picture::CT_Picture_Writer writer(new PictureCase);
        written = dmltest::Write(writer, "pic");
    }
    EXPECT_EQ(0u, written.find("<pic:pic" + kPic + "><pic:nvPicPr><pic:cNvPr" + kA + " id=\"0\"")) << written;
    EXPECT_EQ(1u, Count(written, kPic)) << written;
    EXPECT_EQ(4u, Count(written, kA)) << written;
    for (const char* wrapper : {"<pic:cNvPr", "<pic:cNvPicPr", "<pic:blipFill", "<pic:spPr"})
        EXPECT_NE(std::string::npos, written.find(wrapper + kA)) << wrapper;
    EXPECT_EQ(std::string::npos, written.find("<a:blip" + kA)) << written;

    // Without a blip fill the other children are still written.
    {
        PictureCase* g = new PictureCase;
        g->blipFill = false;
        DML::Picture::CT_Picture_Writer writer(g);
        written = dmltest::Write(writer, "pic");
    }
    EXPECT_EQ(std::string::npos, written.find("blipFill")) << written;
    EXPECT_NE(std::string::npos, written.find("</pic:nvPicPr><pic:spPr" + kA + ">")) << written;
    EXPECT_EQ(3u, Count(written, kA)) << written;

    // Under a graphic that declared a and pic, pic:pic and its wrappers
    // declare nothing.
    {
        CT_GraphicalObject_Writer writer(new GraphicDeclaringPic);
        written = dmltest::Write(writer, "graphic");
    }
    EXPECT_EQ(0u, written.find("<a:graphic" + kA + kPic + "><a:graphicData uri=")) << written;
    EXPECT_NE(std::string::npos, written.find("<pic:pic><pic:nvPicPr><pic:cNvPr id=")) << written;
    EXPECT_EQ(1u, Count(written, kPic)) << written;
    EXPECT_EQ(1u, Count(written, kA)) << written;
    EXPECT_EQ(0, picgen::live);
}

TEST(DmlWritingState, PictureReadSkipsWhatItDoesNotKnow)
{
    // A child of pic:pic other than its three is skipped with its subtree;
    // the children after it still arrive.
    const std::string xml =
        "<a:graphic xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'>"
        "<a:graphicData uri='http://schemas.openxmlformats.org/drawingml/2006/picture'>"
        "<pic:pic xmlns:pic='http://schemas.openxmlformats.org/drawingml/2006/picture'>"
        "<pic:nvPicPr><pic:cNvPr id='1' name='p'/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:extra><pic:spPr bwMode='black'/><a:xfrm/></pic:extra>"
        "<pic:spPr bwMode='gray'/></pic:pic></a:graphicData></a:graphic>";
    EchoContext context;
    EchoTree tree;
    dmltest::Read(xml, CT_GraphicalObject_State::Type, context, tree);
    EXPECT_EQ(std::string::npos, context.journal.find("black")) << context.journal;
    EXPECT_EQ(std::string::npos, context.journal.find("Getxfrm")) << context.journal;
    EXPECT_NE(std::string::npos, context.journal.find("GetspPrBuilder\nInitializeElement\nset_bwMode_Attribute gray\n"))
        << context.journal;
}

}  // namespace dml_writing_state_test

// The picture of a .docx drawing: a:graphic, its graphic data and the picture
// element of the picture namespace, whose DrawingML children are written
// under the prefix pic. Written from generators that give only what a
// document's picture has, and read and written back.
#include "openxml/drawingml/DmlChoice.h"
#include "openxml/drawingml/DmlGenerators.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/drawingml/DmlWriters.h"
#include "openxml/drawingml/PicGenerators.h"
#include "openxml/drawingml/PicWriters.h"
#include "openxml/drawingml/tests/DmlTestSupport.h"
#include "openxml/drawingml/tests/PictureGenerators.h"

#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace dml_picture_test {

using namespace ORX::OfficeOpenXML;
using namespace DML::DrawMain;

namespace {

using picgen::kPictureUri;

// Checks the text against the DrawingML main schema. The negative form asks for status 3 exactly
// and not just for a failure, so that malformed XML or a schema that does not load cannot pass for
// "invalid as expected".
void ExpectValid(const std::string& xml, bool valid = true)
{
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("dmlpic");
    // The temporary stream closes here, so the file is complete when xmllint reads it.
    std::ofstream(dir + "/graphic.xml") << xml;
    const std::string schema = std::string(ZV_SOURCE_DIR) + "/openxml/codegen/xsd/dml-main.xsd";
    // The tool's messages go to the log file, which is read again only to explain a failed
    // expectation.
    const int status =
        zvtest::runCommand({"xmllint", "--noout", "--schema", schema, dir + "/graphic.xml"}, dir + "/log");
    if (valid)
        EXPECT_EQ(0, status) << zvtest::readFile(dir + "/log");
    else
        EXPECT_EQ(3, status) << zvtest::readFile(dir + "/log");  // xmllint's "does not validate"
}

// These three are std::string because the expected texts join them to literals with +, which two
// literals cannot do. Each starts with a space and uses double quotes, as the writer does.
const std::string kA = " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";
const std::string kPic = " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";
// Expected on a:blip and not on the root: the writer declares the namespace at the element where
// the prefix r is first used.
const std::string kR = " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

} // namespace

// Compares the whole output with the exact text and then with the schema. The first shows that
// nothing is added which the generators did not give; the second that so small a picture is still
// a valid one.
TEST(DmlPicture, WrittenFromWhatADocumentPictureHas)
{
    std::string written;
    {
        // The inner block ends the writer's life before the count of live generators is checked.
        // The writer takes the generator, so its destructor must release the whole chain; with the
        // writer still alive the count would not be 0.
        CT_GraphicalObject_Writer writer(new picgen::Graphic);
        written = dmltest::Write(writer, "graphic");
    }
    EXPECT_EQ(0, picgen::live);
    // The solid fill's scheme colour has no transform after it.
    EXPECT_EQ("<a:graphic" + kA + "><a:graphicData uri=\"" + kPictureUri + "\"><pic:pic" + kPic +
                  "><pic:nvPicPr><pic:cNvPr id=\"0\" name=\"Picture 1\"></pic:cNvPr><pic:cNvPicPr><a:picLocks "
                  "noChangeAspect=\"1\"></a:picLocks></pic:cNvPicPr></pic:nvPicPr><pic:blipFill><a:blip" +
                  kR + " r:embed=\"rId5\"></a:blip><a:stretch><a:fillRect></a:fillRect></a:stretch></pic:blipFill>"
                  "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"></a:off><a:ext cx=\"1080000\" cy=\"720000\"></a:ext>"
                  "</a:xfrm><a:prstGeom prst=\"rect\"></a:prstGeom><a:ln w=\"9525\"><a:solidFill><a:schemeClr "
                  "val=\"accent1\"></a:schemeClr></a:solidFill></a:ln></pic:spPr></pic:pic></a:graphicData></a:graphic>",
              written);
    ExpectValid(written);
}

// Follows a picture from markup through the recorded tree and its generators back to markup. The
// journal is searched for one stretch only, because the full text written at the end already
// covers the rest.
TEST(DmlPicture, ReadAndWrittenBack)
{
    const std::string xml =
        "<a:graphic xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'>"
        "<a:graphicData uri='http://schemas.openxmlformats.org/drawingml/2006/picture'>"
        "<pic:pic xmlns:pic='http://schemas.openxmlformats.org/drawingml/2006/picture'><pic:nvPicPr>"
        "<pic:cNvPr id='3000000000' name='Image1' descr='A &amp; B'/><pic:cNvPicPr preferRelativeResize='0'>"
        "<a:picLocks noChangeAspect='1' noChangeArrowheads='1'/></pic:cNvPicPr></pic:nvPicPr>"
        "<pic:blipFill><a:blip xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships' "
        "r:embed='rId2'/><a:srcRect l='1'/><a:stretch><a:fillRect b='2'/></a:stretch></pic:blipFill>"
        "<pic:spPr bwMode='auto'><a:xfrm><a:off x='0' y='0'/><a:ext cx='1080000' cy='720000'/></a:xfrm>"
        "<a:prstGeom prst='rect'><a:avLst/></a:prstGeom><a:noFill/><a:ln><a:noFill/></a:ln></pic:spPr>"
        "</pic:pic></a:graphicData></a:graphic>";
    EchoContext context;
    EchoTree tree;
    dmltest::Read(xml, CT_GraphicalObject_State::Type, context, tree);
    // The id 3000000000 is above 2147483647, the largest signed 32-bit number, so the builder gets
    // 3000000000 - 4294967296 = -1294967296. The writer takes the same bits as unsigned and gives
    // 3000000000 again.
    EXPECT_NE(std::string::npos,
              context.journal.find("GetpicBuilder\nInitializeElement\nFinishAttributes\nGetnvPicPrBuilder\n"
                                   "InitializeElement\nFinishAttributes\nGetcNvPrBuilder\nInitializeElement\n"
                                   "set_id_Attribute -1294967296\n"))
        << context.journal;
    CT_GraphicalObject_Writer writer(EchoGeneratorCT_GraphicalObject(tree.Children().at(0).Node()));
    // The a:ln had a noFill as its only child. The child goes but the line stays, as an empty pair
    // of tags, since the element itself was read.
    const std::string written = dmltest::Write(writer, "graphic");
    // What has no item (the fills other than solid, here noFill) is left out,
    // empty elements stay; the id keeps its bits.
    EXPECT_EQ("<a:graphic" + kA + "><a:graphicData uri=\"" + kPictureUri + "\"><pic:pic" + kPic +
                  "><pic:nvPicPr><pic:cNvPr id=\"3000000000\" name=\"Image1\" descr=\"A &amp; B\"></pic:cNvPr>"
                  "<pic:cNvPicPr preferRelativeResize=\"0\"><a:picLocks noChangeAspect=\"1\" "
                  "noChangeArrowheads=\"1\"></a:picLocks></pic:cNvPicPr></pic:nvPicPr><pic:blipFill><a:blip" +
                  kR + " r:embed=\"rId2\"></a:blip><a:srcRect l=\"1\"></a:srcRect><a:stretch><a:fillRect b=\"2\">"
                  "</a:fillRect></a:stretch></pic:blipFill><pic:spPr bwMode=\"auto\"><a:xfrm><a:off x=\"0\" y=\"0\">"
                  "</a:off><a:ext cx=\"1080000\" cy=\"720000\"></a:ext></a:xfrm><a:prstGeom prst=\"rect\">"
                  "<a:avLst></a:avLst></a:prstGeom><a:ln></a:ln></pic:spPr></pic:pic></a:graphicData></a:graphic>",
              written);
    // Leaving out the fills must not make the picture invalid, so the shortened text is held
    // against the schema too.
    ExpectValid(written);
}

TEST(DmlPicture, EmptyPicturePropertiesOnlyWhenForced)
{
    // The schema requires cNvPicPr: a generator with nothing to give forces it.
    struct Case { picgen::Settings::PicPr given; const char* expected; bool valid; } cases[] = {
        {picgen::Settings::kNothing, "</pic:cNvPr></pic:nvPicPr>", false},
        {picgen::Settings::kForced, "</pic:cNvPr><pic:cNvPicPr></pic:cNvPicPr></pic:nvPicPr>", true},
    };
    // With kNothing the writer leaves the element out, and the schema check must then fail; with
    // kForced it writes an empty pair of tags, and the check passes.
    for (const Case& c : cases)
    {
        // The setting is shared by the picture generators, so it is set before the generator for
        // this case is made.
        picgen::settings.picPr = c.given;
        std::string written;
        {
            CT_GraphicalObject_Writer writer(new picgen::Graphic);
            written = dmltest::Write(writer, "graphic");
        }
        // Put back before the expectations: the other tests of the picture count on kLocks, which
        // gives the a:picLocks child.
        picgen::settings.picPr = picgen::Settings::kLocks;
        EXPECT_EQ(0, picgen::live);
        // The searched text runs from the end of cNvPr to the end of nvPicPr, so it fixes all that
        // may stand between them.
        EXPECT_NE(std::string::npos, written.find(c.expected)) << written;
        ExpectValid(written, c.valid);
    }
}

namespace {

// Every generator interface with default bodies can be used overriding
// nothing: a generator that gives nothing writes nothing.
template <class Generator, class Writer>
std::string WriteDefault(const char* name)
{
    // Compiles only while the interface has no pure virtual method left, so a new getter without a
    // default body breaks the build here.
    struct Nothing : Generator {};
    Writer writer(new Nothing);
    return dmltest::Write(writer, name);
}

} // namespace

// The pairs are written out because nothing derives a writer from its generator. An empty string
// is expected even for elements such as off and ext that a schema may require: deciding to write
// an empty element is up to the generator, not to the writer.
TEST(DmlPicture, DefaultGeneratorsWriteNothing)
{
    const std::string written[] = {
        WriteDefault<iCT_Blip_Generator, CT_Blip_Writer>("blip"),
        WriteDefault<iCT_BlipFillProperties_Generator, CT_BlipFillProperties_Writer>("blipFill"),
        WriteDefault<iCT_GraphicalObject_Generator, CT_GraphicalObject_Writer>("graphic"),
        WriteDefault<iCT_GraphicalObjectData_Generator, CT_GraphicalObjectData_Writer>("graphicData"),
        WriteDefault<iCT_GraphicalObjectFrameLocking_Generator, CT_GraphicalObjectFrameLocking_Writer>("graphicFrameLocks"),
        WriteDefault<iCT_LineProperties_Generator, CT_LineProperties_Writer>("ln"),
        WriteDefault<iCT_NonVisualDrawingProps_Generator, CT_NonVisualDrawingProps_Writer>("cNvPr"),
        WriteDefault<iCT_NonVisualGraphicFrameProperties_Generator, CT_NonVisualGraphicFrameProperties_Writer>(
            "cNvGraphicFramePr"),
        WriteDefault<iCT_NonVisualPictureProperties_Generator, CT_NonVisualPictureProperties_Writer>("cNvPicPr"),
        WriteDefault<iCT_Point2D_Generator, CT_Point2D_Writer>("off"),
        WriteDefault<iCT_PositiveSize2D_Generator, CT_PositiveSize2D_Writer>("ext"),
        WriteDefault<iCT_PresetGeometry2D_Generator, CT_PresetGeometry2D_Writer>("prstGeom"),
        WriteDefault<iCT_RelativeRect_Generator, CT_RelativeRect_Writer>("fillRect"),
        WriteDefault<iCT_SchemeColor_Generator, CT_SchemeColor_Writer>("schemeClr"),
        WriteDefault<iCT_ShapeProperties_Generator, CT_ShapeProperties_Writer>("spPr"),
        WriteDefault<iCT_SolidColorFillProperties_Generator, CT_SolidColorFillProperties_Writer>("solidFill"),
        WriteDefault<iCT_StretchInfoProperties_Generator, CT_StretchInfoProperties_Writer>("stretch"),
        WriteDefault<iCT_Transform2D_Generator, CT_Transform2D_Writer>("xfrm"),
        WriteDefault<DML::Picture::iCT_Picture_Generator, DML::Picture::CT_Picture_Writer>("pic"),
        WriteDefault<DML::Picture::iCT_PictureNonVisual_Generator, DML::Picture::CT_PictureNonVisual_Writer>("nvPicPr"),
    };
    for (const std::string& w : written)
        EXPECT_EQ("", w);
}

namespace {

// A transform whose getters would hand out a new child on every call, and
// that gives flipV as it is told.
struct Flipping : picgen::Counted<iCT_Transform2D_Generator>
{
    // When false both child getters return null, which leaves the attribute alone to decide what
    // is written.
    bool children = true;
    // Three cases have to stay apart: nothing set writes no attribute, false writes flipV="0" and
    // true writes flipV="1".
    ORX::ObjectOrNothing<bool> flipV;
    // Counts the calls of both child getters together.
    int asked = 0;
    iCT_Point2D_Generator* Get_off_Generator() override
    {
        // Counted before the choice is made, so a call that returns null counts as well. That is
        // why 2 is expected with and without children.
        ++asked;
        return children ? new picgen::Offset : nullptr;
    }
    iCT_PositiveSize2D_Generator* Get_ext_Generator() override
    {
        ++asked;
        return children ? new picgen::Extent : nullptr;
    }
    ORX::ObjectOrNothing<bool> Get_flipV_Attribute() override { return flipV; }
};

} // namespace

TEST(DmlPicture, TransformsWriteWhatTheyAreGiven)
{
    struct Case
    {
        bool children;
        ORX::ObjectOrNothing<bool> flipV;
        std::string expected;
    } cases[] = {
        // Each getter asked once: one off and one ext, no rotation or flip.
        {true, ORX::ObjectOrNothing<bool>(),
         "<a:xfrm" + kA + "><a:off x=\"0\" y=\"0\"></a:off><a:ext cx=\"1080000\" cy=\"720000\"></a:ext></a:xfrm>"},
        {false, false, "<a:xfrm" + kA + " flipV=\"0\"></a:xfrm>"},
        {false, true, "<a:xfrm" + kA + " flipV=\"1\"></a:xfrm>"},
    };
    for (const Case& c : cases)
    {
        // The plain pointer is kept beside the writer in order to set up the generator and to read
        // its counter; the writer releases the object.
        Flipping* g = new Flipping;
        g->children = c.children;
        g->flipV = c.flipV;
        int asked = 0;
        std::string written;
        {
            CT_Transform2D_Writer writer(g);
            written = dmltest::Write(writer, "xfrm");
            // Copied while the writer still lives, because g is gone once the block ends.
            asked = g->asked;
        }
        EXPECT_EQ(c.expected, written);
        // One call for off and one for ext. A second call would produce another child that has to
        // be written or freed, so the writer must ask just once.
        EXPECT_EQ(2, asked);
        EXPECT_EQ(0, picgen::live);
    }
}

}  // namespace dml_picture_test

// Reading colours, points, sizes, transforms and shape geometry with the
// recording builders: the builder calls each fragment gives, in order.
#include "openxml/drawingml/DmlStates.h"
#include "openxml/drawingml/tests/DmlTestSupport.h"

#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ORX::OfficeOpenXML;
using namespace DML::DrawMain;

namespace {

struct Case
{
    const char* what;
    const char* xml;  // in the DrawingML namespace, declared by Run
    const BindingType& type;
    const char* journal;
    int32_t code;  // of the CsException the fragment ends with, 0 for none
    std::vector<std::string> refused;
};

void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string xml = c.xml;
        xml.insert(xml.find_first_of(" />"), std::string(" xmlns='") + dmltest::MainNs() + "'");
        EchoContext context;
        context.refusedGetters.insert(c.refused.begin(), c.refused.end());
        EchoTree tree;
        int32_t code = 0;
        try
        {
            dmltest::Read(xml, c.type, context, tree);
        }
        catch (CsException& e)
        {
            code = e.m_code;
        }
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.journal, context.journal);
        EXPECT_EQ(0, context.liveBuilders);
    }
}

} // namespace

TEST(DmlReading, Colours)
{
    RunCases({
        {"colour-model attributes in fixed order; the attribute hue and the child hue are distinct",
         "<hslClr lum='3' hue='1' sat='2'><hue val='9'/></hslClr>", CT_HslColor_State::Type,
         "InitializeElement\nset_hue_Attribute 1\nset_sat_Attribute 2\nset_lum_Attribute 3\nFinishAttributes\n"
         "Set_hue_Leaf 9\nFinishChildren\n", 0, {}},
        {"absent attributes give no call", "<hslClr hue='5'/>", CT_HslColor_State::Type,
         "InitializeElement\nset_hue_Attribute 5\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"transforms in document order, each occurrence; percentages; an empty transform gives nothing",
         "<schemeClr val='accent1'><lumMod val='75000'/><lumOff val='25000'/><alpha val='50%'/>"
         "<alpha val='12.5%'/><tint/><blueOff val='-3'/><hueOff val='10%'/><gamma/></schemeClr>",
         CT_SchemeColor_State::Type,
         "InitializeElement\nset_val_Attribute accent1\nFinishAttributes\nSet_lumMod_Leaf 75000\n"
         "Set_lumOff_Leaf 25000\nSet_alpha_Leaf 50000\nSet_alpha_Leaf 12500\nSet_blueOff_Leaf -3\n"
         "Set_hueOff_Leaf 10\nGetgammaBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n", 0, {}},
        {"sRGB as hexadecimal; reversed transforms give reversed calls",
         "<srgbClr val='1F497d'><lumOff val='25000'/><lumMod val='75000'/></srgbClr>", CT_SRgbColor_State::Type,
         "InitializeElement\nset_val_Attribute 001F497D\nFinishAttributes\nSet_lumOff_Leaf 25000\n"
         "Set_lumMod_Leaf 75000\nFinishChildren\n", 0, {}},
        {"scRGB components plain or as percentages, in fixed order", "<scrgbClr b='100%' g='2'/>",
         CT_ScRgbColor_State::Type,
         "InitializeElement\nset_g_Attribute 2\nset_b_Attribute 100000\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"system colour with its last colour", "<sysClr lastClr='000000' val='windowText'/>",
         CT_SystemColor_State::Type,
         "InitializeElement\nset_val_Attribute windowText\nset_lastClr_Attribute 0000\nFinishAttributes\n"
         "FinishChildren\n", 0, {}},
        {"a preset colour in the schema's other spelling; a transform state skips its children",
         "<prstClr val='darkBlue'><comp><x/></comp></prstClr>", CT_PresetColor_State::Type,
         "InitializeElement\nset_val_Attribute dkBlue\nFinishAttributes\nGetcompBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"every colour of a colour element, a refused one skipped whole, a non-colour skipped",
         "<clrTo><hslClr hue='1'><tint val='5'/></hslClr><extLst><ext uri='u'/></extLst>"
         "<schemeClr val='phClr'/></clrTo>",
         CT_Color_State::Type,
         "InitializeElement\nFinishAttributes\nGethslClrBuilder\nGetschemeClrBuilder\nInitializeElement\n"
         "set_val_Attribute phClr\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {"GethslClrBuilder"}},
        {"custom colours: without name no call, an empty name passes",
         "<custClrLst><custClr><srgbClr val='0'/></custClr><custClr name=''/></custClrLst>",
         CT_CustomColorList_State::Type,
         "InitializeElement\nFinishAttributes\nGetcustClrBuilder\nInitializeElement\nFinishAttributes\n"
         "GetsrgbClrBuilder\nInitializeElement\nset_val_Attribute 0000\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\nGetcustClrBuilder\nInitializeElement\nset_name_Attribute \"\"\nFinishAttributes\n"
         "FinishChildren\nFinishChildren\n", 0, {}},
        {"a scheme colour that names no scheme colour ends the part",
         "<schemeClr val='accent7'><lumMod val='1'/></schemeClr>", CT_SchemeColor_State::Type,
         "InitializeElement\n", 1, {}},
        {"a preset colour that names no colour ends the part", "<prstClr val='transparentish'/>",
         CT_PresetColor_State::Type, "InitializeElement\n", 1, {}},
    });
}

TEST(DmlReading, PointsSizesAndTransforms)
{
    RunCases({
        {"point attributes in fixed order", "<off y='0' x='-635'/>", CT_Point2D_State::Type,
         "InitializeElement\nset_x_Attribute -635\nset_y_Attribute 0\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"coordinates as measures", "<chOff x='1in' y='-2.5cm'/>", CT_Point2D_State::Type,
         "InitializeElement\nset_x_Attribute 914400\nset_y_Attribute -900000\nFinishAttributes\nFinishChildren\n",
         0, {}},
        {"a measure out of range gives 0", "<off x='3000in' y='1.5mm'/>", CT_Point2D_State::Type,
         "InitializeElement\nset_x_Attribute 0\nset_y_Attribute 54000\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"a size with cx only, negative", "<ext cx='-1'/>", CT_PositiveSize2D_State::Type,
         "InitializeElement\nset_cx_Attribute -1\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"group transform: attributes, then its four children in document order, others skipped",
         "<xfrm flipH='1' rot='600'><off/><ext/><extLst/><chOff/><chExt/></xfrm>", CT_GroupTransform2D_State::Type,
         "InitializeElement\nset_rot_Attribute 600\nset_flipH_Attribute 1\nFinishAttributes\n"
         "GetoffBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetextBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetchOffBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetchExtBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"a flip that is no boolean ends the part after the attributes before it",
         "<xfrm flipV='yes' rot='1' flipH='0'/>", CT_GroupTransform2D_State::Type,
         "InitializeElement\nset_rot_Attribute 1\nset_flipH_Attribute 0\n", 1, {}},
        {"shape transform", "<xfrm rot='-60000' flipV='true'><ext cx='5' cy='6'/><off x='1' y='2'/></xfrm>",
         CT_Transform2D_State::Type,
         "InitializeElement\nset_rot_Attribute -60000\nset_flipV_Attribute 1\nFinishAttributes\n"
         "GetextBuilder\nInitializeElement\nset_cx_Attribute 5\nset_cy_Attribute 6\nFinishAttributes\n"
         "FinishChildren\nGetoffBuilder\nInitializeElement\nset_x_Attribute 1\nset_y_Attribute 2\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
    });
}

TEST(DmlReading, Geometry)
{
    RunCases({
        {"point coordinates stay text", "<pt x='0' y='h'/>", CT_AdjPoint2D_State::Type,
         "InitializeElement\nset_x_Attribute \"0\"\nset_y_Attribute \"h\"\nFinishAttributes\nFinishChildren\n", 0,
         {}},
        {"a point with y only", "<pos y='t'/>", CT_AdjPoint2D_State::Type,
         "InitializeElement\nset_y_Attribute \"t\"\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"connection sites: angles as text, guide name or digits",
         "<cxnLst><cxn ang='cd4'><pos x='hc' y='b'/></cxn><cxn ang='5400000'/></cxnLst>",
         CT_ConnectionSiteList_State::Type,
         "InitializeElement\nFinishAttributes\nGetcxnBuilder\nInitializeElement\nset_ang_Attribute \"cd4\"\n"
         "FinishAttributes\nGetposBuilder\nInitializeElement\nset_x_Attribute \"hc\"\nset_y_Attribute \"b\"\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\nGetcxnBuilder\nInitializeElement\n"
         "set_ang_Attribute \"5400000\"\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"path: converted attributes in fixed order, commands in document order, arcTo and close take no child",
         "<path stroke='0' fill='none' h='21600' w='21600'><close/><moveTo><pt x='0' y='0'/></moveTo><extLst/>"
         "<lnTo/><arcTo wR='w' hR='h' stAng='0' swAng='cd4'><pt/></arcTo><quadBezTo><pt/><pt/><pt/></quadBezTo>"
         "<cubicBezTo/><close><pt/></close></path>",
         CT_Path2D_State::Type,
         "InitializeElement\nset_w_Attribute 21600\nset_h_Attribute 21600\nset_fill_Attribute none\n"
         "set_stroke_Attribute 0\nFinishAttributes\n"
         "GetcloseBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetmoveToBuilder\nInitializeElement\nFinishAttributes\nGetptBuilder\nInitializeElement\n"
         "set_x_Attribute \"0\"\nset_y_Attribute \"0\"\nFinishAttributes\nFinishChildren\nFinishChildren\n"
         "GetlnToBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetarcToBuilder\nInitializeElement\nset_wR_Attribute \"w\"\nset_hR_Attribute \"h\"\n"
         "set_stAng_Attribute \"0\"\nset_swAng_Attribute \"cd4\"\nFinishAttributes\nFinishChildren\n"
         "GetquadBezToBuilder\nInitializeElement\nFinishAttributes\n"
         "GetptBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetptBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetptBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\n"
         "GetcubicBezToBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetcloseBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"custom geometry: adjust values and guides through their own getters, handles, text rectangle",
         "<custGeom><avLst><gd fmla='val 50000' name='adj'/></avLst><gdLst><gd name='x1' fmla='*/ w  adj 100000'/>"
         "</gdLst><ahLst><ahPolar maxR='50000' gdRefR='adj' minR='0'><pos x='x1' y='vc'/></ahPolar>"
         "<ahXY gdRefX='adj'/></ahLst><rect l='l' t='t' r='r' b='b'/></custGeom>",
         CT_CustomGeometry2D_State::Type,
         "InitializeElement\nFinishAttributes\n"
         "GetavLstBuilder\nInitializeElement\nFinishAttributes\nGetgdBuilder\nInitializeElement\n"
         "set_name_Attribute \"adj\"\nset_fmla_Attribute \"val 50000\"\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n"
         "GetgdLstBuilder\nInitializeElement\nFinishAttributes\nGetgdBuilder\nInitializeElement\n"
         "set_name_Attribute \"x1\"\nset_fmla_Attribute \"*/ w  adj 100000\"\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n"
         "GetahLstBuilder\nInitializeElement\nFinishAttributes\nGetahPolarBuilder\nInitializeElement\n"
         "set_gdRefR_Attribute \"adj\"\nset_minR_Attribute \"0\"\nset_maxR_Attribute \"50000\"\nFinishAttributes\n"
         "GetposBuilder\nInitializeElement\nset_x_Attribute \"x1\"\nset_y_Attribute \"vc\"\nFinishAttributes\n"
         "FinishChildren\nFinishChildren\nGetahXYBuilder\nInitializeElement\nset_gdRefX_Attribute \"adj\"\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n"
         "GetrectBuilder\nInitializeElement\nset_l_Attribute \"l\"\nset_t_Attribute \"t\"\nset_r_Attribute \"r\"\n"
         "set_b_Attribute \"b\"\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"preset geometry with an empty guide list", "<prstGeom prst='rect'><avLst/></prstGeom>",
         CT_PresetGeometry2D_State::Type,
         "InitializeElement\nset_prst_Attribute rect\nFinishAttributes\nGetavLstBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"a preset that no shape type has ends the part", "<prstGeom prst='Rect'><avLst/></prstGeom>",
         CT_PresetGeometry2D_State::Type, "InitializeElement\n", 1, {}},
        {"a fill mode that is no value ends the part after the attributes before it", "<path w='1' fill='solid'/>",
         CT_Path2D_State::Type, "InitializeElement\nset_w_Attribute 1\n", 1, {}},
    });
}

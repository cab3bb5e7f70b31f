// Reading colours, points, sizes, transforms and shape geometry with the
// recording builders: the builder calls each fragment gives, in order.
#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/drawingml/tests/DmlTestSupport.h"

#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dml_reading_test {

using namespace ORX::OfficeOpenXML;
using namespace DML::DrawMain;

namespace {

// One fragment with everything that reading it must give. The reference member makes a Case
// copyable but not assignable, which is enough for the braced lists that the tests pass on.
struct Case
{
    // Shown by SCOPED_TRACE when a case fails. It also states the rule that the case stands for,
    // so keep the two in step.
    const char* what;
    const char* xml;  // in the DrawingML namespace, declared by Run
    // Decides how the outermost element is read, whatever its name: further down, both cNvPr and
    // docPr are read as CT_NonVisualDrawingProps.
    const BindingType& type;
    // One call per line, each ending in a line feed. Strings stand in quotes, numbers and
    // enumeration values do not, so "0" and 0 are different results. It is a bare pointer: a text
    // put together at run time must live until RunCases returns, which holds for a named string
    // and for a temporary inside the call's own argument.
    const char* journal;
    int32_t code;  // of the CsException the fragment ends with, 0 for none
    // Getters that return no builder, named as the journal writes them, such as "GettcBuilder".
    // The call itself is still recorded; what is missing afterwards is everything below it.
    std::vector<std::string> refused;
};

// Runs each case with a context and a tree of its own, so that no journal, refusal or builder
// count passes from one case to the next. Failed expectations do not stop the loop; the trace
// tells which case they belong to.
void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string xml = c.xml;
        // Puts the default namespace behind the name of the outermost element, which ends at the
        // first blank, slash or closing bracket. In "<off y='0'/>" that is position 4, in
        // "<spPr/>" position 5 and in "<txBody><bodyPr/>" position 7. A fragment therefore has to
        // begin with its element, without a blank or a declaration in front.
        xml.insert(xml.find_first_of(" />"), std::string(" xmlns='") + dmltest::MainNs() + "'");
        EchoContext context;
        // Filled before the read, since the builders look at it while the elements are being met.
        context.refusedGetters.insert(c.refused.begin(), c.refused.end());
        EchoTree tree;
        // Keeps 0 when the read returns, the value that cases without an exception carry.
        int32_t code = 0;
        // Only CsException is expected. Anything else leaves the loop and fails the test through
        // the framework.
        try
        {
            dmltest::Read(xml, c.type, context, tree);
        }
        catch (CsException& e)
        {
            code = e.m_code;
        }
        EXPECT_EQ(c.code, code);
        // Compared as a whole, so a missing call, an additional one and a changed order all fail.
        // After an exception the journal still holds the calls made up to then, and these are part
        // of the expectation.
        EXPECT_EQ(c.journal, context.journal);
        // Holds for the failing cases too: builders of elements that were open when the exception
        // came must have been released by now.
        EXPECT_EQ(0, context.liveBuilders);
    }
}

} // namespace

// Two kinds of child meet here. A transform with a plain value arrives as one Set_..._Leaf call
// and has no builder; gamma and comp have a builder of their own. Both come in document order and
// once per occurrence, because the order of colour transforms matters: lumMod before lumOff is
// another colour than the reverse. A leaf without val, here tint, gives no call at all, and
// children that are no colour, here extLst, are passed over in silence.
TEST(DmlReading, Colours)
{
    // Percentages count in thousandths: 50% gives 50000 and 12.5% gives 12500, while 75000 without
    // a sign is taken as it stands. For hueOff the text 10% gives 10. Hexadecimal values are shown
    // with four digits when they fit and with eight otherwise, so '000000' appears as 0000 and
    // '1F497d' as 001F497D. The word darkBlue is read as the same value as dkBlue and is shown
    // under that name. With accent7 the conversion of val throws, so neither a setter nor the
    // lumMod child is reached.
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

// Coordinates may be plain numbers or measures with a unit, and the builder gets plain numbers in
// both forms. Setters follow the order of the type, children that of the document: flipH before
// rot in the markup still gives rot first, while ext before off stays so. A missing attribute
// gives no call, so the builder can tell it from 0. No sign is checked, and a cx of -1 arrives as
// -1 in spite of the type being called positive.
TEST(DmlReading, PointsSizesAndTransforms)
{
    // An inch is 914400 units, a centimetre 360000 and a millimetre 36000: '1in' gives 914400,
    // '-2.5cm' gives -900000 and '1.5mm' gives 54000. For '3000in' the product is 2743200000,
    // above the signed 32-bit limit of 2147483647, and the result is 0 without an exception. A bad
    // flag is treated differently: flipV='yes' throws. It stands first in the markup, yet rot 1
    // and flipH 0 are delivered before it, because attributes are converted one at a time in the
    // order of the type.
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

// Geometry values may be numbers or names of guides, so they are handed on as text and not
// converted: '5400000' and 'cd4' both arrive in quotes. The path element is the exception, with w,
// h, fill and stroke converted to their types. Commands of a path keep their document order and
// are not checked for sense: a close before the first moveTo, a quadBezTo with three points and a
// cubicBezTo with none all pass as they are.
TEST(DmlReading, Geometry)
{
    // In the path case the pt inside arcTo and the one inside the last close leave no call, while
    // the three in quadBezTo give three GetptBuilder calls. The guide formula keeps its two blanks
    // between w and adj. The getter names tell avLst and gdLst apart, though both hold gd elements
    // and give the same calls below. Names of values are case-sensitive: prst='Rect' throws
    // although rect is a value. With fill='solid' the width has already been delivered, so w 1
    // remains in the journal.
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

// The same name can be an effect in one parent and nothing in another: tint and fill are passed
// over in effectLst, but are read inside effectDag. Containers nest to any depth shown here, each
// with a builder of its own, so the run of FinishChildren lines at the end of that case closes
// them from the inside out. Numbers of children are not checked, and duotone hands over three
// colours as readily as two. Repeated effects, such as the two outerShdw elements, each get a new
// builder.
TEST(DmlReading, Effects)
{
    // The shadow and the reflection are written with their attributes reversed and expected in the
    // order of the type, which shows that the markup order has no influence. In the failing
    // shadow, blurRad 1 and ky 2 come out although ky was written last; algn then throws, and
    // rotWithShape, which follows algn in the type, is never delivered. Scales mix both notations:
    // sx='-100000' stays, sy='50%' gives 50000, sy='-100%' gives -100000. As an offset, tx='1in'
    // gives 914400. The blank at the start of ref=' a b' is kept.
    RunCases({
        {"an effect without attributes or children skips everything", "<alphaCeiling x='1'><y><z/></y></alphaCeiling>",
         CT_AlphaCeilingEffect_State::Type, "InitializeElement\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"an effect list takes only its eight effects, each occurrence",
         "<effectLst><tint hue='1'/><fill><noFill/></fill><outerShdw dist='1'/><outerShdw dir='2'/></effectLst>",
         CT_EffectList_State::Type,
         "InitializeElement\nFinishAttributes\nGetouterShdwBuilder\nInitializeElement\nset_dist_Attribute 1\n"
         "FinishAttributes\nFinishChildren\nGetouterShdwBuilder\nInitializeElement\nset_dir_Attribute 2\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"containers nest; tint, blend, effect and xfrm are effects inside them",
         "<effectDag name='n' type='tree'><tint amt='50%' hue='1'/><cont><cont><blend blend='mult'><cont/></blend>"
         "</cont></cont><effect ref=' a b'/><xfrm tx='1in' sx='50%'/><fill><noFill/></fill></effectDag>",
         CT_EffectContainer_State::Type,
         "InitializeElement\nset_type_Attribute tree\nset_name_Attribute \"n\"\nFinishAttributes\n"
         "GettintBuilder\nInitializeElement\nset_hue_Attribute 1\nset_amt_Attribute 50000\nFinishAttributes\n"
         "FinishChildren\nGetcontBuilder\nInitializeElement\nFinishAttributes\nGetcontBuilder\nInitializeElement\n"
         "FinishAttributes\nGetblendBuilder\nInitializeElement\nset_blend_Attribute mult\nFinishAttributes\n"
         "GetcontBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\nFinishChildren\n"
         "FinishChildren\nGeteffectBuilder\nInitializeElement\nset_ref_Attribute \" a b\"\nFinishAttributes\n"
         "FinishChildren\nGetxfrmBuilder\nInitializeElement\nset_sx_Attribute 50000\nset_tx_Attribute 914400\n"
         "FinishAttributes\nFinishChildren\nGetfillBuilder\nInitializeElement\nFinishAttributes\nGetnoFillBuilder\n"
         "InitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\nFinishChildren\n", 0, {}},
        {"colour change: useA, then both colours",
         "<clrChange useA='0'><clrTo><srgbClr val='FFFFFF'/></clrTo><clrFrom/></clrChange>",
         CT_ColorChangeEffect_State::Type,
         "InitializeElement\nset_useA_Attribute 0\nFinishAttributes\nGetclrToBuilder\nInitializeElement\n"
         "FinishAttributes\nGetsrgbClrBuilder\nInitializeElement\nset_val_Attribute 00FFFFFF\nFinishAttributes\n"
         "FinishChildren\nFinishChildren\nGetclrFromBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n", 0, {}},
        {"outer shadow: nine attributes in fixed order",
         "<outerShdw rotWithShape='0' algn='ctr' ky='7' kx='6' sy='50%' sx='-100000' dir='3' dist='2' blurRad='1'/>",
         CT_OuterShadowEffect_State::Type,
         "InitializeElement\nset_blurRad_Attribute 1\nset_dist_Attribute 2\nset_dir_Attribute 3\n"
         "set_sx_Attribute -100000\nset_sy_Attribute 50000\nset_kx_Attribute 6\nset_ky_Attribute 7\n"
         "set_algn_Attribute ctr\nset_rotWithShape_Attribute 0\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"an alignment that is no value ends the part after the attributes before it",
         "<outerShdw rotWithShape='1' algn='middle' blurRad='1' ky='2'/>", CT_OuterShadowEffect_State::Type,
         "InitializeElement\nset_blurRad_Attribute 1\nset_ky_Attribute 2\n", 1, {}},
        {"duotone: transfer modes and every colour",
         "<duotone xfr2='invLin' xfr1='lin'><prstClr val='black'/><schemeClr val='bg1'/><srgbClr val='1'/></duotone>",
         CT_DuotoneEffect_State::Type,
         "InitializeElement\nset_xfr1_Attribute lin\nset_xfr2_Attribute invLin\nFinishAttributes\n"
         "GetprstClrBuilder\nInitializeElement\nset_val_Attribute black\nFinishAttributes\nFinishChildren\n"
         "GetschemeClrBuilder\nInitializeElement\nset_val_Attribute bg1\nFinishAttributes\nFinishChildren\n"
         "GetsrgbClrBuilder\nInitializeElement\nset_val_Attribute 0001\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n", 0, {}},
        {"reflection: fourteen attributes in fixed order, alignment and rotation last",
         "<reflection rotWithShape='1' algn='bl' ky='12' kx='11' sy='-100%' sx='10' fadeDir='8' dir='7' dist='6'"
         " endPos='5' endA='4' stPos='3' stA='2' blurRad='1'/>",
         CT_ReflectionEffect_State::Type,
         "InitializeElement\nset_blurRad_Attribute 1\nset_stA_Attribute 2\nset_stPos_Attribute 3\n"
         "set_endA_Attribute 4\nset_endPos_Attribute 5\nset_dist_Attribute 6\nset_dir_Attribute 7\n"
         "set_fadeDir_Attribute 8\nset_sx_Attribute 10\nset_sy_Attribute -100000\nset_kx_Attribute 11\n"
         "set_ky_Attribute 12\nset_algn_Attribute bl\nset_rotWithShape_Attribute 1\nFinishAttributes\n"
         "FinishChildren\n", 0, {}},
        {"soft edge skips its children", "<softEdge rad='5'><relOff tx='1'/></softEdge>", CT_SoftEdgesEffect_State::Type,
         "InitializeElement\nset_rad_Attribute 5\nFinishAttributes\nFinishChildren\n", 0, {}},
    });
}

// A schema would allow one fill mode, one fill or one colour in several of these elements, but the
// states deliver each one they meet; a builder that wants a single one has to decide for itself.
// For embed and link only the local name counts: r:embed bound to 'urn:r', x:embed and a bare
// embed are all accepted. In the gradient the word path names both an element and its attribute,
// which reach the builders as GetpathBuilder and set_path_Attribute.
TEST(DmlReading, Fills)
{
    // Conversion follows the attribute: l='1%' gives 1000 and b='2' gives 2, pos='50%' gives
    // 50000, and tx='1pt' gives 12700 because a point is 12700 units. The angle 270 is passed on
    // unchanged. In the failing picture cstate is written first, but embed and link come before it
    // in the type, so both are delivered before the exception. The same holds for the gradient
    // direction: ang 270 arrives, then scaled='2' throws, as 2 is no boolean. Both noFill and
    // grpFill ignore their attributes and children.
    RunCases({
        {"picture: relationship ids and compression, then effects and extensions in document order",
         "<blip xmlns:r='urn:r' cstate='print' r:embed='rId1'><lum bright='1'/><alphaModFix amt='5'/><extLst/>"
         "</blip>",
         CT_Blip_State::Type,
         "InitializeElement\nset_embed_Attribute \"rId1\"\nset_cstate_Attribute print\nFinishAttributes\n"
         "GetlumBuilder\nInitializeElement\nset_bright_Attribute 1\nFinishAttributes\nFinishChildren\n"
         "GetalphaModFixBuilder\nInitializeElement\nset_amt_Attribute 5\nFinishAttributes\nFinishChildren\n"
         "GetextLstBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"embed and link found whatever their prefix", "<blip xmlns:x='urn:x' link='b' x:embed='a'/>",
         CT_Blip_State::Type,
         "InitializeElement\nset_embed_Attribute \"a\"\nset_link_Attribute \"b\"\nFinishAttributes\nFinishChildren\n",
         0, {}},
        {"a compression that is no value ends the part after embed and link",
         "<blip cstate='ctr' link='b' embed='a'/>", CT_Blip_State::Type,
         "InitializeElement\nset_embed_Attribute \"a\"\nset_link_Attribute \"b\"\n", 1, {}},
        {"picture fill: both fill modes in document order",
         "<blipFill rotWithShape='1' dpi='96'><stretch><fillRect l='1%' b='2'/></stretch><tile tx='1pt'/></blipFill>",
         CT_BlipFillProperties_State::Type,
         "InitializeElement\nset_dpi_Attribute 96\nset_rotWithShape_Attribute 1\nFinishAttributes\n"
         "GetstretchBuilder\nInitializeElement\nFinishAttributes\nGetfillRectBuilder\nInitializeElement\n"
         "set_l_Attribute 1000\nset_b_Attribute 2\nFinishAttributes\nFinishChildren\nFinishChildren\n"
         "GettileBuilder\nInitializeElement\nset_tx_Attribute 12700\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n", 0, {}},
        {"gradient: stops, linear shading, and the element path apart from its attribute path",
         "<gradFill><gsLst><gs pos='0'/><gs pos='50%'><schemeClr val='accent1'/></gs><gs pos='100000'/></gsLst>"
         "<lin scaled='1' ang='270'/><path path='circle'><fillToRect t='50%'/></path></gradFill>",
         CT_GradientFillProperties_State::Type,
         "InitializeElement\nFinishAttributes\nGetgsLstBuilder\nInitializeElement\nFinishAttributes\n"
         "GetgsBuilder\nInitializeElement\nset_pos_Attribute 0\nFinishAttributes\nFinishChildren\n"
         "GetgsBuilder\nInitializeElement\nset_pos_Attribute 50000\nFinishAttributes\nGetschemeClrBuilder\n"
         "InitializeElement\nset_val_Attribute accent1\nFinishAttributes\nFinishChildren\nFinishChildren\n"
         "GetgsBuilder\nInitializeElement\nset_pos_Attribute 100000\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\nGetlinBuilder\nInitializeElement\nset_ang_Attribute 270\nset_scaled_Attribute 1\n"
         "FinishAttributes\nFinishChildren\nGetpathBuilder\nInitializeElement\nset_path_Attribute circle\n"
         "FinishAttributes\nGetfillToRectBuilder\nInitializeElement\nset_t_Attribute 50000\nFinishAttributes\n"
         "FinishChildren\nFinishChildren\nFinishChildren\n", 0, {}},
        {"a scaling that is no boolean ends the part after the angle", "<lin scaled='2' ang='270'/>",
         CT_LinearShadeProperties_State::Type, "InitializeElement\nset_ang_Attribute 270\n", 1, {}},
        {"pattern without preset: both colours", "<pattFill><fgClr/><bgClr/></pattFill>",
         CT_PatternFillProperties_State::Type,
         "InitializeElement\nFinishAttributes\nGetfgClrBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetbgClrBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"no fill and group fill skip everything", "<fill><grpFill a='1'><x/></grpFill><noFill><y/></noFill></fill>",
         CT_FillProperties_State::Type,
         "InitializeElement\nFinishAttributes\nGetgrpFillBuilder\nInitializeElement\nFinishAttributes\n"
         "FinishChildren\nGetnoFillBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\n",
         0, {}},
        {"solid fill: every colour in document order",
         "<solidFill><srgbClr val='FF0000'/><schemeClr val='tx1'/></solidFill>", CT_SolidColorFillProperties_State::Type,
         "InitializeElement\nFinishAttributes\nGetsrgbClrBuilder\nInitializeElement\nset_val_Attribute 00FF0000\n"
         "FinishAttributes\nFinishChildren\nGetschemeClrBuilder\nInitializeElement\nset_val_Attribute tx1\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"scale: ratios as child elements", "<scale><sx n='1' d='2'/><sy n='3'/></scale>", CT_Scale2D_State::Type,
         "InitializeElement\nFinishAttributes\nGetsxBuilder\nInitializeElement\nset_n_Attribute 1\nset_d_Attribute 2\n"
         "FinishAttributes\nFinishChildren\nGetsyBuilder\nInitializeElement\nset_n_Attribute 3\nFinishAttributes\n"
         "FinishChildren\nFinishChildren\n", 0, {}},
    });
}

// The preset dash is a leaf: its val reaches the line's own builder as Set_prstDash_Leaf, with no
// builder for the element. That explains the failing dash, whose journal ends with the
// FinishAttributes of the line and shows no trace of prstDash. Without val there is no call
// either, but also no exception. Joins such as round, bevel and miter do get builders. Picture and
// group fills are not among the children of a line and are skipped together with what is inside
// them.
TEST(DmlReading, Lines)
{
    // The attribute w has two meanings. On a line it is a number, so w='635' arrives as 635; on a
    // line end it is a size word, so w='lg' arrives as lg and w='635' throws at once. Lengths of a
    // dash stop are percentages or plain numbers: d='1' gives 1 and d='300%' gives 300000. Each ds
    // gets its own builder, and one that has only d or only sp gives only that one setter. In the
    // failing dash case the round after it is not reached.
    RunCases({
        {"line: attributes, fill, preset dash, join and ends in document order",
         "<ln cap='rnd' w='635'><solidFill/><prstDash val='dash'/><round/><headEnd type='triangle'/><tailEnd/></ln>",
         CT_LineProperties_State::Type,
         "InitializeElement\nset_w_Attribute 635\nset_cap_Attribute rnd\nFinishAttributes\nGetsolidFillBuilder\n"
         "InitializeElement\nFinishAttributes\nFinishChildren\nSet_prstDash_Leaf dash\nGetroundBuilder\n"
         "InitializeElement\nFinishAttributes\nFinishChildren\nGetheadEndBuilder\nInitializeElement\n"
         "set_type_Attribute triangle\nFinishAttributes\nFinishChildren\nGettailEndBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"a dash without val gives no call; picture and group fills are no line fills",
         "<ln><prstDash/><blipFill><blip embed='x'/></blipFill><grpFill/><bevel/><miter lim='800000'/></ln>",
         CT_LineProperties_State::Type,
         "InitializeElement\nFinishAttributes\nGetbevelBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetmiterBuilder\nInitializeElement\nset_lim_Attribute 800000\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n", 0, {}},
        {"a dash that is no preset dash ends the part", "<ln w='1'><prstDash val='on'/><round/></ln>",
         CT_LineProperties_State::Type, "InitializeElement\nset_w_Attribute 1\nFinishAttributes\n", 1, {}},
        {"custom dash: each stop", "<custDash><ds d='1' sp='2'/><ds d='300%'/><ds sp='4'/></custDash>",
         CT_DashStopList_State::Type,
         "InitializeElement\nFinishAttributes\nGetdsBuilder\nInitializeElement\nset_d_Attribute 1\nset_sp_Attribute 2\n"
         "FinishAttributes\nFinishChildren\nGetdsBuilder\nInitializeElement\nset_d_Attribute 300000\n"
         "FinishAttributes\nFinishChildren\nGetdsBuilder\nInitializeElement\nset_sp_Attribute 4\nFinishAttributes\n"
         "FinishChildren\nFinishChildren\n", 0, {}},
        {"a line end's width is a size word", "<headEnd len='sm' w='lg'/>", CT_LineEndProperties_State::Type,
         "InitializeElement\nset_w_Attribute lg\nset_len_Attribute sm\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"a line end's width as a number ends the part", "<tailEnd w='635'/>", CT_LineEndProperties_State::Type,
         "InitializeElement\n", 1, {}},
        {"an alignment of a line that is no value ends the part", "<ln algn='middle'/>",
         CT_LineProperties_State::Type, "InitializeElement\n", 1, {}},
    });
}

// Elements with similar names are kept apart by their parent: sp3d asks for bevelT and bevelB,
// while cell3D asks for bevel. A rotation belongs to the camera, so a rot directly below scene3d
// is skipped with its lat. Scene children may come in the wrong order for a schema; a lightRig
// before the camera is delivered first. The backdrop passes on both anchors, each with just the
// coordinates that it has, and leaves it to the builder to deal with missing ones.
TEST(DmlReading, ThreeD)
{
    // The camera is written zoom, fov, prst and expected as prst, fov, zoom, where 50% becomes
    // 50000. Its rotation is written rev, lat, lon and arrives as lat 1, lon 2, rev 3. For the
    // light rig the order decides what survives a bad value: dir='north' comes first in the
    // markup, but rig is converted first and so legacyFlat1 is still delivered. In the shape with
    // prstMaterial='shiny' the number z goes before the material, hence z 1 before the exception.
    RunCases({
        {"camera: attributes in fixed order, then its rotation",
         "<camera zoom='50%' fov='2' prst='legacyObliqueTopLeft'><rot rev='3' lat='1' lon='2'/></camera>",
         CT_Camera_State::Type,
         "InitializeElement\nset_prst_Attribute legacyObliqueTopLeft\nset_fov_Attribute 2\nset_zoom_Attribute 50000\n"
         "FinishAttributes\nGetrotBuilder\nInitializeElement\nset_lat_Attribute 1\nset_lon_Attribute 2\n"
         "set_rev_Attribute 3\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"a light rig direction that is no value ends the part after the rig", "<lightRig dir='north' rig='legacyFlat1'/>",
         CT_LightRig_State::Type, "InitializeElement\nset_rig_Attribute legacyFlat1\n", 1, {}},
        {"backdrop: children in document order, each occurrence",
         "<backdrop><up dz='3'/><norm dx='1'/><anchor x='1' z='2'/><anchor y='0'/></backdrop>", CT_Backdrop_State::Type,
         "InitializeElement\nFinishAttributes\nGetupBuilder\nInitializeElement\nset_dz_Attribute 3\nFinishAttributes\n"
         "FinishChildren\nGetnormBuilder\nInitializeElement\nset_dx_Attribute 1\nFinishAttributes\nFinishChildren\n"
         "GetanchorBuilder\nInitializeElement\nset_x_Attribute 1\nset_z_Attribute 2\nFinishAttributes\nFinishChildren\n"
         "GetanchorBuilder\nInitializeElement\nset_y_Attribute 0\nFinishAttributes\nFinishChildren\nFinishChildren\n",
         0, {}},
        {"cell 3-D: material, then its bevel with w and h only",
         "<cell3D prstMaterial='matte'><bevel h='2' w='1'/></cell3D>", CT_Cell3D_State::Type,
         "InitializeElement\nset_prstMaterial_Attribute matte\nFinishAttributes\nGetbevelBuilder\nInitializeElement\n"
         "set_w_Attribute 1\nset_h_Attribute 2\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"flat text skips its children", "<flatTx z='0'><camera/></flatTx>", CT_FlatText_State::Type,
         "InitializeElement\nset_z_Attribute 0\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"3-D shape: attributes in fixed order, children in document order, bevels and colours apart",
         "<sp3d prstMaterial='metal' contourW='3' extrusionH='2' z='1'><contourClr><schemeClr val='tx1'/></contourClr>"
         "<bevelB prst='angle'/><bevelT/></sp3d>",
         CT_Shape3D_State::Type,
         "InitializeElement\nset_z_Attribute 1\nset_extrusionH_Attribute 2\nset_contourW_Attribute 3\n"
         "set_prstMaterial_Attribute metal\nFinishAttributes\nGetcontourClrBuilder\nInitializeElement\n"
         "FinishAttributes\nGetschemeClrBuilder\nInitializeElement\nset_val_Attribute tx1\nFinishAttributes\n"
         "FinishChildren\nFinishChildren\nGetbevelBBuilder\nInitializeElement\nset_prst_Attribute angle\n"
         "FinishAttributes\nFinishChildren\nGetbevelTBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n", 0, {}},
        {"a material that is no value ends the part after the numbers", "<sp3d prstMaterial='shiny' z='1'/>",
         CT_Shape3D_State::Type, "InitializeElement\nset_z_Attribute 1\n", 1, {}},
        {"scene: light rig before camera; a rotation is no child of the scene",
         "<scene3d><rot lat='1'/><lightRig rig='soft' dir='t'/><camera prst='orthographicFront'/></scene3d>",
         CT_Scene3D_State::Type,
         "InitializeElement\nFinishAttributes\nGetlightRigBuilder\nInitializeElement\nset_rig_Attribute soft\n"
         "set_dir_Attribute t\nFinishAttributes\nFinishChildren\nGetcameraBuilder\nInitializeElement\n"
         "set_prst_Attribute orthographicFront\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
    });
}

// Text of a run is collected and handed over once, when its t element ends, with entities resolved
// and blanks kept. An empty t still gives one call with an empty string. This differs from leaves
// that carry their value in a val attribute, where a missing val gives no call. The order of rPr
// and t is that of the document, so a builder may get the properties after the text. Text that
// stands below a refused run does not come through at all.
TEST(DmlReading, Text)
{
    // In the first case "a &amp; b" arrives as "a & b" in a single call and ' x ' keeps both its
    // blanks. Bullet sizes use two scales: buSzPct='75%' gives 75000, buSzPts='1200' stays 1200.
    // Numbering converts type before startAt, so type='Arabic' throws and the 3 written in front
    // of it is never delivered, while the valid case gives arabicPeriod and then 3. The spacing
    // element holds both a percentage and points; both leaves are passed on, 90% as 90000 and 600
    // as 600.
    RunCases({
        {"text body: properties, list style, then each paragraph; runs with their text in one piece",
         "<txBody><bodyPr><prstTxWarp prst='textArchUp'><avLst/></prstTxWarp><flatTx/></bodyPr><lstStyle/>"
         "<p><r><t>a &amp; b</t></r></p><p><r><rPr><ln w='1'/></rPr><t/></r><r><t xml:space='preserve'> x </t>"
         "<rPr/></r></p><p/></txBody>",
         CT_TextBody_State::Type,
         "InitializeElement\nFinishAttributes\nGetbodyPrBuilder\nInitializeElement\nFinishAttributes\n"
         "GetprstTxWarpBuilder\nInitializeElement\nset_prst_Attribute textArchUp\nFinishAttributes\nGetavLstBuilder\n"
         "InitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\nGetflatTxBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\nGetlstStyleBuilder\nInitializeElement\nFinishAttributes\n"
         "FinishChildren\nGetpBuilder\nInitializeElement\nFinishAttributes\nGetrBuilder\nInitializeElement\n"
         "FinishAttributes\nSet_t_Leaf \"a & b\"\nFinishChildren\nFinishChildren\nGetpBuilder\nInitializeElement\n"
         "FinishAttributes\nGetrBuilder\nInitializeElement\nFinishAttributes\nGetrPrBuilder\nInitializeElement\n"
         "FinishAttributes\nGetlnBuilder\nInitializeElement\nset_w_Attribute 1\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\nSet_t_Leaf \"\"\nFinishChildren\nGetrBuilder\nInitializeElement\nFinishAttributes\n"
         "Set_t_Leaf \" x \"\nGetrPrBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\n"
         "FinishChildren\nGetpBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"a run without builder skips its text", "<p><r><t>x</t></r></p>", CT_TextParagraph_State::Type,
         "InitializeElement\nFinishAttributes\nGetrBuilder\nFinishChildren\n", 0, {"GetrBuilder"}},
        {"paragraph properties: bullet colour, sizes as leaves, numbering with type before start",
         "<pPr><buClr><prstClr val='red'/></buClr><buSzPct val='75%'/><buSzPts val='1200'/>"
         "<buAutoNum startAt='3' type='arabicPeriod'><x/></buAutoNum><buAutoNum type='alphaLcParenR'/>"
         "<buBlip><blip embed='rId1'/></buBlip></pPr>",
         CT_TextParagraphProperties_State::Type,
         "InitializeElement\nFinishAttributes\nGetbuClrBuilder\nInitializeElement\nFinishAttributes\n"
         "GetprstClrBuilder\nInitializeElement\nset_val_Attribute red\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\nSet_buSzPct_Leaf 75000\nSet_buSzPts_Leaf 1200\nGetbuAutoNumBuilder\nInitializeElement\n"
         "set_type_Attribute arabicPeriod\nset_startAt_Attribute 3\nFinishAttributes\nFinishChildren\n"
         "GetbuAutoNumBuilder\nInitializeElement\nset_type_Attribute alphaLcParenR\nFinishAttributes\n"
         "FinishChildren\nGetbuBlipBuilder\nInitializeElement\nFinishAttributes\nGetblipBuilder\nInitializeElement\n"
         "set_embed_Attribute \"rId1\"\nFinishAttributes\nFinishChildren\nFinishChildren\nFinishChildren\n", 0, {}},
        {"a numbering scheme that is no value delivers no start", "<buAutoNum startAt='3' type='Arabic'/>",
         CT_TextAutonumberBullet_State::Type, "InitializeElement\n", 1, {}},
        {"spacing leaves; a field's text", "<lnSpc><spcPct val='90%'/><spcPts val='600'/></lnSpc>",
         CT_TextSpacing_State::Type,
         "InitializeElement\nFinishAttributes\nSet_spcPct_Leaf 90000\nSet_spcPts_Leaf 600\nFinishChildren\n", 0, {}},
        {"a field's text is a leaf", "<fld id='x'><rPr/><t>1</t></fld>", CT_TextField_State::Type,
         "InitializeElement\nset_id_Attribute \"x\"\nFinishAttributes\nGetrPrBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nSet_t_Leaf \"1\"\nFinishChildren\n", 0, {}},
        {"character properties: line, highlight, underline line", "<rPr><uLn/><highlight/><ln/></rPr>",
         CT_TextCharacterProperties_State::Type,
         "InitializeElement\nFinishAttributes\nGetuLnBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GethighlightBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nGetlnBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"a text warp that is no preset", "<prstTxWarp prst='textWave'><avLst/></prstTxWarp>",
         CT_PresetTextShape_State::Type, "InitializeElement\n", 1, {}},
    });
}

// Strictness depends on the kind of attribute. Enumerations are compared exactly, and
// bwMode='grey' or a font idx of 'major ' with a blank at its end throws. Booleans accept 1, 0 and
// true here, but not yes. The numeric idx of lnRef and fillRef is lenient: a text that is no
// number gives 0 and the read goes on. So the same attribute name idx can either end the part or
// pass, depending on whether the element is a fontRef or one of the other references.
TEST(DmlReading, ShapePropertiesAndStyles)
{
    // Locks are written noSelect, noTextEdit, noGrp and expected noGrp 1, noSelect 1, noTextEdit
    // 0. When noMove='yes' throws, noRot has gone through, as it comes earlier in the type though
    // later in the markup. Shape properties deliver the noFill and the solidFill, in that order,
    // and the line before the transform, just as written. In the style case lnRef passes on two
    // colours; the second, '000000', is shown as 0000. The reference with idx='x' gives idx 0 and
    // has no colour call.
    RunCases({
        {"empty shape properties", "<spPr/>", CT_ShapeProperties_State::Type,
         "InitializeElement\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"shape properties: children in document order, every fill met",
         "<spPr bwMode='gray'><ln w='1'/><xfrm rot='1'/><noFill/><solidFill/><effectLst/><prstGeom prst='rect'/></spPr>",
         CT_ShapeProperties_State::Type,
         "InitializeElement\nset_bwMode_Attribute gray\nFinishAttributes\nGetlnBuilder\nInitializeElement\n"
         "set_w_Attribute 1\nFinishAttributes\nFinishChildren\nGetxfrmBuilder\nInitializeElement\nset_rot_Attribute 1\n"
         "FinishAttributes\nFinishChildren\nGetnoFillBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetsolidFillBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nGeteffectLstBuilder\n"
         "InitializeElement\nFinishAttributes\nFinishChildren\nGetprstGeomBuilder\nInitializeElement\n"
         "set_prst_Attribute rect\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"a black-and-white mode that is no value", "<spPr bwMode='grey'/>", CT_ShapeProperties_State::Type,
         "InitializeElement\n", 1, {}},
        {"locks in the table's order", "<spLocks noSelect='1' noTextEdit='0' noGrp='true'><extLst/></spLocks>",
         CT_ShapeLocking_State::Type,
         "InitializeElement\nset_noGrp_Attribute 1\nset_noSelect_Attribute 1\nset_noTextEdit_Attribute 0\n"
         "FinishAttributes\nGetextLstBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\n",
         0, {}},
        {"a lock that is no boolean ends the part after the earlier flags", "<spLocks noMove='yes' noRot='1'/>",
         CT_ShapeLocking_State::Type, "InitializeElement\nset_noRot_Attribute 1\n", 1, {}},
        {"supplemental font: script, then typeface; children skipped",
         "<font typeface='MS Mincho' script='Jpan'><x/></font>", CT_SupplementalFont_State::Type,
         "InitializeElement\nset_script_Attribute \"Jpan\"\nset_typeface_Attribute \"MS Mincho\"\nFinishAttributes\n"
         "FinishChildren\n", 0, {}},
        {"style: references with their colours; an index that is no number gives 0",
         "<style><lnRef idx='2'><schemeClr val='accent1'/><srgbClr val='000000'/></lnRef><fillRef idx='x'/>"
         "<fontRef idx='minor'><schemeClr val='lt1'/></fontRef></style>",
         CT_ShapeStyle_State::Type,
         "InitializeElement\nFinishAttributes\nGetlnRefBuilder\nInitializeElement\nset_idx_Attribute 2\n"
         "FinishAttributes\nGetschemeClrBuilder\nInitializeElement\nset_val_Attribute accent1\nFinishAttributes\n"
         "FinishChildren\nGetsrgbClrBuilder\nInitializeElement\nset_val_Attribute 0000\nFinishAttributes\n"
         "FinishChildren\nFinishChildren\nGetfillRefBuilder\nInitializeElement\nset_idx_Attribute 0\n"
         "FinishAttributes\nFinishChildren\nGetfontRefBuilder\nInitializeElement\nset_idx_Attribute minor\n"
         "FinishAttributes\nGetschemeClrBuilder\nInitializeElement\nset_val_Attribute lt1\nFinishAttributes\n"
         "FinishChildren\nFinishChildren\nFinishChildren\n", 0, {}},
        {"a font index that is no value", "<fontRef idx='major '/>", CT_FontReference_State::Type,
         "InitializeElement\n", 1, {}},
    });
}

// The twelve attributes of a colour mapping are converted in one fixed order, from bg1 to
// folHlink, which is the reverse of the markup in the first case. Their values are names of scheme
// colours and need not match the attribute: accent1='dk2' is accepted. Theme parts are read as
// deep as they go, each level through the builder that the level above gave. Refusing one of them,
// here themeElements, removes only its own subtree; custClrLst, which follows it in the document,
// is read as usual.
TEST(DmlReading, Themes)
{
    // With accent1='dk5' the journal ends after bg1 lt1: accent1 comes later in the fixed order
    // than bg1, and hlink later still, so hlink is lost although its value is valid. The override
    // case holds two alternatives and delivers both. The scheme lists lt1 before dk1 and is
    // reported that way. A font without attributes still gets a builder, only without setters. In
    // the long theme case the first extraClrScheme and the first effectStyle are empty, and each
    // has its own builder all the same.
    RunCases({
        {"colour mapping: twelve setters in fixed order",
         "<clrMap folHlink='folHlink' hlink='hlink' accent6='accent6' accent5='accent5' accent4='accent4'"
         " accent3='accent3' accent2='accent2' accent1='dk2' tx2='dk2' bg2='lt2' tx1='dk1' bg1='lt1'/>",
         CT_ColorMapping_State::Type,
         "InitializeElement\nset_bg1_Attribute lt1\nset_tx1_Attribute dk1\nset_bg2_Attribute lt2\n"
         "set_tx2_Attribute dk2\nset_accent1_Attribute dk2\nset_accent2_Attribute accent2\n"
         "set_accent3_Attribute accent3\nset_accent4_Attribute accent4\nset_accent5_Attribute accent5\n"
         "set_accent6_Attribute accent6\nset_hlink_Attribute hlink\nset_folHlink_Attribute folHlink\n"
         "FinishAttributes\nFinishChildren\n", 0, {}},
        {"a mapping to no scheme colour ends the part after the earlier setters",
         "<clrMap accent1='dk5' bg1='lt1' hlink='hlink'/>", CT_ColorMapping_State::Type,
         "InitializeElement\nset_bg1_Attribute lt1\n", 1, {}},
        {"override: master mapping, then an override mapping",
         "<clrMapOvr><masterClrMapping/><overrideClrMapping tx1='lt1'/></clrMapOvr>", CT_ColorMappingOverride_State::Type,
         "InitializeElement\nFinishAttributes\nGetmasterClrMappingBuilder\nInitializeElement\nFinishAttributes\n"
         "FinishChildren\nGetoverrideClrMappingBuilder\nInitializeElement\nset_tx1_Attribute lt1\nFinishAttributes\n"
         "FinishChildren\nFinishChildren\n", 0, {}},
        {"colour scheme: colours in document order",
         "<clrScheme name='n'><lt1/><dk1><sysClr val='windowText' lastClr='000000'/></dk1></clrScheme>",
         CT_ColorScheme_State::Type,
         "InitializeElement\nset_name_Attribute \"n\"\nFinishAttributes\nGetlt1Builder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nGetdk1Builder\nInitializeElement\nFinishAttributes\nGetsysClrBuilder\n"
         "InitializeElement\nset_val_Attribute windowText\nset_lastClr_Attribute 0000\nFinishAttributes\n"
         "FinishChildren\nFinishChildren\nFinishChildren\n", 0, {}},
        {"font collection: latin, ea, cs, then each supplemental font",
         "<majorFont><latin typeface='A'/><ea/><cs/><font script='Jpan'/><font script='Hang'/><font/></majorFont>",
         CT_FontCollection_State::Type,
         "InitializeElement\nFinishAttributes\nGetlatinBuilder\nInitializeElement\nset_typeface_Attribute \"A\"\n"
         "FinishAttributes\nFinishChildren\nGeteaBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetcsBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nGetfontBuilder\nInitializeElement\n"
         "set_script_Attribute \"Jpan\"\nFinishAttributes\nFinishChildren\nGetfontBuilder\nInitializeElement\n"
         "set_script_Attribute \"Hang\"\nFinishAttributes\nFinishChildren\nGetfontBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"extra colour schemes and effect styles, each occurrence",
         "<theme name='t'><extraClrSchemeLst><extraClrScheme/><extraClrScheme><clrMap bg1='dk1'/></extraClrScheme>"
         "</extraClrSchemeLst><themeElements><fmtScheme><effectStyleLst><effectStyle/><effectStyle><sp3d/>"
         "</effectStyle></effectStyleLst></fmtScheme></themeElements></theme>",
         CT_OfficeStyleSheet_State::Type,
         "InitializeElement\nset_name_Attribute \"t\"\nFinishAttributes\nGetextraClrSchemeLstBuilder\n"
         "InitializeElement\nFinishAttributes\nGetextraClrSchemeBuilder\nInitializeElement\nFinishAttributes\n"
         "FinishChildren\nGetextraClrSchemeBuilder\nInitializeElement\nFinishAttributes\nGetclrMapBuilder\n"
         "InitializeElement\nset_bg1_Attribute dk1\nFinishAttributes\nFinishChildren\nFinishChildren\n"
         "FinishChildren\nGetthemeElementsBuilder\nInitializeElement\nFinishAttributes\nGetfmtSchemeBuilder\n"
         "InitializeElement\nFinishAttributes\nGeteffectStyleLstBuilder\nInitializeElement\nFinishAttributes\n"
         "GeteffectStyleBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nGeteffectStyleBuilder\n"
         "InitializeElement\nFinishAttributes\nGetsp3dBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\nFinishChildren\nFinishChildren\nFinishChildren\nFinishChildren\n", 0, {}},
        {"a refused getter skips the subtree", "<theme><themeElements><clrScheme/></themeElements><custClrLst/></theme>",
         CT_OfficeStyleSheet_State::Type,
         "InitializeElement\nFinishAttributes\nGetthemeElementsBuilder\nGetcustClrLstBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n", 0, {"GetthemeElementsBuilder"}},
    });
}

// Rows, cells and styles are reported one by one with a new getter call for each, and nothing is
// counted or compared with the grid. A row may come before the grid, and a cell may give a span of
// -1. Flags are delivered in the order of the type, rtl, firstRow, bandRow, whatever the markup
// says. Where a choice is meant, such as the two fills or tableStyle next to tableStyleId, both
// members reach the builder.
TEST(DmlReading, Tables)
{
    // Expected calls of one cell without attributes or content, starting with the getter on the
    // row's builder; four lines.
    const std::string cell = "GettcBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n";
    // Three cells between the start and the end of a row: 3 + 3 * 4 + 1 = 16 lines.
    const std::string row = "GettrBuilder\nInitializeElement\nFinishAttributes\n" + cell + cell + cell + "FinishChildren\n";
    // The whole table: 2 lines for its start, 4 each for tblPr and tblGrid, two rows of 16 and a
    // last FinishChildren, 43 lines together. It is a named string because the case keeps only the
    // pointer from c_str().
    const std::string table = "InitializeElement\nFinishAttributes\nGettblPrBuilder\nInitializeElement\nFinishAttributes\n"
                              "FinishChildren\nGettblGridBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n" +
                              row + row + "FinishChildren\n";
    // The calls of an empty element without its getter line, so that it can follow the getter name
    // that the place needs.
    const std::string part = "InitializeElement\nFinishAttributes\nFinishChildren\n";
    // The identifier comes as text, CDATA and text again, and arrives joined as "{5C22544A-7EE6}";
    // the empty tableStyleId gives a call with "". In the refused row GettcBuilder appears twice,
    // since a refusal counts for one cell only. For tcTxStyle b is converted before i, so b='l'
    // throws and i='def' is not delivered. The style list joins its text inside the argument; that
    // temporary lives until the call ends, so its c_str() stays usable throughout.
    RunCases({
        {"properties, grid and two rows of three cells, in document order",
         "<tbl><tblPr/><tblGrid/><tr><tc/><tc/><tc/></tr><tr><tc/><tc/><tc/></tr></tbl>", CT_Table_State::Type,
         table.c_str(), 0, {}},
        {"a row before the grid: document order, nothing rejected",
         "<tbl><tr h='1in'/><tblGrid><gridCol w='3048000'/><gridCol w='-1'/></tblGrid></tbl>", CT_Table_State::Type,
         "InitializeElement\nFinishAttributes\nGettrBuilder\nInitializeElement\nset_h_Attribute 914400\n"
         "FinishAttributes\nFinishChildren\nGettblGridBuilder\nInitializeElement\nFinishAttributes\n"
         "GetgridColBuilder\nInitializeElement\nset_w_Attribute 3048000\nFinishAttributes\nFinishChildren\n"
         "GetgridColBuilder\nInitializeElement\nset_w_Attribute -1\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\nFinishChildren\n", 0, {}},
        {"flags in the table's order, not the document's",
         "<tblPr bandRow='1' firstRow='true' rtl='0'/>", CT_TableProperties_State::Type,
         "InitializeElement\nset_rtl_Attribute 0\nset_firstRow_Attribute 1\nset_bandRow_Attribute 1\n"
         "FinishAttributes\nFinishChildren\n", 0, {}},
        {"a bad flag ends the part after the flags before it", "<tblPr rtl='1' firstRow='yes' bandRow='1'/>",
         CT_TableProperties_State::Type, "InitializeElement\nset_rtl_Attribute 1\n", 1, {}},
        {"style identifier in pieces joined; an empty one still delivered; both style choices and both fills",
         "<tblPr><noFill/><solidFill/><tableStyleId>{5C22544A-<![CDATA[7EE6]]>}</tableStyleId><tableStyle "
         "styleId='s'/><tableStyleId/></tblPr>",
         CT_TableProperties_State::Type,
         "InitializeElement\nFinishAttributes\nGetnoFillBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetsolidFillBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "Set_tableStyleId_Leaf \"{5C22544A-7EE6}\"\nGettableStyleBuilder\nInitializeElement\n"
         "set_styleId_Attribute \"s\"\nFinishAttributes\nFinishChildren\nSet_tableStyleId_Leaf \"\"\n"
         "FinishChildren\n", 0, {}},
        {"cell: spans and merges; a bad span number gives what the converter gives",
         "<tc vMerge='1' gridSpan='-1' rowSpan='2' hMerge='0'><txBody/><tcPr/><x/></tc>", CT_TableCell_State::Type,
         "InitializeElement\nset_rowSpan_Attribute 2\nset_gridSpan_Attribute -1\nset_hMerge_Attribute 0\n"
         "set_vMerge_Attribute 1\nFinishAttributes\nGettxBodyBuilder\nInitializeElement\nFinishAttributes\n"
         "FinishChildren\nGettcPrBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"cell properties: margin and anchor, borders in document order",
         "<tcPr anchor='ctr' marL='0'><lnB w='1'/><lnL/></tcPr>", CT_TableCellProperties_State::Type,
         "InitializeElement\nset_marL_Attribute 0\nset_anchor_Attribute ctr\nFinishAttributes\nGetlnBBuilder\n"
         "InitializeElement\nset_w_Attribute 1\nFinishAttributes\nFinishChildren\nGetlnLBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"cell properties: a vertical text that is no value ends the part", "<tcPr marR='5' vert='vertical'/>",
         CT_TableCellProperties_State::Type, "InitializeElement\nset_marR_Attribute 5\n", 1, {}},
        {"a refused cell is skipped whole; the next cell asks again",
         "<tr><tc><tcPr/></tc><tc rowSpan='2'/></tr>", CT_TableRow_State::Type,
         "InitializeElement\nFinishAttributes\nGettcBuilder\nGettcBuilder\nFinishChildren\n", 0, {"GettcBuilder"}},
        {"style list: default, then three styles",
         "<tblStyleLst def='{A}'><tblStyle styleId='{A}' styleName='One'/><tblStyle/><tblStyle/></tblStyleLst>",
         CT_TableStyleList_State::Type,
         ("InitializeElement\nset_def_Attribute \"{A}\"\nFinishAttributes\nGettblStyleBuilder\nInitializeElement\n"
          "set_styleId_Attribute \"{A}\"\nset_styleName_Attribute \"One\"\nFinishAttributes\nFinishChildren\n"
          "GettblStyleBuilder\n" + part + "GettblStyleBuilder\n" + part + "FinishChildren\n").c_str(), 0, {}},
        {"part styles in document order, each a part style",
         "<tblStyle><firstRow><tcTxStyle b='on'/></firstRow><wholeTbl><tcStyle><tcBdr><left><lnRef idx='1'/></left>"
         "</tcBdr></tcStyle></wholeTbl></tblStyle>",
         CT_TableStyle_State::Type,
         "InitializeElement\nFinishAttributes\nGetfirstRowBuilder\nInitializeElement\nFinishAttributes\n"
         "GettcTxStyleBuilder\nInitializeElement\nset_b_Attribute on\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\nGetwholeTblBuilder\nInitializeElement\nFinishAttributes\nGettcStyleBuilder\n"
         "InitializeElement\nFinishAttributes\nGettcBdrBuilder\nInitializeElement\nFinishAttributes\nGetleftBuilder\n"
         "InitializeElement\nFinishAttributes\nGetlnRefBuilder\nInitializeElement\nset_idx_Attribute 1\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\nFinishChildren\nFinishChildren\nFinishChildren\n"
         "FinishChildren\n", 0, {}},
        {"text style: bold as an on-off-style value; 'l' is none", "<tcTxStyle i='def' b='l'/>",
         CT_TableStyleTextStyle_State::Type, "InitializeElement\n", 1, {}},
    });
}

// Covers identifiers, links, locks and graphic data. The id of a hyperlink is matched by
// namespace: r:id and rel:id both count since both prefixes stand for the relationships namespace,
// while a bare id is ignored. The embed of a sound is matched by its local name alone and is
// accepted under 'urn:o'. Content of graphicData that the binding does not know is offered once,
// under its qualified name, and what lies inside is not reported: the tbl in c:chart gives no
// call, the one beside it does.
TEST(DmlReading, DrawingObjectProperties)
{
    // The same namespace is bound to two prefixes, r here and rel in the next string, so that the
    // cases can show that the prefix itself does not matter.
    const std::string rel = " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'";
    const std::string rel2 = " xmlns:rel='http://schemas.openxmlformats.org/officeDocument/2006/relationships'";
    // Three links in one fragment. The first has both r:id='rId2' and id='x', of which only rId2
    // is delivered; the second has its id under rel; the third has just a bare id, so its builder
    // gets no setter. The string is named because the case holds only a pointer to its characters.
    const std::string link1 = "<cNvPr id='4294967295' name='Picture 1' hidden='1'" + rel +
                              "><hlinkClick r:id='rId2' id='x' tooltip='t' history='0'><snd r:embed='rId3' "
                              "name='s' builtIn='1'><x/></snd></hlinkClick><hlinkHover" + rel2 +
                              " rel:id='rId4'/><hlinkHover id='rId5'/></cNvPr>";
    const std::string sound = "<snd xmlns:o='urn:o' o:embed='rId1'/>";
    // The id 4294967295 has all 32 bits set and reaches the signed setter as -1; 'x1' gives 0
    // without an exception. On the connector ends the two numbers are read differently: id='-3'
    // gives -3, but idx='-1' gives 0. With hidden='maybe' the id and the name have been delivered
    // before the exception. Picture locks are written noCrop, noChangeAspect, noGrp and expected
    // in the opposite order, and the connector's noGrp likewise comes before noChangeShapeType.
    RunCases({
        {"id above the signed range: the same bits; a relationship id by prefix or by namespace, never unprefixed",
         link1.c_str(), CT_NonVisualDrawingProps_State::Type,
         "InitializeElement\nset_id_Attribute -1\nset_name_Attribute \"Picture 1\"\nset_hidden_Attribute 1\n"
         "FinishAttributes\nGethlinkClickBuilder\nInitializeElement\nset_r_id_Attribute \"rId2\"\n"
         "set_tooltip_Attribute \"t\"\nset_history_Attribute 0\nFinishAttributes\nGetsndBuilder\nInitializeElement\n"
         "set_embed_Attribute \"rId3\"\nset_name_Attribute \"s\"\nset_builtIn_Attribute 1\nFinishAttributes\n"
         "FinishChildren\nFinishChildren\nGethlinkHoverBuilder\nInitializeElement\nset_r_id_Attribute \"rId4\"\n"
         "FinishAttributes\nFinishChildren\nGethlinkHoverBuilder\nInitializeElement\nFinishAttributes\n"
         "FinishChildren\nFinishChildren\n", 0, {}},
        {"an id that is no number gives 0", "<docPr id='x1'/>", CT_NonVisualDrawingProps_State::Type,
         "InitializeElement\nset_id_Attribute 0\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"a hidden flag that is no flag ends the part", "<cNvPr id='1' name='n' hidden='maybe'/>",
         CT_NonVisualDrawingProps_State::Type, "InitializeElement\nset_id_Attribute 1\nset_name_Attribute \"n\"\n", 1,
         {}},
        {"a sound's embed under any prefix", sound.c_str(), CT_EmbeddedWAVAudioFile_State::Type,
         "InitializeElement\nset_embed_Attribute \"rId1\"\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"locks: each flag in its type's order",
         "<picLocks noCrop='1' noChangeAspect='1' noGrp='0'/>", CT_PictureLocking_State::Type,
         "InitializeElement\nset_noGrp_Attribute 0\nset_noChangeAspect_Attribute 1\nset_noCrop_Attribute 1\n"
         "FinishAttributes\nFinishChildren\n", 0, {}},
        {"group locks and connector locks",
         "<cNvCxnSpPr><cxnSpLocks noChangeShapeType='1' noGrp='1'/><stCxn id='-3' idx='4'/><endCxn idx='-1'/>"
         "</cNvCxnSpPr>",
         CT_NonVisualConnectorProperties_State::Type,
         "InitializeElement\nFinishAttributes\nGetcxnSpLocksBuilder\nInitializeElement\nset_noGrp_Attribute 1\n"
         "set_noChangeShapeType_Attribute 1\nFinishAttributes\nFinishChildren\nGetstCxnBuilder\nInitializeElement\n"
         "set_id_Attribute -3\nset_idx_Attribute 4\nFinishAttributes\nFinishChildren\nGetendCxnBuilder\n"
         "InitializeElement\nset_idx_Attribute 0\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"graphic data: a table read, other content offered whole",
         "<graphic><graphicData uri='urn:t'><c:chart xmlns:c='urn:c'><tbl/></c:chart><tbl/></graphicData></graphic>",
         CT_GraphicalObject_State::Type,
         "InitializeElement\nFinishAttributes\nGetgraphicDataBuilder\nInitializeElement\nset_uri_Attribute \"urn:t\"\n"
         "FinishAttributes\nGetUnknownChildNode c:chart\nGettblBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\n"
         "FinishChildren\n", 0, {}},
        {"group shape properties: both fills in document order", "<grpSpPr bwMode='gray'><solidFill/><noFill/></grpSpPr>",
         CT_GroupShapeProperties_State::Type,
         "InitializeElement\nset_bwMode_Attribute gray\nFinishAttributes\nGetsolidFillBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nGetnoFillBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n", 0, {}},
        {"a bad black-and-white mode ends the part", "<grpSpPr bwMode='grey'/>", CT_GroupShapeProperties_State::Type,
         "InitializeElement\n", 1, {}},
    });
}

// Attributes and children are found by local name, so q:rot and q:scene3d in the namespace 'urn:q'
// are read like their DrawingML namesakes. An element with an unknown name is skipped with all its
// content, and a scene3d inside it is not picked up. The autofit choices do not exclude each
// other: three in a row give three builders. When the body properties are refused, their rot and
// scene are dropped and the paragraph after them is still read.
TEST(DmlReading, TextBodyProperties)
{
    // The first case is written wrap, anchor, lIns, vert, rot, compatLnSpc, numCol and comes out
    // as rot, vert, wrap, lIns, numCol, anchor, compatLnSpc; the inset '0.1in' gives 91440. The
    // noAutofit marker drops its attribute and its child y, but its text t is passed to Contents.
    // Words are matched with their case: wrap='Square' throws after rot 1. An anchor that is
    // present but empty also throws, so an empty value is not treated as a missing attribute.
    RunCases({
        {"attributes in table order whatever the markup order; insets as measures",
         "<bodyPr wrap='none' anchor='ctr' lIns='0.1in' vert='vert270' rot='60000' compatLnSpc='1' numCol='2'/>",
         CT_TextBodyProperties_State::Type,
         "InitializeElement\nset_rot_Attribute 60000\nset_vert_Attribute vert270\nset_wrap_Attribute none\n"
         "set_lIns_Attribute 91440\nset_numCol_Attribute 2\nset_anchor_Attribute ctr\nset_compatLnSpc_Attribute 1\n"
         "FinishAttributes\nFinishChildren\n", 0, {}},
        {"autofit modes all delivered in document order; markers skip their children, text reaches Contents",
         "<bodyPr><normAutofit lnSpcReduction='20000' fontScale='62500'><x/></normAutofit>"
         "<noAutofit a='1'><y><z/></y>t</noAutofit><spAutoFit/><unknown><scene3d/></unknown></bodyPr>",
         CT_TextBodyProperties_State::Type,
         "InitializeElement\nFinishAttributes\nGetnormAutofitBuilder\nInitializeElement\n"
         "set_fontScale_Attribute 62500\nset_lnSpcReduction_Attribute 20000\nFinishAttributes\nFinishChildren\n"
         "GetnoAutofitBuilder\nInitializeElement\nFinishAttributes\nContents \"t\"\nFinishChildren\n"
         "GetspAutoFitBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"names matched by their local name: a prefixed rot, a scene of another namespace",
         "<bodyPr xmlns:q='urn:q' q:rot='5'><q:scene3d/><flatTx z='1'/><sp3d/><extLst/></bodyPr>",
         CT_TextBodyProperties_State::Type,
         "InitializeElement\nset_rot_Attribute 5\nFinishAttributes\nGetscene3dBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nGetflatTxBuilder\nInitializeElement\nset_z_Attribute 1\nFinishAttributes\n"
         "FinishChildren\nGetsp3dBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nGetextLstBuilder\n"
         "InitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"no builder: nothing reported, the subtree skipped, the text body goes on",
         "<txBody><bodyPr rot='1'><scene3d/></bodyPr><p/></txBody>", CT_TextBody_State::Type,
         "InitializeElement\nFinishAttributes\nGetbodyPrBuilder\nGetpBuilder\nInitializeElement\nFinishAttributes\n"
         "FinishChildren\nFinishChildren\n", 0, {"GetbodyPrBuilder"}},
        {"a wrapping kind of another case ends the part", "<bodyPr rot='1' wrap='Square'/>",
         CT_TextBodyProperties_State::Type, "InitializeElement\nset_rot_Attribute 1\n", 1, {}},
        {"a vertical kind that is no value ends the part", "<bodyPr vert='vertical'/>",
         CT_TextBodyProperties_State::Type, "InitializeElement\n", 1, {}},
        {"an empty anchor ends the part", "<bodyPr anchor=''/>", CT_TextBodyProperties_State::Type,
         "InitializeElement\n", 1, {}},
    });
}

// Run properties have the longest attribute table used here, and the two attribute cases together
// fix the relative order of its entries. Sizes are not checked for range, so sz='-5' passes. Fonts
// go to four getters, latin, ea, cs and sym, which share the same attributes. The underline
// markers uLnTx and uFillTx stand for a choice by being there and take neither attributes nor
// children, while uLn and uFill carry real content. An rtl child is not known to this type and is
// skipped.
TEST(DmlReading, CharacterPropertiesAndFonts)
{
    // The smart tag id 4294967295 stays 4294967295, because its setter takes an unsigned number. A
    // panose text gives up to eight digits: '020b' becomes 020B, and '020B0604020202020204' is cut
    // to 020B0604, the same value as the eight-digit one. The text 'Z' gives 0000 and no
    // exception, unlike a bad word: u='double' and u='Sng' both throw, the second after sz 1. When
    // rPr is refused its font is lost, yet the run goes on and delivers its text x.
    RunCases({
        {"attributes in table order whatever the markup order",
         "<rPr cap='small' u='sng' b='1' sz='1800' strike='noStrike' lang='en-US'/>",
         CT_TextCharacterProperties_State::Type,
         "InitializeElement\nset_lang_Attribute \"en-US\"\nset_sz_Attribute 1800\nset_b_Attribute 1\n"
         "set_u_Attribute sng\nset_strike_Attribute noStrike\nset_cap_Attribute small\nFinishAttributes\n"
         "FinishChildren\n", 0, {}},
        {"the last underline kind; numbers without a range check; the smart tag id unsigned",
         "<rPr u='wavyDbl' sz='-5' kern='1200' spc='-100' baseline='30000' smtId='4294967295' bmk='b1' "
         "kumimoji='0' altLang='ja-JP' noProof='1' dirty='0' err='1' smtClean='0' normalizeH='1' i='0'/>",
         CT_TextCharacterProperties_State::Type,
         "InitializeElement\nset_kumimoji_Attribute 0\nset_altLang_Attribute \"ja-JP\"\nset_sz_Attribute -5\n"
         "set_i_Attribute 0\nset_u_Attribute wavyDbl\nset_kern_Attribute 1200\nset_spc_Attribute -100\n"
         "set_normalizeH_Attribute 1\nset_baseline_Attribute 30000\nset_noProof_Attribute 1\n"
         "set_dirty_Attribute 0\nset_err_Attribute 1\nset_smtClean_Attribute 0\n"
         "set_smtId_Attribute 4294967295\nset_bmk_Attribute \"b1\"\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"the choice not enforced: both fills; fonts to their own getters; rtl and unknown children skipped",
         "<rPr><solidFill/><noFill/><rtl val='1'/><latin typeface='Arial' pitchFamily='34' charset='0'/>"
         "<ea typeface='MS Gothic'/><cs typeface='Mangal'/><sym typeface='Symbol'/><effectLst/><highlight/>"
         "<uLnTx/><uLn/><uFillTx/><uFill><solidFill/></uFill><hlinkMouseOver/><hlinkClick/><ln/><extLst/></rPr>",
         CT_TextCharacterProperties_State::Type,
         "InitializeElement\nFinishAttributes\nGetsolidFillBuilder\nInitializeElement\nFinishAttributes\n"
         "FinishChildren\nGetnoFillBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetlatinBuilder\nInitializeElement\nset_typeface_Attribute \"Arial\"\nset_pitchFamily_Attribute 34\n"
         "set_charset_Attribute 0\nFinishAttributes\nFinishChildren\nGeteaBuilder\nInitializeElement\n"
         "set_typeface_Attribute \"MS Gothic\"\nFinishAttributes\nFinishChildren\nGetcsBuilder\n"
         "InitializeElement\nset_typeface_Attribute \"Mangal\"\nFinishAttributes\nFinishChildren\n"
         "GetsymBuilder\nInitializeElement\nset_typeface_Attribute \"Symbol\"\nFinishAttributes\n"
         "FinishChildren\nGeteffectLstBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GethighlightBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nGetuLnTxBuilder\n"
         "InitializeElement\nFinishAttributes\nFinishChildren\nGetuLnBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nGetuFillTxBuilder\nInitializeElement\nFinishAttributes\n"
         "FinishChildren\nGetuFillBuilder\nInitializeElement\nFinishAttributes\nGetsolidFillBuilder\n"
         "InitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\nGethlinkMouseOverBuilder\n"
         "InitializeElement\nFinishAttributes\nFinishChildren\nGethlinkClickBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nGetlnBuilder\nInitializeElement\nFinishAttributes\n"
         "FinishChildren\nGetextLstBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n", 0, {}},
        {"underline markers ignore attributes and skip children",
         "<rPr><uLnTx a='1'><x><y/></x></uLnTx><uFillTx b='2'><solidFill/></uFillTx></rPr>",
         CT_TextCharacterProperties_State::Type,
         "InitializeElement\nFinishAttributes\nGetuLnTxBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetuFillTxBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"panose of 4, 8 and 20 digits (the first eight count), and not hexadecimal",
         "<rPr><latin panose='020b'/><ea panose='020B0604'/><cs panose='020B0604020202020204'/>"
         "<sym panose='Z'/></rPr>",
         CT_TextCharacterProperties_State::Type, "InitializeElement\nFinishAttributes\nGetlatinBuilder\nInitializeElement\nset_panose_Attribute 020B\n"
         "FinishAttributes\nFinishChildren\nGeteaBuilder\nInitializeElement\nset_panose_Attribute 020B0604\n"
         "FinishAttributes\nFinishChildren\nGetcsBuilder\nInitializeElement\nset_panose_Attribute 020B0604\n"
         "FinishAttributes\nFinishChildren\nGetsymBuilder\nInitializeElement\nset_panose_Attribute 0000\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"the name of double underline is dbl", "<rPr u='double'/>", CT_TextCharacterProperties_State::Type,
         "InitializeElement\n", 1, {}},
        {"an underline kind of another case", "<rPr sz='1' u='Sng'/>", CT_TextCharacterProperties_State::Type,
         "InitializeElement\nset_sz_Attribute 1\n", 1, {}},
        {"a bold that is no boolean", "<rPr b='yes'/>", CT_TextCharacterProperties_State::Type,
         "InitializeElement\n", 1, {}},
        {"no builder: nothing reported", "<r><rPr sz='1'><latin typeface='A'/></rPr><t>x</t></r>",
         CT_RegularTextRun_State::Type,
         "InitializeElement\nFinishAttributes\nGetrPrBuilder\nSet_t_Leaf \"x\"\nFinishChildren\n", 0,
         {"GetrPrBuilder"}},
    });
}

// A paragraph passes its parts on as they come, so properties written after the runs arrive after
// them. A builder that needs them first has to wait for FinishChildren. Bullets show three shapes
// of child: markers such as buClrTx and buNone, whose attributes and children are ignored, size
// leaves, which go to the paragraph properties' own builder, and elements such as buFont,
// buAutoNum and buChar with their own builder. None of the alternatives shuts out another.
TEST(DmlReading, ParagraphsSpacingTabsAndBullets)
{
    // A field with two t elements gives two leaf calls, "1" and "2"; one t that is split by a
    // comment, 1 and 2, gives a single "12". The buSzPct without val gives no call, while the
    // buChar without char still gets its builder and only lacks the setter. The bullet character
    // 8226 is 2022 in hexadecimal and shown as an escape in the journal. A tab's pos is converted
    // before algn, so pos 1 is delivered before algn='left' throws. For the paragraph likewise lvl
    // 1 comes before algn='center'.
    RunCases({
        {"runs, breaks and fields in document order; properties after the runs still delivered",
         "<p><r><t>a</t></r><br><rPr sz='1'/></br><r/><fld id='{1}' type='slidenum'><t>1</t><t>2</t></fld>"
         "<pPr lvl='1'/><endParaRPr lang='x'/></p>",
         CT_TextParagraph_State::Type, "InitializeElement\nFinishAttributes\nGetrBuilder\nInitializeElement\nFinishAttributes\n"
         "Set_t_Leaf \"a\"\nFinishChildren\nGetbrBuilder\nInitializeElement\nFinishAttributes\nGetrPrBuilder\n"
         "InitializeElement\nset_sz_Attribute 1\nFinishAttributes\nFinishChildren\nFinishChildren\n"
         "GetrBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nGetfldBuilder\nInitializeElement\n"
         "set_id_Attribute \"{1}\"\nset_type_Attribute \"slidenum\"\nFinishAttributes\nSet_t_Leaf \"1\"\n"
         "Set_t_Leaf \"2\"\nFinishChildren\nGetpPrBuilder\nInitializeElement\nset_lvl_Attribute 1\n"
         "FinishAttributes\nFinishChildren\nGetendParaRPrBuilder\nInitializeElement\n"
         "set_lang_Attribute \"x\"\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"paragraph attributes in table order; alignment and font alignment by value",
         "<pPr fontAlgn='base' algn='ctr' hangingPunct='1' marL='457200' indent='-342900' lvl='2' defTabSz='1in' "
         "rtl='0' marR='0' eaLnBrk='1' latinLnBrk='0'/>",
         CT_TextParagraphProperties_State::Type, "InitializeElement\nset_marL_Attribute 457200\nset_marR_Attribute 0\nset_lvl_Attribute 2\n"
         "set_indent_Attribute -342900\nset_algn_Attribute ctr\nset_defTabSz_Attribute 914400\n"
         "set_rtl_Attribute 0\nset_eaLnBrk_Attribute 1\nset_fontAlgn_Attribute base\n"
         "set_latinLnBrk_Attribute 0\nset_hangingPunct_Attribute 1\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"bullets: markers, leaves with and without val, font, character, number, picture; spacing leaves both",
         "<pPr><lnSpc><spcPct val='90000'/><spcPts val='1200'/></lnSpc><spcBef><spcPts/></spcBef>"
         "<spcAft><spcPct val='50%'/></spcAft><buClrTx x='1'><y/></buClrTx><buClr><schemeClr val='tx1'/></buClr>"
         "<buSzTx/><buSzPct val='75000'/><buSzPct/><buSzPts val='1200'/><buFontTx/><buFont typeface='Wingdings'/>"
         "<buNone><z/></buNone><buAutoNum type='arabicPeriod' startAt='3'/><buChar char='&#8226;'/>"
         "<buChar char='-&gt;'/><buChar/><buBlip/><tabLst/><defRPr sz='1'/><extLst/></pPr>",
         CT_TextParagraphProperties_State::Type, "InitializeElement\nFinishAttributes\nGetlnSpcBuilder\nInitializeElement\nFinishAttributes\n"
         "Set_spcPct_Leaf 90000\nSet_spcPts_Leaf 1200\nFinishChildren\nGetspcBefBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nGetspcAftBuilder\nInitializeElement\nFinishAttributes\n"
         "Set_spcPct_Leaf 50000\nFinishChildren\nGetbuClrTxBuilder\nInitializeElement\nFinishAttributes\n"
         "FinishChildren\nGetbuClrBuilder\nInitializeElement\nFinishAttributes\nGetschemeClrBuilder\n"
         "InitializeElement\nset_val_Attribute tx1\nFinishAttributes\nFinishChildren\nFinishChildren\n"
         "GetbuSzTxBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nSet_buSzPct_Leaf 75000\n"
         "Set_buSzPts_Leaf 1200\nGetbuFontTxBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetbuFontBuilder\nInitializeElement\nset_typeface_Attribute \"Wingdings\"\nFinishAttributes\n"
         "FinishChildren\nGetbuNoneBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "GetbuAutoNumBuilder\nInitializeElement\nset_type_Attribute arabicPeriod\nset_startAt_Attribute 3\n"
         "FinishAttributes\nFinishChildren\nGetbuCharBuilder\nInitializeElement\n"
         "set_char_Attribute \"\\u2022\"\nFinishAttributes\nFinishChildren\nGetbuCharBuilder\n"
         "InitializeElement\nset_char_Attribute \"->\"\nFinishAttributes\nFinishChildren\nGetbuCharBuilder\n"
         "InitializeElement\nFinishAttributes\nFinishChildren\nGetbuBlipBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nGettabLstBuilder\nInitializeElement\nFinishAttributes\n"
         "FinishChildren\nGetdefRPrBuilder\nInitializeElement\nset_sz_Attribute 1\nFinishAttributes\n"
         "FinishChildren\nGetextLstBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n", 0, {}},
        {"tab stops: a child skipped, position and alignment still delivered",
         "<tabLst><tab algn='dec' pos='914400'><x/></tab><tab pos='1in'/></tabLst>", CT_TextTabStopList_State::Type,
         "InitializeElement\nFinishAttributes\nGettabBuilder\nInitializeElement\nset_pos_Attribute 914400\n"
         "set_algn_Attribute dec\nFinishAttributes\nFinishChildren\nGettabBuilder\nInitializeElement\n"
         "set_pos_Attribute 914400\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"a field's split text joined once, an empty one delivered empty",
         "<fld id='x' type='datetime1'><rPr/><pPr/><t>1<!-- c -->2</t><t/></fld>", CT_TextField_State::Type, "InitializeElement\nset_id_Attribute \"x\"\nset_type_Attribute \"datetime1\"\nFinishAttributes\n"
         "GetrPrBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nGetpPrBuilder\n"
         "InitializeElement\nFinishAttributes\nFinishChildren\nSet_t_Leaf \"12\"\nSet_t_Leaf \"\"\n"
         "FinishChildren\n", 0,
         {}},
        {"alignment by its long name ends the part", "<pPr lvl='1' algn='center'/>",
         CT_TextParagraphProperties_State::Type, "InitializeElement\nset_lvl_Attribute 1\n", 1, {}},
        {"a font alignment that is no value", "<pPr fontAlgn='middle'/>", CT_TextParagraphProperties_State::Type,
         "InitializeElement\n", 1, {}},
        {"a tab alignment by its long name", "<tab pos='1' algn='left'/>", CT_TextTabStop_State::Type,
         "InitializeElement\nset_pos_Attribute 1\n", 1, {}},
        {"a right-to-left flag that is no boolean", "<pPr rtl='2'/>", CT_TextParagraphProperties_State::Type,
         "InitializeElement\n", 1, {}},
    });
}

// The nine levels and defPPr each have a getter of their own, so a builder learns the level from
// the call and not from a value. Levels are not sorted or merged: lvl2pPr comes first because it
// is written first, and the second lvl1pPr asks the getter again. A builder that collects levels
// must therefore expect a repeat.
TEST(DmlReading, ListStyles)
{
    // The name lvl10pPr matches no level and is skipped with its algn, while lvl9pPr after it is
    // read. The second case shows that refusing a builder also spares the subtree its conversion:
    // algn='bad' would throw if the level were read, but with the list style refused the expected
    // code is 0 and the text body closes normally.
    RunCases({
        {"levels to their own getters in document order, a repeat asked again, a tenth level skipped",
         "<lstStyle><lvl2pPr marL='1'/><defPPr/><lvl1pPr/><lvl1pPr algn='r'/><lvl10pPr algn='l'/><lvl9pPr/>"
         "<extLst/></lstStyle>",
         CT_TextListStyle_State::Type, "InitializeElement\nFinishAttributes\nGetlvl2pPrBuilder\nInitializeElement\nset_marL_Attribute 1\n"
         "FinishAttributes\nFinishChildren\nGetdefPPrBuilder\nInitializeElement\nFinishAttributes\n"
         "FinishChildren\nGetlvl1pPrBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\n"
         "Getlvl1pPrBuilder\nInitializeElement\nset_algn_Attribute r\nFinishAttributes\nFinishChildren\n"
         "Getlvl9pPrBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nGetextLstBuilder\n"
         "InitializeElement\nFinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
        {"no builder: every level skipped, nothing reported",
         "<txBody><bodyPr/><lstStyle><lvl1pPr algn='bad'/></lstStyle></txBody>", CT_TextBody_State::Type,
         "InitializeElement\nFinishAttributes\nGetbodyPrBuilder\nInitializeElement\nFinishAttributes\n"
         "FinishChildren\nGetlstStyleBuilder\nFinishChildren\n", 0, {"GetlstStyleBuilder"}},
    });
}

// Collects shapes of element that the other tests touch only in passing. Handle limits are text,
// because a guide name and a number are both allowed there; the tile's alignment is an enumeration
// and is checked. Vectors and tiles have no children, so whatever stands inside them is dropped
// without an exception. A themeable line style accepts both a reference and a full line and hands
// over both, in the order in which they stand.
TEST(DmlReading, TransformsTilesHandlesAndLineStyles)
{
    // Angles count 60000 to a degree, so the quarter turn is 90 * 60000 = 5400000; it is delivered
    // as that number. The tile is written algn, flip and expected as flip xy, algn br. With
    // algn='center' it throws directly after InitializeElement, since the value's name is ctr. For
    // the handle minX='adj1' and maxX='100000' both arrive in quotes, as do the coordinates '0' of
    // its position. The line style gives idx 1 from lnRef and then w 2 from ln.
    RunCases({
        {"a quarter turn and a flip, then the children in document order",
         "<xfrm flipH='1' rot='5400000'><ext cx='1' cy='2'/><off x='3' y='4'/></xfrm>", CT_Transform2D_State::Type,
         "InitializeElement\nset_rot_Attribute 5400000\nset_flipH_Attribute 1\nFinishAttributes\nGetextBuilder\n"
         "InitializeElement\nset_cx_Attribute 1\nset_cy_Attribute 2\nFinishAttributes\nFinishChildren\n"
         "GetoffBuilder\nInitializeElement\nset_x_Attribute 3\nset_y_Attribute 4\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n", 0, {}},
        {"a tile flipped both ways at the bottom right; its children skipped",
         "<tile algn='br' flip='xy'><x/></tile>", CT_TileInfoProperties_State::Type,
         "InitializeElement\nset_flip_Attribute xy\nset_algn_Attribute br\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"a tile aligned by a long name", "<tile algn='center'/>", CT_TileInfoProperties_State::Type,
         "InitializeElement\n", 1, {}},
        {"a handle's limits stay text, a guide name and a number alike",
         "<ahXY minX='adj1' maxX='100000'><pos x='0' y='0'/></ahXY>", CT_XYAdjustHandle_State::Type, "InitializeElement\nset_minX_Attribute \"adj1\"\nset_maxX_Attribute \"100000\"\nFinishAttributes\n"
         "GetposBuilder\nInitializeElement\nset_x_Attribute \"0\"\nset_y_Attribute \"0\"\nFinishAttributes\n"
         "FinishChildren\nFinishChildren\n", 0, {}},
        {"a vector's children skipped", "<norm dz='1'><x><y/></x></norm>", CT_Vector3D_State::Type,
         "InitializeElement\nset_dz_Attribute 1\nFinishAttributes\nFinishChildren\n", 0, {}},
        {"a themeable line style: the choice not enforced",
         "<left><lnRef idx='1'/><ln w='2'/></left>", CT_ThemeableLineStyle_State::Type, "InitializeElement\nFinishAttributes\nGetlnRefBuilder\nInitializeElement\nset_idx_Attribute 1\n"
         "FinishAttributes\nFinishChildren\nGetlnBuilder\nInitializeElement\nset_w_Attribute 2\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n", 0, {}},
    });
}

// Does not use RunCases, because here the state above the document element is under test and not a
// single type. It reports one getter call for a document element named theme and nothing for
// another one, even if that element has children that a theme could have.
TEST(DmlReading, ThemeRoot)
{
    // The fragments use the prefix a and declare it themselves, as there is no step here that adds
    // a namespace.
    const std::string ns = std::string(" xmlns:a='") + dmltest::MainNs() + "'";
    struct Case
    {
        const char* what;
        std::string xml;
        // Starts with GetthemeBuilder, the call on the root builder, where the journals of the
        // other tests start with the InitializeElement of the element itself.
        const char* journal;
        // Filled only in the last case: the getter call stays in the journal, and the scheme below
        // the theme leaves no trace.
        std::vector<std::string> refused;
    } cases[] = {
        {"the theme element", "<a:theme" + ns + " name='T'/>",
         "GetthemeBuilder\nInitializeElement\nset_name_Attribute \"T\"\nFinishAttributes\nFinishChildren\n", {}},
        {"another document element delivers nothing",
         "<a:styleSheet" + ns + " name='T'><a:themeElements/></a:styleSheet>", "", {}},
        {"a theme builder that is null skips the subtree",
         "<a:theme" + ns + "><a:themeElements><a:clrScheme name='x'/></a:themeElements></a:theme>",
         "GetthemeBuilder\n", {"GetthemeBuilder"}},
    };
    for (const Case& c : cases)
    {
        EchoContext context;
        // Has to come before the read, which asks for the theme builder as soon as it meets the
        // document element.
        context.refusedGetters.insert(c.refused.begin(), c.refused.end());
        EchoTree root;
        theme_State* state = new theme_State(nullptr, nullptr);
        // The recording builder writes to context and root, so both are declared in the loop
        // before it and outlive the read.
        state->SetBuilder(static_cast<itheme_Builder*>(EchoNew_theme(context, root)));
        // Called without a try block, since no case expects an exception; an unexpected one fails
        // the test.
        ReadXmlPart(new XmlMemorySource(c.xml.data(), c.xml.size()), state);
        EXPECT_EQ(c.journal, context.journal) << c.what;
        // For the refused theme as well as for the unknown element, the builder set on the root
        // state must have been released when reading ends.
        EXPECT_EQ(0, context.liveBuilders) << c.what;
    }
}

}  // namespace dml_reading_test

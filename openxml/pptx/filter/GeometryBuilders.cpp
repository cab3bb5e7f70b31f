/*
 * Reads a shape's geometry, preset or custom, into the model. A preset shape is stored as its
 * index in a fixed table, together with an optional list of adjustment guides. Custom geometry
 * collects guide lists, a text rectangle and paths, each path being a sequence of drawing commands
 * in document order. Most builders gather their values in a member of their own, check that the
 * required ones have come and only then add the result to the list or geometry above them, so an
 * incomplete guide, point or command is not added.
 */
#include "openxml/pptx/filter/GeometryBuilders.h"

#include "foundation/base/CsException.h"
#include "openxml/pptx/filter/GuideFormula.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;

namespace {

// A short name for the scope of the shape constants, which the table below and the name lookup
// both use.
typedef DM::ST_ShapeType ST;

// The preset shapes by their model number.
const ST::Values kPresetShapesByCode[kPresetGeometryCount] = {
    ST::smileyFace, ST::chord, ST::rtTriangle, ST::curvedConnector4, ST::accentCallout2, ST::accentCallout3,
    ST::mathEqual, ST::leftRightRibbon, ST::bentArrow, ST::corner, ST::leftRightArrowCallout, ST::actionButtonHome,
    ST::upDownArrowCallout, ST::chartStar, ST::flowChartManualInput, ST::actionButtonBackPrevious,
    ST::flowChartMagneticDrum, ST::straightConnector1, ST::mathNotEqual, ST::rightBrace, ST::plaqueTabs, ST::gear6,
    ST::curvedUpArrow, ST::accentCallout1, ST::decagon, ST::verticalScroll, ST::cube, ST::triangle, ST::bevel,
    ST::leftUpArrow, ST::rightArrowCallout, ST::wave, ST::irregularSeal2, ST::notchedRightArrow, ST::irregularSeal1,
    ST::cloudCallout, ST::flowChartSummingJunction, ST::mathMultiply, ST::round2DiagRect, ST::doubleWave,
    ST::rightBracket, ST::flowChartDecision, ST::actionButtonEnd, ST::flowChartDocument, ST::downArrow,
    ST::flowChartManualOperation, ST::callout3, ST::flowChartPunchedCard, ST::rightArrow, ST::upDownArrow,
    ST::flowChartOr, ST::chevron, ST::mathMinus, ST::quadArrowCallout, ST::gear9, ST::lightningBolt,
    ST::ellipseRibbon, ST::actionButtonForwardNext, ST::arc, ST::stripedRightArrow, ST::ribbon, ST::heptagon,
    ST::star16, ST::star10, ST::accentBorderCallout2, ST::star12, ST::sun, ST::curvedConnector2, ST::curvedConnector3,
    ST::parallelogram, ST::curvedConnector5, ST::moon, ST::teardrop, ST::lineInv, ST::flowChartMultidocument,
    ST::flowChartExtract, ST::funnel, ST::callout1, ST::callout2, ST::star4, ST::actionButtonSound, ST::swooshArrow,
    ST::round1Rect, ST::leftArrow, ST::flowChartOffpageConnector, ST::upArrow, ST::snip1Rect, ST::cornerTabs,
    ST::rect, ST::curvedLeftArrow, ST::snip2DiagRect, ST::nonIsoscelesTrapezoid, ST::squareTabs, ST::diagStripe,
    ST::flowChartCollate, ST::plus, ST::hexagon, ST::flowChartMerge, ST::leftRightUpArrow,
    ST::actionButtonInformation, ST::chartX, ST::flowChartInputOutput, ST::snip2SameRect, ST::round2SameRect,
    ST::blockArc, ST::leftArrowCallout, ST::actionButtonBeginning, ST::flowChartConnector, ST::pentagon, ST::ellipse,
    ST::cloud, ST::flowChartMagneticTape, ST::snipRoundRect, ST::actionButtonHelp, ST::flowChartDelay, ST::star32,
    ST::ellipseRibbon2, ST::bracePair, ST::flowChartOfflineStorage, ST::leftCircularArrow, ST::leftRightArrow,
    ST::mathDivide, ST::frame, ST::bentUpArrow, ST::diamond, ST::downArrowCallout, ST::bracketPair,
    ST::wedgeEllipseCallout, ST::foldedCorner, ST::flowChartMagneticDisk, ST::star24, ST::line,
    ST::flowChartTerminator, ST::pieWedge, ST::bentConnector5, ST::leftRightCircularArrow, ST::leftBrace,
    ST::flowChartInternalStorage, ST::actionButtonBlank, ST::star5, ST::donut, ST::star7, ST::star6, ST::can,
    ST::leftBracket, ST::trapezoid, ST::curvedRightArrow, ST::horizontalScroll, ST::upArrowCallout, ST::star8,
    ST::circularArrow, ST::heart, ST::wedgeRoundRectCallout, ST::pie, ST::homePlate, ST::flowChartSort,
    ST::borderCallout1, ST::borderCallout2, ST::borderCallout3, ST::dodecagon, ST::noSmoking,
    ST::actionButtonDocument, ST::actionButtonMovie, ST::mathPlus, ST::halfFrame, ST::flowChartDisplay, ST::roundRect,
    ST::wedgeRectCallout, ST::chartPlus, ST::uturnArrow, ST::flowChartPredefinedProcess, ST::octagon,
    ST::flowChartProcess, ST::flowChartAlternateProcess, ST::curvedDownArrow, ST::accentBorderCallout1,
    ST::bentConnector2, ST::bentConnector3, ST::bentConnector4, ST::quadArrow, ST::actionButtonReturn,
    ST::flowChartPunchedTape, ST::accentBorderCallout3, ST::flowChartOnlineStorage, ST::flowChartPreparation,
    ST::ribbon2, ST::plaque,
};

} // namespace

// Searches the table for the shape and returns its index as the code: smileyFace gives 0, chord 1,
// rtTriangle 2. The order of the table therefore defines the codes, and inserting or moving an
// entry would change the code of every shape it shifts.
uint32_t PresetGeometryCode(DM::ST_ShapeType::Values value)
{
    for (uint32_t code = 0; code < kPresetGeometryCount; ++code)
        if (kPresetShapesByCode[code] == value)
            return code;
    // Reached when the table has no entry for the value; no code is reserved for an unknown shape.
    throw CsException(-1);
}

// The reverse of PresetGeometryCode: the code picks the table entry, and that enum value picks the
// schema's string. Code 1 leads to chord and its name. A code at or past kPresetGeometryCount
// gives null, which callers have to expect.
const wchar_t* PresetGeometryName(uint32_t code)
{
    return code < kPresetGeometryCount ? ST::Strings[kPresetShapesByCode[code]] : nullptr;
}

void CT_PresetGeometry2D_Builder::set_prst_Attribute(DM::ST_ShapeType::Values value)
{
    m_geometry.prst = PresetGeometryCode(value);
    // Codes start at 0, so the last valid one is one less than the count.
    PptxTypesRangeChecker::Check<uint32_t>(m_geometry.prst, 0, kPresetGeometryCount - 1);
    SetValidField(0);
}

DM::iCT_GeomGuideList_Builder* CT_PresetGeometry2D_Builder::GetavLstBuilder()
{
    // The list is held in this builder and reaches the geometry in FinishChildren. A second avLst
    // replaces the first rather than adding to it.
    m_list.reset(new PZX_GeometryGuideList);
    return new CT_GeomGuideList_Builder(*m_list);
}

void CT_PresetGeometry2D_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    ValidateRequiredFields();
    // Without an avLst element m_list is still empty, and so the geometry gets no list, as opposed
    // to a list without guides.
    m_geometry.avLst = m_list;
}

// Every gd gets its own builder, and all of them append to the same list.
DM::iCT_GeomGuide_Builder* CT_GeomGuideList_Builder::GetgdBuilder() { return new CT_GeomGuide_Builder(m_list); }

// The guide is allocated up front so that both attributes can be written in whatever order they
// arrive; it joins the list in FinishAttributes. The 2 is the number of required fields, name (0)
// and fmla (1).
CT_GeomGuide_Builder::CT_GeomGuide_Builder(PZX_GeometryGuideList& list)
    : PptxValidateObject(2), m_list(list), m_guide(new PZX_GeometryGuide)
{
}

void CT_GeomGuide_Builder::set_name_Attribute(const zvstring& value)
{
    m_guide->name = value;
    SetValidField(0);
}

void CT_GeomGuide_Builder::set_fmla_Attribute(const zvstring& value)
{
    // The formula is kept in parsed form, not as text, and the field is marked after the parser
    // has returned.
    PptXFormulaBuilder().Parse(m_guide->fmla, value);
    SetValidField(1);
}

void CT_GeomGuide_Builder::FinishAttributes()
{
    // Has to precede the append, so that a guide lacking its name or formula does not enter the
    // list.
    ValidateRequiredFields();
    m_list.guides.Append(m_guide);
}

DM::iCT_GeomGuideList_Builder* CT_CustomGeometry2D_Builder::GetavLstBuilder()
{
    // Unlike the preset builder, this writes into the geometry at the start tag, so an avLst
    // without guides leaves an empty list there.
    m_geometry.avLst.reset(new PZX_GeometryGuideList);
    return new CT_GeomGuideList_Builder(*m_geometry.avLst);
}

DM::iCT_GeomGuideList_Builder* CT_CustomGeometry2D_Builder::GetgdLstBuilder()
{
    m_geometry.gdLst.reset(new PZX_GeometryGuideList);
    return new CT_GeomGuideList_Builder(*m_geometry.gdLst);
}

DM::iCT_GeomRect_Builder* CT_CustomGeometry2D_Builder::GetrectBuilder()
{
    return new CT_GeomRect_Builder(m_geometry);
}

// The index serves twice, as the slot in m_sides and as the number of the required field, so the
// two numberings must stay the same, 0 to 3.
void CT_GeomRect_Builder::Side(int index, const zvstring& value)
{
    PptXVarArgumentBuilder().ParseToken(m_sides[index], value);
    SetValidField(index);
}

void CT_GeomRect_Builder::FinishAttributes()
{
    ValidateRequiredFields();
    // The sides are copied after all four are known to be there, so the geometry does not receive
    // a partly read rectangle; hasRect then tells readers that rect holds values.
    for (int i = 0; i < 4; ++i)
        m_geometry.rect[i] = m_sides[i];
    m_geometry.hasRect = true;
}

DM::iCT_Path2DList_Builder* CT_CustomGeometry2D_Builder::GetpathLstBuilder()
{
    // The paths are not cleared here, in contrast to the guide lists, which are replaced at each
    // start tag.
    return new CT_Path2DList_Builder(m_geometry.paths);
}

DM::iCT_Path2D_Builder* CT_Path2DList_Builder::GetpathBuilder() { return new CT_Path2D_Builder(m_paths); }

void CT_Path2D_Builder::set_w_Attribute(int value)
{
    // Zero is allowed. The upper bound is the largest int32_t, so in practice the check turns away
    // negative sizes.
    m_path.w = PptxTypesRangeChecker::Check<int32_t>(value, 0, INT32_MAX);
}

void CT_Path2D_Builder::set_h_Attribute(int value)
{
    m_path.h = PptxTypesRangeChecker::Check<int32_t>(value, 0, INT32_MAX);
}

void CT_Path2D_Builder::set_fill_Attribute(DM::ST_PathFillMode::Values value)
{
    // The schema's enum number is stored as the model's fill mode without a table, so both enums
    // must list the modes in the same order.
    m_path.fill = PptxTypesRangeChecker::Check<int32_t>(value, PZX_Path::kFillNone, PZX_Path::kFillDarkenLess);
}

DM::iCT_Path2DClose_Builder* CT_Path2D_Builder::GetcloseBuilder()
{
    // close has no content: it joins the path at once.
    PZX_PathCommand close;
    close.kind = PZX_PathCommand::kClose;
    // Other commands are added when their element ends and close when it starts; as sibling
    // elements do not overlap, the commands still follow document order.
    m_path.commands.push_back(close);
    return nullptr;
}

DM::iCT_Path2DMoveTo_Builder* CT_Path2D_Builder::GetmoveToBuilder()
{
    // The last argument is the least number of pt children the command needs: one for moveTo and
    // lnTo, two for quadBezTo, three for cubicBezTo.
    return new CT_Path2DPoints_Builder<DM::iCT_Path2DMoveTo_Builder>(m_path.commands, PZX_PathCommand::kMoveTo, 1);
}

DM::iCT_Path2DLineTo_Builder* CT_Path2D_Builder::GetlnToBuilder()
{
    return new CT_Path2DPoints_Builder<DM::iCT_Path2DLineTo_Builder>(m_path.commands, PZX_PathCommand::kLineTo, 1);
}

DM::iCT_Path2DArcTo_Builder* CT_Path2D_Builder::GetarcToBuilder() { return new CT_Path2DArcTo_Builder(m_path.commands); }

DM::iCT_Path2DQuadBezierTo_Builder* CT_Path2D_Builder::GetquadBezToBuilder()
{
    return new CT_Path2DPoints_Builder<DM::iCT_Path2DQuadBezierTo_Builder>(m_path.commands,
                                                                          PZX_PathCommand::kQuadBezTo, 2);
}

DM::iCT_Path2DCubicBezierTo_Builder* CT_Path2D_Builder::GetcubicBezToBuilder()
{
    return new CT_Path2DPoints_Builder<DM::iCT_Path2DCubicBezierTo_Builder>(m_path.commands,
                                                                           PZX_PathCommand::kCubicBezTo, 3);
}

// The getters above create this template for their four interfaces within this source file, so no
// explicit instantiation is needed.
template <class Interface>
DM::iCT_AdjPoint2D_Builder* CT_Path2DPoints_Builder<Interface>::GetptBuilder()
{
    // Each pt adds itself to the command's points, so their order in the file is the order in
    // which the curve uses them.
    return new CT_AdjPoint2D_Builder(m_command.pts);
}

template <class Interface>
void CT_Path2DPoints_Builder<Interface>::FinishChildren(const OfficeOpenXML::XmlName&)
{
    // This sets a minimum: cubicBezTo with two points throws, with three it passes, and further
    // points stay in the command.
    if (m_command.pts.size() < m_needed)
        throw CsException(1003);
    m_commands.push_back(m_command);
}

void CT_AdjPoint2D_Builder::set_x_Attribute(const zvstring& value)
{
    // Coordinates come as text because the format allows either a number or the name of a guide,
    // so the token is parsed and not converted to an integer.
    PptXVarArgumentBuilder().ParseToken(m_point.x, value);
    SetValidField(0);
}

void CT_AdjPoint2D_Builder::set_y_Attribute(const zvstring& value)
{
    PptXVarArgumentBuilder().ParseToken(m_point.y, value);
    SetValidField(1);
}

void CT_AdjPoint2D_Builder::FinishAttributes()
{
    ValidateRequiredFields();
    // Runs when the attributes end, before the parent's FinishChildren counts the points.
    m_points.push_back(m_point);
}

void CT_Path2DArcTo_Builder::set_wR_Attribute(const zvstring& value)
{
    // The four arc values are required fields 0 to 3: wR, hR, stAng and swAng. Each setter parses
    // into the command and then marks its own number.
    PptXVarArgumentBuilder().ParseToken(m_command.wR, value);
    SetValidField(0);
}

void CT_Path2DArcTo_Builder::set_hR_Attribute(const zvstring& value)
{
    PptXVarArgumentBuilder().ParseToken(m_command.hR, value);
    SetValidField(1);
}

void CT_Path2DArcTo_Builder::set_stAng_Attribute(const zvstring& value)
{
    PptXVarArgumentBuilder().ParseToken(m_command.stAng, value);
    SetValidField(2);
}

void CT_Path2DArcTo_Builder::set_swAng_Attribute(const zvstring& value)
{
    PptXVarArgumentBuilder().ParseToken(m_command.swAng, value);
    SetValidField(3);
}

void CT_Path2DArcTo_Builder::FinishAttributes()
{
    ValidateRequiredFields();
    // An arc is described by attributes alone, so it is complete here and need not wait for
    // children as the point commands do.
    m_commands.push_back(m_command);
}

} // namespace PZX_Filter
} // namespace ORX

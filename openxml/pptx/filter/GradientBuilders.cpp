/*
 * Turns the gradient and tile elements into model objects while the XML is being read. Each
 * Get...Builder method creates the model part, hands it to its owner, and returns a builder that
 * writes into that same part through a reference. Attribute setters then convert one value at a
 * time, by lookup table for enumerations and by range check for positions, angles and offsets.
 * Because parts are attached before they are filled, a child that fails later has already changed
 * the gradient.
 */
#include "openxml/pptx/filter/GradientBuilders.h"

#include "foundation/base/CsException.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;

namespace {

typedef PZX_TileFillModeProperty Tile;

// Each row pairs the model's value with the schema's; the lookups in this file go from schema to
// model.
const Mapping<Tile::TileFlipModeVal, DM::ST_TileFlipMode::Values>::Pair kTileFlipRows[] = {
    {Tile::y, DM::ST_TileFlipMode::y},
    {Tile::x, DM::ST_TileFlipMode::x},
    {Tile::none, DM::ST_TileFlipMode::none},
    {Tile::xy, DM::ST_TileFlipMode::xy}};
const Mapping<Tile::TileFlipModeVal, DM::ST_TileFlipMode::Values> kTileFlipMapping(kTileFlipRows);

const Mapping<PZX_PathShadeProperties::PathShadeTypeVal, DM::ST_PathShadeType::Values>::Pair kPathShadeRows[] = {
    {PZX_PathShadeProperties::shape, DM::ST_PathShadeType::shape},
    {PZX_PathShadeProperties::circle, DM::ST_PathShadeType::circle},
    {PZX_PathShadeProperties::rect, DM::ST_PathShadeType::rect}};
const Mapping<PZX_PathShadeProperties::PathShadeTypeVal, DM::ST_PathShadeType::Values> kPathShadeMapping(
    kPathShadeRows);

const Mapping<Tile::RectAlignmentVal, DM::ST_RectAlignment::Values>::Pair kRectAlignmentRows[] = {
    {Tile::b, DM::ST_RectAlignment::b},   {Tile::ctr, DM::ST_RectAlignment::ctr}, {Tile::bl, DM::ST_RectAlignment::bl},
    {Tile::tr, DM::ST_RectAlignment::tr}, {Tile::l, DM::ST_RectAlignment::l},     {Tile::tl, DM::ST_RectAlignment::tl},
    {Tile::r, DM::ST_RectAlignment::r},   {Tile::t, DM::ST_RectAlignment::t},     {Tile::br, DM::ST_RectAlignment::br}};
const Mapping<Tile::RectAlignmentVal, DM::ST_RectAlignment::Values> kRectAlignmentMapping(kRectAlignmentRows);

} // namespace

// Shared by the gradient's and the tile's flip attribute, so both get the same codes.
Tile::TileFlipModeVal TileFlipMode(DM::ST_TileFlipMode::Values value) { return PptxTypesRangeChecker::Mapped(kTileFlipMapping, value); }

void CT_GradientFillProperties_Builder::set_flip_Attribute(DM::ST_TileFlipMode::Values value)
{
    m_fill.flip = TileFlipMode(value);
}

DM::iCT_GradientStopList_Builder* CT_GradientFillProperties_Builder::GetgsLstBuilder()
{
    return new CT_GradientStopList_Builder(m_fill);
}

DM::iCT_LinearShadeProperties_Builder* CT_GradientFillProperties_Builder::GetlinBuilder()
{
    // The concrete pointer is kept because the builder needs the derived type, while the fill owns
    // the object. A later lin or path replaces it, so a builder from an earlier one must not be
    // used after that.
    PZX_LineShadeProperties* shade = new PZX_LineShadeProperties;
    m_fill.shade.reset(shade);
    return new CT_LinearShadeProperties_Builder(*shade);
}

DM::iCT_PathShadeProperties_Builder* CT_GradientFillProperties_Builder::GetpathBuilder()
{
    PZX_PathShadeProperties* shade = new PZX_PathShadeProperties;
    m_fill.shade.reset(shade);
    return new CT_PathShadeProperties_Builder(*shade);
}

DM::iCT_RelativeRect_Builder* CT_GradientFillProperties_Builder::GettileRectBuilder()
{
    // A repeated tileRect starts from a new rectangle, so sides it omits do not carry over from
    // the previous one.
    m_fill.tileRect.reset(new PZX_RelativeRect);
    return new CT_RelativeRect_Builder(*m_fill.tileRect);
}

DM::iCT_GradientStop_Builder* CT_GradientStopList_Builder::GetgsBuilder()
{
    boost::shared_ptr<PZX_GradientStop> stop(new PZX_GradientStop);
    // The count is read before the append: the first stop marks field 0, the second field 1.
    // Counting afterwards would leave field 0 unmarked, and the list would fail at its end.
    SetValidField(m_fill.gsLst.GetCount());
    m_fill.gsLst.Append(stop);
    return new CT_GradientStop_Builder(*stop);
}

void CT_GradientStop_Builder::set_pos_Attribute(int value)
{
    // The cast lets one comparison cover both ends: -1 becomes 4294967295 and is refused, while 0
    // and 100000 pass.
    if (static_cast<unsigned int>(value) > 100000u)
        PptxTypesRangeChecker::Error();
    m_stop.pos = static_cast<uint32_t>(value);
    SetValidField(0);
}

void CT_GradientStop_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    // The stop is already in the gradient's list, so the colour is set in place, before the list
    // is sorted at the gradient's end.
    m_stop.SetColorSpec(TakeColor());
    ValidateRequiredFields();
}

void CT_LinearShadeProperties_Builder::set_ang_Attribute(int value)
{
    m_shade.ang = PZ_Utils::PositiveFixedAngle(static_cast<unsigned int>(value));
}

void CT_PathShadeProperties_Builder::set_path_Attribute(DM::ST_PathShadeType::Values value)
{
    m_shade.path = PptxTypesRangeChecker::Mapped(kPathShadeMapping, value);
}

DM::iCT_RelativeRect_Builder* CT_PathShadeProperties_Builder::GetfillToRectBuilder()
{
    m_shade.fillToRect.reset(new PZX_RelativeRect);
    return new CT_RelativeRect_Builder(*m_shade.fillToRect);
}

void CT_TileInfoProperties_Builder::set_tx_Attribute(int value)
{
    // Widening from the signed int keeps the sign, so a negative offset reaches the range check as
    // a negative number.
    m_tile.tx = PZ_Utils::Coordinate(static_cast<long long>(value));
}

void CT_TileInfoProperties_Builder::set_ty_Attribute(int value)
{
    m_tile.ty = PZ_Utils::Coordinate(static_cast<long long>(value));
}

void CT_TileInfoProperties_Builder::set_flip_Attribute(DM::ST_TileFlipMode::Values value)
{
    m_tile.flip = TileFlipMode(value);
}

void CT_TileInfoProperties_Builder::set_algn_Attribute(DM::ST_RectAlignment::Values value)
{
    m_tile.algn = PptxTypesRangeChecker::Mapped(kRectAlignmentMapping, value);
}

} // namespace PZX_Filter
} // namespace ORX

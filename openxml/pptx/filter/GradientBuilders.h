#pragma once
// gradFill with its stops and shade, a relative rectangle (tileRect,
// fillToRect) and a picture fill's tile, in the model's numbering.
#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/PptxColorBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_FillProperty.h"

namespace ORX {
namespace PZX_Filter {

// The model's flip code of a schema value (y 0, x 1, none 2, xy 3).
PZX_Engine::PZX_TileFillModeProperty::TileFlipModeVal TileFlipMode(DML::DrawMain::ST_TileFlipMode::Values value);

// l, t, r, b stored as given.
class CT_RelativeRect_Builder : public DML::DrawMain::iCT_RelativeRect_Builder
{
public:
    explicit CT_RelativeRect_Builder(PZX_Engine::PZX_RelativeRect& rect) : m_rect(rect) {}
    void set_l_Attribute(int value) override { m_rect.l = value; }
    void set_t_Attribute(int value) override { m_rect.t = value; }
    void set_r_Attribute(int value) override { m_rect.r = value; }
    void set_b_Attribute(int value) override { m_rect.b = value; }

private:
    PZX_Engine::PZX_RelativeRect& m_rect;
};

// gradFill: flip and rotWithShape at once; lin or path replaces the shade,
// tileRect the tile rectangle (each entering the gradient as it starts);
// the stops sorted by position at the end, equal positions kept in
// document order.
class CT_GradientFillProperties_Builder : public DML::DrawMain::iCT_GradientFillProperties_Builder
{
public:
    explicit CT_GradientFillProperties_Builder(PZX_Engine::PZX_GradientFillProperty& fill) : m_fill(fill) {}
    void set_flip_Attribute(DML::DrawMain::ST_TileFlipMode::Values value) override;
    void set_rotWithShape_Attribute(bool value) override { m_fill.rotWithShape = value; }
    DML::DrawMain::iCT_GradientStopList_Builder* GetgsLstBuilder() override;
    DML::DrawMain::iCT_LinearShadeProperties_Builder* GetlinBuilder() override;
    DML::DrawMain::iCT_PathShadeProperties_Builder* GetpathBuilder() override;
    DML::DrawMain::iCT_RelativeRect_Builder* GettileRectBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { m_fill.SortGradientStops(); }

private:
    PZX_Engine::PZX_GradientFillProperty& m_fill;
};

// gsLst: each gs appends a stop to the gradient; the first two stops of the
// gradient's list mark the list's two fields, so a list needs two stops
// (1003 at its end) and a second gsLst in one gradient always fails.
class CT_GradientStopList_Builder : public DML::DrawMain::iCT_GradientStopList_Builder, public PptxValidateObject
{
public:
    explicit CT_GradientStopList_Builder(PZX_Engine::PZX_GradientFillProperty& fill)
        : PptxValidateObject(2), m_fill(fill)
    {
    }
    DML::DrawMain::iCT_GradientStop_Builder* GetgsBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_GradientFillProperty& m_fill;
};

// gs: pos 0..100000 compared unsigned (1004); a colour is required (23558,
// checked before the position's presence, 1003).
class CT_GradientStop_Builder : public Color_Builder<DML::DrawMain::iCT_GradientStop_Builder>, public PptxValidateObject
{
public:
    explicit CT_GradientStop_Builder(PZX_Engine::PZX_GradientStop& stop)
        : Color_Builder(true), PptxValidateObject(1), m_stop(stop)
    {
    }
    void set_pos_Attribute(int value) override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_GradientStop& m_stop;
};

// lin: ang 0..21600000 compared unsigned (1004), scaled.
class CT_LinearShadeProperties_Builder : public DML::DrawMain::iCT_LinearShadeProperties_Builder
{
public:
    explicit CT_LinearShadeProperties_Builder(PZX_Engine::PZX_LineShadeProperties& shade) : m_shade(shade) {}
    void set_ang_Attribute(int value) override;
    void set_scaled_Attribute(bool value) override { m_shade.scaled = value; }

private:
    PZX_Engine::PZX_LineShadeProperties& m_shade;
};

// path: its kind (shape 0, circle 1, rect 2) and the last fillToRect.
class CT_PathShadeProperties_Builder : public DML::DrawMain::iCT_PathShadeProperties_Builder
{
public:
    explicit CT_PathShadeProperties_Builder(PZX_Engine::PZX_PathShadeProperties& shade) : m_shade(shade) {}
    void set_path_Attribute(DML::DrawMain::ST_PathShadeType::Values value) override;
    DML::DrawMain::iCT_RelativeRect_Builder* GetfillToRectBuilder() override;

private:
    PZX_Engine::PZX_PathShadeProperties& m_shade;
};

// tile: offsets within the coordinate range, scales unchecked, flip and
// alignment in the model's numbering.
class CT_TileInfoProperties_Builder : public DML::DrawMain::iCT_TileInfoProperties_Builder
{
public:
    explicit CT_TileInfoProperties_Builder(PZX_Engine::PZX_TileFillModeProperty& tile) : m_tile(tile) {}
    void set_tx_Attribute(int value) override;
    void set_ty_Attribute(int value) override;
    void set_sx_Attribute(int value) override { m_tile.sx = value; }
    void set_sy_Attribute(int value) override { m_tile.sy = value; }
    void set_flip_Attribute(DML::DrawMain::ST_TileFlipMode::Values value) override;
    void set_algn_Attribute(DML::DrawMain::ST_RectAlignment::Values value) override;

private:
    PZX_Engine::PZX_TileFillModeProperty& m_tile;
};

} // namespace PZX_Filter
} // namespace ORX

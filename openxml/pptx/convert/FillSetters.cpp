#include "openxml/pptx/convert/FillSetters.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshFill.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShapeImageData.h"
#include "formats/officeart/EshStroke.h"

namespace ORX {
namespace PZX_Engine_Conv {

void DefPptFillSetter<EshFill>::TurnOff()
{
    m_fill.setOn(false);
}

void DefPptFillSetter<EshFill>::SetColor(const EshColor& color)
{
    m_fill.setColor(color);
}

void DefPptFillSetter<EshFill>::SetColors(EshTablePropVal<EshGradientStop>* colors)
{
    // Not kept: the table is the setter's to free.
    delete colors;
}

void DefPptFillSetter<EshFill>::SetFillType(int32_t type)
{
    m_fill.setFillType(type);
}

void DefPptFillSetter<EshFill>::SetBlip(uint32_t blip)
{
    m_fill.setBlip(blip);
}

void DefPptFillSetter<EshFill>::SetPatternBlip(uint32_t blip)
{
    m_fill.setBlip(blip);
}

void DefPptFillSetter<EshFill>::SetOpacity(int32_t opacity)
{
    m_fill.setOpacity(opacity);
}

void DefPptFillSetter<EshStroke>::TurnOff()
{
    m_stroke.setOn(false);
}

void DefPptFillSetter<EshStroke>::SetColor(const EshColor& color)
{
    m_stroke.setColor(color);
}

void DefPptFillSetter<EshStroke>::SetColors(EshTablePropVal<EshGradientStop>* colors)
{
    // A line draws no gradient: it takes one solid colour of it, as
    // LibreOffice does, the second stop by position when there are more than
    // two, else the first.
    std::unique_ptr<EshTablePropVal<EshGradientStop>> held(colors);
    if (!held || held->size() == 0)
        return;
    std::vector<EshGradientStop> stops;
    for (uint32_t i = 0; i < held->size(); ++i)
        stops.push_back((*held)[i]);
    std::stable_sort(stops.begin(), stops.end(), [](const EshGradientStop& a, const EshGradientStop& b) {
        return a.m_position < b.m_position;
    });
    const CsColour& colour = stops[stops.size() > 2 ? 1 : 0].m_colour;
    EshColor rgb;
    EshColor::rgb(static_cast<unsigned char>(colour.red), static_cast<unsigned char>(colour.green),
                  static_cast<unsigned char>(colour.blue), rgb);
    m_stroke.setFillType(0);
    m_stroke.setColor(rgb);
}

void DefPptFillSetter<EshStroke>::SetFillType(int32_t type)
{
    m_stroke.setFillType(type);
}

void DefPptFillSetter<EshStroke>::SetBlip(uint32_t blip)
{
    m_stroke.setBlip(blip);
}

void DefPptFillSetter<EshStroke>::SetOpacity(int32_t opacity)
{
    m_stroke.setOpacity(opacity);
}

void EshFillSetter::SetColors(EshTablePropVal<EshGradientStop>* colors)
{
    m_fill.takeColors(colors);
}

void EshFillSetter::SetAngle(int32_t angle)
{
    // The drawing code turns a gradient running left to right by a negative
    // fillAngle: -90 runs left to right, -180 top to bottom, -45 from the
    // bottom left corner up, -135 from the top left corner down; focus 0
    // runs each the other way. DrawingML angles run clockwise from left to
    // right, so A takes fillAngle -(A + 90) while that lies within half a
    // turn, and the opposite direction with focus 0 otherwise.
    const int32_t a = ((angle % 360) + 360) % 360;
    const int32_t turn = (a + 90) % 360;
    int32_t fillAngle;
    int32_t focus;
    if (turn > 0 && turn <= 180)
    {
        fillAngle = -turn;
        focus = 100;
    }
    else
    {
        fillAngle = -((turn + 180) % 360);
        focus = 0;
    }
    m_fill.setAngle(fillAngle * 65536);
    m_fill.setFocus(focus);
}

void EshFillSetter::SetBackColor(const EshColor& color)
{
    m_fill.setColor2(color);
}

void EshFillSetter::SetRoundShade(bool round)
{
    m_fill.setRoundShade(round);
}

void EshFillSetter::SetDuotone(uint32_t dark, uint32_t light)
{
    m_fill.setDuotone(dark, light);
}

bool EshFillSetter::SetPathFocus(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    m_fill.setFocusLeft(left);
    m_fill.setFocusTop(top);
    m_fill.setFocusRight(right);
    m_fill.setFocusBottom(bottom);
    m_fill.setAngle(0);
    m_fill.setFocus(0);
    return true;
}

void EshFillSetter::SetTile(int32_t width, int32_t height, int32_t alignX, int32_t alignY)
{
    if (width > 0 && height > 0)
    {
        m_fill.setWidth(width);
        m_fill.setHeight(height);
        m_fill.setUnit(1);
    }
    // Always given, a top-left alignment too: a tile without origins is
    // centred on its box.
    m_fill.setOriginX(alignX);
    m_fill.setOriginY(alignY);
    m_fill.setShapeOriginX(alignX);
    m_fill.setShapeOriginY(alignY);
}

void PptShapeFillSetter::SetBlip(uint32_t blip)
{
    if (m_frame)
        m_image.setBlip(blip);
    m_fill.setBlip(blip);
}

void PptShapeFillSetter::SetCropLeft(int32_t crop)
{
    if (m_frame)
        m_image.setCropLeft(crop);
}

void PptShapeFillSetter::SetCropTop(int32_t crop)
{
    if (m_frame)
        m_image.setCropTop(crop);
}

void PptShapeFillSetter::SetCropRight(int32_t crop)
{
    if (m_frame)
        m_image.setCropRight(crop);
}

void PptShapeFillSetter::SetCropBottom(int32_t crop)
{
    if (m_frame)
        m_image.setCropBottom(crop);
}

void PptShapeFillSetter::SetPictureColours(bool grey, bool biLevel, const PZ_Utils::OptionalImpl<int32_t>& contrast,
                                           const PZ_Utils::OptionalImpl<int32_t>& brightness)
{
    if (grey)
        m_image.setGray(true);
    if (biLevel)
        m_image.setBiLevel(true);
    if (contrast.IsSet())
        m_image.setContrast(contrast.Get());
    if (brightness.IsSet())
        m_image.setBrightness(brightness.Get());
}

} // namespace PZX_Engine_Conv
} // namespace ORX

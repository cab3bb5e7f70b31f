#include "engines/wordprocessing/model/SC_Border.h"

#include "formats/word/WrdBorder.h"
#include "formats/word/WrdProperty.h"

namespace ORX {
namespace SCEngine {

SC_Border::SC_Border(const WrdBorder& border) : m_border(new WrdBorder(border))
{
}

SC_Border::~SC_Border()
{
    delete m_border;
}

BorderStyle_t SC_Border::GetStyle() const
{
    if (m_border->borderType == 0)
        return 0;
    if (m_border->borderType == WrdBorder::kNilBorder)
        return WrdBorder::kNilBorder;
    return 1;
}

void SC_Border::SetStyle(BorderStyle_t style)
{
    // The record's line style code as given (double, dotted, ...): one
    // beyond the codes a .doc border holds is a single line.
    m_border->borderType = style == 0 ? 0 : style <= 255 ? static_cast<int32_t>(style) : 1;
}

uint32_t SC_Border::GetWidth() const
{
    // An odd number of eighths is a half twip over, left out: whole twips,
    // as LibreOffice lays borders out (a twip more set rules a pixel off
    // its page).
    return uint32_t(m_border->lineWidth) * 20 / 8;
}

void SC_Border::SetWidth(uint32_t twips)
{
    // To the nearest eighth, at most the 255 the record holds.
    const uint64_t eighths = (uint64_t(twips) * 8 + 10) / 20;
    m_border->lineWidth = static_cast<uint8_t>(eighths > 255 ? 255 : eighths);
}

uint32_t SC_Border::GetWidthInEighths() const
{
    return m_border->lineWidth;
}

void SC_Border::SetWidthInEighths(uint32_t eighths)
{
    m_border->lineWidth = static_cast<uint8_t>(eighths > 255 ? 255 : eighths);
}

ORX::Smart_ptr<SC_Color> SC_Border::GetColor() const
{
    const CsColour& c = m_border->colour;
    return ORX::Smart_ptr<SC_Color>(new SC_Color(static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green),
                                                 static_cast<uint8_t>(c.blue), static_cast<uint8_t>(c.alpha)));
}

void SC_Border::SetColor(const SC_Color& color)
{
    CsColour& c = m_border->colour;
    c.red = color.Red();
    c.green = color.Green();
    c.blue = color.Blue();
    c.alpha = color.Alpha();
    // A colour set is no longer the automatic one (but for one of no
    // opacity): the index the older form stores follows it.
    m_border->colourIndex = WrdProperty::nearestWord97Color(c);
}

} // namespace SCEngine
} // namespace ORX

/*
 * Translates a gradient fill between the file's record form and the engine's, in both directions.
 * Geometry is copied across and each stop's colour is converted by its kind; a colour that cannot
 * be converted leaves the new stop's default, but the stop itself stays, so the count and
 * positions of stops survive.
 */
#include "engines/spreadsheet/xls/XlsCellGradient.h"

#include "engines/spreadsheet/workbook/TCellGradient.h"
#include "formats/excel/XlXf.h"

#include <cmath>

namespace ORX {
namespace XlsFilter {

using ORX::TB_Engine::TB_Color;
using ORX::TB_Engine::TCellGradient;

namespace {

enum ColorType : uint16_t
{
    kAutomatic = 0,
    kIndexed = 1,
    kRgba = 2,
    kTheme = 3
};

double clampedTint(double tint)
{
    // An out-of-range or non-finite tint becomes 0 rather than the nearest bound: 1.5 gives 0, not
    // 1.
    return std::isfinite(tint) && tint >= -1 && tint <= 1 ? tint : 0;
}

} // namespace

bool EngineGradient(const XlXfGradient& file, TCellGradient& gradient)
{
    gradient = TCellGradient();
    // Any type other than 1 is read as linear, and FileGradient writes it back as 0.
    gradient.kind = file.type == 1 ? TCellGradient::EPath : TCellGradient::ELinear;
    gradient.degree = file.degree;
    gradient.left = file.left;
    gradient.right = file.right;
    gradient.top = file.top;
    gradient.bottom = file.bottom;
    for (const XlXfGradient::Stop& s : file.stops)
    {
        TCellGradient::Stop stop;
        stop.position = s.position;
        switch (s.colorType)
        {
        case kIndexed:
            stop.color = TB_Color::Indexed(static_cast<int>(s.colorValue & 0xFFFF));
            break;
        case kRgba:
            // Red in the low byte, as the engine holds it; the alpha byte
            // is left out.
            stop.color = TB_Color::Rgb(s.colorValue & 0xFFFFFFu);
            break;
        case kTheme:
            // Theme numbers from 64 up are not passed on; such a stop keeps its default colour.
            if (s.colorValue < 64)
                stop.color = TB_Color::Themed(static_cast<int>(s.colorValue), clampedTint(s.tint));
            break;
        default:
            break;
        }
        gradient.stops.push_back(stop);
    }
    // On false the output has still been overwritten; mapCellFormats then ignores it and keeps the
    // XF's pattern.
    return !gradient.stops.empty();
}

XlXfGradient FileGradient(const TCellGradient& gradient)
{
    XlXfGradient file;
    file.type = gradient.kind == TCellGradient::EPath ? 1 : 0;
    file.degree = gradient.degree;
    file.left = gradient.left;
    file.right = gradient.right;
    file.top = gradient.top;
    file.bottom = gradient.bottom;
    for (const TCellGradient::Stop& s : gradient.stops)
    {
        XlXfGradient::Stop stop;
        stop.position = s.position;
        switch (s.color.kind)
        {
        case TB_Color::kRgb:
            stop.colorType = kRgba;
            // The engine's value has no alpha, so full alpha is put in the high byte: 0x0000FF is
            // written as 0xFF0000FF, which EngineGradient masks back to 0x0000FF.
            stop.colorValue = (s.color.value & 0xFFFFFFu) | 0xFF000000u;
            break;
        case TB_Color::kThemed:
            stop.colorType = kTheme;
            stop.colorValue = s.color.value;
            stop.tint = clampedTint(s.color.tint);
            break;
        default:
            // Other kinds are written as an index only when the value is non-negative as a signed
            // number; 0xFFFFFFFF reads as -1 and leaves the file stop's default colour.
            if (static_cast<int32_t>(s.color.value) >= 0)
            {
                stop.colorType = kIndexed;
                stop.colorValue = s.color.value & 0xFFFF;
            }
            break;
        }
        file.stops.push_back(stop);
    }
    return file;
}

} // namespace XlsFilter
} // namespace ORX

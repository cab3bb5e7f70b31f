/*
 * Declares static conversions that hold no state: Convert is the usual entry and joins a base
 * colour from the per-kind functions with the list from ConvertTransformList.
 */
#pragma once
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZ_ColorSchemable.h"

namespace ORX {
namespace PZX_Engine {

// Turns a model colour into the engine's: its base colour and its
// transforms, still to be applied by PZ_ColorConverter::Transform.
class PZX_ColorConverter
{
public:
    static PZ_Utils::PZ_ColorSchemable Convert(const PZX_ColorSpec& spec);

    // The per-kind functions give the base colour only; the transforms of their argument are
    // ignored, and Convert adds them.
    static PZ_Utils::PZ_ColorSchemable ConvertSysColor(const PZX_SystemColor& color);
    static PZ_Utils::PZ_ColorSchemable ConvertSchemeColor(const PZX_SchemeColor& color);
    static PZ_Utils::PZ_ColorSchemable ConvertRgbHexColor(const PZX_RgbColorHex& color);
    static PZ_Utils::PZ_ColorSchemable ConvertPresetColor(const PZX_PresetColor& color);
    static PZ_Utils::PZ_ColorSchemable ConvertRgbPercentageColor(const PZX_RgbColorPercentage& color);
    static PZ_Utils::PZ_ColorSchemable ConvertHslColor(const PZX_HslColor& color);

    static PZ_Utils::PZ_ColorTransformList ConvertTransformList(const PZX_ColorTransformList& list);

    // These two overloads are inverses over the 17 scheme names, phClr included.
    static PZ_Utils::PZ_ColorSchemable::SchemeColorVal ConvertSchemeColorIndex(PZX_SchemeColor::SchemeColorVal val);
    static PZX_SchemeColor::SchemeColorVal ConvertSchemeColorIndex(PZ_Utils::PZ_ColorSchemable::SchemeColorVal val);
};

} // namespace PZX_Engine
} // namespace ORX

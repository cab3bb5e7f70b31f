#pragma once
// One border line of a table or cell (w:top, w:left, ..., w:insideV) to and
// from the engine's border: the line's kind ("nil" and "none" no line, the
// others as the line style codes of a .doc border, one without a code a
// single line), its width (w:sz in eighths of a point, as the
// engine's border record holds it, at most 255) and its
// colour ("auto" leaves the colour as it was; written as six hexadecimal
// digits, the automatic colour as "auto").
#include "foundation/xml/XmlNode.h"

#include <cstdint>

class WrdShading;

namespace ORX {
namespace SCEngine { class SC_Border; class SC_Color; }
namespace ZavOFilter {

// Sets on border what the w:CT_Border element gives.
void ReadBorderLine(const OfficeOpenXML::XmlNode& element, SCEngine::SC_Border& border);

// The element's attributes (w:val, w:sz, w:color) for the border.
OfficeOpenXML::XmlNode WriteBorderLine(const SCEngine::SC_Border& border);

// Six hexadecimal digits as a colour with alpha 255; false for anything
// else ("auto" too), colour unchanged.
bool ReadHexColour(const ORX::zvstring& text, SCEngine::SC_Color& colour);

// "RRGGBB" of the colour's red, green and blue; "auto" for a colour of no
// opacity (the automatic colour a file gave).
ORX::zvstring HexColourText(const SCEngine::SC_Color& colour);

// A kind of line (a border's w:val) as the line style code of a .doc border,
// 0 for "nil" and "none"; false for a name of no kind, kind unchanged.
bool LineKind(const ORX::zvstring* text, int& kind);
// The w:val of a line style code ("nil" for 0); "single" for a code
// without a name.
const char* LineKindName(int kind);

// The w:shd attributes (w:val, w:color, w:fill) of a .doc shading; the
// older form's automatic colour (opaque black of the automatic index) as
// "auto".
OfficeOpenXML::XmlNode WriteShading(const WrdShading& shading);

// A shading pattern's name (w:shd's w:val) as the engine's pattern number;
// false for "nil" and names of no pattern.
bool ShadingPattern(const ORX::zvstring* text, int& pattern);
// The name of the engine's pattern number; "clear" for one without a name.
const char* ShadingPatternName(int pattern);

// An underline's kind (w:u's w:val) as the underline code of a .doc run (0
// "none"); false for a name of no kind.
bool UnderlineKind(const ORX::zvstring* text, int& kind);
// The w:val of an underline code ("none" for 0); "single" for a code
// without a name.
const char* UnderlineKindName(int kind);

// The name w:LOCAL of the main namespace, prefix w.
OfficeOpenXML::XmlName WmlName(const char* local);

// ASCII text as a string.
ORX::zvstring TextOf(const char* ascii);

} // namespace ZavOFilter
} // namespace ORX

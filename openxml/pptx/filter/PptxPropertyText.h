#pragma once
// Fills, lines and geometries of the model as one-line texts, the form the
// model listings print and the tests compare.
#include <string>

namespace ORX {
namespace PZX_Engine {
class PZX_FillProperty;
class PZX_LineProps;
class PZX_GeometryBase;
} // namespace PZX_Engine
namespace PZX_Filter {

// "-" without a fill; "none", "solid COLOUR", "grad ...", "blip", "pattern",
// "group". A gradient: "grad [flip=N] [rot=1|2] [lin ANG|- [scaled] | path
// N|- [to RECT]] [tile RECT] stops POS COLOUR ..."; RECT is "L/T/R/B" with
// "-" for an edge not given. COLOUR as PptxColorModelText.
std::string PptxFillModelText(const PZX_Engine::PZX_FillProperty* fill);

// The line's members that hold something, in this order: "w=EMU cap=N
// cmpd=N algn=N fill FILL dash prst N|custom D/SP ... join
// round|bevel|miter[=LIM] head T/W/L tail T/W/L" (codes in the model's
// numbering, "-" for a line-end field not given); "empty" when none does.
std::string PptxLineModelText(const PZX_Engine::PZX_LineProps& line);

// "-" without a geometry, "custom", or "prst CODE" followed by each adjust
// guide as "NAME=OP A [B [C]]" (the arguments its operator takes).
std::string PptxGeometryModelText(const PZX_Engine::PZX_GeometryBase* geometry);

} // namespace PZX_Filter
} // namespace ORX

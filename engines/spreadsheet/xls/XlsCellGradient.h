#pragma once
// A cell's gradient fill between the XFEXT property of an .xls and the
// engine's gradient.
struct XlXfGradient;

namespace ORX {
namespace TB_Engine { class TCellGradient; }
namespace XlsFilter {

// False for a gradient without stops, which no reader shades.
bool EngineGradient(const XlXfGradient& file, ORX::TB_Engine::TCellGradient& gradient);
XlXfGradient FileGradient(const ORX::TB_Engine::TCellGradient& gradient);

} // namespace XlsFilter
} // namespace ORX

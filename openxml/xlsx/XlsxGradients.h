#pragma once
// A styles part's gradientFill as the engine's gradient, and back: the form
// the .xls filter and a paste share with the package.
namespace ORX {
namespace OfficeOpenXML { class XmlNode; }
namespace TB_Engine { class TCellGradient; }
namespace XlsXFilter {

// The gradient of a kept gradientFill element; false for one without
// stops, which no reader shades.
bool GradientOfElement(const ORX::OfficeOpenXML::XmlNode& element, ORX::TB_Engine::TCellGradient& gradient);
// The gradientFill element of a gradient.
ORX::OfficeOpenXML::XmlNode ElementOfGradient(const ORX::TB_Engine::TCellGradient& gradient);

} // namespace XlsXFilter
} // namespace ORX

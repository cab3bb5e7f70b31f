#pragma once
// The engine's line and paragraph breaks in text, which the .doc filters map
// to and from the file's break characters.

namespace ORX {
namespace SCEngine {

constexpr unsigned short kLineSeparator = 0x2028;
constexpr unsigned short kParagraphSeparator = 0x2029;

} // namespace SCEngine
} // namespace ORX

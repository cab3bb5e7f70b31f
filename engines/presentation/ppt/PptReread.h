#pragma once
// Reads a shape again from its start in the file as another engine class.
class OcMark;
class PptBinaryReader;

namespace ORX {
namespace PZEngine {
class PZ_ObjectContainer;
}
namespace PptFilter {

// T (Textbox or VoiceNote) on a new Shape read from the mark; every child of
// the old object moves, in order, to the new one, and the cursor comes back
// to where it was. The caller owns the new object and deletes the old one.
// On an exception the old object keeps its children.
template <class T, class Shape>
T* reread(PptBinaryReader& reader, const OcMark& start, PZEngine::PZ_ObjectContainer& old);

} // namespace PptFilter
} // namespace ORX

#pragma once
// A .pptx slide's timing as the .ppt's time-node tree: the records that
// PowerPoint 2002 and later, and LibreOffice, read a slide's animations from
// (an extended time-node container per time node, with its time node atom,
// its properties, conditions, modifiers, behaviour and children), and the
// slide's build list, both into the slide's "___PPT10" binary tag data.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ORX {
namespace OfficeOpenXML {
class XmlNode;
}
namespace PZEngine {
class PZ_Object;
}
namespace PZX_Engine_Conv {

// A shape an animation may target, by its id in the .pptx: its id in the
// .ppt and where each paragraph of its .ppt text starts (in characters,
// each paragraph counted with its end mark), the text's length last.
struct PptTimeTarget
{
    uint32_t shapeId = 0;
    std::vector<uint32_t> paragraphStarts;
};
typedef std::map<uint32_t, PptTimeTarget> PptTimeTargets;

// Appends to the binary tag data the time-node tree of the timing element
// (p:timing as read) and its build list. Time nodes nested deeper than any
// slide needs, and behaviours whose shape the slide has not, are left out,
// each with a note ("behaviour of shape 84 left out: no such shape").
// Returns false, appending nothing, when the timing has no root time node.
bool AppendTimeNodeTree(PZEngine::PZ_Object& tagData, const OfficeOpenXML::XmlNode& timing,
                        const PptTimeTargets& targets, std::vector<std::string>* notes);

} // namespace PZX_Engine_Conv
} // namespace ORX

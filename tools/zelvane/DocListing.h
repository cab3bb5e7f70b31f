#pragma once
#include <cstdint>
#include <string>

namespace ORX {
namespace SCEngine {
class Scribent_DOM;
class SC_Story;
}
} // namespace ORX

namespace zelvane {

// A story of a word-processing document (0 the main text, 1 the headers
// and footers) as the document verbs print
// it: a line per paragraph with its effective paragraph properties and its
// text (JSON, paragraph mark dropped), then a line per piece of effective
// character formatting:
//   T <level> <start> <length> cells=<n>   (each table row starting here)
//     tap <Name=value ...>   (with tableProperties: the row's properties as
//                            doc-props prints a table set, cells as cN.Name,
//                            then GridCols=, GridBefore=, GridAfter= and
//                            CnfStyle= where set)
//   P <index> <start> <length> style=<n> just=<n> ind=<leading>,<trailing>,<first>
//     sp=<before>,<after> line=<method>:<amount> list=<index>:<level> table=<level>
//     [num="<number text>"] "<text>"
//     R <start> <length> font="<family>" size=<half-points> b= i= u= s= pos= color=<RRGGBB>
//     hl=<0|index> ins= del=
//     O <kind> <start> <length>   (a field result: kind 1; note or comment runs: 3, 4)
// With styleNames each P line names its style after its number:
//   style=<n>:"<name>"
std::string listDocument(ORX::SCEngine::Scribent_DOM& document, int32_t story = 0, bool styleNames = false,
                         bool tableProperties = false);

// A line per section of the document:
//   S <index> <start> <length> page=<width>x<height> orient=<1|2>
//     margins=<top>,<right>,<bottom>,<left> header=<n> footer=<n> gutter=<n>
//     break=<0-4> columns=<n> space=<n> even=<0|1> grid=<type>:<pitch>:<char space>
std::string listSections(ORX::SCEngine::Scribent_DOM& document);

// The story's text as doc-text prints it: paragraph marks and line breaks
// as line ends, cell marks as tabs, picture, note and comment anchors left
// out; always ending with a line end.
std::string storyText(const ORX::SCEngine::SC_Story& story);

} // namespace zelvane

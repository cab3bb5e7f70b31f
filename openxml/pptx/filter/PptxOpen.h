#pragma once
// The one entry for reading .pptx packages into the open-XML presentation
// model, used by the command-line host, the tests and the fuzz target.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/engine/zvstring.h"

namespace ORX {
namespace OfficeOpenXML { class XmlByteSource; }
namespace PZX_Engine { class PZX_Presentation; }
namespace PZX_Filter {

// Reads the package in FILE into the presentation: the presentation part
// found through the package's officeDocument relationship, its view
// properties through the presentation part's viewProps relationship. A view
// part that cannot be read leaves every view setting at its default and adds
// the warning "view properties ignored: CODE" (nothing that shows the
// slides reads them). A file that is no zip package throws CsException -20;
// package relationships that cannot be read throw their code.
void ReadPptxPackage(FILE* file, PZX_Engine::PZX_Presentation& presentation, std::vector<std::string>& warnings);

// Reads one view-properties part (its document element viewPr) into the
// presentation's view settings; takes the source. Throws on the first
// failure (1 malformed XML or a bad value, 1003 missing required content,
// 1004 a value out of range); what was read before stays.
void ReadPptxViewProperties(OfficeOpenXML::XmlByteSource* source, PZX_Engine::PZX_Presentation& presentation);

// A relationship target as a part name, resolved against the folder of the
// part it belongs to: a leading "/" from the package root, "." and ".." as
// whole segments, "\" read as "/". Leaving the package, an empty segment or
// a NUL throws CsException 1.
zvstring ResolvePptxTarget(const zvstring& sourcePart, const zvstring& target);

} // namespace PZX_Filter
} // namespace ORX

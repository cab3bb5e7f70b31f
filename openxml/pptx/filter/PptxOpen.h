#pragma once
// The one entry for reading .pptx packages into the open-XML presentation
// model, used by the command-line host, the tests and the fuzz target.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/ProgressDivisor.h"
#include "foundation/engine/zvstring.h"

class MfGdiIDeviceDriver;

namespace ORX {
namespace OfficeOpenXML { class XmlByteSource; }
namespace PptFilter { struct PptOpenListing; }
namespace PZX_Engine { struct PZX_Comment; struct PZX_CommentAuthor; class PZX_Presentation; class PZX_CommonSlide; class PZX_Theme; class PZX_TableStyleList; }
namespace PZX_Filter {

class PptXTableStyleHelper;

// The part names of what a read made: the presentation part, the part of
// each master, layout, notes master, slide and notes page of the model, and
// of each theme read; the load's table-style registry and the list the
// predefined styles were read into.
struct PptxPackageParts
{
    zvstring presentation;
    std::map<const PZX_Engine::PZX_CommonSlide*, zvstring> names;
    std::map<const PZX_Engine::PZX_Theme*, zvstring> themes;
    boost::shared_ptr<PptXTableStyleHelper> tableStyleRegistry;
    boost::shared_ptr<PZX_Engine::PZX_TableStyleList> predefinedTableStyles;
    // The master, layout, slide, notes or notes-master part whose read
    // threw; empty when the read ended well or failed elsewhere.
    zvstring failedPart;
};

// Reads the package in FILE into the presentation: the presentation part
// found through the package's officeDocument relationship (attributes,
// sizes, id lists; a package without one throws 23553), its presentation
// and view properties through its presProps and viewProps relationships,
// its table styles through its tableStyles relationship (the 74 predefined
// styles are registered first, every load; a member the package lacks gives
// an empty list), then the slide masters with their layouts, the notes
// masters (each part once) and the slides with their notes, in the order of
// the id lists. A
// slide without a slideLayout relationship throws 23554, one whose layout
// no listed master has 23555; notes without a notesMaster relationship
// throw 23556, and 23557 when that part cannot be found. An id-list entry
// whose r:id names no part of its kind, or names a part the package lacks,
// is skipped with a warning. A part whose document element is not the one
// of its kind is read as empty, with the warning "KIND /PART: document
// element is not ELEMENT: read as empty".
// The themes of the presentation part, the masters and the notes masters
// are read once per part and shared by their owners; a theme that fails its
// checks throws its code, one whose part is missing leaves the owner its
// default theme with the warning "theme /PART is missing: default theme".
// A properties part that cannot be read leaves its settings at their
// defaults and adds the warning "presentation properties ignored: CODE" or
// "view properties ignored: CODE" (nothing that shows the slides reads the
// view settings, and the show settings have sound defaults). A file that is
// no zip package throws CsException -20; the presentation part's failures
// throw their codes. The parts found go to *parts when given.
// Progress goes to copies of *divisor (which itself never advances): a
// quarter for the presentation-level parts (in 28ths), one each for the
// masters with their layouts, the notes masters and the slides, each shared
// by the entries of its list; an empty list, or a scaling past 32 bits,
// scales nothing.
void ReadPptxPackage(FILE* file, PZX_Engine::PZX_Presentation& presentation, std::vector<std::string>& warnings,
                     PptxPackageParts* parts = nullptr, const ProgressDivisor* divisor = nullptr);

// Reads one view-properties part (its document element viewPr) into the
// presentation's view settings; takes the source. Throws on the first
// failure (1 malformed XML or a bad value, 1003 missing required content,
// 1004 a value out of range); what was read before stays.
void ReadPptxViewProperties(OfficeOpenXML::XmlByteSource* source, PZX_Engine::PZX_Presentation& presentation);

// Reads one comment-authors part (its document element cmAuthorLst) into
// the authors by id; reads one comments part (cmLst) of a slide, appending
// each comment with its author's name and initials from the authors. Both
// take the source and throw on the first failure (1 malformed XML or a bad
// value, 1003 missing required content); what was read before stays.
void ReadPptxCommentAuthors(OfficeOpenXML::XmlByteSource* source,
                            std::map<uint32_t, PZX_Engine::PZX_CommentAuthor>& authors);
void ReadPptxComments(OfficeOpenXML::XmlByteSource* source,
                      const std::map<uint32_t, PZX_Engine::PZX_CommentAuthor>& authors,
                      std::vector<PZX_Engine::PZX_Comment>& comments);

// The name code of an ASCII local name or namespace (as XmlName holds them).
unsigned int PptxNameCode(const char* ascii);

// A relationship target as a part name, resolved against the folder of the
// part it belongs to: a leading "/" from the package root, "." and ".." as
// whole segments, "\" read as "/". Leaving the package, an empty segment or
// a NUL throws CsException 1.
zvstring ResolvePptxTarget(const zvstring& sourcePart, const zvstring& target);

// Loads the .pptx or .ppsx package in FILE through the .pptx filter into the
// presentation engine, finishes it by the post-construction pass on the
// driver and lists it as a .ppt is listed (PptOpenFile); the load's
// warnings go to out.warnings. Throws the load's CsException.
void PptxOpenFile(FILE* file, MfGdiIDeviceDriver& driver, PptFilter::PptOpenListing& out);

} // namespace PZX_Filter
} // namespace ORX

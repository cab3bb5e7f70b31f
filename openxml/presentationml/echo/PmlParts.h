#pragma once
// The one entry for reading an outside PresentationML part through the
// recording builders, used by the command-line host, the tests and the fuzz
// target. PresentationML is only read: nothing is written back.
#include <cstddef>
#include <cstdint>
#include <string>

class CsException;

namespace ORX {
namespace minizip { class ZipInputStream; }
namespace OfficeOpenXML { class EchoContext; struct EchoTree; class XmlByteSource; }
}

namespace PptX { namespace PML {

enum class PmlPartKind
{
    Presentation,
    ViewProperties,
    PresentationProperties,
    Slide,
    SlideLayout,
    SlideMaster,
    NotesMaster,
    NotesSlide,
    TableStyles,  // a DrawingML table-style list, read by DrawingML's root state
};

// The kind's name as the host's --part option gives it ("presentation",
// "viewProps", "presProps", "slide", "layout", "master", "notesMaster",
// "notes", "tableStyles").
const char* PmlPartOption(PmlPartKind kind);
// The last segment of the type of the relationship that names the kind's
// part: of the package ("officeDocument") for the presentation, of the
// presentation part for the properties, masters and slides ("viewProps",
// "presProps", "slideMaster", "notesMaster", "slide"), of a master for its
// layouts ("slideLayout"), of a slide for its notes ("notesSlide"), of the
// presentation for its table styles ("tableStyles").
const char* PmlPartRelationship(PmlPartKind kind);

// Reads the part through the recording builders: one journal line per
// builder call in context.journal, what was read kept under root (the part's
// document level is root itself). Throws CsException 1 for XML that is not
// well-formed or a value the converters refuse, with the line where reading
// stopped in *errorLine; takes the source.
void ReadPresentationMLPart(::ORX::OfficeOpenXML::XmlByteSource* source, PmlPartKind kind,
                            ::ORX::OfficeOpenXML::EchoContext& context, ::ORX::OfficeOpenXML::EchoTree& root,
                            int32_t* errorLine = nullptr);
// The same from a package member's stream, which it takes.
void ReadPresentationMLPart(::ORX::minizip::ZipInputStream* stream, PmlPartKind kind,
                            ::ORX::OfficeOpenXML::EchoContext& context, ::ORX::OfficeOpenXML::EchoTree& root,
                            int32_t* errorLine = nullptr);
// The journal of a part held in memory (the bytes are not kept).
std::string ReadPresentationMLPart(const void* data, std::size_t size, PmlPartKind kind);

// Reads a part whose kind its document element's local name tells (any
// namespace): "presentation", "presentationPr", "viewPr", "sldMaster",
// "sldLayout", "notesMaster", "sld", "notes" or "tblStyleLst", through that
// kind's root as ReadPresentationMLPart does. Another document element is
// skipped whole, its name (prefix:local) given in *skipped. Throws as
// ReadPresentationMLPart; takes the source.
void ReadPresentationMLDocument(::ORX::OfficeOpenXML::XmlByteSource* source,
                                ::ORX::OfficeOpenXML::EchoContext& context, ::ORX::OfficeOpenXML::EchoTree& root,
                                std::string& skipped, int32_t* errorLine = nullptr);

// What made the last read on this thread fail with e, for an error line:
// "bad value 'yes' for boolean" (or for the enumeration ST_X) when a value
// was refused, else "malformed XML at line N" ("malformed XML" without a
// line) for code 1, "cannot be read (N)" for another code.
std::string DescribePresentationMLFailure(const CsException& e, int32_t errorLine);

} } // namespace PptX::PML

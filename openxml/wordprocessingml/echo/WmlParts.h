#pragma once
// The one entry for reading an outside WordprocessingML part through the
// recording builders, used by the command-line host, the tests and the fuzz
// target, and where a package keeps its parts.
#include "foundation/engine/zvstring.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ORX {
namespace minizip { class ZipInputStream; }
namespace OfficeOpenXML { class EchoContext; struct EchoTree; class MsXmlArchive; class XmlByteSource; class XmlName; class XmlNode; }
}

namespace ZavO { namespace WML {

enum class WmlPartKind
{
    Document,
    Styles,
    Numbering,
    Properties,  // the extended properties (docProps/app.xml)
};

// The kind's document element ("document", "styles", "numbering", "Properties").
const char* WmlPartElement(WmlPartKind kind);

// Reads the part through the recording builders: one journal line per
// builder call in context.journal, what was read kept under root (the part's
// document level is root itself). Only the kind's own document element is
// read; any other leaves the part empty. Throws CsException 1 for XML that
// is not well-formed or a value the converters refuse, with the line where
// reading stopped in *errorLine when given (0 when the source failed); takes
// the source.
void ReadWordprocessingMLPart(::ORX::OfficeOpenXML::XmlByteSource* source, WmlPartKind kind,
                              ::ORX::OfficeOpenXML::EchoContext& context, ::ORX::OfficeOpenXML::EchoTree& root,
                              int32_t* errorLine = nullptr);
// The same from a package member's stream, which it takes.
void ReadWordprocessingMLPart(::ORX::minizip::ZipInputStream* stream, WmlPartKind kind,
                              ::ORX::OfficeOpenXML::EchoContext& context, ::ORX::OfficeOpenXML::EchoTree& root,
                              int32_t* errorLine = nullptr);
// The journal of a part held in memory (the bytes are not kept).
std::string ReadWordprocessingMLPart(const void* data, std::size_t size, WmlPartKind kind);

// Reads a main document part (taking the source) and writes it back through
// the writers into written, as UTF-8 text: everything the states read, every
// element of a type without a writer of its own kept whole and written in
// its place. False, with nothing written, when the document element is not a
// main document's; throws as ReadWordprocessingMLPart. One entry for the
// host's wml-echo, the tests and the fuzz target.
bool EchoWordprocessingMLDocument(::ORX::OfficeOpenXML::XmlByteSource* source, std::string& written,
                                  int32_t* errorLine = nullptr);
// The same for a part of the kind (a main document, a numbering part or the
// extended properties); false, with nothing written, for a styles part or
// another document element.
bool EchoWordprocessingMLPart(::ORX::OfficeOpenXML::XmlByteSource* source, WmlPartKind kind, std::string& written,
                              int32_t* errorLine = nullptr);

// Reads a part whatever its kind, or a fragment: its document element names
// the root (document, numbering, styles) or, when it is an element that the
// binding reads as one type wherever it stands (w:pPr, w:tbl, w:t ...), that
// type, read into a new child of root. False, with nothing read, when the
// document element is neither; throws as ReadWordprocessingMLPart.
bool ReadWordprocessingMLAny(::ORX::OfficeOpenXML::XmlByteSource* source, ::ORX::OfficeOpenXML::EchoContext& context,
                             ::ORX::OfficeOpenXML::EchoTree& root, int32_t* errorLine = nullptr);

// Where the parts of a word-processing package are, as member names (no
// leading "/"): the main document by the package's office-document
// relationship (transitional or strict), styles and numbering by the main
// part's relationships, the extended properties by the package's
// relationship; empty when there is none. CsException 1 for a target that
// would leave the package.
struct WmlPackageParts
{
    ::ORX::zvstring document;
    ::ORX::zvstring styles;
    ::ORX::zvstring numbering;
    ::ORX::zvstring properties;
};

// The element written as XML text on one line, with the declarations of the
// namespaces it uses on it (line ends and tabs in texts as character
// references): how the host shows an element a builder captured.
std::string CapturedElementText(const ::ORX::OfficeOpenXML::XmlName& name, const ::ORX::OfficeOpenXML::XmlNode& node);
WmlPackageParts LocateWordprocessingMLParts(::ORX::OfficeOpenXML::MsXmlArchive& package);

} } // namespace ZavO::WML

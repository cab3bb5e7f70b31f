#pragma once
// The one entry for reading an outside SpreadsheetML part through the
// recording builders, used by the command-line host, the tests and the fuzz
// target, and the writing of what was read back into a part.
#include "foundation/xml/BaseWriter.h"

#include <string>

namespace ORX {
class zvstring;
namespace minizip { class ZipInputStream; }
namespace OfficeOpenXML { class EchoContext; struct EchoTree; class MsXmlArchive; class XmlByteSource; }
}

namespace XlsX { namespace SML {

enum class SmlPartKind
{
    Workbook,
    Styles,
    SharedStrings,
    Worksheet,
};

// The content types by which a package's overrides may name the part of a
// kind, in the order they are tried (for the workbook: an ordinary one, a
// macro-enabled one, the two kinds of template); the list ends with null.
const char* const* SmlPartContentTypes(SmlPartKind kind);
// The kind's name as the host's --part option gives it ("workbook", "styles", "sst", "sheets").
const char* SmlPartOption(SmlPartKind kind);

// Reads the part through the recording builders: one journal line per
// builder call in context.journal, what was read kept under root (the part's
// document level is root itself). Extensions, and the worksheet elements
// whose content is not bound yet, are captured whole, so that writing back
// keeps them. Throws CsException 1 for XML that is not
// well-formed or a value the converters refuse; takes the source.
void ReadSpreadsheetMLPart(::ORX::OfficeOpenXML::XmlByteSource* source, SmlPartKind kind,
                           ::ORX::OfficeOpenXML::EchoContext& context, ::ORX::OfficeOpenXML::EchoTree& root);
// The same from a package member's stream, which it takes.
void ReadSpreadsheetMLPart(::ORX::minizip::ZipInputStream* stream, SmlPartKind kind,
                           ::ORX::OfficeOpenXML::EchoContext& context, ::ORX::OfficeOpenXML::EchoTree& root);
// The journal of a part held in memory (the bytes are not kept).
std::string ReadSpreadsheetMLPart(const void* data, std::size_t size, SmlPartKind kind);

// The part written back from what reading stored under root: a whole
// document in UTF-8, through the root writer of the kind; with `parallel`,
// long runs of repeated children are written on several threads (the same
// text).
std::string WriteSpreadsheetMLPart(SmlPartKind kind, const ::ORX::OfficeOpenXML::EchoTree& root,
                                   const ::ORX::OfficeOpenXML::ParallelRunSettings* parallel = nullptr);
// The same written as the file at fullPath (written beside, renamed into
// place), whose folder exists, every byte also given to `copy` when there is
// one; nothing else is shared, so parts can be written on several threads at
// once. With `parallel`, long runs of repeated children are written on
// several threads, each batch given to the copy's Prepare on its thread.
void WriteSpreadsheetMLPart(SmlPartKind kind, const ::ORX::OfficeOpenXML::EchoTree& root,
                            const ::ORX::zvstring& fullPath, ::ORX::OfficeOpenXML::BaseWriter::iByteCopy* copy,
                            const ::ORX::OfficeOpenXML::ParallelRunSettings* parallel);
// The same written as the part file at fullPath of the package's working
// copy (written beside, renamed into place, recorded as changed).
void WriteSpreadsheetMLPart(SmlPartKind kind, const ::ORX::OfficeOpenXML::EchoTree& root,
                            ::ORX::OfficeOpenXML::MsXmlArchive& package, const ::ORX::zvstring& fullPath);

} } // namespace XlsX::SML

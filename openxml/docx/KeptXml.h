#pragma once
// Kept XML: elements the import reads but does not model stay with the
// document whole, where they stood, and are written back as they were read.
// Between blocks and in paragraphs an element is a run of no length
// (eOpaqueDocxKept) at its text position; in a run it is a U+8709 character
// with a one-character run (eOpaqueDocxRecorded). Every reader of a payload
// checks its class.
#include "openxml/docx/DocxRecords.h"

#include <string>
#include <utility>
#include <vector>

namespace ORX { namespace ZavOFilter {

// Adds the element as a block kept at offset of the story, after the ones
// already there; the kept element lives as long as a run holds it.
KeptElement& AddKeptBlock(SCEngine::SC_Story& story, uint32_t offset, const OfficeOpenXML::XmlName& name,
                  OfficeOpenXML::XmlNode&& node);

// The kept element of an opaque run of the two kept types, else null.
const KeptElement* KeptElementOf(const SCEngine::SC_OpaqueRun& run);

// "prefix:local" (or "local") of a name read from a file.
std::string QualifiedName(const OfficeOpenXML::XmlName& name);

// Every prefix the elements and attributes use at any depth, with its
// namespace, once each and in the order met ("xml" never; a prefix met with
// two namespaces is left to the elements that use it), appended to out as
// (prefix, namespace) after those already there.
void CollectDeclarations(const OfficeOpenXML::NamedNode& element,
                         std::vector<std::pair<ORX::zvstring, ORX::zvstring>>& out);

} } // namespace ORX::ZavOFilter

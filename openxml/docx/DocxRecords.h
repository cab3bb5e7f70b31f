#pragma once
// What the .docx filter keeps with a document for writing it back: the
// elements read but not modelled (whole, with their names) and the record of
// the main document part.
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/xml/WritingState.h"
#include "foundation/xml/XmlNode.h"

#include <memory>
#include <utility>
#include <vector>

namespace ORX { namespace ZavOFilter {

// The id of the .docx filter's document record (Scribent_DOM's filter data).
const int kDocxFilterId = 39;

// An element read whole, kept to be written back as it was (the payload of
// the opaque runs eOpaqueDocxKept and eOpaqueDocxRecorded).
class KeptElement : public SCEngine::SC_OpaqueData
{
public:
    KeptElement(const OfficeOpenXML::XmlName& name, OfficeOpenXML::XmlNode&& node)
        : element(name, std::move(node)) {}

    OfficeOpenXML::NamedNode element;
    // Kept inside a paragraph (written among its content), not between
    // blocks.
    bool inParagraph = false;
};

// The main document part beyond its story.
class DocxDocumentRecord : public SCEngine::SC_OpaqueFilterData
{
public:
    DocxDocumentRecord() : SCEngine::SC_OpaqueFilterData(kDocxFilterId) {}

    // The part's name in the package, without a leading "/".
    ORX::zvstring mainPart;
    // w:document's mc:Ignorable as read.
    ORX::ObjectOrNothing<ORX::zvstring> ignorable;
    // w:background, kept whole; none when the document has none.
    std::unique_ptr<OfficeOpenXML::NamedNode> background;
    // Children of w:document the binding does not know, each with the row of
    // the known child it followed (-1 none, 0 background, 1 body).
    std::vector<std::pair<int, OfficeOpenXML::NamedNode>> unknown;
    // The statistics' two character counts as the package gives them
    // (docProps/app.xml); nothing when it has none.
    ORX::ObjectOrNothing<ORX::zvstring> characters;
    ORX::ObjectOrNothing<ORX::zvstring> charactersWithSpaces;
    // The body had no paragraph of its own at its end: the story's last
    // paragraph mark was added by the load and is never written.
    bool finalParagraphAdded = false;
};

// The record of the document, or null when it has none (not from a .docx).
inline DocxDocumentRecord* DocxRecordOf(SCEngine::Scribent_DOM& document)
{
    return static_cast<DocxDocumentRecord*>(document.GetOpaqueFilterData(kDocxFilterId));
}

} } // namespace ORX::ZavOFilter

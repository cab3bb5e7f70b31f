#pragma once
// Kept XML: elements the import reads but does not model stay with the
// document whole, where they stood, and are written back as they were read.
// Between blocks and in paragraphs an element is a run of no length
// (eOpaqueDocxKept) at its text position; in a run it is a U+8709 character
// with a one-character run (eOpaqueDocxRecorded). Every reader of a payload
// checks its class.
#include "openxml/docx/DocxRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ORX { namespace ZavOFilter {

// Adds the element kept inside a paragraph (a run of no length at the
// story's end: a hyperlink, a field, a bookmark, ... until they are built).
KeptElement& AddKeptInline(SCEngine::SC_Story& story, const OfficeOpenXML::XmlName& name,
                           OfficeOpenXML::XmlNode&& node);

// Adds the element as a placeholder character (U+8709) at the story's end
// with a one-character run recording it; the offset comes back.
uint32_t AddRecordedPlaceholder(SCEngine::SC_Story& story, const OfficeOpenXML::XmlName& name,
                                OfficeOpenXML::XmlNode&& node, KeptElement** kept = nullptr);

// Appends the opaque run to the list, before runs that would follow it:
// loads make runs in text order, so this is an append but for a run longer
// than one at the same anchor (which it then precedes).
void AddOpaqueRunInOrder(SCEngine::SC_OpaqueRunList& list, const ORX::Smart_ptr<SCEngine::SC_OpaqueRun>& run);

// The code of a local name given in ASCII.
unsigned int LocalNameCode(const char* local);

// Whether the name is of the WordprocessingML main namespace (transitional
// or strict).
bool IsWml(const OfficeOpenXML::XmlName& name);

// The value of the attribute w:LOCAL (local the code of LOCAL) of the
// element, or null.
const ORX::zvstring* WmlAttribute(const OfficeOpenXML::XmlNode& element, unsigned int local);

// A w:sym element's character (w:char, one to four hexadecimal digits) and
// font (w:font; null when it names none); 0 for another element, a
// character it does not give, or one below U+0020 (which the text itself
// uses for its marks).
uint16_t SymbolOf(const KeptElement& kept, const ORX::zvstring*& font);

// A decimal integer with an optional sign, within 32 bits signed or
// unsigned; false (value unchanged) when the text is not one.
bool DecimalValue(const ORX::zvstring& text, int64_t& value);

// Exactly digits (at most 8) hexadecimal digits, either case; false (value
// unchanged) for any other text.
bool HexValue(const ORX::zvstring& text, size_t digits, uint32_t& value);

// The on/off value of a leaf element: its w:val ("true", "on", "1" or
// "false", "off", "0"), true without one; false for another value.
bool OnOffValue(const OfficeOpenXML::XmlNode& leaf, bool& value);

// Whether the text is the ASCII text.
bool TextIs(const ORX::zvstring& text, const char* ascii);

// A drawing's wp:align text (an ST_AlignH or ST_AlignV value, surrounding
// blanks allowed) as an SCEngine::SC_ShapeAlign; 0 for any other text.
int32_t ShapeAlignOf(const ORX::zvstring& text);

// Adds the element as a block kept at offset of the story, after the ones
// already there (its run given back in run); the kept element lives as
// long as a run holds it.
KeptElement& AddKeptBlock(SCEngine::SC_Story& story, uint32_t offset, const OfficeOpenXML::XmlName& name,
                          OfficeOpenXML::XmlNode&& node, ORX::Smart_ptr<SCEngine::SC_OpaqueRun>* run = nullptr);

// The kept element of an opaque run of the two kept types, else null.
const KeptElement* KeptElementOf(const SCEngine::SC_OpaqueRun& run);

// What an edit of the story's text [start, start + length) changes: its
// characters, and the place, length and properties of the paragraphs and
// character runs that start in it (inParagraph: a stretch inside one
// paragraph, of its characters and the character runs' parts in it).
std::vector<uint32_t> CoverSignature(SCEngine::SC_Story& story, uint32_t start, uint32_t length,
                                     bool inParagraph = false);

// Whether the content read of a kept block (KeptElement::covered) stands at
// offset as it was read.
bool CoverHolds(SCEngine::SC_Story& story, const KeptElement& kept, uint32_t offset);

// Whether a w:sdt read in a paragraph holds runs of text only (its content's
// children are w:r whose children are run properties, text, tabs and
// breaks): such a control's runs are read as text it covers.
bool IsContentControlOfText(const OfficeOpenXML::XmlName& name, const OfficeOpenXML::XmlNode& sdt);

// An element kept in a paragraph covers the text the story read since start
// (CoverSignature): its run spans that text, so that a save of the same
// kind writes the element as read in place of it while the text holds that
// signature, else the text alone. No text read: it stays where it was.
void CoverKeptInline(SCEngine::SC_Story& story, KeptElement& kept, uint32_t start);

// A slot among the children of a wrapper kept around rows or cells that
// were read through it (a content control, a custom-XML element): where
// they are written back. A slot has no name and is never written itself.
inline bool IsSlot(const OfficeOpenXML::XmlName& name)
{
    return name.GetLocalName() == 0 && name.GetPrefix() == 0 && name.GetNamespace() == 0;
}

// The slots among the element's children, at any depth.
size_t CountSlots(const OfficeOpenXML::XmlNode& element);

// "prefix:local" (or "local") of a name read from a file.
std::string QualifiedName(const OfficeOpenXML::XmlName& name);

// Every prefix the elements and attributes use at any depth, with its
// namespace, once each and in the order met ("xml" never; a prefix met with
// two namespaces is left to the elements that use it), appended to out as
// (prefix, namespace) after those already there.
void CollectDeclarations(const OfficeOpenXML::NamedNode& element,
                         std::vector<std::pair<ORX::zvstring, ORX::zvstring>>& out);

} } // namespace ORX::ZavOFilter

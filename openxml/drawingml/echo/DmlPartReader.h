#pragma once
// Reading outside DrawingML for the command-line host, the tests and the fuzz
// target: a whole XML part is walked, and every element that the binding
// reads as one type wherever it stands is read with the recording builders.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ORX { namespace OfficeOpenXML { class XmlByteSource; struct BindingType; class XmlName; } }

namespace DML { namespace DrawMain {

// Reads the part (taking the source): for each entry element met, the line
// "# /<path of local names down to it>" and then the journal of every builder
// call on it (one line each, values as the writers write them) are appended
// to journal. Elements that are no entry are descended through. Throws
// CsException 1 on malformed XML and on values the binding refuses; then
// errorLine, when given, is the line where reading stopped (0 when unknown),
// and journal holds what was read before.
void ReadDrawingMLPart(::ORX::OfficeOpenXML::XmlByteSource* source, std::string& journal,
                       int32_t* errorLine = nullptr);

// Reads the part (taking the source) as ReadDrawingMLPart does and writes
// every entry whose type has a writer back through the tree generators: for
// each one that writes anything, its "# /path" line, then the element on one
// line, its namespaces declared on it. Throws as ReadDrawingMLPart does;
// written then holds nothing of the part.
void EchoDrawingMLPart(::ORX::OfficeOpenXML::XmlByteSource* source, std::string& written,
                       int32_t* errorLine = nullptr);

// Reads the part (taking the source) into the trees that EchoDrawingMLPart
// writes back, and frees them; returns how many elements they held. Throws
// as ReadDrawingMLPart does.
std::size_t ReadDrawingMLEntries(::ORX::OfficeOpenXML::XmlByteSource* source, int32_t* errorLine = nullptr);

// The type an element is read as wherever it stands, or null.
const ::ORX::OfficeOpenXML::BindingType* DrawingMLEntry(const ::ORX::OfficeOpenXML::XmlName& name);

} } // namespace DML::DrawMain

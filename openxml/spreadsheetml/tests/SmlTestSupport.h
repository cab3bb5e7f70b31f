#pragma once
// Reading SpreadsheetML fragments through the recording builders and writing
// them back through the tree generators.
#include "openxml/spreadsheetml/echo/SmlEcho.h"

#include "foundation/xml/EchoSource.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"

#include <string>

namespace smltest {

const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The fragment's document element read as the type; the element's node is
// the first of tree.Children().
inline void Read(const std::string& xml, const ::ORX::OfficeOpenXML::BindingType& type,
                 ::ORX::OfficeOpenXML::EchoContext& context, ::ORX::OfficeOpenXML::EchoTree& tree)
{
    using namespace ::ORX::OfficeOpenXML;
    ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()),
                new EchoRootState(context, tree, type, ::XlsX::SML::NewEchoBuilder));
}

// The element written by the writer as a document element.
inline std::string Write(::ORX::OfficeOpenXML::WritingState& writer, const char* name)
{
    return ::ORX::OfficeOpenXML::WriteEchoDocument(
        writer, ::ORX::zvstring(name, name + std::char_traits<char>::length(name)));
}

// The namespace declaration of the SpreadsheetML main namespace.
inline std::string Ns()
{
    return std::string(" xmlns='") + kMain + "'";
}

} // namespace smltest

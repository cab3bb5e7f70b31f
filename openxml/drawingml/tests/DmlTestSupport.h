#pragma once
// What the DrawingML binding tests share: reading a fragment with the
// recording builders and writing an element with a writer, as text.
#include "openxml/drawingml/echo/DmlEcho.h"

#include "foundation/xml/EchoTree.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/WritingState.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace dmltest {

inline const char* MainNs()
{
    return "http://schemas.openxmlformats.org/drawingml/2006/main";
}

// The fragment's document element read as the type, into a new child of tree.
inline void Read(const std::string& xml, const ORX::OfficeOpenXML::BindingType& type,
                 ORX::OfficeOpenXML::EchoContext& context, ORX::OfficeOpenXML::EchoTree& tree)
{
    using namespace ORX::OfficeOpenXML;
    ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()),
                new EchoRootState(context, tree, type, DML::DrawMain::NewEchoBuilder));
}

// A document whose root element is written by the given writer, with its
// namespace declared (or, with declare false, as a child that declares
// nothing).
class Top : public ORX::OfficeOpenXML::WritingState
{
public:
    Top(ORX::OfficeOpenXML::WritingState& root, const char* name, bool declare)
        : WritingState(false, 0, 0), m_root(root), m_name(name, name + std::char_traits<char>::length(name)),
          m_declare(declare) {}
    void DoWrite(ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler, const ORX::zvstring&, bool) override
    {
        WriteChild(handler, nullptr, ORX::zvstring(), false, m_root, m_name, m_declare);
    }

private:
    ORX::OfficeOpenXML::WritingState& m_root;
    ORX::zvstring m_name;
    bool m_declare;
};

// The output of writing the element, after the XML declaration, without the
// line break the output handler puts before each start tag.
inline std::string Write(ORX::OfficeOpenXML::WritingState& root, const char* name, bool declare = true)
{
    char* data = nullptr;
    std::size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    try
    {
        ORX::OfficeOpenXML::ExtendedSyOutputHandler handler(*f);
        Top top(root, name, declare);
        top.Write(handler);
    }
    catch (...)
    {
        std::fclose(f);
        std::free(data);
        throw;
    }
    std::fclose(f);
    std::string result(data, size);
    std::free(data);
    static const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";
    if (result.compare(0, kDeclaration.size(), kDeclaration) == 0)
        result.erase(0, kDeclaration.size());
    std::string joined;
    for (std::size_t i = 0; i < result.size(); ++i)
        if (!(result[i] == '\n' && i + 1 < result.size() && result[i + 1] == '<'))
            joined += result[i];
    return joined;
}

} // namespace dmltest

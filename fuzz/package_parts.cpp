// Fuzz target: reading "[Content_Types].xml" and ".rels" parts through their
// entry functions, then writing what was read, reading that back and writing
// again twice: the last two writes must be equal. (The first write may still
// change on reading: a tab or line break written raw inside an attribute value
// comes back as a blank.)
#include "foundation/base/CsException.h"
#include "foundation/package/ContentTypes.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "foundation/package/PackageParts.h"
#include "foundation/package/Relationships_Generator.h"
#include "foundation/package/Types_Generator.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/XmlBaseParser.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace ORX::OfficeOpenXML;

namespace {

template <class Writer>
std::string WriteToMemory(Writer& writer)
{
    char* data = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&data, &size);
    if (!stream)
        return std::string();
    try
    {
        ExtendedSyOutputHandler handler(*stream);
        writer.Write(handler);
    }
    catch (...)
    {
        std::fclose(stream);
        std::free(data);
        throw;
    }
    std::fclose(stream);
    std::string out(data, size);
    std::free(data);
    return out;
}

std::string WriteRels(const MsoxRelationshipList& list)
{
    OOXml::Rels::Relationships_Writer writer(new OOXml::Rels::Relationships_Generator(&list));
    return WriteToMemory(writer);
}

std::string WriteTypes(ContentTypes& types)
{
    OOXml::ContentType::Types_Writer writer(new OOXml::Types_Generator(&types));
    return WriteToMemory(writer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        MsoxRelationshipList list;
        try
        {
            ReadRelationshipsPart(new XmlMemorySource(data, size), list);
        }
        catch (CsException&)
        {
        }
        for (int i = 0; i < 4; ++i)
            list.AddRelationship(ORX::zvstring(L"T"), ORX::zvstring(L"t"));
        std::string first = WriteRels(list);
        MsoxRelationshipList second;
        ReadRelationshipsPart(new XmlMemorySource(first.data(), first.size()), second);
        std::string secondText = WriteRels(second);
        MsoxRelationshipList third;
        ReadRelationshipsPart(new XmlMemorySource(secondText.data(), secondText.size()), third);
        if (WriteRels(third) != secondText || third.size() != list.size())
            __builtin_trap();
    }
    catch (CsException&)
    {
    }
    try
    {
        ContentTypes types;
        try
        {
            ReadContentTypesPart(new XmlMemorySource(data, size), types);
        }
        catch (CsException&)
        {
        }
        if (types.defaults.empty() && types.overrides.empty())
        {
            // Nothing to write but the document element, which reads back
            // as an empty part.
            const std::string empty = WriteTypes(types);
            ContentTypes again;
            ReadContentTypesPart(new XmlMemorySource(empty.data(), empty.size()), again);
            if (empty.find("<Types") == std::string::npos || !again.defaults.empty() || !again.overrides.empty())
                __builtin_trap();
            return 0;
        }
        std::string first = WriteTypes(types);
        ContentTypes second;
        ReadContentTypesPart(new XmlMemorySource(first.data(), first.size()), second);
        std::string secondText = WriteTypes(second);
        ContentTypes third;
        ReadContentTypesPart(new XmlMemorySource(secondText.data(), secondText.size()), third);
        if (WriteTypes(third) != secondText || third.overrides.size() != types.overrides.size())
            __builtin_trap();
    }
    catch (CsException&)
    {
    }
    return 0;
}

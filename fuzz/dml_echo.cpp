// Fuzz target: reading outside DrawingML and writing back what was read, twice:
// what the second reading writes must equal what the first wrote, since the
// writers write only what they can read again.
#include "openxml/drawingml/echo/DmlPartReader.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/XmlBaseParser.h"
#include "fuzz/SeveralThreads.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The written entries as one document, so that they read again as entries.
std::string AsPart(const std::string& written)
{
    std::string part = "<root>";
    std::size_t start = 0;
    while (start < written.size())
    {
        std::size_t end = written.find('\n', start);
        if (end == std::string::npos)
            end = written.size();
        if (written.compare(start, 2, "# ") != 0)
            part += written.substr(start, end - start);
        start = end + 1;
    }
    return part + "</root>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Read on one thread and on several, the same writing, error and line.
    zvfuzz::ExpectSameOnSeveralThreads(&DML::DrawMain::EchoDrawingMLPart, data, size);
    std::string first;
    try
    {
        DML::DrawMain::EchoDrawingMLPart(new ORX::OfficeOpenXML::XmlMemorySource(data, size), first);
    }
    catch (CsException&)
    {
        return 0;
    }
    const std::string part = AsPart(first);
    std::string second, third;
    try
    {
        DML::DrawMain::EchoDrawingMLPart(new ORX::OfficeOpenXML::XmlMemorySource(part.data(), part.size()), second);
        const std::string again = AsPart(second);
        DML::DrawMain::EchoDrawingMLPart(new ORX::OfficeOpenXML::XmlMemorySource(again.data(), again.size()), third);
    }
    catch (CsException&)
    {
        // What the writers wrote must read again.
        std::abort();
    }
    if (AsPart(second) != AsPart(third))
        std::abort();
    return 0;
}

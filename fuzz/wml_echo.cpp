// Fuzz target: the input read as a main document part, as a numbering part
// and as extended properties and written back through the WordprocessingML
// writers
// (EchoWordprocessingMLPart). What is written must be well-formed and read
// again to the same writing, and no generator or builder may outlive the
// round.
#include "openxml/wordprocessingml/echo/WmlParts.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/XmlBaseParser.h"
#include "fuzz/SeveralThreads.h"

#include <cstdint>
#include <string>

namespace {

// The writing, or the refusal's code.
std::string Echo(const void* data, size_t size, ZavO::WML::WmlPartKind kind, bool& wrote)
{
    std::string written;
    wrote = false;
    try
    {
        wrote = ZavO::WML::EchoWordprocessingMLPart(new ORX::OfficeOpenXML::XmlMemorySource(data, size), kind, written);
    }
    catch (CsException& e)
    {
        return "error " + std::to_string(e.m_code);
    }
    return wrote ? written : "other";
}

void Round(const uint8_t* data, size_t size, ZavO::WML::WmlPartKind kind)
{
    bool wrote = false;
    zvfuzz::ExpectSameOnSeveralThreads([&] { return Echo(data, size, kind, wrote); });
    const std::string first = Echo(data, size, kind, wrote);
    if (!wrote)
        return;
    // Written text reads again (well-formed) and writes the same twice over.
    bool again = false;
    const std::string second = Echo(first.data(), first.size(), kind, again);
    if (!again)
        __builtin_trap();
    const std::string third = Echo(second.data(), second.size(), kind, again);
    if (!again || second != third)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Round(data, size, ZavO::WML::WmlPartKind::Document);
    Round(data, size, ZavO::WML::WmlPartKind::Numbering);
    Round(data, size, ZavO::WML::WmlPartKind::Properties);
    return 0;
}

// Fuzz target: the input read as each WordprocessingML part (main document,
// styles, numbering, extended properties) and as a part of any kind or a
// fragment through the recording builders (ReadWordprocessingMLPart,
// ReadWordprocessingMLAny). A
// refusal must leave no builder alive, and a second reading of the same bytes
// must give the same journal and the same outcome.
#include "openxml/wordprocessingml/echo/WmlParts.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/XmlBaseParser.h"

#include <cstdint>
#include <string>

using namespace ORX::OfficeOpenXML;
using ZavO::WML::WmlPartKind;

namespace {

// The journal, then the outcome: "ok", "other" (not a part the binding
// reads) or the refusal's code.
std::string Read(const uint8_t* data, size_t size, const WmlPartKind* kind)
{
    EchoContext context;
    EchoTree root;
    std::string outcome = "ok";
    try
    {
        if (kind)
            ZavO::WML::ReadWordprocessingMLPart(new XmlMemorySource(data, size), *kind, context, root);
        else if (!ZavO::WML::ReadWordprocessingMLAny(new XmlMemorySource(data, size), context, root))
            outcome = "other";
    }
    catch (CsException& e)
    {
        outcome = std::to_string(e.m_code);
    }
    if (context.liveBuilders != 0)
        __builtin_trap();
    return context.journal + outcome;
}

void Twice(const uint8_t* data, size_t size, const WmlPartKind* kind)
{
    if (Read(data, size, kind) != Read(data, size, kind))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (WmlPartKind kind :
         {WmlPartKind::Document, WmlPartKind::Styles, WmlPartKind::Numbering, WmlPartKind::Properties})
        Twice(data, size, &kind);
    Twice(data, size, nullptr);
    return 0;
}

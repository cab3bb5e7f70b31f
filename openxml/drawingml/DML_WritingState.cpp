/*
 * Gives DrawingML writers the name codes of their prefix and namespace, and records the texts
 * behind such codes. The first writer constructed builds the static codes, which also triggers the
 * recording; later writers reuse both.
 */
#include "openxml/drawingml/DML_WritingState.h"

#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlName.h"

#include <cstring>
#include <mutex>

namespace DML { namespace DrawMain {

namespace {

// Prefixes and namespaces alternate. MainCodes takes entries 0 and 1 by index, so the "a" pair
// must stay first.
const char* const kNames[] = {
    "a", "http://schemas.openxmlformats.org/drawingml/2006/main",
    "pic", "http://schemas.openxmlformats.org/drawingml/2006/picture",
    "wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
    "r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
};

unsigned int Code(const char* ascii, bool record)
{
    unsigned short units[128];
    const std::size_t n = std::strlen(ascii);
    // Going through unsigned char keeps the widening to 16 bits free of sign extension.
    for (std::size_t i = 0; i < n && i < 128; ++i)
        units[i] = static_cast<unsigned char>(ascii[i]);
    const unsigned int code = ::ORX::OfficeOpenXML::NameCode(units, n);
    if (record)
        ::ORX::OfficeOpenXML::Literals::Record(code, units, n);
    return code;
}

} // namespace

void DML_WritingState::RecordNames()
{
    static std::once_flag once;
    // RecordNames is also called from outside the constructor path, so call_once keeps repeated or
    // concurrent calls from recording again.
    std::call_once(once, [] {
        for (const char* name : kNames)
            Code(name, true);
    });
}

namespace {

// The codes of "a" and of the DrawingML main namespace, hashed once: every
// element written has a writer of its own.
struct MainCodes
{
    unsigned int prefix, ns;
    MainCodes() : prefix(Code(kNames[0], false)), ns(Code(kNames[1], false)) { DML_WritingState::RecordNames(); }
};

const MainCodes& Codes()
{
    static const MainCodes codes;
    return codes;
}

} // namespace

DML_WritingState::DML_WritingState() : BindingTableWriter(true, Codes().prefix, Codes().ns)
{
}

} } // namespace DML::DrawMain

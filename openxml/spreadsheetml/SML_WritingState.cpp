/*
 * Gives every SpreadsheetML writer its namespace code. The base constructor gets it from a
 * function-local static, whose first use records the namespace text and then hashes it; later
 * writers reuse the number.
 */
#include "openxml/spreadsheetml/SML_WritingState.h"

#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlName.h"

#include <cstring>
#include <mutex>

namespace XlsX { namespace SML {

namespace {

const char* const kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

unsigned int NamespaceCode(bool record)
{
    unsigned short units[64];
    const std::size_t n = std::strlen(kMainNamespace);
    // The name has 57 characters, and 58 is a hand-written count, so changing the namespace means
    // recounting it.
    static_assert(sizeof units / sizeof units[0] >= 58, "the namespace fits");
    for (std::size_t i = 0; i < n; ++i)
        units[i] = static_cast<unsigned char>(kMainNamespace[i]);
    const unsigned int code = ::ORX::OfficeOpenXML::NameCode(units, n);
    if (record)
        ::ORX::OfficeOpenXML::Literals::Record(code, units, n);
    return code;
}

} // namespace

void SML_WritingState::RecordNames()
{
    static std::once_flag once;
    std::call_once(once, [] { NamespaceCode(true); });
}

namespace {

// The namespace's code, hashed once: every element written has a writer of
// its own.
unsigned int MainNamespaceCode()
{
    static const unsigned int code = [] {
        // Recording comes first, so the code is never handed to a writer before its text is known.
        SML_WritingState::RecordNames();
        return NamespaceCode(false);
    }();
    return code;
}

} // namespace

SML_WritingState::SML_WritingState() : BindingTableWriter(false, 0, MainNamespaceCode())
{
}

} } // namespace XlsX::SML

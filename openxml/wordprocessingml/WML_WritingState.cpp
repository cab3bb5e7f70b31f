#include "openxml/wordprocessingml/WML_WritingState.h"

#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlName.h"

#include <cstring>

namespace ZavO { namespace WML {

// The code of an ASCII name, its text recorded so that it can be spelled on
// writing.
unsigned int RecordedCode(const char* ascii)
{
    unsigned short units[96];
    std::size_t n = std::strlen(ascii);
    if (n > 96)
        n = 96;
    for (std::size_t i = 0; i < n; ++i)
        units[i] = static_cast<unsigned char>(ascii[i]);
    const unsigned int code = ::ORX::OfficeOpenXML::NameCode(units, n);
    ::ORX::OfficeOpenXML::Literals::Record(code, units, n);
    return code;
}

namespace {

struct Codes
{
    unsigned int prefix, uri;
};

const Codes& MainCodes()
{
    static const Codes codes = {RecordedCode("w"),
                                RecordedCode("http://schemas.openxmlformats.org/wordprocessingml/2006/main")};
    return codes;
}

} // namespace

WML_WritingState::WML_WritingState() : BindingTableWriter(true, MainCodes().prefix, MainCodes().uri)
{
}

} } // namespace ZavO::WML

#include "openxml/drawingml/PIC_WritingState.h"

#include "openxml/drawingml/DML_WritingState.h"

#include "foundation/xml/XmlName.h"

namespace DML { namespace Picture {

namespace {

unsigned int Code(const char* ascii)
{
    unsigned short units[64];
    std::size_t n = 0;
    for (; ascii[n] && n < 64; ++n)
        units[n] = static_cast<unsigned char>(ascii[n]);
    return ::ORX::OfficeOpenXML::NameCode(units, n);
}

} // namespace

PIC_WritingState::PIC_WritingState()
    : BindingTableWriter(true, Code("pic"), Code("http://schemas.openxmlformats.org/drawingml/2006/picture"))
{
    // The texts of pic, a and their namespaces, for spelling their codes.
    ::DML::DrawMain::DML_WritingState::RecordNames();
}

} } // namespace DML::Picture

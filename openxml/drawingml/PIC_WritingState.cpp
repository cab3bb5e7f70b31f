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

// The codes of "pic" and of the picture namespace, hashed once; the texts of
// pic, a and their namespaces recorded for spelling their codes.
struct PictureCodes
{
    unsigned int prefix, ns;
    PictureCodes() : prefix(Code("pic")), ns(Code("http://schemas.openxmlformats.org/drawingml/2006/picture"))
    {
        ::DML::DrawMain::DML_WritingState::RecordNames();
    }
};

const PictureCodes& Codes()
{
    static const PictureCodes codes;
    return codes;
}

} // namespace

PIC_WritingState::PIC_WritingState() : BindingTableWriter(true, Codes().prefix, Codes().ns)
{
}

} } // namespace DML::Picture

/*
 * Passes the base writer no prefix and a namespace code that is computed and recorded once, when
 * the first writer of this kind is constructed.
 */
#include "openxml/wordprocessingml/DPE_WritingState.h"

#include "openxml/wordprocessingml/WML_WritingState.h"

namespace OOXml { namespace DocPropsEx {

namespace {

unsigned int NamespaceCode()
{
    static const unsigned int code =
        ::ZavO::WML::RecordedCode("http://schemas.openxmlformats.org/officeDocument/2006/extended-properties");
    return code;
}

} // namespace

DPE_WritingState::DPE_WritingState() : BindingTableWriter(false, 0, NamespaceCode())
{
}

} } // namespace OOXml::DocPropsEx

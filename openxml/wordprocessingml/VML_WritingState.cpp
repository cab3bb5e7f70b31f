/*
 * Passes the base writer the codes of prefix and namespace, both recorded together when the first
 * writer is constructed and shared by the later ones.
 */
#include "openxml/wordprocessingml/VML_WritingState.h"

#include "openxml/wordprocessingml/WML_WritingState.h"

namespace ZavO { namespace VML {

namespace {

struct Codes
{
    unsigned int prefix, uri;
};

const Codes& VmlCodes()
{
    static const Codes codes = {::ZavO::WML::RecordedCode("v"),
                                ::ZavO::WML::RecordedCode("urn:schemas-microsoft-com:vml")};
    return codes;
}

} // namespace

VML_WritingState::VML_WritingState() : BindingTableWriter(true, VmlCodes().prefix, VmlCodes().uri)
{
}

} } // namespace ZavO::VML

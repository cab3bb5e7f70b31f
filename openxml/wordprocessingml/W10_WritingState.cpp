/*
 * Passes the base writer the codes of prefix and namespace; the first construction records both
 * texts, and later writers reuse the same pair without recording again.
 */
#include "openxml/wordprocessingml/W10_WritingState.h"

#include "openxml/wordprocessingml/WML_WritingState.h"

namespace ZavO { namespace W10 {

namespace {

struct Codes
{
    unsigned int prefix, uri;
};

const Codes& W10Codes()
{
    static const Codes codes = {::ZavO::WML::RecordedCode("w10"),
                                ::ZavO::WML::RecordedCode("urn:schemas-microsoft-com:office:word")};
    return codes;
}

} // namespace

W10_WritingState::W10_WritingState() : BindingTableWriter(true, W10Codes().prefix, W10Codes().uri)
{
}

} } // namespace ZavO::W10

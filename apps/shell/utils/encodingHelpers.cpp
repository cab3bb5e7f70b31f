#include "apps/shell/utils/encodingHelpers.h"

namespace encodingHelpers {

std::u16string stringByEncodingXmlEntityCharacters(const std::u16string& text)
{
    // One pass replaces "&" before anything that adds one, which is the same
    // as replacing it first.
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text)
        switch (c)
        {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        case u'\'': out += u"&apos;"; break;
        default: out += c;
        }
    return out;
}

} // namespace encodingHelpers

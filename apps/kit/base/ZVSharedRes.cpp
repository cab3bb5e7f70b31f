/*
 * Loads the shared bundle into one global that the text lookup reads, and fills placeholders in a
 * single pass from left to right.
 */
#include "apps/kit/base/ZVSharedRes.h"

#include "platform/store/PfBundle.h"

#include <string>

std::shared_ptr<pf::Bundle> gSharedResBundle;

bool ZVLoadSharedResBundle()
{
    std::shared_ptr<pf::Bundle> b = pf::Bundle::bundleWithPath(pf::Bundle::main().bundlePath() + "/SharedRes.bundle");
    if (!b)
        return false;
    gSharedResBundle = b;
    return true;
}

std::u16string ZVSharedLocalizedString(const std::u16string& key)
{
    if (!gSharedResBundle)
        return key;
    return gSharedResBundle->localizedString(key, u"");
}

std::u16string ZVFillFormat(const std::u16string& format, const std::u16string& argument)
{
    std::u16string out;
    out.reserve(format.size() + argument.size());
    for (size_t i = 0; i < format.size(); ++i)
    {
        // The argument goes straight to out and is not scanned again, so a "%@" inside it
        // survives; a "%" at the very end is copied as it is.
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'@')
        {
            out += argument;
            ++i;
        }
        else
            out += format[i];
    }
    return out;
}

#include "apps/spreadsheet/core/TabulorViewerRes.h"

#include "platform/store/PfBundle.h"

std::shared_ptr<pf::Bundle> gTabulorViewerBundle;

bool ZVLoadTabulorViewerBundle(const std::string& path)
{
    std::shared_ptr<pf::Bundle> b = pf::Bundle::bundleWithPath(
        path.empty() ? pf::Bundle::main().bundlePath() + "/TabulorViewerRes" : path);
    if (!b)
        return false;
    gTabulorViewerBundle = b;
    return true;
}

std::u16string TabulorLocalizedString(const std::u16string& key)
{
    if (!gTabulorViewerBundle)
        return key;
    return gTabulorViewerBundle->localizedString(key, u"");
}

std::u16string TabulorLocalizedFormat(const std::u16string& key, const std::u16string& argument)
{
    const std::u16string format = TabulorLocalizedString(key);
    std::u16string out;
    out.reserve(format.size() + argument.size());
    for (size_t i = 0; i < format.size(); ++i)
    {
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

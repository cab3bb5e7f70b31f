#include "apps/wordprocessor/core/ScribentViewerRes.h"

#include "platform/store/PfBundle.h"

std::shared_ptr<pf::Bundle> gScribentViewerBundle;

bool ZVLoadScribentViewerBundle(const std::string& path)
{
    std::shared_ptr<pf::Bundle> b = pf::Bundle::bundleWithPath(
        path.empty() ? pf::Bundle::main().bundlePath() + "/ScribentViewerRes" : path);
    if (!b)
        return false;
    gScribentViewerBundle = b;
    return true;
}

std::u16string ScribentLocalizedString(const std::u16string& key)
{
    if (!gScribentViewerBundle)
        return key;
    return gScribentViewerBundle->localizedString(key, u"");
}

std::u16string ScribentLocalizedFormat(const std::u16string& key, const std::u16string& argument)
{
    const std::u16string format = ScribentLocalizedString(key);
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

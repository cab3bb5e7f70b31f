#include "apps/wordprocessor/core/ScribentViewerRes.h"

#include "apps/kit/base/ZVSharedRes.h"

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
    return ZVFillFormat(ScribentLocalizedString(key), argument);
}

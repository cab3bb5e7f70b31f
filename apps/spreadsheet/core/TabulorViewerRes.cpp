/*
 * Keeps the viewer's bundle in one shared pointer that the lookups read; formatting goes through
 * the plain lookup, so without a bundle the key itself is the format.
 */
#include "apps/spreadsheet/core/TabulorViewerRes.h"

#include "apps/kit/base/ZVSharedRes.h"
#include "platform/store/PfBundle.h"

std::shared_ptr<pf::Bundle> gTabulorViewerBundle;

bool ZVLoadTabulorViewerBundle(const std::string& path)
{
    // Held locally first, so a failed load keeps the earlier bundle.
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
    return ZVFillFormat(TabulorLocalizedString(key), argument);
}

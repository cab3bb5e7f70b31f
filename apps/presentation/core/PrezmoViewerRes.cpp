/*
 * Loads the viewer's resource bundle into one shared global, from which the text lookups then
 * read.
 */
#include "apps/presentation/core/PrezmoViewerRes.h"

#include "apps/kit/base/ZVSharedRes.h"
#include "platform/store/PfBundle.h"

std::shared_ptr<pf::Bundle> gPrezmoViewerBundle;

bool ZVLoadPrezmoViewerBundle(const std::string& path)
{
    std::shared_ptr<pf::Bundle> b = pf::Bundle::bundleWithPath(
        path.empty() ? pf::Bundle::main().bundlePath() + "/PrezmoViewerRes" : path);
    if (!b)
        return false;
    gPrezmoViewerBundle = b;
    return true;
}

std::u16string PrezmoLocalizedString(const std::u16string& key)
{
    if (!gPrezmoViewerBundle)
        return key;
    return gPrezmoViewerBundle->localizedString(key, u"");
}

std::u16string PrezmoLocalizedFormat(const std::u16string& key, const std::u16string& argument)
{
    // Without a bundle the key itself serves as the format, so a "%@" in the key is still filled
    // in.
    return ZVFillFormat(PrezmoLocalizedString(key), argument);
}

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

#pragma once
#include <string>

#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfImage.h"

// The shared bundle's resources as the toolbox pages use them: an image by
// file name (null without the bundle or the file), the same made
// stretchable, and a text by key (empty when the bundle lacks it).
namespace toolboxres {

inline pf::ImageRef image(const std::string& name)
{
    return gSharedResBundle ? UIImageExtensions::imageNamed(name, gSharedResBundle) : nullptr;
}

inline pf::ImageRef stretchable(const std::string& name, int leftCap, int topCap)
{
    pf::ImageRef i = image(name);
    return i ? i->stretchableImage(leftCap, topCap) : nullptr;
}

inline std::u16string text(const std::u16string& key)
{
    return gSharedResBundle ? gSharedResBundle->localizedString(key, u"") : std::u16string();
}

} // namespace toolboxres

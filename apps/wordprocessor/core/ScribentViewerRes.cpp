/*
 * Keeps one shared resource bundle in a global, loaded on the first retain and released when the
 * use count returns to zero, and looks up localised texts in it. The last folder given outlives
 * the release, so a later retain loads from the same place.
 */
#include "apps/wordprocessor/core/ScribentViewerRes.h"

#include "apps/kit/base/ZVSharedRes.h"

#include "platform/store/PfBundle.h"

std::shared_ptr<pf::Bundle> gScribentViewerBundle;
int gScribentViewerBundleRefCounter = 0;

namespace {
// The folder last given, loaded again once the bundle was released.
std::string& scribentBundlePath()
{
    static std::string path;
    return path;
}
} // namespace

bool ZVLoadScribentViewerBundle(const std::string& path)
{
    if (!path.empty())
        scribentBundlePath() = path;
    const std::string& given = scribentBundlePath();
    std::shared_ptr<pf::Bundle> b =
        pf::Bundle::bundleWithPath(given.empty() ? pf::Bundle::main().bundlePath() + "/ScribentViewerRes" : given);
    if (!b)
        return false;
    gScribentViewerBundle = b;
    return true;
}

void ZVRetainScribentViewerBundle()
{
    if (!gScribentViewerBundle)
        ZVLoadScribentViewerBundle();
    // Counted even when the load failed, so each retain still needs its own release.
    ++gScribentViewerBundleRefCounter;
}

void ZVReleaseScribentViewerBundle()
{
    // An extra release must not take the count below zero, or the next retain would not bring it
    // to one.
    if (gScribentViewerBundleRefCounter <= 0)
        return;
    if (--gScribentViewerBundleRefCounter == 0)
        gScribentViewerBundle.reset();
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

/*
 * Makes new pictures from pictures and from views, mostly by drawing into an off-screen context
 * and taking what it holds. Straightening, fitting and stretching share one drawing helper, while
 * the picker's crop works out a rectangle and hands it to the general crop. Grey copies and view
 * captures use a ZVBitmapContext record instead, which has to be destructed after the image is
 * taken. Bundle pictures come from a process-wide cache that lasts until it is discarded.
 */
#include "apps/kit/images/UIImageExtensions.h"

#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/images/ZVBitmapContext.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sys/stat.h>

namespace UIImageExtensions {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A function-local static is built on first use, so the cache is ready even for a call made during
// static initialisation.
std::map<std::string, pf::ImageRef>& cache()
{
    static std::map<std::string, pf::ImageRef> c;
    return c;
}

bool fileExists(const std::string& path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts, while a directory with a
    // picture's name does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An image context of the size at the scale with the picture drawn
// upright over it; null when the size cannot be made.
pf::ImageRef drawnInto(pf::Size size, double scale, const pf::Image& image, const pg::Rect& r)
{
    if (!pf::ImageContext::begin(size, false, scale))
        return nullptr;
    if (pg::Context* c = pg::currentContext())
        image.drawInRect(*c, r);
    // The image has to be taken while the context is still current, and there is no return between
    // begin and end, so each begun context is ended.
    pf::ImageRef out = pf::ImageContext::imageFromCurrentContext();
    pf::ImageContext::end();
    return out;
}

// True for the orientations whose upright picture has the bitmap's width and height swapped.
bool quarterTurn(pf::Image::Orientation o)
{
    using O = pf::Image::Orientation;
    return o == O::Left || o == O::Right || o == O::LeftMirrored || o == O::RightMirrored;
}

} // namespace

pf::ImageRef imageNamed(const std::string& name, const std::shared_ptr<pf::Bundle>& bundle)
{
    if (name.empty() || !bundle)
        return nullptr;
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(bundle.get()));
    // The bundle's address is part of the key, so two bundles that both hold an icon.png get
    // separate entries.
    const std::string key = std::string(address) + ":" + name;
    auto it = cache().find(key);
    // The key does not hold the screen's scale: after a scale change the earlier image keeps
    // coming back until discardCache is called.
    if (it != cache().end())
        return it->second;
    std::string path = bundle->pathForResource(name, "");
    if (path.empty())
        return nullptr;
    if (pf::Screen::main().scale() == 2.0)
    {
        const size_t slash = name.rfind('/'), dot = name.rfind('.');
        // A dot counts only after the last slash: "a/icon.png" splits into "a/icon" and "png", but
        // "a.b/icon" has no extension.
        const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        const std::string stem = hasExtension ? name.substr(0, dot) : name;
        const std::string extension = hasExtension ? name.substr(dot + 1) : std::string();
        const size_t folderEnd = path.rfind('/');
        const std::string folder = folderEnd == std::string::npos ? std::string() : path.substr(0, folderEnd + 1);
        // The folder comes from the resolved path, so only the last component of the stem is
        // added; keeping "a/" here as well would double it.
        const size_t stemStart = stem.rfind('/');
        const std::string doubled =
            folder + (stemStart == std::string::npos ? stem : stem.substr(stemStart + 1)) + "@2x." + extension;
        if (fileExists(doubled))
            path = doubled;
    }
    pf::ImageRef image = pf::Image::fromFile(path);
    // A failed load is not stored, so the next call tries the file again.
    if (image)
        cache()[key] = image;
    return image;
}

pf::ImageRef genericZVBackgroundImage()
{
    return imageNamed("GenericBackground.jpg", gSharedResBundle);
}

void discardCache()
{
    cache().clear();
}

size_t cachedImageCount()
{
    return cache().size();
}

double compatibleScale(const pf::ImageRef& image)
{
    return image ? image->scale() : 1.0;
}

pg::Affine orientationTransform(const pf::ImageRef& image)
{
    if (!image || !image->bitmap())
        return pg::Affine();
    const double W = image->bitmap()->width(), H = image->bitmap()->height();
    auto rotate = [](double a) {
        const double c = std::cos(a), s = std::sin(a);
        return pg::Affine{c, s, -s, c, 0, 0};
    };
    using O = pf::Image::Orientation;
    using A = pg::Affine;
    // "translate, then rotate": the rotation acts on points first.
    switch (image->orientation())
    {
    // Turning or mirroring about the origin moves the picture out of the positive quadrant, and
    // the translation brings it back. For Left with W 40 and H 20, (x, y) becomes (y, -x) and then
    // (y, 40 - x), so (40, 20) lands on (20, 0).
    case O::Down: return rotate(kPi).then(A::translation(W, H));
    case O::Left: return rotate(3 * kPi / 2).then(A::translation(0, W));
    case O::Right: return rotate(kPi / 2).then(A::translation(H, 0));
    case O::UpMirrored: return A::scaling(-1, 1).then(A::translation(W, 0));
    case O::DownMirrored: return A::scaling(1, -1).then(A::translation(0, H));
    case O::LeftMirrored: return rotate(3 * kPi / 2).then(A::scaling(-1, 1)).then(A::translation(H, W));
    // The quarter turn gives (-y, x) and the mirroring (y, x), which already lies in the positive
    // quadrant, so no translation follows.
    case O::RightMirrored: return rotate(kPi / 2).then(A::scaling(-1, 1));
    case O::Up: break;
    }
    return pg::Affine();
}

pf::Size orientationSize(const pf::ImageRef& image)
{
    if (!image || !image->bitmap())
        return pf::Size{};
    const double W = image->bitmap()->width(), H = image->bitmap()->height();
    return quarterTurn(image->orientation()) ? pf::Size{H, W} : pf::Size{W, H};
}

pf::ImageRef straightenAndScale(const pf::ImageRef& image, int maxSide)
{
    if (!image || !image->bitmap() || maxSide < 1)
        return nullptr;
    const double W = image->bitmap()->width(), H = image->bitmap()->height();
    double w = W;
    // Testing the stored sides is enough, as a quarter turn only swaps them. With maxSide 1000,
    // 4000 x 3000 gives w = 1000 and 3000 x 4000 gives w = 750; s is 0.25 both times.
    if (W > maxSide || H > maxSide)
        w = W / H > 1 ? maxSide : maxSide * (W / H);
    const double s = w / W;
    // The upright picture fills a canvas of its own scaled size (drawing the
    // scaled picture into a canvas of the full size would leave it in a
    // corner of a transparent field).
    const pf::Size full = orientationSize(image);
    // The floor of 1 keeps thin pictures drawable: 1000 x 2 at maxSide 100 would otherwise round
    // to a height of 0.
    const pf::Size size{std::max(1.0, std::round(full.w * s)), std::max(1.0, std::round(full.h * s))};
    // Wrapped again at scale 1, so the image's own scale plays no part, while the orientation goes
    // along for the drawing to apply.
    pf::ImageRef upright = pf::Image::withBitmap(image->bitmap(), 1, image->orientation());
    if (!upright)
        return nullptr;
    return drawnInto(size, 1, *upright, pg::Rect{0, 0, size.w, size.h});
}

pf::ImageRef cropImageToRect(const pf::ImageRef& image, const pg::Rect& rect, pf::Size size)
{
    // begin stands last in the condition, so a missing image returns without leaving a context
    // open.
    if (!image || !image->bitmap() || !pf::ImageContext::begin(size, false, 1))
        return nullptr;
    pg::ImageRef part = image->bitmap()->subImage(rect);
    if (pg::Context* c = pg::currentContext())
        if (part)
            pf::drawBitmapUpright(*c, pg::Rect{0, 0, size.w, size.h}, part.get());
    pf::ImageRef out = pf::ImageContext::imageFromCurrentContext();
    pf::ImageContext::end();
    return out;
}

pf::ImageRef convertToGrayscale(const pf::ImageRef& image)
{
    if (!image || !image->bitmap())
        return nullptr;
    const pg::ImageRef& bitmap = image->bitmap();
    ZVBitmapContext r;
    if (ZVBitmapContextConstruct(&r, uint32_t(bitmap->width()), uint32_t(bitmap->height()), true) != 0)
        return nullptr;
    r.context->drawImage(pg::Rect{0, 0, double(r.width), double(r.height)}, bitmap.get());
    // Flushed before the bytes are read directly, and marked dirty after they are changed, so that
    // the context and its buffer agree on both sides of the loop.
    r.context->flush();
    for (uint32_t y = 0; y < r.height; ++y)
    {
        // Rows are found through bytesPerRow because they may end in padding: a width of 5 takes
        // 32 bytes, not 20.
        unsigned char* p = r.data + size_t(y) * r.bytesPerRow;
        for (uint32_t x = 0; x < r.width; ++x, p += 4)
        {
            // Native ARGB32: blue, green, red, alpha in memory.
            const unsigned grey = (306u * p[2] + 601u * p[1] + 117u * p[0]) >> 10;
            // The weights add up to 1024, so white stays 255 and the result fits a byte. Being a
            // weighted mean of premultiplied values, grey never exceeds alpha, which can therefore
            // stay as it is.
            p[0] = p[1] = p[2] = (unsigned char)grey;
        }
    }
    r.context->markDirty();
    pf::ImageRef grey = ZVBitmapContextCreateUIImageWithScale(&r, compatibleScale(image));
    ZVBitmapContextDestruct(&r);
    // The orientation stays: a turned photo's grey copy is not shown sideways.
    return grey ? pf::Image::withBitmap(grey->bitmap(), grey->scale(), image->orientation()) : nullptr;
}

pf::ImageRef stretchImageToSize(const pf::ImageRef& image, pf::Size size)
{
    if (!image)
        return nullptr;
    const pf::Size s = image->size();
    pf::ImageRef stretchable = image->stretchableImage(int(s.w / 2), int(s.h / 2));
    if (!stretchable)
        return nullptr;
    return drawnInto(size, pf::Screen::main().scale(), *stretchable, pg::Rect{0, 0, size.w, size.h});
}

pf::ImageRef scaledImageToFitSize(const pf::ImageRef& image, pf::Size size, bool onlyDownscale)
{
    if (!image)
        return nullptr;
    const pf::Size s = image->size();
    // Written as a negation so that a NaN side is refused along with zero, before the divisions.
    if (!(s.w > 0 && s.h > 0))
        return nullptr;
    // For 300 x 200 into 90 x 80 the ratios are 0.3 and 0.4; the smaller one gives 90 x 60, which
    // stays inside on both sides.
    const double f = std::min(size.w / s.w, size.h / s.h);
    if (onlyDownscale && f >= 1)
        return image;
    const pf::Size to{f * s.w, f * s.h};
    return drawnInto(to, 1, *image, pg::Rect{0, 0, to.w, to.h});
}

pf::ImageRef scaleImageWithEditingInfo(const pf::ImageRef& edited, const EditingInfo& info)
{
    const pf::ImageRef& original = info.originalImage;
    if (!edited || !original)
        return nullptr;
    // Equal sizes are taken to mean that nothing was cropped, and the crop rectangle is not looked
    // at.
    if (original->size() == edited->size())
        return original;
    const double x = info.cropRect.x, y = info.cropRect.y, w = info.cropRect.w, h = info.cropRect.h;
    if (!(w > 0 && h > 0))
        return nullptr;
    const double k = edited->size().w / w;
    // k is edited points per original pixel, so m is 80 points in original pixels: a crop 800 wide
    // edited to 200 gives k = 0.25 and m = 320.
    const double m = 80 / k;
    double top = y - m, height = h + 2 * m;
    if (!(top > 0))
    {
        // top is negative or zero here, so adding it removes only the part above the picture and
        // the lower edge stays at y + h + m.
        height += top;
        top = 0;
    }
    height = std::min(height, original->size().h - top);
    return cropImageToRect(original, pg::Rect{x, top, w, height}, pf::Size{w * k, height * k});
}

} // namespace UIImageExtensions

namespace UIViewExtensions {

double compatibleScale(const pf::View&)
{
    return pf::Screen::main().scale();
}

// Tests the view itself before its subviews and stops at the first hit; the pointer it returns
// holds no reference.
pf::View* findFirstResponder(pf::View& view)
{
    if (view.isFirstResponder())
        return &view;
    for (const pf::Ref<pf::View>& sub : view.subviews())
        if (pf::View* found = findFirstResponder(*sub))
            return found;
    return nullptr;
}

pf::ImageRef captureToImage(pf::View& view)
{
    const double s = compatibleScale(view);
    const pg::Rect b = view.layer().bounds();
    const double pw = std::floor(b.w * s), ph = std::floor(b.h * s);
    // The range is checked before the casts to uint32_t, and the negated form refuses NaN as well.
    if (!(pw >= 1 && ph >= 1 && pw <= pg::kMaxImageSide && ph <= pg::kMaxImageSide))
        return nullptr;
    ZVBitmapContext r;
    if (ZVBitmapContextConstruct(&r, uint32_t(pw), uint32_t(ph), false) != 0)
        return nullptr;
    // A layer point (x, y) lands on (s * x, ph - s * y), which puts the layer's top at the top of
    // the y-up context. The translation comes first because ph is in pixels; after the scaling it
    // would be multiplied by s.
    r.context->translateCTM(0, ph);
    r.context->scaleCTM(s, -s);
    view.layer().renderInContext(*r.context);
    pf::ImageRef image = ZVBitmapContextCreateUIImageWithScale(&r, s);
    ZVBitmapContextDestruct(&r);
    return image;
}

} // namespace UIViewExtensions

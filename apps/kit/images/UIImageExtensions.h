#pragma once
#include <memory>
#include <string>

#include "platform/graphics/PgTypes.h"
#include "platform/ui/PfGeometry.h"
#include "platform/ui/PfImage.h"

namespace pf {
class Bundle;
class View;
}

// Image utilities of the kit. Main thread only (the cache is not locked).
namespace UIImageExtensions {

// A bundle's image by file name with extension, cached per bundle and name;
// on a screen of scale 2 a "NAME@2x.EXT" beside it is preferred. Null (and
// nothing cached) when the bundle lacks it or it cannot be read.
pf::ImageRef imageNamed(const std::string& name, const std::shared_ptr<pf::Bundle>& bundle);
// "GenericBackground.jpg" of the shared resource bundle.
pf::ImageRef genericZVBackgroundImage();
void discardCache();
size_t cachedImageCount();

double compatibleScale(const pf::ImageRef& image);
// The transform that draws the bitmap's pixels upright (y up), by
// orientation.
pg::Affine orientationTransform(const pf::ImageRef& image);
// The bitmap's pixel size, swapped for the quarter turns.
pf::Size orientationSize(const pf::ImageRef& image);

// Upright, at scale 1, with the longer side at most maxSide pixels (a
// picture within the limit keeps its pixel size).
pf::ImageRef straightenAndScale(const pf::ImageRef& image, int maxSide);
// The part of the bitmap in rect (pixels) stretched over an image of the
// size (orientation not applied).
pf::ImageRef cropImageToRect(const pf::ImageRef& image, const pg::Rect& rect, pf::Size size);
// Grey of the same pixel size, scale and orientation: each of red, green
// and blue becomes (306 R + 601 G + 117 B) >> 10. Null without a bitmap.
pf::ImageRef convertToGrayscale(const pf::ImageRef& image);
// Drawn into the size from a stretchable copy capped at half its width and
// height, at the screen's scale.
pf::ImageRef stretchImageToSize(const pf::ImageRef& image, pf::Size size);
// Scaled by the smaller of the two ratios into a canvas of scale 1; with
// onlyDownscale an image that already fits is returned itself.
pf::ImageRef scaledImageToFitSize(const pf::ImageRef& image, pf::Size size, bool onlyDownscale);

// What an image picker hands back with an edited picture.
struct EditingInfo
{
    pf::ImageRef originalImage;
    pg::Rect cropRect; // in the original's pixels
};
// The picker's crop widened by 80 screen points above and below, from the
// original picture, at the edited image's scale of the crop.
pf::ImageRef scaleImageWithEditingInfo(const pf::ImageRef& edited, const EditingInfo& info);

} // namespace UIImageExtensions

// View utilities of the kit.
namespace UIViewExtensions {

// The main screen's scale.
double compatibleScale(const pf::View& view);
// The view if it is the first responder, else the first found depth-first
// among its subviews, else null.
pf::View* findFirstResponder(pf::View& view);
// The view's layer drawn at the screen's scale; null when it cannot be.
pf::ImageRef captureToImage(pf::View& view);

} // namespace UIViewExtensions

/*
 * Scales a picture down on a queue and delivers it to a delegate on the main thread. The pixel
 * work sits in static functions: one computes the picture's size and the canvas, draws the picture
 * centred, then lays the mask over it. The mask is cut into bands per dimension, so that its
 * corners keep their pixels while the frame follows the canvas size. All operations share one
 * mask, which has to be in place before a framed scaling runs.
 */
#include "apps/shell/preview/ScaleImageOperation.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/images/ZVBitmapContext.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The slot stays empty if the first operations are made off the main thread or the image can't be
// loaded; scaleImage then keeps the margin but draws no frame.
pf::ImageRef& maskSlot()
{
    static pf::ImageRef mask;
    return mask;
}

// Draws the pieces of the column and row bands; rows are counted from the
// mask's top, which stays at the canvas's top (the context's y points up).
void drawPieces(const pg::Image& mask, pg::Context& context, const pg::Rect& rect,
                const std::vector<ScaleImageOperation::Band>& columns,
                const std::vector<ScaleImageOperation::Band>& rows)
{
    const double height = std::round(rect.h);
    for (const ScaleImageOperation::Band& row : rows)
        for (const ScaleImageOperation::Band& column : columns)
        {
            // A mask one pixel wide or high has caps of length 0, and such bands have nothing to
            // cut or draw.
            if (row.sourceLength <= 0 || column.sourceLength <= 0 || row.targetLength <= 0 ||
                column.targetLength <= 0)
                continue;
            pg::ImageRef piece = mask.subImage(
                pg::Rect{double(column.source), double(row.source), double(column.sourceLength),
                         double(row.sourceLength)});
            if (!piece)
                continue;
            // Turns a distance from the top into a y from the bottom: on a canvas 100 high, a row
            // with target 0 and length 10 is drawn at y = 90.
            context.drawImage(pg::Rect{double(column.target), height - row.target - row.targetLength,
                                       double(column.targetLength), double(row.targetLength)},
                              piece.get());
        }
}

} // namespace

ScaleImageOperation::ScaleImageOperation(pf::ImageRef image, float width, float height, bool mask, int resizing,
                                         pf::Ref<ScaleImageOperationDelegate> delegate)
    : m_image(std::move(image)), m_width(std::round(width)), m_height(std::round(height)), m_hasMask(mask),
      m_resizing(resizing), m_delegate(std::move(delegate))
{
    if (!maskSlot() && pf::RunLoop::isMainThread())
        maskSlot() = UIImageExtensions::imageNamed("MaskImage.png", gStowboxResBundle);
}

const pf::ImageRef& ScaleImageOperation::maskImage()
{
    return maskSlot();
}

void ScaleImageOperation::setMaskImage(pf::ImageRef mask)
{
    maskSlot() = std::move(mask);
}

void ScaleImageOperation::main()
{
    m_newImage = scaleImage(m_image, m_width, m_height, m_hasMask, m_resizing);
    if (m_delegate)
    {
        pf::Ref<ScaleImageOperation> me = std::static_pointer_cast<ScaleImageOperation>(shared_from_this());
        // The result is stored before this call, since the delegate reads it from the operation.
        // Waiting holds the queue's thread until the delegate returns, so the main thread must not
        // block on this queue meanwhile.
        pf::RunLoop::main().performAndWait([me]() { me->m_delegate->imageScalingFinished(*me); });
    }
}

void ScaleImageOperation::enqueue(pf::OperationQueue& queue)
{
    // The queued closure owns a reference, so the operation runs to its end even if its maker has
    // let go of it.
    pf::Ref<ScaleImageOperation> me = std::static_pointer_cast<ScaleImageOperation>(shared_from_this());
    queue.addOperation([me](pf::Operation&) { me->main(); });
}

std::vector<ScaleImageOperation::Band> ScaleImageOperation::threeBands(int m, int t)
{
    // For m = 9 and t = 20 both caps are 4 long and the single pixel at 4 is stretched over 12,
    // giving 4 + 12 + 4 = 20. An even m puts the extra pixel in the leading cap. drawStretchImage
    // comes here only with t >= m, so the middle is at least 1 long.
    const int lead = m / 2;
    const int trail = m - lead - 1;
    return {Band{0, lead, 0, lead}, Band{lead, 1, lead, t - m + 1}, Band{lead + 1, trail, t - trail, trail}};
}

std::vector<ScaleImageOperation::Band> ScaleImageOperation::twoBands(int m, int t)
{
    // For m = 20 and t = 11 the first 5 and the last 6 mask pixels are drawn unscaled and the 9
    // between them are left out. An odd t gives its extra pixel to the second half.
    const int first = t / 2;
    const int second = t - first;
    // A cut that reaches past the mask is clipped to it and stretched.
    const int secondStart = std::max(0, m - second);
    return {Band{0, std::min(first, m), 0, first}, Band{secondStart, std::min(second, m - secondStart), first, second}};
}

void ScaleImageOperation::drawStretchImage(const pg::Image& mask, pg::Context& context, const pg::Rect& rect)
{
    const int m = mask.width(), n = mask.height();
    const int t = int(std::round(rect.w)), u = int(std::round(rect.h));
    // Over a 20 by 20 mask, a 40 by 40 target takes 3x3, 10 by 10 takes 2x2, 40 by 10 takes 3x2
    // and 10 by 40 takes 2x3. The first digit counts column bands, the second row bands.
    if (t > m && u > n)
        drawStretchImage3x3(mask, context, rect);
    else if (t < m && u < n)
        drawStretchImage2x2(mask, context, rect);
    else if (u < n)
        drawStretchImage3x2(mask, context, rect);
    else
        drawStretchImage2x3(mask, context, rect);
}

void ScaleImageOperation::drawStretchImage3x3(const pg::Image& mask, pg::Context& context, const pg::Rect& rect)
{
    drawPieces(mask, context, rect, threeBands(mask.width(), int(std::round(rect.w))),
               threeBands(mask.height(), int(std::round(rect.h))));
}

void ScaleImageOperation::drawStretchImage2x2(const pg::Image& mask, pg::Context& context, const pg::Rect& rect)
{
    drawPieces(mask, context, rect, twoBands(mask.width(), int(std::round(rect.w))),
               twoBands(mask.height(), int(std::round(rect.h))));
}

void ScaleImageOperation::drawStretchImage3x2(const pg::Image& mask, pg::Context& context, const pg::Rect& rect)
{
    drawPieces(mask, context, rect, threeBands(mask.width(), int(std::round(rect.w))),
               twoBands(mask.height(), int(std::round(rect.h))));
}

void ScaleImageOperation::drawStretchImage2x3(const pg::Image& mask, pg::Context& context, const pg::Rect& rect)
{
    drawPieces(mask, context, rect, twoBands(mask.width(), int(std::round(rect.w))),
               threeBands(mask.height(), int(std::round(rect.h))));
}

pf::ImageRef ScaleImageOperation::scaleImage(const pf::ImageRef& image, float width, float height, bool applyMask,
                                             int resizing)
{
    if (!image || !image->bitmap())
        return nullptr;
    const double iw = image->bitmap()->width(), ih = image->bitmap()->height();
    // a and b are the room left for the picture itself once the frame's margin is taken off.
    const double a = applyMask ? double(width) - kMaskMargin : double(width);
    const double b = applyMask ? double(height) - kMaskMargin : double(height);
    // Written as a negated condition so that a NaN side is refused too.
    if (!(a >= 1 && b >= 1 && a <= pg::kMaxImageSide && b <= pg::kMaxImageSide))
        return nullptr;
    // Compares the aspect ratios iw / ih and a / b by cross-multiplying. A 400 by 200 picture in a
    // 100 by 100 box gives 40000 > 20000, so the width governs and fitting yields 100 by 50.
    bool widthGoverns = iw * b > ih * a;
    // Filling lets the other side govern: the same 400 by 200 picture becomes 200 by 100, and 50
    // pixels are cut off at the left and right.
    if (resizing == kResizingFill)
        widthGoverns = !widthGoverns;
    double sw = iw, sh = ih;
    if (widthGoverns)
    {
        // Pictures are only shrunk: if the governing side already fits, the picture keeps its own
        // size.
        if (iw > a)
            sw = a, sh = ih * a / iw;
    }
    else if (ih > b)
        sw = iw * b / ih, sh = b;
    sw = std::round(sw), sh = std::round(sh);
    // The canvas follows the scaled picture, not the requested box, so the result can be smaller
    // than asked for.
    const double cw = std::min(a, sw), ch = std::min(b, sh);
    const double canvasW = applyMask ? cw + kMaskMargin : cw, canvasH = applyMask ? ch + kMaskMargin : ch;
    // A very flat picture can round away: 1000 by 3 fitted into 100 by 100 is 0.3 high, rounds to
    // 0 and gives null.
    if (cw < 1 || ch < 1)
        return nullptr;
    ZVBitmapContext bitmap;
    if (ZVBitmapContextConstruct(&bitmap, uint32_t(canvasW), uint32_t(canvasH), false) != 0)
        return nullptr;
    pg::Context& c = *bitmap.context;
    // The y axis points up, so the 8 pixel margin splits into 4 left and 4 right, 7 below and 1
    // above.
    const double ox = applyMask ? 4 : 0, oy = applyMask ? 7 : 0;
    c.clearRect(pg::Rect{ox, oy, cw, ch});
    // When filling, the scaled picture is larger than the canvas area along one side, which makes
    // this offset negative there and cuts both ends equally.
    c.drawImage(pg::Rect{ox + (cw - sw) * 0.5, oy + (ch - sh) * 0.5, sw, sh}, image->bitmap().get());
    // The frame goes on last and spans the whole canvas with its margin, so it lies over the
    // picture.
    if (applyMask && maskSlot() && maskSlot()->bitmap())
        drawStretchImage(*maskSlot()->bitmap(), c, pg::Rect{0, 0, canvasW, canvasH});
    // The image has to be made before the context it is taken from is destructed.
    pf::ImageRef result = ZVBitmapContextCreateUIImageWithScale(&bitmap, 1.0);
    ZVBitmapContextDestruct(&bitmap);
    return result;
}

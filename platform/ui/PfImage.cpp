/*
 * Wraps a pixel bitmap with a scale and an orientation, and draws it in a y-down space measured in
 * points. The factories lead to withBitmap, which checks its input once so that the drawing code
 * can use the bitmap and divide by the scale unchecked. Drawing first sets the transform for the
 * orientation, then cuts the picture into pieces if it has caps, and draws each piece the right
 * way up. Offscreen contexts sit on a per-thread stack kept in step with the pg context stack, so
 * each successful begin needs one end, innermost first.
 */
#include "platform/ui/PfImage.h"

#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace pf {

ImageRef Image::withBitmap(const pg::ImageRef& bitmap, double scale, Orientation o)
{
    // Written as !(scale > 0) so that NaN is refused along with zero and negative scales.
    if (!bitmap || !(scale > 0) || !std::isfinite(scale))
        return nullptr;
    std::shared_ptr<Image> image(new Image());
    image->m_bitmap = bitmap;
    image->m_scale = scale;
    image->m_orientation = o;
    return image;
}

ImageRef Image::fromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return nullptr;
    // Pictures larger than this are refused before reading.
    const std::streamoff size = in.tellg();
    // The stream was opened at its end, so tellg gives the length, or -1 on failure. The limit is
    // 64 MiB.
    if (size < 0 || size > (std::streamoff(64) << 20))
        return nullptr;
    in.seekg(0);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return nullptr;
    const size_t dot = path.rfind('.');
    const std::string stem = path.substr(0, dot == std::string::npos ? path.size() : dot);
    const double scale = stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0 ? 2 : 1;
    return withBitmap(pg::Image::fromData(bytes.data(), bytes.size()), scale);
}

ImageRef Image::stretchableImage(int leftCapWidth, int topCapHeight) const
{
    std::shared_ptr<Image> image(new Image(*this));
    const Size s = size();
    // At least one point is left over for stretching: a width of 20 allows a left cap of 19 at
    // most. The caps go on a copy, and this image stays as it was.
    image->m_leftCap = leftCapWidth < 0 ? 0 : std::min<int>(leftCapWidth, int(std::max(0.0, s.w - 1)));
    image->m_topCap = topCapHeight < 0 ? 0 : std::min<int>(topCapHeight, int(std::max(0.0, s.h - 1)));
    return image;
}

namespace {
bool quarterTurn(Image::Orientation o)
{
    return o == Image::Orientation::Left || o == Image::Orientation::Right || o == Image::Orientation::LeftMirrored ||
           o == Image::Orientation::RightMirrored;
}
} // namespace

Size Image::size() const
{
    const double w = m_bitmap->width() / m_scale, h = m_bitmap->height() / m_scale;
    if (quarterTurn(m_orientation))
        return Size{h, w};
    return Size{w, h};
}

void Image::drawInRect(const pg::Rect& r) const
{
    if (pg::Context* c = pg::currentContext())
        drawInRect(*c, r);
}

// drawImage works with y up, so the space is flipped about the bottom edge of r. With r.y 10 and
// r.h 30 the origin moves to 40, and local y 30 lands on 10, the top.
void drawBitmapUpright(pg::Context& context, const pg::Rect& r, const pg::Image* bitmap)
{
    context.save();
    context.translateCTM(r.x, r.y + r.h);
    context.scaleCTM(1, -1);
    context.drawImage(pg::Rect{0, 0, r.w, r.h}, bitmap);
    context.restore();
}

// Source is in points of the stored, unturned picture; dest is in the context's current space.
void Image::drawPiece(pg::Context& context, const pg::Rect& source, const pg::Rect& dest) const
{
    if (rectIsEmpty(dest) || rectIsEmpty(source))
        return;
    const pg::Rect pixels{source.x * m_scale, source.y * m_scale, source.w * m_scale, source.h * m_scale};
    // The whole picture is drawn directly, without cutting a sub-image.
    if (pixels.x == 0 && pixels.y == 0 && pixels.w >= m_bitmap->width() && pixels.h >= m_bitmap->height())
    {
        drawBitmapUpright(context, dest, m_bitmap.get());
        return;
    }
    if (pg::ImageRef piece = m_bitmap->subImage(pixels))
        drawBitmapUpright(context, dest, piece.get());
}

void Image::drawInRect(pg::Context& context, const pg::Rect& r) const
{
    if (rectIsEmpty(r))
        return;
    context.save();
    // The picture as stored is drawn into `box`; the orientation turns it
    // into r.
    pg::Rect box = r;
    switch (m_orientation)
    {
    case Orientation::Up:
        break;
    case Orientation::Down:
        context.translateCTM(r.x + r.w, r.y + r.h);
        context.scaleCTM(-1, -1);
        box = pg::Rect{0, 0, r.w, r.h};
        break;
    case Orientation::UpMirrored:
        context.translateCTM(r.x + r.w, r.y);
        context.scaleCTM(-1, 1);
        box = pg::Rect{0, 0, r.w, r.h};
        break;
    case Orientation::DownMirrored:
        context.translateCTM(r.x, r.y + r.h);
        context.scaleCTM(1, -1);
        box = pg::Rect{0, 0, r.w, r.h};
        break;
    // A quarter turn swaps the sides of the box: for r of 100 by 40 it is 40 by 100, and its top
    // edge ends up along the left side of r.
    case Orientation::Left:
    case Orientation::LeftMirrored:
        context.translateCTM(r.x, r.y + r.h);
        context.concatCTM(rotation(-M_PI / 2));
        box = pg::Rect{0, 0, r.h, r.w};
        break;
    case Orientation::Right:
    case Orientation::RightMirrored:
        context.translateCTM(r.x + r.w, r.y);
        context.concatCTM(rotation(M_PI / 2));
        box = pg::Rect{0, 0, r.h, r.w};
        break;
    }
    if (m_orientation == Orientation::LeftMirrored || m_orientation == Orientation::RightMirrored)
    {
        // The flip comes first, in the stored picture's own space.
        context.translateCTM(box.w, 0);
        context.scaleCTM(-1, 1);
    }
    // Unlike size(), these are not swapped for a quarter turn, because the pieces are cut from the
    // stored picture.
    const double w = m_bitmap->width() / m_scale, h = m_bitmap->height() / m_scale;
    if (m_leftCap == 0 && m_topCap == 0)
    {
        drawPiece(context, pg::Rect{0, 0, w, h}, box);
        context.restore();
        return;
    }
    // Columns and rows: caps at their size, the stretching piece between.
    double sx[4], dx[4], sy[4], dy[4];
    int nx = 1, ny = 1;
    sx[0] = dx[0] = 0;
    if (m_leftCap > 0)
    {
        // The one-point column after the cap is what stretches. With w 21, cap 10 and box.w 100,
        // right is 10 and stretch 80, so source edges 0, 10, 11, 21 go to 0, 10, 90, 100.
        const double right = std::max(0.0, w - m_leftCap - 1);
        const double stretch = std::max(0.0, box.w - m_leftCap - right);
        double s[] = {0, double(m_leftCap), m_leftCap + 1.0, w};
        double d[] = {0, double(m_leftCap), m_leftCap + stretch, m_leftCap + stretch + right};
        std::copy(s, s + 4, sx);
        std::copy(d, d + 4, dx);
        nx = 3;
    }
    else
    {
        sx[1] = w;
        dx[1] = box.w;
    }
    if (m_topCap > 0)
    {
        const double bottom = std::max(0.0, h - m_topCap - 1);
        const double stretch = std::max(0.0, box.h - m_topCap - bottom);
        double s[] = {0, double(m_topCap), m_topCap + 1.0, h};
        double d[] = {0, double(m_topCap), m_topCap + stretch, m_topCap + stretch + bottom};
        std::copy(s, s + 4, sy);
        std::copy(d, d + 4, dy);
        ny = 3;
    }
    else
    {
        sy[0] = dy[0] = 0;
        sy[1] = h;
        dy[1] = box.h;
    }
    // Caps on both axes give nine pieces, on one axis three; drawPiece skips the empty ones.
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            drawPiece(context, pg::Rect{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]},
                      pg::Rect{box.x + dx[i], box.y + dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]});
    context.restore();
}

namespace {
struct OpenImageContext
{
    std::unique_ptr<pg::Context> context;
    double scale;
};
std::vector<OpenImageContext>& imageContexts()
{
    thread_local std::vector<OpenImageContext> stack;
    return stack;
}
} // namespace

// On false nothing has been pushed, so the caller must not call end(), which would close an
// enclosing context instead.
bool ImageContext::begin(Size size, bool opaque, double scale)
{
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1;
    // Part pixels round up: 10.2 points at scale 2 need 21 pixels.
    const double pw = std::ceil(size.w * scale), ph = std::ceil(size.h * scale);
    if (!(pw >= 1 && ph >= 1 && pw <= pg::kMaxImageSide && ph <= pg::kMaxImageSide))
        return false;
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(int(pw), int(ph));
    if (!c)
        return false;
    // y down from the top-left, in points.
    c->translateCTM(0, ph);
    c->scaleCTM(scale, -scale);
    (void)opaque; // an opaque context starts transparent too; its owner fills it
    // The pg stack gets a plain pointer while the entry below owns the context. Moving the
    // unique_ptr leaves the object where it is, so the pointer stays good.
    pg::pushContext(c.get());
    imageContexts().push_back(OpenImageContext{std::move(c), scale});
    return true;
}

// Takes a picture of the innermost context and leaves it open, so drawing can go on.
ImageRef ImageContext::imageFromCurrentContext()
{
    if (imageContexts().empty())
        return nullptr;
    OpenImageContext& top = imageContexts().back();
    return Image::withBitmap(top.context->snapshot(), top.scale);
}

void ImageContext::end()
{
    if (imageContexts().empty())
        return;
    // Popped first, while the context still exists; the next line destroys it.
    pg::popContext();
    imageContexts().pop_back();
}

} // namespace pf

#include "platform/graphics/PgContext.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <png.h>
#include <new>
#include <vector>
#include <zlib.h>

#include "foundation/engine/SaveBeside.h"
#include "platform/graphics/PgFontImpl.h"
#include "platform/graphics/PgImage.h"
#include "platform/graphics/PgPath.h"

namespace pg {

namespace {

// The gradient's colours as the pattern's stops, offsets kept within 0 to 1.
void addStops(cairo_pattern_t* pat, const Gradient& g)
{
    for (const Gradient::Stop& stop : g.m_stops)
    {
        const double at = stop.offset < 0 ? 0 : stop.offset > 1 ? 1 : stop.offset;
        const Rgba& c = stop.colour;
        cairo_pattern_add_color_stop_rgba(pat, std::isfinite(at) ? at : 0, c.r, c.g, c.b, c.a);
    }
}

cairo_matrix_t toCairo(const Affine& m)
{
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

Affine fromCairo(const cairo_matrix_t& c)
{
    return {c.xx, c.yx, c.xy, c.yy, c.x0, c.y0};
}

bool finite(const Rect& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// The matrix of a fresh context: from base space (y up) to pixels.
cairo_matrix_t baseMatrix(int height)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1, 0, 0, -1, 0, height);
    return m;
}

cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length)
{
    return std::fwrite(data, 1, length, static_cast<FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                              : CAIRO_STATUS_WRITE_ERROR;
}

// Writes an ARGB32 image surface as PNG a row at a time through libpng. Each
// row is filtered by the pixel to its left, which turns an area of one colour
// into a run of zeros, and zlib codes it by runs alone (its fastest strategy
// for such rows): a rendered picture is written once and read back by viewers
// and tools, so writing time matters more than the last bytes of its size.
// Other surfaces go through cairo's own writer.
bool writePng(cairo_surface_t* surface, FILE* f)
{
    const bool image = cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
                       cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = image ? cairo_image_surface_get_data(surface) : nullptr;
    const int width = image ? cairo_image_surface_get_width(surface) : 0;
    const int height = image ? cairo_image_surface_get_height(surface) : 0;
    if (!data || width <= 0 || height <= 0)
        return cairo_surface_write_to_png_stream(surface, writeToFile, f) == CAIRO_STATUS_SUCCESS;
    const int stride = cairo_image_surface_get_stride(surface);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    std::vector<unsigned char> row(size_t(width) * 4);
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_buffer_size(png, 1 << 17);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* src = data + size_t(y) * size_t(stride);
        // A row like the one above it (a plain background, say) is the same
        // PNG row: only the first of them is converted.
        if (y == 0 || std::memcmp(src, src - stride, size_t(width) * 4) != 0)
        {
            unsigned char* out = row.data();
            uint32_t leftSource = 0, left = 0;
            for (int x = 0; x < width; ++x, out += 4)
            {
                uint32_t p;
                std::memcpy(&p, src + 4 * size_t(x), 4);
                if (x > 0 && p == leftSource)
                {
                    std::memcpy(out, &left, 4);
                    continue;
                }
                leftSource = p;
                const uint32_t a = p >> 24;
                // Red, green, blue and alpha in memory order; cairo keeps
                // colours premultiplied by alpha, PNG wants them whole.
                if (a == 255)
                {
                    out[0] = static_cast<unsigned char>(p >> 16);
                    out[1] = static_cast<unsigned char>(p >> 8);
                    out[2] = static_cast<unsigned char>(p);
                    out[3] = 255;
                }
                else if (a == 0)
                    std::memset(out, 0, 4);
                else
                {
                    out[0] = static_cast<unsigned char>((((p >> 16) & 0xFF) * 255 + a / 2) / a);
                    out[1] = static_cast<unsigned char>((((p >> 8) & 0xFF) * 255 + a / 2) / a);
                    out[2] = static_cast<unsigned char>(((p & 0xFF) * 255 + a / 2) / a);
                    out[3] = static_cast<unsigned char>(a);
                }
                std::memcpy(&left, out, 4);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

PatternRef Pattern::create(const Rect& cell, const Draw& draw)
{
    if (!finite(cell) || !(cell.w > 0) || !(cell.h > 0) || cell.w > kMaxPatternCell || cell.h > kMaxPatternCell)
        return nullptr;
    const int w = std::max(1, int(std::ceil(cell.w))), h = std::max(1, int(std::ceil(cell.h)));
    std::unique_ptr<Context> c = Context::createBitmap(w, h);
    if (!c)
        return nullptr;
    // Base space of the cell's context: the cell, y up, scaled onto w x h.
    c->scaleCTM(w / cell.w, h / cell.h);
    c->translateCTM(-cell.x, -cell.y);
    if (draw)
        draw(*c);
    c->flush();
    std::shared_ptr<Pattern> p(new Pattern);
    p->m_cell = cell;
    p->m_surface = cairo_surface_reference(c->m_surface);
    return p;
}

Pattern::~Pattern()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

std::unique_ptr<Context> Context::createBitmap(int width, int height)
{
    return createBitmapOver(nullptr, width, height, 0);
}

std::unique_ptr<Context> Context::createBitmapOver(unsigned char* data, int width, int height, int stride)
{
    if (width < 1 || height < 1 || width > 32767 || height > 32767)
        return nullptr;
    if (data && (stride % 4 != 0 || stride / 4 < width))
        return nullptr;
    cairo_surface_t* s = data ? cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride)
                              : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(s);
        return nullptr;
    }
    std::unique_ptr<Context> c(new Context);
    c->m_surface = s;
    c->m_cr = cairo_create(s);
    c->m_width = width;
    c->m_height = height;
    c->m_states.push_back(State());
    const cairo_matrix_t m = baseMatrix(height);
    cairo_set_matrix(c->m_cr, &m);
    cairo_set_line_width(c->m_cr, 1.0);
    cairo_set_line_join(c->m_cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(c->m_cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_miter_limit(c->m_cr, 10.0);
    return c;
}

Context::~Context()
{
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

int Context::stride() const
{
    return cairo_image_surface_get_stride(m_surface);
}

unsigned char* Context::data()
{
    return cairo_image_surface_get_data(m_surface);
}

void Context::flush()
{
    cairo_surface_flush(m_surface);
}

void Context::markDirty()
{
    cairo_surface_mark_dirty(m_surface);
}

uint32_t Context::pixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    flush();
    return reinterpret_cast<const uint32_t*>(data() + size_t(y) * stride())[x];
}

ImageRef Context::snapshot()
{
    flush();
    return Image::fromArgb32(data(), m_width, m_height, stride());
}

ImageRef Context::livePixels()
{
    flush();
    return ImageRef(new Image(cairo_surface_reference(m_surface)));
}

void Context::save()
{
    cairo_save(m_cr);
    m_states.push_back(m_states.back());
    m_states.back().layer = false;
}

void Context::setAlpha(double alpha)
{
    if (alpha == alpha)
        m_states.back().alpha = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
}

double Context::alpha() const
{
    return m_states.back().alpha;
}

void Context::beginTransparencyLayer()
{
    const double outer = m_states.back().alpha;
    save();
    State& s = m_states.back();
    s.layer = true;
    s.layerAlpha = outer;
    s.alpha = 1;
    cairo_push_group(m_cr);
}

void Context::endTransparencyLayer()
{
    if (m_states.size() < 2 || !m_states.back().layer)
        return;
    restore();
}

Rect Context::clipBoundingBox() const
{
    double x1, y1, x2, y2;
    cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
    return Rect{x1, y1, x2 - x1, y2 - y1};
}

void Context::restore()
{
    // An unbalanced restore is ignored, as cairo would fail the context.
    if (m_states.size() < 2)
        return;
    if (m_states.back().layer)
    {
        // A restore that ends a transparency layer composites it.
        cairo_pop_group_to_source(m_cr);
        cairo_paint_with_alpha(m_cr, m_states.back().layerAlpha);
    }
    cairo_restore(m_cr);
    m_states.pop_back();
}

void Context::concatCTM(const Affine& m)
{
    const cairo_matrix_t c = toCairo(m);
    // A singular matrix would put cairo into an error state for good.
    if (!std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty) || std::fabs(m.a * m.d - m.b * m.c) < 1e-300)
        return;
    cairo_transform(m_cr, &c);
}

void Context::scaleCTM(double sx, double sy)
{
    concatCTM(Affine::scaling(sx, sy));
}

void Context::translateCTM(double tx, double ty)
{
    concatCTM(Affine::translation(tx, ty));
}

Affine Context::getCTM() const
{
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    // Relative to base space, as the drawing code sees it.
    cairo_matrix_t base = baseMatrix(m_height);
    cairo_matrix_invert(&base);
    cairo_matrix_t r;
    cairo_matrix_multiply(&r, &m, &base);
    return fromCairo(r);
}

void Context::setLineWidth(double w)
{
    if (std::isfinite(w) && w >= 0)
        cairo_set_line_width(m_cr, w);
}

void Context::setLineJoin(LineJoin j)
{
    cairo_set_line_join(m_cr, j == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                              : j == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                     : CAIRO_LINE_JOIN_MITER);
}

void Context::setLineCap(LineCap c)
{
    cairo_set_line_cap(m_cr, c == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                             : c == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                    : CAIRO_LINE_CAP_BUTT);
}

void Context::setLineDash(double phase, const std::vector<double>& lengths)
{
    for (double l : lengths)
        if (!std::isfinite(l) || l < 0)
            return;
    cairo_set_dash(m_cr, lengths.empty() ? nullptr : lengths.data(), int(lengths.size()), phase);
    if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS)
        cairo_set_dash(m_cr, nullptr, 0, 0);
}

void Context::setStrokeColor(const Rgba& c)
{
    m_states.back().stroke = c;
}

void Context::setFillColor(const Rgba& c)
{
    m_states.back().fill = c;
    m_states.back().pattern.reset();
}

void Context::setFillPattern(const PatternRef& p)
{
    if (p)
        m_states.back().pattern = p;
}

void Context::setShouldAntialias(bool on)
{
    cairo_set_antialias(m_cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void Context::setSnapsThinStrokes(bool on)
{
    m_states.back().snapThin = on;
}

void Context::setShiftsThinStrokes(bool on)
{
    m_states.back().shiftThin = on;
}

void Context::setCentresThinStrokes(bool on)
{
    m_states.back().centreThin = on;
}

void Context::setSnapsFillEdges(bool on)
{
    m_states.back().snapFill = on;
}

void Context::fillKeepingPath()
{
    if (!m_states.back().snapFill)
    {
        cairo_fill_preserve(m_cr);
        return;
    }
    cairo_save(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_path_t* path = cairo_copy_path(m_cr);
    bool square = path && path->status == CAIRO_STATUS_SUCCESS && path->num_data > 0;
    // Level and upright lines only: the last point each line starts from.
    double x = 0, y = 0;
    for (int i = 0; square && i < path->num_data; i += path->data[i].header.length)
    {
        const cairo_path_data_t* d = &path->data[i];
        if (d->header.type == CAIRO_PATH_CURVE_TO)
            square = false;
        else if (d->header.type == CAIRO_PATH_LINE_TO)
        {
            const double dx = d[1].point.x - x, dy = d[1].point.y - y;
            square = std::fabs(dx) < 1e-6 || std::fabs(dy) < 1e-6;
        }
        if (d->header.type == CAIRO_PATH_MOVE_TO || d->header.type == CAIRO_PATH_LINE_TO)
            x = d[1].point.x, y = d[1].point.y;
    }
    if (square)
    {
        const auto corner = [](double v) { return std::floor(v + 0.5); };
        cairo_new_path(m_cr);
        for (int i = 0; i < path->num_data; i += path->data[i].header.length)
        {
            const cairo_path_data_t* d = &path->data[i];
            if (d->header.type == CAIRO_PATH_MOVE_TO)
                cairo_move_to(m_cr, corner(d[1].point.x), corner(d[1].point.y));
            else if (d->header.type == CAIRO_PATH_LINE_TO)
                cairo_line_to(m_cr, corner(d[1].point.x), corner(d[1].point.y));
            else if (d->header.type == CAIRO_PATH_CLOSE_PATH)
                cairo_close_path(m_cr);
        }
        cairo_fill(m_cr);
        cairo_append_path(m_cr, path);
    }
    else
        cairo_fill_preserve(m_cr);
    if (path)
        cairo_path_destroy(path);
    cairo_restore(m_cr);
}

void Context::strokeCurrentPath()
{
    const State& state = m_states.back();
    if (state.snapThin || state.shiftThin || state.centreThin)
    {
        // The width in pixels along the thinner axis of the transform.
        double ux = cairo_get_line_width(m_cr), uy = 0, vx = 0, vy = ux;
        cairo_user_to_device_distance(m_cr, &ux, &uy);
        cairo_user_to_device_distance(m_cr, &vx, &vy);
        const double pixels = std::min(std::hypot(ux, uy), std::hypot(vx, vy));
        // Centred at their own width only below a pixel, unless another
        // setting takes them.
        const bool centred = !state.snapThin && !state.shiftThin;
        if (std::isfinite(pixels) && (centred ? pixels < 1 : pixels < 1.5))
        {
            cairo_save(m_cr);
            cairo_identity_matrix(m_cr);
            cairo_path_t* path = cairo_copy_path(m_cr);
            cairo_new_path(m_cr);
            if (path && path->status == CAIRO_STATUS_SUCCESS)
            {
                const bool whole = state.snapThin || centred;
                const auto snap = [whole](double v) { return whole ? std::floor(v) + 0.5 : v + 0.5; };
                for (int i = 0; i < path->num_data; i += path->data[i].header.length)
                {
                    const cairo_path_data_t* d = &path->data[i];
                    switch (d->header.type)
                    {
                    case CAIRO_PATH_MOVE_TO:
                        cairo_move_to(m_cr, snap(d[1].point.x), snap(d[1].point.y));
                        break;
                    case CAIRO_PATH_LINE_TO:
                        cairo_line_to(m_cr, snap(d[1].point.x), snap(d[1].point.y));
                        break;
                    case CAIRO_PATH_CURVE_TO:
                        cairo_curve_to(m_cr, snap(d[1].point.x), snap(d[1].point.y), snap(d[2].point.x),
                                       snap(d[2].point.y), snap(d[3].point.x), snap(d[3].point.y));
                        break;
                    case CAIRO_PATH_CLOSE_PATH:
                        cairo_close_path(m_cr);
                        break;
                    }
                }
                // Dashes keep their lengths on the pixels.
                const int dashes = cairo_get_dash_count(m_cr);
                if (dashes > 0)
                {
                    std::vector<double> lengths(static_cast<size_t>(dashes));
                    double offset = 0;
                    cairo_get_dash(m_cr, lengths.data(), &offset);
                    cairo_restore(m_cr);
                    double scale = 1, zero = 0;
                    cairo_user_to_device_distance(m_cr, &scale, &zero);
                    const double s = std::hypot(scale, zero);
                    cairo_save(m_cr);
                    cairo_identity_matrix(m_cr);
                    for (double& l : lengths)
                        l *= s;
                    cairo_set_dash(m_cr, lengths.data(), dashes, offset * s);
                }
                cairo_set_line_width(m_cr, centred ? pixels : 1);
                applyStroke();
                cairo_stroke(m_cr);
            }
            if (path)
                cairo_path_destroy(path);
            cairo_new_path(m_cr);
            cairo_restore(m_cr);
            return;
        }
    }
    applyStroke();
    cairo_stroke(m_cr);
}

void Context::applyStroke()
{
    const Rgba& c = m_states.back().stroke;
    cairo_set_source_rgba(m_cr, c.r, c.g, c.b, c.a * m_states.back().alpha);
}

void Context::applyFill()
{
    const State& s = m_states.back();
    if (!s.pattern)
    {
        cairo_set_source_rgba(m_cr, s.fill.r, s.fill.g, s.fill.b, s.fill.a * s.alpha);
        return;
    }
    // The cell is fixed in base space, whatever the current transform:
    // pattern matrix = cell pixels <- base <- pixels <- user.
    const Pattern& p = *s.pattern;
    const int w = cairo_image_surface_get_width(p.m_surface), h = cairo_image_surface_get_height(p.m_surface);
    cairo_matrix_t userToDevice;
    cairo_get_matrix(m_cr, &userToDevice);
    cairo_matrix_t deviceToBase = baseMatrix(m_height);
    cairo_matrix_invert(&deviceToBase);
    cairo_matrix_t baseToCell;
    // Cell pixel = ((bx - x) * w / cw, h - (by - y) * h / ch).
    cairo_matrix_init(&baseToCell, w / p.m_cell.w, 0, 0, -h / p.m_cell.h, -p.m_cell.x * w / p.m_cell.w,
                      h + p.m_cell.y * h / p.m_cell.h);
    cairo_matrix_t userToBase, userToCell;
    cairo_matrix_multiply(&userToBase, &userToDevice, &deviceToBase);
    cairo_matrix_multiply(&userToCell, &userToBase, &baseToCell);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(p.m_surface);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
    // A cell shown at its own pixel size, unturned, is laid on whole device
    // pixels and repeated pixel for pixel: sampled between pixels, each
    // tile's edge would blend its last row and column with the next tile's
    // first (LibreOffice repeats a tile so, without blending).
    cairo_matrix_t deviceToCell;
    cairo_matrix_t deviceToUser = userToDevice;
    if (cairo_matrix_invert(&deviceToUser) == CAIRO_STATUS_SUCCESS)
    {
        cairo_matrix_multiply(&deviceToCell, &deviceToUser, &userToCell);
        const auto unit = [](double v) { return std::fabs(std::fabs(v) - 1.0) < 1e-6; };
        if (unit(deviceToCell.xx) && unit(deviceToCell.yy) && std::fabs(deviceToCell.xy) < 1e-9 &&
            std::fabs(deviceToCell.yx) < 1e-9 && std::isfinite(deviceToCell.x0) && std::isfinite(deviceToCell.y0))
        {
            deviceToCell.x0 = std::round(deviceToCell.x0);
            deviceToCell.y0 = std::round(deviceToCell.y0);
            cairo_matrix_multiply(&userToCell, &userToDevice, &deviceToCell);
            cairo_pattern_set_filter(pat, CAIRO_FILTER_NEAREST);
        }
    }
    cairo_pattern_set_matrix(pat, &userToCell);
    cairo_set_source(m_cr, pat);
    cairo_pattern_destroy(pat);
}

void Context::beginPath()
{
    cairo_new_path(m_cr);
}

void Context::moveTo(double x, double y)
{
    cairo_move_to(m_cr, x, y);
}

void Context::lineTo(double x, double y)
{
    if (cairo_has_current_point(m_cr))
        cairo_line_to(m_cr, x, y);
}

void Context::curveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (cairo_has_current_point(m_cr))
        cairo_curve_to(m_cr, x1, y1, x2, y2, x3, y3);
}

void Context::addArc(double cx, double cy, double r, double start, double end, bool clockwise)
{
    Path p;
    Point cur;
    const bool joined = currentPoint(cur);
    if (joined)
        p.moveTo(cur.x, cur.y);
    p.addArc(cx, cy, r, start, end, clockwise);
    if (joined)
    {
        // Everything after the move that only restates the current point.
        Path rest;
        const auto& e = p.elements();
        for (size_t i = 1; i < e.size(); ++i)
        {
            if (e[i].op == Path::Op::Line)
                cairo_line_to(m_cr, e[i].p[0].x, e[i].p[0].y);
            else if (e[i].op == Path::Op::Curve)
                cairo_curve_to(m_cr, e[i].p[0].x, e[i].p[0].y, e[i].p[1].x, e[i].p[1].y, e[i].p[2].x, e[i].p[2].y);
        }
        return;
    }
    addPath(p);
}

void Context::addArcToPoint(double x1, double y1, double x2, double y2, double r)
{
    Point p0;
    if (!currentPoint(p0))
    {
        moveTo(x1, y1);
        return;
    }
    const double ax = p0.x - x1, ay = p0.y - y1, bx = x2 - x1, by = y2 - y1;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    const double cross = ax * by - ay * bx;
    if (la == 0 || lb == 0 || r <= 0 || std::fabs(cross) < 1e-12 * la * lb || !std::isfinite(r))
    {
        lineTo(x1, y1);
        return;
    }
    const double cosA = (ax * bx + ay * by) / (la * lb);
    const double half = std::acos(std::max(-1.0, std::min(1.0, cosA))) / 2;
    const double t = r / std::tan(half);
    const double ux = ax / la, uy = ay / la, vx = bx / lb, vy = by / lb;
    const double t1x = x1 + ux * t, t1y = y1 + uy * t, t2x = x1 + vx * t, t2y = y1 + vy * t;
    // The centre lies on the bisector, r / sin(half) from the corner.
    const double bxn = ux + vx, byn = uy + vy, bl = std::hypot(bxn, byn);
    const double d = r / std::sin(half);
    const double cx = x1 + bxn / bl * d, cy = y1 + byn / bl * d;
    const double a0 = std::atan2(t1y - cy, t1x - cx), a1 = std::atan2(t2y - cy, t2x - cx);
    lineTo(t1x, t1y);
    // The short way round from the first tangent point to the second.
    double sweep = a1 - a0;
    while (sweep > M_PI)
        sweep -= 2 * M_PI;
    while (sweep < -M_PI)
        sweep += 2 * M_PI;
    addArc(cx, cy, r, a0, a0 + sweep, sweep < 0);
}

void Context::addRect(const Rect& r)
{
    cairo_rectangle(m_cr, r.x, r.y, r.w, r.h);
}

void Context::addEllipseInRect(const Rect& r)
{
    Path p;
    p.addEllipseInRect(r);
    addPath(p);
}

void Context::addPath(const Path& p)
{
    for (const Path::Element& e : p.elements())
    {
        switch (e.op)
        {
        case Path::Op::Move:
            cairo_move_to(m_cr, e.p[0].x, e.p[0].y);
            break;
        case Path::Op::Line:
            cairo_line_to(m_cr, e.p[0].x, e.p[0].y);
            break;
        case Path::Op::Curve:
            cairo_curve_to(m_cr, e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
            break;
        case Path::Op::Close:
            cairo_close_path(m_cr);
            break;
        }
    }
}

void Context::closePath()
{
    if (cairo_has_current_point(m_cr))
        cairo_close_path(m_cr);
}

bool Context::currentPoint(Point& p) const
{
    if (!cairo_has_current_point(m_cr))
        return false;
    cairo_get_current_point(m_cr, &p.x, &p.y);
    return true;
}

bool Context::isPathEmpty() const
{
    cairo_path_t* p = cairo_copy_path(m_cr);
    const bool empty = p->num_data == 0;
    cairo_path_destroy(p);
    return empty;
}

struct Context::Shadow
{
    double dx, dy; // device pixels (y down)
    double sigma;
    Rgba colour;
};

// An A8 surface of the whole bitmap in device pixels.
struct Context::Mask
{
    cairo_surface_t* surface = nullptr;
    ~Mask()
    {
        if (surface)
            cairo_surface_destroy(surface);
    }
};

struct EffectsScope
{
    Context& context;
    bool on;
    explicit EffectsScope(Context& c) : context(c), on(c.beginEffects()) {}
    ~EffectsScope()
    {
        if (on)
            context.endEffects();
    }
};

void Context::setShadow(Point offset, double blur, const Rgba& colour)
{
    State& s = m_states.back();
    if (!(colour.a > 0) || !std::isfinite(offset.x + offset.y + blur))
    {
        s.shadow.reset();
        return;
    }
    auto shadow = std::make_shared<Shadow>();
    // Base space is the bitmap's pixels with y up.
    shadow->dx = offset.x;
    shadow->dy = -offset.y;
    shadow->sigma = blur > 0 ? std::min(blur, 512.0) / 2 : 0;
    shadow->colour = colour;
    s.shadow = shadow;
}

void Context::clipToMask(const Rect& r, const Image* image)
{
    State& s = m_states.back();
    auto mask = std::make_shared<Mask>();
    mask->surface = cairo_image_surface_create(CAIRO_FORMAT_A8, m_width, m_height);
    if (cairo_surface_status(mask->surface) != CAIRO_STATUS_SUCCESS)
        return;
    if (image && finite(r) && r.w != 0 && r.h != 0)
    {
        // The mask's source: the image's alpha, or its luminance when every
        // pixel is opaque.
        cairo_surface_t* source = image->surface();
        cairo_surface_t* luminance = nullptr;
        const int w = image->width(), h = image->height();
        bool opaque = true;
        for (int y = 0; y < h && opaque; ++y)
            for (int x = 0; x < w && opaque; ++x)
                opaque = (image->pixel(x, y) >> 24) == 0xFF;
        if (opaque)
        {
            luminance = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
            cairo_surface_flush(luminance);
            unsigned char* d = cairo_image_surface_get_data(luminance);
            const int stride = cairo_image_surface_get_stride(luminance);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    const uint32_t p = image->pixel(x, y);
                    const double l = 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
                    d[y * stride + x] = static_cast<unsigned char>(std::min(255.0, l + 0.5));
                }
            cairo_surface_mark_dirty(luminance);
            source = luminance;
        }
        cairo_t* mc = cairo_create(mask->surface);
        cairo_matrix_t ctm;
        cairo_get_matrix(m_cr, &ctm);
        cairo_set_matrix(mc, &ctm);
        cairo_translate(mc, r.x, r.y + r.h);
        cairo_scale(mc, r.w / w, -r.h / h);
        cairo_set_source_surface(mc, source, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(mc), CAIRO_EXTEND_PAD);
        cairo_rectangle(mc, 0, 0, w, h);
        cairo_fill(mc);
        if (s.mask)
        {
            // Within the mask already set too.
            cairo_identity_matrix(mc);
            cairo_set_operator(mc, CAIRO_OPERATOR_DEST_IN);
            cairo_set_source_surface(mc, s.mask->surface, 0, 0);
            cairo_paint(mc);
        }
        cairo_destroy(mc);
        if (luminance)
            cairo_surface_destroy(luminance);
    }
    s.mask = mask;
}

bool Context::beginEffects()
{
    const State& s = m_states.back();
    if (!s.shadow && !s.mask)
        return false;
    if (s.shadow)
    {
        // The whole drawing casts the shadow; the clip bounds the drawing
        // and its shadow together once both are made (so a ring drawn just
        // outside a clip casts a shadow inside it).
        cairo_save(m_cr);
        cairo_reset_clip(m_cr);
    }
    cairo_push_group(m_cr);
    return true;
}

namespace {

// sum[x] += k * src[x] for x below n, four at a time where it can (each
// element's own sum, so the result is that of one at a time).
inline void addScaled(float* __restrict sum, const float* __restrict src, float k, size_t n)
{
    size_t x = 0;
    for (; x + 4 <= n; x += 4)
    {
        sum[x] += k * src[x];
        sum[x + 1] += k * src[x + 1];
        sum[x + 2] += k * src[x + 2];
        sum[x + 3] += k * src[x + 3];
    }
    for (; x < n; ++x)
        sum[x] += k * src[x];
}

// Blurs an A8 plane in place with a Gaussian (rows, then columns) inside
// the box [x0, x1) x [y0, y1). Each value sums its taps in order, nearest
// the start first, those off the plane adding nothing; the sums run along
// rows, a tap at a time, so that they go many values at once (summing each
// value's taps in turn, and reading down columns, took most of a shadow's
// time), with the same result.
void gaussianBlur(std::vector<float>& a, int w, int h, double sigma, int x0, int y0, int x1, int y1)
{
    const int radius = std::max(1, int(std::ceil(sigma * 3)));
    std::vector<float> kernel(size_t(2 * radius + 1));
    float total = 0;
    for (int i = -radius; i <= radius; ++i)
        total += kernel[size_t(i + radius)] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
    for (float& k : kernel)
        k /= total;
    if (x1 <= x0 || y1 <= y0)
        return;
    const size_t bw = size_t(x1 - x0);
    // A row with `radius` zeros either side; the sums of one row.
    std::vector<float> padded(size_t(w) + 2 * size_t(radius), 0.0f);
    std::vector<float> line(bw);
    for (int y = y0; y < y1; ++y)
    {
        float* row = a.data() + size_t(y) * w;
        std::copy(row, row + w, padded.begin() + radius);
        std::fill(line.begin(), line.end(), 0.0f);
        // Tap i reads from x0 - radius + i, shifted by the padding.
        for (int i = 0; i <= 2 * radius; ++i)
            addScaled(line.data(), padded.data() + x0 + i, kernel[size_t(i)], bw);
        std::copy(line.begin(), line.end(), row + x0);
    }
    std::vector<float> out(bw * size_t(y1 - y0), 0.0f);
    for (int y = y0; y < y1; ++y)
    {
        float* acc = out.data() + size_t(y - y0) * bw;
        const int from = std::max(-radius, -y), to = std::min(radius, h - 1 - y);
        for (int i = from; i <= to; ++i)
            addScaled(acc, a.data() + size_t(y + i) * w + x0, kernel[size_t(i + radius)], bw);
    }
    for (int y = y0; y < y1; ++y)
        std::copy(out.begin() + size_t(y - y0) * bw, out.begin() + size_t(y - y0 + 1) * bw,
                  a.begin() + size_t(y) * w + x0);
}

} // namespace

cairo_surface_t* createShadowSurface(cairo_surface_t* drawn, double sigma, const Rgba& c, double alpha)
{
    if (!drawn || cairo_surface_get_type(drawn) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    cairo_surface_flush(drawn);
    const int w = cairo_image_surface_get_width(drawn), h = cairo_image_surface_get_height(drawn);
    const int stride = cairo_image_surface_get_stride(drawn);
    const unsigned char* d = cairo_image_surface_get_data(drawn);
    if (!d || w < 1 || h < 1)
        return nullptr;
    std::vector<float> plane(size_t(w) * h, 0);
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint32_t p = *reinterpret_cast<const uint32_t*>(d + size_t(y) * stride + size_t(x) * 4);
            const float a = float(p >> 24) / 255.0f;
            plane[size_t(y) * w + x] = a;
            if (a > 0)
            {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
        }
    if (x1 <= x0)
        return nullptr;
    if (sigma >= 0.1)
    {
        const int grow = int(std::ceil(sigma * 3));
        gaussianBlur(plane, w, h, sigma, std::max(0, x0 - grow), std::max(0, y0 - grow), std::min(w, x1 + grow),
                     std::min(h, y1 + grow));
    }
    cairo_surface_t* shadow = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(shadow) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(shadow);
        return nullptr;
    }
    cairo_surface_flush(shadow);
    unsigned char* out = cairo_image_surface_get_data(shadow);
    const int os = cairo_image_surface_get_stride(shadow);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const double a = std::min(1.0, std::max(0.0, double(plane[size_t(y) * w + x]))) * c.a * alpha;
            const uint32_t A = uint32_t(a * 255 + 0.5), R = uint32_t(c.r * a * 255 + 0.5),
                           G = uint32_t(c.g * a * 255 + 0.5), B = uint32_t(c.b * a * 255 + 0.5);
            *reinterpret_cast<uint32_t*>(out + size_t(y) * os + size_t(x) * 4) = A << 24 | R << 16 | G << 8 | B;
        }
    cairo_surface_mark_dirty(shadow);
    return shadow;
}

void Context::endEffects()
{
    const State& s = m_states.back();
    cairo_pattern_t* group = cairo_pop_group(m_cr);
    if (s.shadow)
        cairo_restore(m_cr); // the clip again
    cairo_surface_t* drawn = nullptr;
    cairo_pattern_get_surface(group, &drawn);
    cairo_save(m_cr);
    cairo_set_source(m_cr, group); // placed by the transform of the drawing
    cairo_identity_matrix(m_cr);
    cairo_surface_t* shadow = nullptr;
    double ox = 0, oy = 0;
    if (s.shadow && drawn)
    {
        cairo_surface_get_device_offset(drawn, &ox, &oy);
        shadow = createShadowSurface(drawn, s.shadow->sigma, s.shadow->colour, s.alpha);
    }
    if (shadow)
    {
        // The group's pixel (0, 0) lies at device (-ox, -oy). The drawing's
        // source comes back by the restore, locked to the transform it was
        // set under (set again here, under the identity, a drawing made
        // under any other transform would land elsewhere).
        cairo_save(m_cr);
        cairo_set_source_surface(m_cr, shadow, -ox + s.shadow->dx, -oy + s.shadow->dy);
        if (s.mask)
            cairo_mask_surface(m_cr, s.mask->surface, 0, 0);
        else
            cairo_paint(m_cr);
        cairo_restore(m_cr);
        cairo_surface_destroy(shadow);
    }
    if (s.mask)
        cairo_mask_surface(m_cr, s.mask->surface, 0, 0);
    else
        cairo_paint(m_cr);
    cairo_restore(m_cr);
    cairo_pattern_destroy(group);
}

void Context::drawPath(DrawMode mode)
{
    EffectsScope effects(*this);
    const bool fill = mode != DrawMode::Stroke;
    const bool stroke = mode == DrawMode::Stroke || mode == DrawMode::FillStroke || mode == DrawMode::EoFillStroke;
    const bool eo = mode == DrawMode::EoFill || mode == DrawMode::EoFillStroke;
    if (fill)
    {
        cairo_set_fill_rule(m_cr, eo ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        applyFill();
        fillKeepingPath();
        if (!stroke)
            cairo_new_path(m_cr);
    }
    if (stroke)
        strokeCurrentPath();
}

void Context::fillRect(const Rect& r)
{
    cairo_new_path(m_cr);
    addRect(r);
    drawPath(DrawMode::Fill);
}

void Context::strokeRect(const Rect& r)
{
    cairo_new_path(m_cr);
    addRect(r);
    drawPath(DrawMode::Stroke);
}

void Context::fillEllipseInRect(const Rect& r)
{
    cairo_new_path(m_cr);
    addEllipseInRect(r);
    drawPath(DrawMode::Fill);
}

void Context::strokeEllipseInRect(const Rect& r)
{
    cairo_new_path(m_cr);
    addEllipseInRect(r);
    drawPath(DrawMode::Stroke);
}

void Context::clearRect(const Rect& r)
{
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    addRect(r);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void Context::clip()
{
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_cr);
}

void Context::eoClip()
{
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(m_cr);
}

void Context::clipToRect(const Rect& r)
{
    cairo_path_t* kept = cairo_copy_path(m_cr);
    cairo_new_path(m_cr);
    addRect(r);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_cr);
    cairo_append_path(m_cr, kept);
    cairo_path_destroy(kept);
}

void Context::drawImage(const Rect& r, const Image* image)
{
    if (!image || !finite(r) || r.w == 0 || r.h == 0)
        return;
    EffectsScope effects(*this);
    cairo_save(m_cr);
    cairo_path_t* kept = cairo_copy_path(m_cr);
    cairo_new_path(m_cr);
    // First row at the larger y: translate to the top, flip and scale.
    cairo_translate(m_cr, r.x, r.y + r.h);
    cairo_scale(m_cr, r.w / image->width(), -r.h / image->height());
    cairo_set_source_surface(m_cr, image->surface(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(m_cr, 0, 0, image->width(), image->height());
    const double alpha = m_states.back().alpha;
    if (alpha < 1)
    {
        cairo_clip(m_cr);
        cairo_paint_with_alpha(m_cr, alpha);
    }
    else
        cairo_fill(m_cr);
    cairo_restore(m_cr);
    cairo_new_path(m_cr);
    cairo_append_path(m_cr, kept);
    cairo_path_destroy(kept);
}

void Context::drawRadialGradient(const Gradient& g, Point centre, double radius)
{
    if (!std::isfinite(centre.x + centre.y + radius) || !(radius > 0))
        return;
    EffectsScope effects(*this);
    cairo_pattern_t* pat = cairo_pattern_create_radial(centre.x, centre.y, 0, centre.x, centre.y, radius);
    addStops(pat, g);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_save(m_cr);
    cairo_set_source(m_cr, pat);
    cairo_paint_with_alpha(m_cr, m_states.back().alpha);
    cairo_restore(m_cr);
    cairo_pattern_destroy(pat);
}

void Context::drawRadialGradient(const Gradient& g, Point startCentre, double startRadius, Point endCentre,
                                 double endRadius)
{
    if (!std::isfinite(startCentre.x + startCentre.y + startRadius + endCentre.x + endCentre.y + endRadius) ||
        startRadius < 0 || endRadius < 0 || (startRadius == 0 && endRadius == 0))
        return;
    EffectsScope effects(*this);
    cairo_pattern_t* pat =
        cairo_pattern_create_radial(startCentre.x, startCentre.y, startRadius, endCentre.x, endCentre.y, endRadius);
    addStops(pat, g);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_save(m_cr);
    cairo_set_source(m_cr, pat);
    cairo_paint_with_alpha(m_cr, m_states.back().alpha);
    cairo_restore(m_cr);
    cairo_pattern_destroy(pat);
}

void Context::drawRectangularGradient(const Gradient& g, const Rect& inner, const Rect& outer)
{
    if (!finite(outer) || !finite(inner) || g.m_stops.empty())
        return;
    // The rectangle at offset u, its corners clockwise from the top-left.
    auto corners = [&](double u, Point out[4]) {
        const double l = inner.x + (outer.x - inner.x) * u, t = inner.y + (outer.y - inner.y) * u;
        const double r = inner.x + inner.w + (outer.x + outer.w - inner.x - inner.w) * u;
        const double b = inner.y + inner.h + (outer.y + outer.h - inner.y - inner.h) * u;
        out[0] = {l, t}, out[1] = {r, t}, out[2] = {r, b}, out[3] = {l, b};
    };
    auto clampOffset = [](double o) { return std::isfinite(o) ? (o < 0 ? 0 : o > 1 ? 1 : o) : 0; };
    cairo_save(m_cr);
    const Rgba& last = g.m_stops.back().colour;
    cairo_set_source_rgba(m_cr, last.r, last.g, last.b, last.a);
    cairo_paint(m_cr);
    // Each band between two stops is four patches, one a side, whose colour
    // runs from the inner edge of the band to its outer edge.
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    const Rgba& first = g.m_stops.front().colour;
    double from = 0;
    Rgba within = first;
    for (size_t i = 0; i <= g.m_stops.size(); ++i)
    {
        const double to = i < g.m_stops.size() ? clampOffset(g.m_stops[i].offset) : 1;
        const Rgba& beyond = i < g.m_stops.size() ? g.m_stops[i].colour : last;
        if (to > from)
        {
            Point a[4], b[4];
            corners(from, a);
            corners(to, b);
            for (int side = 0; side < 4; ++side)
            {
                const int next = (side + 1) % 4;
                cairo_mesh_pattern_begin_patch(mesh);
                cairo_mesh_pattern_move_to(mesh, a[side].x, a[side].y);
                cairo_mesh_pattern_line_to(mesh, a[next].x, a[next].y);
                cairo_mesh_pattern_line_to(mesh, b[next].x, b[next].y);
                cairo_mesh_pattern_line_to(mesh, b[side].x, b[side].y);
                for (int corner = 0; corner < 4; ++corner)
                {
                    const Rgba& c = corner < 2 ? within : beyond;
                    cairo_mesh_pattern_set_corner_color_rgba(mesh, corner, c.r, c.g, c.b, c.a);
                }
                cairo_mesh_pattern_end_patch(mesh);
            }
        }
        from = std::max(from, to);
        within = beyond;
    }
    unsigned int patches = 0;
    if (cairo_mesh_pattern_get_patch_count(mesh, &patches) == CAIRO_STATUS_SUCCESS && patches > 0)
    {
        cairo_set_source(m_cr, mesh);
        cairo_paint(m_cr);
    }
    cairo_pattern_destroy(mesh);
    // The inner rectangle in the first colour.
    if (inner.w > 0 && inner.h > 0)
    {
        cairo_path_t* kept = cairo_copy_path(m_cr);
        cairo_new_path(m_cr);
        cairo_rectangle(m_cr, inner.x, inner.y, inner.w, inner.h);
        cairo_set_source_rgba(m_cr, first.r, first.g, first.b, first.a);
        cairo_fill(m_cr);
        cairo_append_path(m_cr, kept);
        cairo_path_destroy(kept);
    }
    cairo_restore(m_cr);
}

void Context::drawLinearGradient(const Gradient& g, Point start, Point end, bool extendStart, bool extendEnd)
{
    if (!std::isfinite(start.x + start.y + end.x + end.y))
        return;
    EffectsScope effects(*this);
    cairo_pattern_t* pat = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    addStops(pat, g);
    // Cairo extends both ends or neither; an end that is not extended is
    // clipped away. The clip is the band of the gradient's axis that lies
    // over the area one can draw on, bounded by that area: a fixed large
    // distance passes cairo's fixed-point range (about 8.4 million device
    // units), wraps round and leaves nothing to paint.
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_save(m_cr);
    cairo_path_t* kept = cairo_copy_path(m_cr);
    const double dx = end.x - start.x, dy = end.y - start.y;
    bool empty = false;
    if ((!extendStart || !extendEnd) && (dx != 0 || dy != 0))
    {
        const double l = std::hypot(dx, dy), ux = dx / l, uy = dy / l;
        double x1, y1, x2, y2;
        cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
        // The area's corners measured along the axis from the start (a) and
        // across it (c).
        double alo = HUGE_VAL, ahi = -HUGE_VAL, clo = HUGE_VAL, chi = -HUGE_VAL;
        for (const Point p : {Point{x1, y1}, Point{x2, y1}, Point{x2, y2}, Point{x1, y2}})
        {
            const double a = (p.x - start.x) * ux + (p.y - start.y) * uy;
            const double c = (p.y - start.y) * ux - (p.x - start.x) * uy;
            alo = std::min(alo, a);
            ahi = std::max(ahi, a);
            clo = std::min(clo, c);
            chi = std::max(chi, c);
        }
        const double from = extendStart ? alo - 1 : std::max(alo - 1, 0.0);
        const double to = extendEnd ? ahi + 1 : std::min(ahi + 1, l);
        clo -= 1;
        chi += 1;
        empty = !(from < to) || !std::isfinite(from + to + clo + chi);
        if (!empty)
        {
            auto at = [&](double a, double c) { return Point{start.x + a * ux - c * uy, start.y + a * uy + c * ux}; };
            cairo_new_path(m_cr);
            const Point corner[4] = {at(from, clo), at(to, clo), at(to, chi), at(from, chi)};
            cairo_move_to(m_cr, corner[0].x, corner[0].y);
            for (int i = 1; i < 4; ++i)
                cairo_line_to(m_cr, corner[i].x, corner[i].y);
            cairo_close_path(m_cr);
            cairo_clip(m_cr);
        }
    }
    if (!empty)
    {
        cairo_set_source(m_cr, pat);
        cairo_paint_with_alpha(m_cr, m_states.back().alpha);
    }
    cairo_restore(m_cr);
    cairo_pattern_destroy(pat);
    cairo_new_path(m_cr);
    cairo_append_path(m_cr, kept);
    cairo_path_destroy(kept);
}

// The largest glyph scale, in pixels per em, drawn.
const double kMaxGlyphScale = 32768;

void Context::drawText(const Font& font, const uint16_t* text, size_t count, double x, double y, const Rgba& colour,
                       const double* unitOffsets)
{
    std::vector<cairo_glyph_t> glyphs;
    std::vector<Font::Impl::GlyphFace> faces;
    if (!text || count == 0 ||
        !font.impl().glyphs(font.size(), text, count, x, y, glyphs, nullptr, font.kerning(), unitOffsets, &faces) ||
        glyphs.empty())
        return;
    // Glyphs scaled beyond what the font engine takes (or to nothing) are
    // not drawn: cairo keeps the half-made font of such a size forever.
    cairo_matrix_t ctm;
    cairo_get_matrix(m_cr, &ctm);
    const double sx = std::hypot(ctm.xx, ctm.yx) * font.size(), sy = std::hypot(ctm.xy, ctm.yy) * font.size();
    const double det = (ctm.xx * ctm.yy - ctm.xy * ctm.yx) * font.size() * font.size();
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(det) || sx > kMaxGlyphScale ||
        sy > kMaxGlyphScale || std::fabs(det) < 1e-6)
        return;
    // Glyphs of a font that asks for it are drawn at a whole number of
    // pixels per em and fitted to the pixel grid vertically (light
    // hinting), as LibreOffice rasterises text; their places stay where the
    // layout put them.
    double size = font.size();
    const bool fitted = !font.exactGlyphs();
    const bool upright = std::fabs(ctm.xy) < 1e-9 && std::fabs(ctm.yx) < 1e-9 && std::fabs(sx - sy) < 1e-3 * sy;
    if (fitted && upright && sy >= 1)
        size *= std::floor(sy + 0.5) / sy;
    // Glyphs placed by given offsets land as LibreOffice places them: the
    // start on its nearest pixel, each offset rounded to whole pixels from
    // there (not each glyph's own position rounded).
    if (unitOffsets && fitted && upright)
    {
        const double start = std::floor(ctm.xx * x + ctm.x0 + 0.5);
        for (cairo_glyph_t& g : glyphs)
        {
            const double off = ctm.xx * (g.x - x);
            g.x = (start + std::floor(off + 0.5) - ctm.x0) / ctm.xx;
        }
    }
    EffectsScope effects(*this);
    cairo_save(m_cr);
    cairo_path_t* kept = cairo_copy_path(m_cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, fitted ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_NONE);
    if (fitted)
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(m_cr, options);
    cairo_font_options_destroy(options);
    cairo_set_source_rgba(m_cr, colour.r, colour.g, colour.b, colour.a * m_states.back().alpha);
    // Each face draws its own glyphs: the font's, and a fallback's for the
    // characters the font lacks.
    size_t first = 0;
    for (const Font::Impl::GlyphFace& piece : faces)
    {
        const size_t end = std::min(piece.end, glyphs.size());
        if (end <= first)
            continue;
        cairo_set_font_face(m_cr, piece.face);
        cairo_set_font_size(m_cr, size);
        cairo_show_glyphs(m_cr, glyphs.data() + first, int(end - first));
        first = end;
    }
    cairo_restore(m_cr);
    cairo_new_path(m_cr);
    cairo_append_path(m_cr, kept);
    cairo_path_destroy(kept);
}

bool Context::savePng(const std::string& path, ORX::SaveFailure* failure)
{
    flush();
    return ORX::saveBeside(path, [this](FILE* f) { return writePng(m_surface, f); }, failure);
}

namespace {

std::vector<Context*>& contextStack()
{
    thread_local std::vector<Context*> stack;
    return stack;
}

} // namespace

bool savePng(Context& context, const std::string& path, ORX::SaveFailure* failure)
{
    return context.savePng(path, failure);
}

void pushContext(Context* context)
{
    contextStack().push_back(context);
}

void popContext()
{
    if (!contextStack().empty())
        contextStack().pop_back();
}

Context* currentContext()
{
    return contextStack().empty() ? nullptr : contextStack().back();
}

} // namespace pg

/*
 * Combines a drawing with the pixels beneath it by a truth table. The constructor redirects
 * drawing into a group, unless the table is a plain copy or the target is not an ARGB32 image, and
 * the destructor pops that group and works out each covered pixel from both surfaces. The object
 * must therefore live exactly as long as the drawing, and saves or groups opened on the context
 * meanwhile must be closed before it ends. Without a group the drawing is painted straight onto
 * the target.
 */
#include "formats/metafile/driver/iPhoneRasterOp.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

#include "platform/graphics/PgContext.h"

namespace {

// The tables that paint the drawing over what is beneath: the pen or brush
// copied (R2_COPYPEN, PATCOPY), or the source copied in a blit (SRCCOPY).
bool copies(uint8_t table, bool drawnIsSource)
{
    return drawnIsSource ? table == 0xCC : table == 0xF0;
}

// Undoes premultiplication with rounding: a channel of 64 at alpha 128 gives (64 * 255 + 64) / 128
// = 128. The cap covers a channel larger than its alpha.
uint8_t channelOf(uint32_t pixel, int shift, uint32_t alpha)
{
    const uint32_t v = (pixel >> shift) & 0xFF;
    return alpha == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + alpha / 2) / alpha));
}

} // namespace

uint8_t iPhoneRasterOp::TableOfRop2(int32_t rop2)
{
    if (rop2 < 1 || rop2 > 16)
        rop2 = 13;
    // Bit (P << 1 | D) of the code less one, spread over both values of S.
    const uint32_t t = static_cast<uint32_t>(rop2 - 1);
    // R2_XORPEN is 7, so t is 6 (binary 0110), set where P and D differ; that sets bits 1, 3, 4
    // and 6, table 0x5A.
    uint8_t table = 0;
    for (int i = 0; i < 8; ++i)
    {
        const int p = (i >> 2) & 1, d = i & 1;
        if ((t >> ((p << 1) | d)) & 1)
            table = static_cast<uint8_t>(table | (1 << i));
    }
    return table;
}

uint8_t iPhoneRasterOp::Apply(uint8_t table, uint8_t p, uint8_t s, uint8_t d)
{
    // Each set table bit adds one combination of inputs, for all eight bits of the channel at
    // once. Table 0x5A with p 0xF0 and d 0x3C gives 0xCC. The complements carry high bits, which
    // the final mask removes.
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        if ((table >> i) & 1)
            r |= (i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d);
    return static_cast<uint8_t>(r & 0xFF);
}

iPhoneRasterOp::iPhoneRasterOp(pg::Context& context, uint8_t table, bool drawnIsSource, const pg::Rgba& pattern,
                               const Reach* reach)
    : m_context(context), m_table(table), m_drawnIsSource(drawnIsSource), m_grouped(false), m_limited(false)
{
    const double c[3] = {pattern.r, pattern.g, pattern.b};
    for (int i = 0; i < 3; ++i)
        m_pattern[i] = static_cast<uint8_t>(std::lround(std::min(1.0, std::max(0.0, c[i])) * 255));
    if (copies(table, drawnIsSource))
        return;
    cairo_t* cr = m_context.cairo();
    cairo_surface_t* target = cairo_get_group_target(cr);
    // m_grouped stays false here, so the destructor has nothing to pop.
    if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return;
    if (reach)
    {
        // The reach in pixels: the box around the rectangle's corners grown
        // by the margin, held to the surface. The clip stays until the
        // group is combined; the path and the transform are kept.
        cairo_save(cr);
        // Records the save above, which the destructor must balance.
        m_limited = true;
        cairo_matrix_t before;
        cairo_get_matrix(cr, &before);
        const cairo_matrix_t m = {reach->m.a, reach->m.b, reach->m.c, reach->m.d, reach->m.tx, reach->m.ty};
        cairo_transform(cr, &m);
        // All four corners are mapped, because under a turn two opposite ones do not give the box.
        double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
        const pg::Rect& r = reach->r;
        for (int k = 0; k < 4; ++k)
        {
            double x = r.x + (k & 1 ? r.w : 0), y = r.y + (k & 2 ? r.h : 0);
            cairo_user_to_device(cr, &x, &y);
            lo[0] = std::min(lo[0], x), lo[1] = std::min(lo[1], y);
            hi[0] = std::max(hi[0], x), hi[1] = std::max(hi[1], y);
        }
        cairo_identity_matrix(cr);
        const double g = std::max(0.0, reach->margin);
        if (std::isfinite(lo[0] + lo[1] + hi[0] + hi[1] + g))
        {
            const double w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
            // Rounded outward to whole pixels: corners at 10.3 and 20.6 with margin 1 give 9 to
            // 22.
            const double x0 = std::max(-1.0, std::floor(lo[0] - g)), y0 = std::max(-1.0, std::floor(lo[1] - g));
            const double x1 = std::min(w + 1, std::ceil(hi[0] + g)), y1 = std::min(h + 1, std::ceil(hi[1] + g));
            // Clipping needs a path of its own, so the current one is copied and put back. Both
            // happen under the identity transform, which keeps its points at the same device
            // positions.
            cairo_path_t* path = cairo_copy_path(cr);
            cairo_new_path(cr);
            cairo_rectangle(cr, x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
            cairo_clip(cr);
            if (path)
            {
                if (path->status == CAIRO_STATUS_SUCCESS)
                    cairo_append_path(cr, path);
                cairo_path_destroy(path);
            }
        }
        cairo_set_matrix(cr, &before);
    }
    cairo_push_group_with_content(cr, CAIRO_CONTENT_COLOR_ALPHA);
    m_grouped = true;
}

iPhoneRasterOp::~iPhoneRasterOp()
{
    if (!m_grouped)
        return;
    cairo_t* cr = m_context.cairo();
    // Popping makes the surface beneath the group current again, so the target fetched below is
    // the one to combine into.
    cairo_pattern_t* group = cairo_pop_group(cr);
    // The clip of the reach goes when the group is combined.
    struct Unlimit
    {
        cairo_t* cr;
        bool on;
        ~Unlimit()
        {
            // Runs on each return after this point, so the constructor's save is balanced even
            // when nothing is combined.
            if (on)
                cairo_restore(cr);
        }
    } unlimit{cr, m_limited};
    cairo_surface_t* drawn = nullptr;
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (!group || cairo_pattern_get_surface(group, &drawn) != CAIRO_STATUS_SUCCESS || !drawn ||
        cairo_surface_get_type(drawn) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(drawn) != CAIRO_FORMAT_ARGB32 || LeavesDestination(m_table))
    {
        // For a table that keeps the destination, dropping the group is the whole result.
        if (group)
            cairo_pattern_destroy(group);
        return;
    }
    // Pending drawing must reach the pixels before their bytes are read directly; in turn, the
    // target is marked dirty after the writes.
    cairo_surface_flush(drawn);
    cairo_surface_flush(target);
    double gx = 0, gy = 0, tx = 0, ty = 0;
    cairo_surface_get_device_offset(drawn, &gx, &gy);
    cairo_surface_get_device_offset(target, &tx, &ty);
    const int gw = cairo_image_surface_get_width(drawn), gh = cairo_image_surface_get_height(drawn);
    const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    const int gs = cairo_image_surface_get_stride(drawn), ts = cairo_image_surface_get_stride(target);
    const unsigned char* gdata = cairo_image_surface_get_data(drawn);
    unsigned char* tdata = cairo_image_surface_get_data(target);
    // Group pixel (x, y) lies at device (x - gx, y - gy), target pixel at
    // device + (tx, ty).
    const int dx = static_cast<int>(std::lround(tx - gx)), dy = static_cast<int>(std::lround(ty - gy));
    // With tx 0 and gx -40, dx is 40: the group's column 0 lands in target column 40.
    for (int y = 0; gdata && tdata && y < gh; ++y)
    {
        const int ty0 = y + dy;
        if (ty0 < 0 || ty0 >= th)
            continue;
        const uint32_t* grow = reinterpret_cast<const uint32_t*>(gdata + size_t(y) * gs);
        uint32_t* trow = reinterpret_cast<uint32_t*>(tdata + size_t(ty0) * ts);
        for (int x = 0; x < gw; ++x)
        {
            const uint32_t g = grow[x];
            const uint32_t ga = g >> 24;
            const int tx0 = x + dx;
            // Pixels the drawing did not cover are skipped, so even a table that ignores its
            // inputs changes nothing outside the drawing.
            if (ga == 0 || tx0 < 0 || tx0 >= tw)
                continue;
            const uint32_t t = trow[tx0];
            const uint32_t ta = t >> 24;
            uint32_t out = 0xFF000000u;
            bool same = true;
            for (int c = 0; c < 3; ++c)
            {
                const int shift = 16 - 8 * c;
                // The destination over white, the drawing unpremultiplied.
                const uint32_t dv = ((t >> shift) & 0xFF) + (255 - ta);
                const uint8_t d = static_cast<uint8_t>(std::min<uint32_t>(255, dv));
                const uint8_t drawnValue = channelOf(g, shift, ga);
                const uint8_t r = m_drawnIsSource ? Apply(m_table, m_pattern[c], drawnValue, d)
                                                  : Apply(m_table, drawnValue, 0, d);
                same = same && r == d;
                // Partly covered pixels blend the result into what was there.
                const uint32_t v = (uint32_t(r) * ga + uint32_t(d) * (255 - ga) + 127) / 255;
                // With r 0, d 255 and coverage 128, v is (255 * 127 + 127) / 255 = 127.
                out |= v << shift;
            }
            // The written pixel is opaque, so one whose three results equal the destination is
            // left alone; otherwise a transparent pixel would turn into opaque white.
            if (!same)
                trow[tx0] = out;
        }
    }
    cairo_surface_mark_dirty(target);
    cairo_pattern_destroy(group);
}

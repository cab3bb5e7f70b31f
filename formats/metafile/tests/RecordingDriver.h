/*
 * Turns calls on the drawing driver interface into lines of text, so that a test can compare what
 * a player drew as strings. An override formats its arguments with the helpers in namespace rec,
 * then add joins them into one line, appends it to the log and updates the emitted flag. The
 * factories log in the same way and mostly hand out small Rec objects, which keep just enough
 * state to be selected into a device context and looked at by a test. Done resets the flag but
 * leaves the log as it is.
 */
#pragma once
// A drawing device for tests: every operation appends one line to `log`.
//
// Line format (kept stable; tests of players and renderers compare with it):
//   the operation name, then its arguments after the device context, each
//   preceded by one space:
//   - integers in decimal, doubles and floats with "%.6g", bools as 0 or 1;
//   - colours as #AARRGGBB (hex, upper case);
//   - points as (x,y), rectangles as (l,t,r,b), matrices as
//     [m00 m10 m01 m11 m02 m12] (the order of the CsMatrix2D constructor);
//   - lists as {a b c} (a list of lists as {{..} {..}});
//   - text in double quotes, ASCII as is, other units as \uXXXX;
//   - bitmaps as bitmap(WxH).
//   Factories log their arguments the same way; Flow logs its text.
// Objects made by the factories are the plain Rec* classes below. RecRegion is
// infinite, empty or one rectangle: And intersects exactly, Or/Xor give the
// bounding box, Diff leaves the region as it was unless the other covers it.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiPalette.h"
#include "foundation/base/CsException.h"

namespace rec {

// Six significant digits hide rounding noise, so 0.1 + 0.2 prints as 0.3 and 300.0 as 300, the
// same text as the integer. Larger values lose digits: 1234567.0 prints as 1.23457e+06.
inline std::string num(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}
// The overloads are chosen by argument type alone, and the type decides the text: the bits
// 0xFFFFFFFF print as -1 here and as 4294967295 through the uint32_t overload.
inline std::string num(int32_t v)
{
    return std::to_string(v);
}
inline std::string num(uint32_t v)
{
    return std::to_string(v);
}
// A pointer passed by mistake would land here too, because it converts to bool but to none of the
// number types.
inline std::string num(bool v)
{
    return v ? "1" : "0";
}
// The mask keeps each channel to two digits, so the text is always nine characters and fits the
// buffer. Alpha 255, red 0, green 128, blue 1 gives #FF008001.
inline std::string col(const CsColour& c)
{
    char b[16];
    std::snprintf(b, sizeof b, "#%02X%02X%02X%02X", c.alpha & 0xFF, c.red & 0xFF, c.green & 0xFF, c.blue & 0xFF);
    return b;
}
// There is no space after the comma, so a point stays one word within a line; matrices and lists
// do contain spaces.
inline std::string pt(const CsPoint<double>& p)
{
    return "(" + num(p[0]) + "," + num(p[1]) + ")";
}
inline std::string pt(const CsPoint<int32_t>& p)
{
    return "(" + num(p[0]) + "," + num(p[1]) + ")";
}
// Prints the four values in index order as they are. An inverted rectangle is not sorted, so a
// test sees what was really passed. T needs a matching num overload.
template <class T>
std::string rect(const CsRect<T>& r)
{
    return "(" + num(r[0]) + "," + num(r[1]) + "," + num(r[2]) + "," + num(r[3]) + ")";
}
// Column by column, so the identity prints as [1 0 0 1 0 0], and m02 and m12 come last.
inline std::string mat(const CsMatrix2D<double>& m)
{
    return "[" + num(m.m00) + " " + num(m.m10) + " " + num(m.m01) + " " + num(m.m11) + " " + num(m.m02) + " " +
           num(m.m12) + "]";
}
inline std::string text(const CsString& s)
{
    std::string r = "\"";
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
    {
        const unsigned short u = s.m_pBuffer[i];
        if (u >= 0x20 && u < 0x7F && u != '"' && u != '\\')
            r += static_cast<char>(u);
        else
        {
            // A backslash, the u, four digits and the terminator take 7 of the 8 bytes; a 16-bit
            // unit never needs a fifth digit.
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04X", u);
            r += b;
        }
    }
    return r + "\"";
}
// f turns one element into a std::string. It must be a lambda or a function with a single
// overload: F cannot be deduced from the bare name of num or pt. An empty vector gives {}, and the
// space goes only before the second and later elements.
template <class T, class F>
std::string list(const ChVector<T>& v, F f)
{
    std::string r = "{";
    for (uint32_t i = 0; i < v.m_count; ++i)
        r += (i ? " " : "") + f(v.m_vector[i]);
    return r + "}";
}
// Not overloaded, so it can itself be passed to list by name. That is how PolyPolygon gets {{(0,0)
// (5,5)} {(1,1) (2,2)}}.
inline std::string points(const ChVector<CsPoint<double> >& v)
{
    return list(v, [](const CsPoint<double>& p) { return pt(p); });
}
// Only the size reaches the log; two bitmaps of equal size with different pixels give the same
// text.
inline std::string bitmap(const MfGdiRasterBitmap& b)
{
    return "bitmap(" + num(b.GetWidth()) + "x" + num(b.GetHeight()) + ")";
}

// Keeps the style and one colour. Hatch styles, textures and gradient stops appear only in the log
// line of the factory that made the brush. Tests cast the brush of the context to this class to
// read m_colour.
class RecBrush : public MfGdiBrush
{
public:
    RecBrush(BRUSHSTYLE style, const CsColour& colour) : m_style(style), m_colour(colour) {}
    // The object itself picks the setter for its kind, so the code that selects it needs no type
    // check. RecPen and RecRegion work the same way.
    void SelectInto(MfGdiDeviceContext& dc) const override { dc.SetBrush(*this); }
    BRUSHSTYLE getStyle() const override { return m_style; }
    // Returns a separate heap copy, which the caller has to delete.
    MfGdiBrush* clone() const override { return new RecBrush(*this); }
    BRUSHSTYLE m_style;
    CsColour m_colour;
};

// Keeps the whole style word, including bits outside the style mask. Dash lengths are not stored;
// they are only in the CreatePen line.
class RecPen : public MfGdiPen
{
public:
    RecPen(uint32_t style, int32_t width, const CsColour& colour) : m_style(style), m_width(width), m_colour(colour)
    {
    }
    void SelectInto(MfGdiDeviceContext& dc) const override { dc.SetPen(*this); }
    // Masks first, so a null pen stays null when cap or join bits are set beside its style.
    bool isNull() const override { return (m_style & PS_STYLE_MASK) == PS_NULL; }
    MfGdiPen* clone() const override { return new RecPen(*this); }
    uint32_t m_style;
    int32_t m_width;
    CsColour m_colour;
};

// Has no data of its own. The CreateFont factories construct it first and then fill the base class
// through init.
class RecFont : public MfGdiFont
{
public:
    MfGdiFont* clone() const override { return new RecFont(*this); }
};

// Tracks only the state of a path, no outline: Begin sets 1, End sets 3, and Abort, Reset and
// StrokeAndFill go back to 0. IsOpen holds only between Begin and the next of those calls.
class RecPath : public MfGdiPath
{
public:
    int32_t State() const override { return m_state; }
    bool IsOpen() const override { return m_state == 1; }
    void Begin(MfGdiDeviceContext&) override { m_state = 1; }
    void End(MfGdiDeviceContext&) override { m_state = 3; }
    void Abort(MfGdiDeviceContext&) override { m_state = 0; }
    // Fork, Resume and WidenPath leave the state alone, so an open path stays open across them.
    void Fork(MfGdiDeviceContext&, MfGdiPath&) override {}
    void Resume(MfGdiDeviceContext&) override {}
    void WidenPath(MfGdiDeviceContext&) override {}
    void StrokeAndFill(MfGdiDeviceContext&, bool, bool) override { m_state = 0; }
    MfGdiPath* clone() const override { return new RecPath(*this); }
    void Reset() override { m_state = 0; }
    int32_t m_state = 0;
};

// m_rect has a meaning only while m_shape is RECT; in the other two shapes it may hold old values
// and must not be read. The constructor, And and unite keep a RECT region wider and higher than
// zero. The methods that take another region cast it to RecRegion without a check, so both
// operands must come from this driver.
class RecRegion : public MfGdiRegion
{
public:
    enum Shape
    {
        INFINITE,
        EMPTY,
        RECT,
    };
    RecRegion() : m_shape(INFINITE), m_rect(0, 0, 0, 0) {}
    // A rectangle without area becomes EMPTY at once: (10,0,10,5) has no width.
    explicit RecRegion(const CsRect<double>& r) : m_shape(RECT), m_rect(r) { normalise(); }

    void SelectInto(MfGdiDeviceContext& dc) const override { dc.SetClipRegion(*this); }

    void Init(MfGdiDeviceContext&, const ChVector<CsRect<double> >& rects) override
    {
        // Has to start from EMPTY: unite leaves an INFINITE region as it is, so the rectangles
        // would have no effect. (0,0,10,10) and (20,20,30,30) give (0,0,30,30), and an empty list
        // leaves the region empty.
        m_shape = EMPTY;
        for (uint32_t i = 0; i < rects.m_count; ++i)
            unite(RecRegion(rects.m_vector[i]));
    }
    // A RecPath has no outline to convert, so a region made from a path is empty whatever was
    // drawn into the path.
    void Init(MfGdiDeviceContext&, const MfGdiPath&) override { m_shape = EMPTY; }
    bool IsInfinite() const override { return m_shape == INFINITE; }
    void SetInfinite() override { m_shape = INFINITE; }
    bool operator==(const MfGdiRegion& other) const override
    {
        const RecRegion& o = static_cast<const RecRegion&>(other);
        // The rectangles are compared only for RECT, so two empty regions are equal even if old
        // coordinates differ.
        return m_shape == o.m_shape && (m_shape != RECT || m_rect == o.m_rect);
    }
    void Or(MfGdiDeviceContext&, const MfGdiRegion& other) override
    {
        unite(static_cast<const RecRegion&>(other));
    }
    void And(MfGdiDeviceContext&, const MfGdiRegion& other) override
    {
        const RecRegion& o = static_cast<const RecRegion&>(other);
        // These two cases leave the region unchanged: an infinite operand cuts nothing away, and
        // an empty region cannot shrink further.
        if (o.m_shape == INFINITE || m_shape == EMPTY)
            return;
        // Here the result is exactly the operand. Past this point both regions are RECT, so both
        // rectangles may be read.
        if (o.m_shape == EMPTY || m_shape == INFINITE)
        {
            *this = o;
            return;
        }
        m_rect.intersect(o.m_rect);
        // An intersection without width or height becomes EMPTY, so RECT never stands for an area
        // of nothing.
        normalise();
    }
    // The overlap is not cut out: (0,0,10,10) combined with itself stays (0,0,10,10).
    void Xor(MfGdiDeviceContext& dc, const MfGdiRegion& other) override { Or(dc, other); }
    // The result is either empty or the region unchanged, so it can be larger than the true
    // difference but not smaller. (0,0,10,10) less (0,0,10,20) is empty; less (5,0,10,10) it stays
    // (0,0,10,10). An infinite region stays infinite unless the operand is infinite too.
    void Diff(MfGdiDeviceContext&, const MfGdiRegion& other) override
    {
        const RecRegion& o = static_cast<const RecRegion&>(other);
        if (o.m_shape == INFINITE)
            m_shape = EMPTY;
        else if (o.m_shape == RECT && m_shape == RECT && o.m_rect[0] <= m_rect[0] && o.m_rect[1] <= m_rect[1] &&
                 o.m_rect[2] >= m_rect[2] && o.m_rect[3] >= m_rect[3])
            m_shape = EMPTY;
    }
    void Copy(MfGdiDeviceContext&, const MfGdiRegion& other) override
    {
        *this = static_cast<const RecRegion&>(other);
    }
    void Combine(MfGdiDeviceContext& dc, const MfGdiRegion& other, CombineMode mode) override
    {
        CombineByMode(dc, other, mode);
    }
    // A rectangle without area turns into an EMPTY operand and so removes nothing.
    void Exclude(MfGdiDeviceContext& dc, const CsRect<double>& r) override { Diff(dc, RecRegion(r)); }
    // Each rectangle is tested alone. (0,0,5,10) and (5,0,10,10) together cover (0,0,10,10), but
    // neither does so by itself, so that region survives.
    void Exclude(MfGdiDeviceContext& dc, const ChVector<CsRect<double> >& rs) override
    {
        for (uint32_t i = 0; i < rs.m_count; ++i)
            Exclude(dc, rs.m_vector[i]);
    }
    // Here a rectangle without area empties the region, even an infinite one.
    void Intersect(MfGdiDeviceContext& dc, const CsRect<double>& r) override { And(dc, RecRegion(r)); }
    void Paint(MfGdiDeviceContext&) const override {}
    void Invert(MfGdiDeviceContext&) const override {}
    MfGdiRegion* clone() const override { return new RecRegion(*this); }

    std::string describe() const
    {
        return m_shape == INFINITE ? "infinite" : m_shape == EMPTY ? "empty" : rect(m_rect);
    }

    Shape m_shape;
    CsRect<double> m_rect;

private:
    // Call it only while the shape is RECT. The default constructor leaves m_rect at zeros, so on
    // an infinite region this would wrongly give EMPTY.
    void normalise()
    {
        if (m_rect[2] <= m_rect[0] || m_rect[3] <= m_rect[1])
            m_shape = EMPTY;
    }
    // Grows this region to the bounding box of both. Infinite absorbs everything, and an empty
    // operand adds nothing.
    void unite(const RecRegion& o)
    {
        if (m_shape == INFINITE || o.m_shape == EMPTY)
            return;
        if (m_shape == EMPTY || o.m_shape == INFINITE)
        {
            *this = o;
            return;
        }
        // Both are RECT from here on. The low edges take the smaller value and the high edges the
        // larger, so the result keeps its area and needs no normalise.
        m_rect[0] = std::min(m_rect[0], o.m_rect[0]);
        m_rect[1] = std::min(m_rect[1], o.m_rect[1]);
        m_rect[2] = std::max(m_rect[2], o.m_rect[2]);
        m_rect[3] = std::max(m_rect[3], o.m_rect[3]);
    }
};

// Carries a size but no pixels. Factories that are not told the size pass 0 and 0.
class RecBitmap : public MfGdiRasterBitmap
{
public:
    RecBitmap(int32_t w, int32_t h)
    {
        m_width = w;
        m_height = h;
    }
};

// Makes the run concrete by adding clone. The copy is built anew from the count and the format, so
// anything else set on a run would not carry over.
class RecCharacterRun : public MfGdiCharacterRun
{
public:
    using MfGdiCharacterRun::MfGdiCharacterRun;
    MfGdiCharacterRun* clone() const override { return new RecCharacterRun(m_count, m_format); }
};

// Cloned from count and format, like RecCharacterRun.
class RecParagraphRun : public MfGdiParagraphRun
{
public:
    using MfGdiParagraphRun::MfGdiParagraphRun;
    MfGdiParagraphRun* clone() const override { return new RecParagraphRun(m_count, m_format); }
};

} // namespace rec

// Keeps no pointer to what its factories return, so those objects belong to the caller. The device
// context is left out of the log: a drawing line does not tell which pen, brush or clip region was
// selected, and a test has to look that up in the context.
class RecordingDriver : public MfGdiIDeviceDriver
{
public:
    // Nothing here clears it. A driver used for two pictures holds the lines of both, in call
    // order.
    std::vector<std::string> log;
    // True once a line other than a factory call or Done has been logged since the start or the
    // last Done.
    bool emitted = false;
    // When set, the counted EndFlow throws CsException(1005) after it is
    // recorded, as a text layout that fails does.
    bool failEndFlow = false;

    // The log as one text, a line feed after each line.
    std::string joined() const
    {
        std::string r;
        for (const std::string& l : log)
            r += l + "\n";
        return r;
    }

    void ExtTextOut(MfGdiDeviceContext&, double x, double y, const CsString& t, int32_t a1, int32_t a2, int32_t a3,
                    int32_t a4, int32_t a5, const ChVector<int32_t>& adv) override
    {
        add("ExtTextOut", {rec::num(x), rec::num(y), rec::text(t), rec::num(a1), rec::num(a2), rec::num(a3),
                           rec::num(a4), rec::num(a5), rec::list(adv, [](int32_t v) { return rec::num(v); })});
    }
    void TextOut(MfGdiDeviceContext&, double x, double y, const CsString& t) override
    {
        add("TextOut", {rec::num(x), rec::num(y), rec::text(t)});
    }
    void StartFlow(MfGdiDeviceContext&, const ChVector<CsRect<int32_t> >& rects,
                   const ChVector<MfGdiParagraphRun::enVerticalAlignment>& al,
                   const ChVector<MfGdiCharacterRun*>& cr, const ChVector<MfGdiParagraphRun*>& pr) override
    {
        // A run is logged by its count alone. A null run logs 0 and so looks like a run of no
        // characters.
        add("StartFlow",
            {rec::list(rects, [](const CsRect<int32_t>& r) { return rec::rect(r); }),
             rec::list(al, [](MfGdiParagraphRun::enVerticalAlignment a) { return rec::num(int32_t(a)); }),
             rec::list(cr, [](MfGdiCharacterRun* r) { return rec::num(r ? r->m_count : 0u); }),
             rec::list(pr, [](MfGdiParagraphRun* r) { return rec::num(r ? r->m_count : 0u); })});
    }
    void Flow(const CsString& t) override { add("Flow", {rec::text(t)}); }
    void EndFlow() override { add("EndFlow", {}); }
    void EndFlow(uint32_t& count, bool flag) override
    {
        // count comes by reference but is only read, so the caller's value stays as it was.
        add("EndFlow", {rec::num(count), rec::num(flag)});
        if (failEndFlow)
            throw CsException(1005);
    }
    void Arc(MfGdiDeviceContext&, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
             int32_t ye) override
    {
        add("Arc", ints({l, t, r, b, xs, ys, xe, ye}));
    }
    void Pie(MfGdiDeviceContext&, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
             int32_t ye) override
    {
        add("Pie", ints({l, t, r, b, xs, ys, xe, ye}));
    }
    void Chord(MfGdiDeviceContext&, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
               int32_t ye) override
    {
        add("Chord", ints({l, t, r, b, xs, ys, xe, ye}));
    }
    void ArcTo(MfGdiDeviceContext&, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
               int32_t ye, CsPoint<double>* cur) override
    {
        std::vector<std::string> a = ints({l, t, r, b, xs, ys, xe, ye});
        // The current position is logged as it came in, or as null if there is none. It is not
        // moved to the end of the arc.
        a.push_back(cur ? rec::pt(*cur) : "null");
        add("ArcTo", a);
    }
    void Polyline(MfGdiDeviceContext&, const ChVector<CsPoint<double> >& p) override
    {
        add("Polyline", {rec::points(p)});
    }
    void PolyPolyline(MfGdiDeviceContext&, const ChVector<ChVector<CsPoint<double> > >& p) override
    {
        add("PolyPolyline", {rec::list(p, rec::points)});
    }
    void Polygon(MfGdiDeviceContext&, const ChVector<CsPoint<double> >& p) override
    {
        add("Polygon", {rec::points(p)});
    }
    void PolyPolygon(MfGdiDeviceContext&, const ChVector<ChVector<CsPoint<double> > >& p) override
    {
        add("PolyPolygon", {rec::list(p, rec::points)});
    }
    // Overriding these two names hides the other MoveTo and LineTo overloads of the base class;
    // the using declarations below make them callable again.
    void MoveTo(MfGdiDeviceContext&, double x, double y) override { add("MoveTo", {rec::num(x), rec::num(y)}); }
    void LineTo(MfGdiDeviceContext&, double x, double y) override { add("LineTo", {rec::num(x), rec::num(y)}); }
    using MfGdiIDeviceDriver::LineTo;
    using MfGdiIDeviceDriver::MoveTo;
    void CloseCurrentPath(MfGdiDeviceContext&, bool move, CsPoint<double>& start) override
    {
        // start is logged and left unchanged, though it is passed by reference.
        add("CloseCurrentPath", {rec::num(move), rec::pt(start)});
    }
    void Rectangle(MfGdiDeviceContext&, int32_t l, int32_t t, int32_t r, int32_t b) override
    {
        add("Rectangle", ints({l, t, r, b}));
    }
    void ellipse(MfGdiDeviceContext&, int32_t l, int32_t t, int32_t r, int32_t b) override
    {
        add("ellipse", ints({l, t, r, b}));
    }
    void BezierTo(MfGdiDeviceContext&, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                  int32_t y3) override
    {
        add("BezierTo", ints({x1, y1, x2, y2, x3, y3}));
    }
    void Bezier(MfGdiDeviceContext&, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t x3, int32_t y3) override
    {
        add("Bezier", ints({x0, y0, x1, y1, x2, y2, x3, y3}));
    }
    void RoundRect(MfGdiDeviceContext&, int32_t l, int32_t t, int32_t r, int32_t b, double rx, double ry) override
    {
        std::vector<std::string> a = ints({l, t, r, b});
        // The radii are doubles and have to be added apart: a double in the braces of ints would
        // be a narrowing conversion and not compile.
        a.push_back(rec::num(rx));
        a.push_back(rec::num(ry));
        add("RoundRect", a);
    }
    void AngleArc(MfGdiDeviceContext&, int32_t cx, int32_t cy, uint32_t radius, double s, double w,
                  CsPoint<double>& cur) override
    {
        add("AngleArc", {rec::num(cx), rec::num(cy), rec::num(radius), rec::num(s), rec::num(w), rec::pt(cur)});
    }
    void Comment(const CsString& t) override { add("Comment", {rec::text(t)}); }
    void Description(const CsString& t) override { add("Description", {rec::text(t)}); }
    void StrokeAndFillPath(MfGdiDeviceContext&, bool stroke, bool fill) override
    {
        add("StrokeAndFillPath", {rec::num(stroke), rec::num(fill)});
    }
    void PatBlt(MfGdiDeviceContext&, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) override
    {
        std::vector<std::string> a = ints({x, y, w, h});
        // Raster operations print as unsigned decimals, so PATCOPY, 0x00F00021, shows as 15728673.
        a.push_back(rec::num(rop));
        add("PatBlt", a);
    }
    void BitBlt(MfGdiDeviceContext&, int32_t x, int32_t y, int32_t w, int32_t h, const MfGdiRasterBitmap& b,
                int32_t sx, int32_t sy, uint32_t rop, const CsMatrix2D<double>& m, uint32_t bk) override
    {
        std::vector<std::string> a = ints({x, y, w, h});
        a.push_back(rec::bitmap(b));
        append(a, ints({sx, sy}));
        // bk is a plain uint32_t and not a CsColour, so it prints in decimal and not as #AARRGGBB.
        // StretchBlt, MaskBlt and PlgBlt do the same.
        append(a, {rec::num(rop), rec::mat(m), rec::num(bk)});
        add("BitBlt", a);
    }
    void StretchBlt(MfGdiDeviceContext&, int32_t x, int32_t y, int32_t w, int32_t h, const MfGdiRasterBitmap& b,
                    int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t rop, const CsMatrix2D<double>& m,
                    uint32_t bk) override
    {
        std::vector<std::string> a = ints({x, y, w, h});
        a.push_back(rec::bitmap(b));
        append(a, ints({sx, sy, sw, sh}));
        append(a, {rec::num(rop), rec::mat(m), rec::num(bk)});
        add("StretchBlt", a);
    }
    void MaskBlt(MfGdiDeviceContext&, int32_t x, int32_t y, int32_t w, int32_t h, const MfGdiRasterBitmap& b,
                 int32_t sx, int32_t sy, const MfGdiRasterBitmap& mask, int32_t mx, int32_t my, uint32_t rop,
                 const CsMatrix2D<double>& m, uint32_t bk) override
    {
        std::vector<std::string> a = ints({x, y, w, h});
        a.push_back(rec::bitmap(b));
        append(a, ints({sx, sy}));
        a.push_back(rec::bitmap(mask));
        append(a, ints({mx, my}));
        append(a, {rec::num(rop), rec::mat(m), rec::num(bk)});
        add("MaskBlt", a);
    }
    void PlgBlt(MfGdiDeviceContext&, const CsPoint<double>* p, const MfGdiRasterBitmap& b, int32_t sx, int32_t sy,
                int32_t sw, int32_t sh, const MfGdiRasterBitmap& mask, int32_t mx, int32_t my,
                const CsMatrix2D<double>& m, uint32_t bk) override
    {
        std::vector<std::string> a;
        // p must be null or point to at least three points. For null the word is written three
        // times, so the arguments after it keep their positions.
        for (int i = 0; i < 3; ++i)
            a.push_back(p ? rec::pt(p[i]) : "null");
        a.push_back(rec::bitmap(b));
        append(a, ints({sx, sy, sw, sh}));
        a.push_back(rec::bitmap(mask));
        append(a, ints({mx, my}));
        append(a, {rec::mat(m), rec::num(bk)});
        add("PlgBlt", a);
    }
    void SetViewBox(MfGdiDeviceContext&, double l, double t, double r, double b) override
    {
        add("SetViewBox", {rec::num(l), rec::num(t), rec::num(r), rec::num(b)});
    }
    void Done(MfGdiDeviceContext&) override
    {
        add("Done", {});
        // Starts the next picture with nothing emitted.
        emitted = false;
    }
    void ReleaseDC(MfGdiDeviceContext&) override { add("ReleaseDC", {}); }
    void GradientRect(MfGdiDeviceContext&, const CsPoint<int32_t>& p1, const CsPoint<int32_t>& p2,
                      const CsColour& c1, const CsColour& c2) override
    {
        add("GradientRect", {rec::pt(p1), rec::pt(p2), rec::col(c1), rec::col(c2)});
    }
    void GradientTriangle(MfGdiDeviceContext&, const CsPoint<int32_t>& p1, const CsPoint<int32_t>& p2,
                          const CsPoint<int32_t>& p3, const CsColour& c1, const CsColour& c2,
                          const CsColour& c3) override
    {
        add("GradientTriangle",
            {rec::pt(p1), rec::pt(p2), rec::pt(p3), rec::col(c1), rec::col(c2), rec::col(c3)});
    }
    MfGdiBrush* CreateHatchBrush(const CsColour& c, MfGdiBrush::HATCHSTYLE s) override
    {
        add("CreateHatchBrush", {rec::col(c), rec::num(int32_t(s))});
        // The brush remembers only that it is hatched and its colour; which hatch it was stands in
        // the log.
        return new rec::RecBrush(MfGdiBrush::BS_HATCHED, c);
    }
    MfGdiBrush* CreateTextureBrush(MfGdiDeviceContext&, const MfGdiRasterBitmap& b, bool flag) override
    {
        add("CreateTextureBrush", {rec::bitmap(b), rec::num(flag)});
        return new rec::RecBrush(MfGdiBrush::BS_PATTERN, CsColour());
    }
    MfGdiBrush* CreateTextureBrush(MfGdiDeviceContext&, const MfGdiRasterBitmap& b, bool flag,
                                   CsMatrix2D<double>& m, int32_t cl, int32_t ct, int32_t cr, int32_t cb) override
    {
        std::vector<std::string> a = {rec::bitmap(b), rec::num(flag), rec::mat(m)};
        append(a, ints({cl, ct, cr, cb}));
        add("CreateTextureBrush", a);
        return new rec::RecBrush(MfGdiBrush::BS_PATTERN, CsColour());
    }
    MfGdiBrush* CreateLinearGradientBrush(MfGdiDeviceContext&, const CsRect<double>& e, const CsColour& s,
                                          const CsColour& en, MfGdiBrush::WRAPMODE w, const CsMatrix2D<double>& m,
                                          bool flag, const ChVector<CsColour>& stops, const ChVector<double>& pos,
                                          const ChVector<double>& l1, const ChVector<double>& l2) override
    {
        add("CreateLinearGradientBrush",
            {rec::rect(e), rec::col(s), rec::col(en), rec::num(int32_t(w)), rec::mat(m), rec::num(flag),
             rec::list(stops, rec::col), rec::list(pos, nums), rec::list(l1, nums), rec::list(l2, nums)});
        // Stands in for the gradient as a solid brush in the start colour s; stops and blends are
        // checked through the log line.
        return new rec::RecBrush(MfGdiBrush::BS_SOLID, s);
    }
    MfGdiBrush* CreatePathGradientBrush(MfGdiDeviceContext&, const ChVector<CsPoint<double> >& boundary,
                                        const CsColour& cc, const CsPoint<double>& c,
                                        const ChVector<CsColour>& surround, MfGdiBrush::WRAPMODE w,
                                        const CsMatrix2D<double>& m, bool flag, const ChVector<CsColour>& stops,
                                        const ChVector<double>& pos, const ChVector<double>& l1,
                                        const ChVector<double>& l2, double d1, double d2) override
    {
        add("CreatePathGradientBrush",
            {rec::points(boundary), rec::col(cc), rec::pt(c), rec::list(surround, rec::col), rec::num(int32_t(w)),
             rec::mat(m), rec::num(flag), rec::list(stops, rec::col), rec::list(pos, nums), rec::list(l1, nums),
             rec::list(l2, nums), rec::num(d1), rec::num(d2)});
        // As with the linear gradient, one colour is kept, here cc.
        return new rec::RecBrush(MfGdiBrush::BS_SOLID, cc);
    }
    // Gives no brush: it logs the word svg and cc, then returns null. Code that takes this route
    // in a test must cope with a null brush.
    MfGdiBrush* CreatePathGradientBrush(MfGdiDeviceContext&, const MfGdiSvg1Path&, const CsColour& cc,
                                        const CsPoint<double>&, const ChVector<CsColour>&, MfGdiBrush::WRAPMODE,
                                        const CsMatrix2D<double>&, bool, const ChVector<CsColour>&,
                                        const ChVector<double>&, const ChVector<double>&, const ChVector<double>&,
                                        double, double) override
    {
        add("CreatePathGradientBrush", {"svg", rec::col(cc)});
        return nullptr;
    }
    MfGdiBrush* CreateSolidBrush(const CsColour& c) override
    {
        add("CreateSolidBrush", {rec::col(c)});
        return new rec::RecBrush(MfGdiBrush::BS_SOLID, c);
    }
    MfGdiBrush* CreateNullBrush() override
    {
        add("CreateNullBrush", {});
        return new rec::RecBrush(MfGdiBrush::BS_NULL, CsColour());
    }
    MfGdiPen* CreatePen() override
    {
        add("CreatePen", {});
        // The style PS_NULL makes isNull true for this pen.
        return new rec::RecPen(MfGdiPen::PS_NULL, 0, CsColour());
    }
    MfGdiPen* CreatePen(uint32_t style, int32_t width, const CsColour& c, const ChVector<double>& dashes) override
    {
        add("CreatePen", {rec::num(style), rec::num(width), rec::col(c), rec::list(dashes, nums)});
        return new rec::RecPen(style, width, c);
    }
    MfGdiFont* CreateFont(int32_t h, int32_t w, int32_t esc, int32_t ori, int32_t weight, bool it, bool ul, bool so,
                          CharSetEnums cs, MfGdiFont::OUT_PRECISION op, unsigned char cp, MfGdiFont::QUALITY q,
                          MfGdiFont::PITCH p, MfGdiFont::FAMILY f, const CsString& face, const CsString& full,
                          const CsString& style, uint32_t v, uint32_t ss, uint32_t m, uint32_t r, uint32_t vid,
                          uint32_t cul) override
    {
        // The line follows the parameter order. The init call below must follow it too: many
        // neighbours share a type, so two swapped arguments would still compile.
        std::vector<std::string> a = ints({h, w, esc, ori, weight});
        append(a, {rec::num(it), rec::num(ul), rec::num(so)});
        append(a, ints({int32_t(cs), int32_t(op), int32_t(cp), int32_t(q), int32_t(p), int32_t(f)}));
        append(a, {rec::text(face), rec::text(full), rec::text(style), rec::num(v), rec::num(ss), rec::num(m),
                   rec::num(r), rec::num(vid), rec::num(cul)});
        add("CreateFont", a);
        rec::RecFont* font = new rec::RecFont;
        font->init(h, w, esc, ori, weight, it, ul, so, cs, op, cp, q, p, f, face, full, style, v, ss, m, r, vid, cul);
        return font;
    }
    MfGdiFont* CreateFont(MfGdiFont::STOCK_FONT stock) override
    {
        // Shares its name with the full CreateFont but logs a single number, which tells the two
        // apart.
        add("CreateFont", {rec::num(int32_t(stock))});
        rec::RecFont* font = new rec::RecFont;
        font->init(stock);
        return font;
    }
    MfGdiPath* CreatePath() override
    {
        add("CreatePath", {});
        return new rec::RecPath;
    }
    MfGdiRegion* CreateRegion() override
    {
        add("CreateRegion", {});
        // A fresh region is infinite, so it clips nothing until it is narrowed.
        return new rec::RecRegion;
    }
    MfGdiRegion* CreateRegion(MfGdiDeviceContext& dc, const ChVector<CsRect<double> >& rects) override
    {
        // The log lists the rectangles as given, while the region returned keeps only their
        // bounding box.
        add("CreateRegion", {rec::list(rects, [](const CsRect<double>& r) { return rec::rect(r); })});
        rec::RecRegion* region = new rec::RecRegion;
        region->Init(dc, rects);
        return region;
    }
    MfGdiRegion* CreateRegion(MfGdiDeviceContext& dc, const MfGdiPath& path) override
    {
        add("CreateRegion", {"path"});
        rec::RecRegion* region = new rec::RecRegion;
        region->Init(dc, path);
        return region;
    }
    MfGdiRasterBitmap* CreateDIBitmap(const unsigned char*, uint32_t hl, const unsigned char*, uint32_t bl,
                                      MfGdiRasterBitmap::DIBColourUsage u, const MfGdiPalette&, bool f1,
                                      MfGdiRasterBitmap::Orientation o, bool f2) override
    {
        add("CreateDIBitmap",
            {rec::num(hl), rec::num(bl), rec::num(int32_t(u)), rec::num(f1), rec::num(int32_t(o.m_value)),
             rec::num(f2)});
        // The header and the bits are not parsed, so the size is unknown and set to 0 by 0. The
        // JPEG and PNG factories do the same.
        return new rec::RecBitmap(0, 0);
    }
    MfGdiRasterBitmap* CreateDDBitmap(int32_t w, int32_t h, int32_t planes, int32_t bpp, const unsigned char* bits,
                                      uint32_t len, const MfGdiPalette&,
                                      MfGdiRasterBitmap::Orientation o) override
    {
        std::vector<std::string> a = ints({w, h, planes, bpp});
        // The bits are logged only as present or null; their content is not looked at.
        append(a, {bits ? "bits" : "null", rec::num(len), rec::num(int32_t(o.m_value))});
        add("CreateDDBitmap", a);
        return new rec::RecBitmap(w, h);
    }
    MfGdiRasterBitmap* CreateJPEGBitmap(const unsigned char*, uint32_t len,
                                        MfGdiRasterBitmap::Orientation o) override
    {
        add("CreateJPEGBitmap", {rec::num(len), rec::num(int32_t(o.m_value))});
        return new rec::RecBitmap(0, 0);
    }
    MfGdiRasterBitmap* CreatePNGBitmap(const unsigned char*, uint32_t len,
                                       MfGdiRasterBitmap::Orientation o) override
    {
        add("CreatePNGBitmap", {rec::num(len), rec::num(int32_t(o.m_value))});
        return new rec::RecBitmap(0, 0);
    }
    MfGdiRasterBitmap* CreateMFBitmap(const unsigned char*, uint32_t len, uint32_t ulen, uint32_t w, uint32_t h,
                                      MfGdiRasterBitmap::Orientation o) override
    {
        add("CreateMFBitmap", {rec::num(len), rec::num(ulen), rec::num(w), rec::num(h), rec::num(int32_t(o.m_value))});
        // The size is taken from the arguments and not from the data. The casts are needed because
        // RecBitmap holds signed sizes.
        return new rec::RecBitmap(int32_t(w), int32_t(h));
    }
    MfGdiRasterBitmap* CreatePICTBitmap(const unsigned char*, uint32_t len, uint32_t ulen, uint32_t w, uint32_t h,
                                        MfGdiRasterBitmap::Orientation o) override
    {
        add("CreatePICTBitmap",
            {rec::num(len), rec::num(ulen), rec::num(w), rec::num(h), rec::num(int32_t(o.m_value))});
        return new rec::RecBitmap(int32_t(w), int32_t(h));
    }
    MfGdiCharacterRun* CreateCharacterRun(uint32_t n, const MfGdiCharacterRun::CHARACTER_FORMAT& f) override
    {
        // Of the format only size and text colour are logged; a change in any other field does not
        // show in the line.
        add("CreateCharacterRun", {rec::num(n), rec::num(uint32_t(f.m_size)), rec::col(f.m_textColour)});
        return new rec::RecCharacterRun(n, f);
    }
    MfGdiParagraphRun* CreateParagraphRun(uint32_t n, const MfGdiParagraphRun::PARAGRAPH_FORMAT& f) override
    {
        add("CreateParagraphRun", {rec::num(n), rec::num(f.m_alignment)});
        return new rec::RecParagraphRun(n, f);
    }
    void InitBullet(MfGdiBullet& b) override
    {
        add("InitBullet", {});
        // U+2022, the Unicode bullet sign, is written into the caller's object, so code that reads
        // the bullet later finds a fixed character.
        b.m_character = 0x2022;
    }
    // Virtual, so a test can narrow it: PlayDriver in the player test reads the log instead and
    // does not count SetViewBox.
    bool EmittedGraphics() override { return emitted; }

private:
    // A name for num(double) without overloads, which list needs to deduce its function type.
    static std::string nums(double v) { return rec::num(v); }
    // For runs of int32_t arguments. Other types are added separately, with push_back or append,
    // in the order of the parameters.
    static std::vector<std::string> ints(std::initializer_list<int32_t> v)
    {
        std::vector<std::string> r;
        for (int32_t x : v)
            r.push_back(rec::num(x));
        return r;
    }
    static void append(std::vector<std::string>& a, const std::vector<std::string>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
    }
    // The one place that writes the log and sets emitted. The arguments must already be text; with
    // none, the line is the bare name.
    void add(const char* name, const std::vector<std::string>& args)
    {
        std::string line = name;
        for (const std::string& a : args)
            line += " " + a;
        log.push_back(line);
        // The prefix test treats a name that starts with Create as a factory, so a new factory
        // should keep that prefix. Names shorter than six characters, such as Pie, simply compare
        // as different. The other names all set the flag, even SetViewBox, Comment and ReleaseDC,
        // which draw nothing.
        if (std::string(name).compare(0, 6, "Create") != 0 && std::string(name) != "Done")
            emitted = true;
    }
};

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/PgTypes.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace ORX {
struct SaveFailure;
}

namespace pg {

// Colours along a gradient's axis: two, at 0 and at 1, or a list of stops
// at offsets from 0 to 1 in rising order.
class Gradient
{
public:
    struct Stop
    {
        double offset;
        Rgba colour;
    };
    Gradient(const Rgba& start, const Rgba& end) : m_start(start), m_end(end), m_stops{{0, start}, {1, end}} {}
    // At least one stop; the first and last give start and end.
    explicit Gradient(const std::vector<Stop>& stops)
        : m_start(stops.front().colour), m_end(stops.back().colour), m_stops(stops)
    {
    }
    Rgba m_start;
    Rgba m_end;
    std::vector<Stop> m_stops;
};

// A fill that repeats one cell. The cell lies in the context's base space
// (the space of a fresh context, whatever the current transform), is drawn
// once by the callback in those coordinates and tiles with steps equal to its
// size.
class Pattern
{
public:
    using Draw = std::function<void(Context&)>;
    // Null for a cell whose width or height is not finite, not positive or
    // above kMaxPatternCell.
    static PatternRef create(const Rect& cell, const Draw& draw);
    ~Pattern();
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    static constexpr int kMaxPatternCell = 4096;

    Rect m_cell;
    cairo_surface_t* m_surface;

private:
    Pattern() : m_surface(nullptr) {}
};

// A 2-D drawing context over an ARGB32 bitmap. Its transform starts with the
// y axis pointing up from the bottom-left corner (translate (0, h), scale
// (1, -1) from pixels), as drawing code written for that convention expects.
// The current path is not part of the saved state; colours, line settings,
// the transform, the clip and the fill pattern are.
class Context
{
public:
    // Null for a side outside 1..32767 or when memory is refused.
    static std::unique_ptr<Context> createBitmap(int width, int height);
    // Over pixel memory of the caller (premultiplied ARGB32 in native order,
    // rows `stride` bytes apart, a multiple of 4 and at least 4 x width),
    // which must outlive the context. Null as createBitmap, or for a bad
    // stride.
    static std::unique_ptr<Context> createBitmapOver(unsigned char* data, int width, int height, int stride);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const;
    // Pixel memory, premultiplied ARGB32 in native order, rows top to bottom.
    // Call flush() before reading and markDirty() after writing.
    unsigned char* data();
    void flush();
    void markDirty();
    // 0xAARRGGBB at pixel (x, y) from the top-left; 0 outside.
    uint32_t pixel(int x, int y);
    // An image of the current pixels.
    ImageRef snapshot();
    // An image over this bitmap's own pixels, not copied: it shows what is
    // drawn here from then on, so it is for an owner that draws it between
    // its own drawings only (a layer's cached content), never to hand out.
    ImageRef livePixels();

    void save();
    void restore();
    void concatCTM(const Affine& m);
    void scaleCTM(double sx, double sy);
    void translateCTM(double tx, double ty);
    Affine getCTM() const;

    void setLineWidth(double w);
    void setLineJoin(LineJoin j);
    void setLineCap(LineCap c);
    // No lengths: solid.
    void setLineDash(double phase, const std::vector<double>& lengths);
    void setStrokeColor(const Rgba& c);
    void setFillColor(const Rgba& c);
    // A null pattern leaves the fill as it was.
    void setFillPattern(const PatternRef& p);
    void setShouldAntialias(bool on);
    // Strokes whose width on the pixels is under 1.5 are drawn one pixel
    // wide through the centres of the pixels their points fall in, as GDI
    // draws thin pens (and LibreOffice its hairlines), instead of blurred
    // over two pixels. Part of the saved state; off at first.
    void setSnapsThinStrokes(bool on);
    // Strokes whose width on the pixels is under 1.5 are drawn one pixel
    // wide, half a pixel right of and below their points and smoothed, as
    // LibreOffice draws the thin lines of slide tables (its pixels' centres
    // lie on whole coordinates, ours half a pixel further). Part of the
    // saved state; off at first; snapping to pixels wins over it.
    void setShiftsThinStrokes(bool on);
    // Strokes thinner than a pixel are drawn at their own width through the
    // centres of the pixels their points fall in: a line of a partial shade
    // on one pixel, as LibreOffice draws the thin pens of a metafile, instead
    // of a fainter one over two. Part of the saved state; off at first;
    // snapping to whole pixels wins over it.
    void setCentresThinStrokes(bool on);
    // Fills of paths made only of level and upright lines have their points
    // moved to the nearest pixel corner, so that two such fills meeting on
    // one edge share its pixels whole instead of both smoothing them into a
    // light seam (the cells of slide tables, which LibreOffice draws sharp).
    // Strokes keep the path as given. Part of the saved state; off at first.
    void setSnapsFillEdges(bool on);
    // A global alpha (0..1, part of the saved state) that multiplies fills,
    // strokes, images, text, linear and radial gradients and the
    // transparency layers ended under it.
    void setAlpha(double alpha);
    double alpha() const;
    // A shadow under what is drawn from now on (fills, strokes, images, text,
    // linear and radial gradients): offset in the context's base space, where y points up,
    // whatever the current transform; blurred by a Gaussian of standard
    // deviation blur / 2 (pixels); in the colour (alpha 0: no shadow). Part
    // of the saved state.
    void setShadow(Point offset, double blur, const Rgba& colour);
    // Intersects the clip with a mask drawn into r: the image's alpha, or
    // its luminance when it is opaque. Outside r nothing is drawn. Part of
    // the saved state.
    void clipToMask(const Rect& r, const Image* mask);
    // Drawing between begin and end goes into a layer of its own (global
    // alpha 1 inside), composited with the alpha at begin when it ends;
    // begin saves the state and end restores it. Unbalanced ends are ignored.
    void beginTransparencyLayer();
    void endTransparencyLayer();

    // The current path (user coordinates at the time each part is added).
    void beginPath();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void addArc(double cx, double cy, double r, double start, double end, bool clockwise);
    // The tangent arc of radius r at the corner (x1, y1) toward (x2, y2).
    void addArcToPoint(double x1, double y1, double x2, double y2, double r);
    void addRect(const Rect& r);
    void addEllipseInRect(const Rect& r);
    void addPath(const Path& p);
    void closePath();
    bool currentPoint(Point& p) const;
    bool isPathEmpty() const;

    // Drawing consumes the current path.
    void drawPath(DrawMode mode);
    void strokePath() { drawPath(DrawMode::Stroke); }
    void fillPath() { drawPath(DrawMode::Fill); }
    void fillRect(const Rect& r);
    void strokeRect(const Rect& r);
    void fillEllipseInRect(const Rect& r);
    void strokeEllipseInRect(const Rect& r);
    void clearRect(const Rect& r);

    // Intersect the clip with the current path (non-zero or even-odd) and
    // consume the path; or with a rectangle.
    void clip();
    void eoClip();
    void clipToRect(const Rect& r);
    // The clip's bounding box in user coordinates.
    Rect clipBoundingBox() const;

    // Draws the image into r with its first row at the r's larger y, so it is
    // upright while y points up; unchanged when r is empty or the image null.
    void drawImage(const Rect& r, const Image* image);
    // Fills the clip with the gradient along start -> end, extended.
    void drawLinearGradient(const Gradient& g, Point start, Point end, bool extendStart, bool extendEnd);
    // Fills the clip with the gradient from the centre (offset 0) out to the
    // circle of the radius (offset 1), the last colour beyond it.
    void drawRadialGradient(const Gradient& g, Point centre, double radius);
    // Fills the clip with the gradient between two circles (offset 0 on the
    // first, 1 on the second), extended before the first and after the
    // second.
    void drawRadialGradient(const Gradient& g, Point startCentre, double startRadius, Point endCentre,
                            double endRadius);
    // Fills the clip with the gradient between two rectangles, the inner one
    // inside the outer: offset 0 on the inner rectangle, 1 on the outer one,
    // each offset between on the rectangle whose sides lie that far from the
    // inner sides toward the outer ones. The first colour fills the inner
    // rectangle, the last lies outside the outer one.
    void drawRectangularGradient(const Gradient& g, const Rect& inner, const Rect& outer);

    // Draws shaped text with its baseline at (x, y); glyphs are upright when
    // y points down. unitOffsets (one per unit of the text), when given,
    // places each unit's glyphs that far from x instead of after the
    // advances of the units before it.
    void drawText(const Font& font, const uint16_t* text, size_t count, double x, double y, const Rgba& colour,
                  const double* unitOffsets = nullptr);

    // Writes a PNG beside the path and renames it over it; false on error,
    // with what failed in `failure` when the file itself did.
    bool savePng(const std::string& path, ORX::SaveFailure* failure = nullptr);

    cairo_t* cairo() const { return m_cr; }

private:
    struct Shadow;
    struct Mask;
    struct State
    {
        std::shared_ptr<const Shadow> shadow;
        std::shared_ptr<const Mask> mask;
        Rgba stroke{0, 0, 0, 1};
        Rgba fill{0, 0, 0, 1};
        PatternRef pattern;
        double alpha = 1;
        bool layer = false; // saved by beginTransparencyLayer
        bool snapThin = false;
        bool shiftThin = false;
        bool centreThin = false;
        bool snapFill = false;
        double layerAlpha = 1;
    };
    friend class Pattern;
    Context() = default;
    void applyFill();
    void applyStroke();
    // Fills the current path, its points on pixel corners when fills snap
    // and it is made of level and upright lines; keeps the path.
    void fillKeepingPath();
    // Strokes the current path, snapped when the state asks for it.
    void strokeCurrentPath();
    // Drawing with a shadow or a mask goes through a group: begin pushes it
    // (false when neither is set), end draws its shadow and itself.
    bool beginEffects();
    void endEffects();
    friend struct EffectsScope;

    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::vector<State> m_states;
};

// The shadow a drawing casts, for drawing code that composites groups of
// its own: an ARGB32 surface of the drawing's size (an image surface)
// holding its alpha blurred by a Gaussian of standard deviation sigma
// (pixels; none under 0.1), in the colour, times alpha. Null when nothing
// is drawn or memory is refused; the caller destroys it.
cairo_surface_t* createShadowSurface(cairo_surface_t* drawing, double sigma, const Rgba& colour, double alpha = 1);

// Writes the context's pixels as a PNG beside the path and renames it over
// it; false on error, with what failed in `failure` when the file itself did.
bool savePng(Context& context, const std::string& path, ORX::SaveFailure* failure = nullptr);

// The current drawing context of the thread, for code that draws into
// "the current context" as the platform's image contexts do: push makes a
// context current, pop brings back the one before; null when none.
void pushContext(Context* context);
void popContext();
Context* currentContext();

} // namespace pg

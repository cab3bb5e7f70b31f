#pragma once
#include <cstdint>

#include "formats/metafile/MfGdiFont.h"
#include "formats/metafile/MfGdiObject.h"
#include "formats/metafile/MfGdiRasterBitmap.h"
#include "formats/metafile/MfGdiTextRun.h"
#include "foundation/base/CsString.h"
#include "foundation/containers/ChVector.h"
#include "foundation/geometry/CsColour.h"
#include "foundation/geometry/CsMatrix2D.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsRect.h"

class MfGdiDeviceContext;
class MfGdiPalette;
class MfGdiSvg1Path;

// The one drawing device that everything drawing goes through. Positions are
// logical coordinates of the device context passed with the call; the back
// end maps them with the context's combined transform. Rectangles of four
// integers are left, top, right, bottom; angles are degrees.
//
// Objects from the Create operations belong to the caller. Objects passed by
// reference stay the caller's and are read only during the call, except the
// runs given to StartFlow, which live until the flow ends. No count crosses
// the interface without its data: lists come as containers.
class MfGdiIDeviceDriver
{
public:
    virtual ~MfGdiIDeviceDriver() {}

    // Text output. The five integers of ExtTextOut have no fixed role; their
    // only caller passes 0.
    virtual void ExtTextOut(MfGdiDeviceContext& dc, double x, double y, const CsString& text, int32_t a1, int32_t a2,
                            int32_t a3, int32_t a4, int32_t a5, const ChVector<int32_t>& advances) = 0;
    virtual void TextOut(MfGdiDeviceContext& dc, double x, double y, const CsString& text) = 0;

    // A text flow: StartFlow, one or more Flow, one EndFlow.
    virtual void StartFlow(MfGdiDeviceContext& dc, const ChVector<CsRect<int32_t> >& rects,
                           const ChVector<MfGdiParagraphRun::enVerticalAlignment>& alignments,
                           const ChVector<MfGdiCharacterRun*>& characterRuns,
                           const ChVector<MfGdiParagraphRun*>& paragraphRuns) = 0;
    virtual void Flow(const CsString& text) = 0;
    virtual void EndFlow() = 0;
    virtual void EndFlow(uint32_t& count, bool flag) = 0;
    // Between StartFlow and EndFlow: a text taller than its first rectangle
    // is drawn smaller until it fits (a device that cannot leaves it).
    virtual void ShrinkFlowOnOverflow() {}
    // Between StartFlow and EndFlow, with ShrinkFlowOnOverflow: the text's
    // sizes are already this share (0 to 1) of the sizes it is fitted from;
    // the fit may grow them back up to those where the text has room.
    virtual void FitFlowFrom(double share) { (void)share; }
    // Between StartFlow and EndFlow: lines break by widths measured as on a
    // device of this many pixels per logical unit (a device that measures
    // otherwise ignores it).
    virtual void MeasureFlowAt(double pixelsPerUnit) { (void)pixelsPerUnit; }
    // Between StartFlow and EndFlow: lines break only where the text breaks
    // them, not at the rectangle's width (alignment still takes the
    // rectangle's).
    virtual void UnwrappedFlow() {}
    // Between StartFlow and EndFlow: a line spaced in percent is that share
    // of its face's own height (ascent and descent), not of 1.2 times its
    // size.
    virtual void FaceHeightFlowLines() {}
    // Pens under one and a half pixels wide are drawn one pixel wide, half a
    // pixel right of and below their points, until turned off (the thin
    // lines of slide tables, as LibreOffice draws them).
    virtual void ShiftThinLines(bool on) { (void)on; }
    // Fills of level and upright outlines have their corners on whole
    // pixels, until turned off, so that neighbouring fills leave no seam
    // (the cells of slide tables, which LibreOffice draws sharp).
    virtual void SnapFillEdges(bool on) { (void)on; }

    // Arcs in the box l, t, r, b from the radial through (xs, ys) to the one
    // through (xe, ye), in the context's arc direction.
    virtual void Arc(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys,
                     int32_t xe, int32_t ye) = 0;
    virtual void Pie(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys,
                     int32_t xe, int32_t ye) = 0;
    virtual void Chord(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys,
                       int32_t xe, int32_t ye) = 0;
    // Joined to the current position; the arc's end point is written back.
    virtual void ArcTo(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys,
                       int32_t xe, int32_t ye, CsPoint<double>* current) = 0;
    virtual void Polyline(MfGdiDeviceContext& dc, const ChVector<CsPoint<double> >& points) = 0;
    virtual void PolyPolyline(MfGdiDeviceContext& dc, const ChVector<ChVector<CsPoint<double> > >& lines) = 0;
    virtual void Polygon(MfGdiDeviceContext& dc, const ChVector<CsPoint<double> >& points) = 0;
    virtual void PolyPolygon(MfGdiDeviceContext& dc, const ChVector<ChVector<CsPoint<double> > >& polygons) = 0;
    virtual void MoveTo(MfGdiDeviceContext& dc, double x, double y) = 0;
    virtual void LineTo(MfGdiDeviceContext& dc, double x, double y) = 0;
    // Closes the figure and writes its start point; when moveCurrent is true
    // the caller makes it the current position.
    virtual void CloseCurrentPath(MfGdiDeviceContext& dc, bool moveCurrent, CsPoint<double>& start) = 0;
    virtual void Rectangle(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b) = 0;
    virtual void ellipse(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b) = 0;
    virtual void BezierTo(MfGdiDeviceContext& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                          int32_t y3) = 0;
    // Truncates each coordinate toward zero and calls BezierTo.
    virtual void BezierToFLT4(MfGdiDeviceContext& dc, float x1, float y1, float x2, float y2, float x3, float y3);
    virtual void Bezier(MfGdiDeviceContext& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2, int32_t x3, int32_t y3) = 0;
    virtual void RoundRect(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, double rx,
                           double ry) = 0;
    virtual void AngleArc(MfGdiDeviceContext& dc, int32_t cx, int32_t cy, uint32_t radius, double startAngle,
                          double sweepAngle, CsPoint<double>& current) = 0;
    virtual void Comment(const CsString& text) = 0;
    virtual void Description(const CsString& text) = 0;
    virtual void StrokeAndFillPath(MfGdiDeviceContext& dc, bool stroke, bool fill) = 0;

    // Blits. The source transform and background colour (a COLORREF word)
    // come from the metafile record.
    virtual void PatBlt(MfGdiDeviceContext& dc, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) = 0;
    virtual void BitBlt(MfGdiDeviceContext& dc, int32_t x, int32_t y, int32_t w, int32_t h,
                        const MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy, uint32_t rop,
                        const CsMatrix2D<double>& sourceTransform, uint32_t bkColour) = 0;
    virtual void StretchBlt(MfGdiDeviceContext& dc, int32_t x, int32_t y, int32_t w, int32_t h,
                            const MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                            uint32_t rop, const CsMatrix2D<double>& sourceTransform, uint32_t bkColour) = 0;
    virtual void MaskBlt(MfGdiDeviceContext& dc, int32_t x, int32_t y, int32_t w, int32_t h,
                         const MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy, const MfGdiRasterBitmap& mask,
                         int32_t mx, int32_t my, uint32_t rop, const CsMatrix2D<double>& sourceTransform,
                         uint32_t bkColour) = 0;
    // points: the images of the source's upper-left, upper-right and
    // lower-left corners (three points).
    virtual void PlgBlt(MfGdiDeviceContext& dc, const CsPoint<double>* points, const MfGdiRasterBitmap& bitmap,
                        int32_t sx, int32_t sy, int32_t sw, int32_t sh, const MfGdiRasterBitmap& mask, int32_t mx,
                        int32_t my, const CsMatrix2D<double>& sourceTransform, uint32_t bkColour) = 0;

    // The part of logical space the picture occupies.
    virtual void SetViewBox(MfGdiDeviceContext& dc, double l, double t, double r, double b) = 0;
    // The part of logical space the whole picture shows, each axis scaled
    // on its own: a page drawn onto a picture whose sides are rounded to
    // whole pixels reaches all four of its edges. SetViewBox keeps the
    // aspect and leaves the longer side short by up to a pixel.
    virtual void SetFilledViewBox(MfGdiDeviceContext& dc, double l, double t, double r, double b)
    {
        SetViewBox(dc, l, t, r, b);
    }
    // The picture is complete.
    virtual void Done(MfGdiDeviceContext& dc) = 0;
    virtual void ReleaseDC(MfGdiDeviceContext& dc) = 0;
    virtual void GradientRect(MfGdiDeviceContext& dc, const CsPoint<int32_t>& p1, const CsPoint<int32_t>& p2,
                              const CsColour& c1, const CsColour& c2) = 0;
    virtual void GradientTriangle(MfGdiDeviceContext& dc, const CsPoint<int32_t>& p1, const CsPoint<int32_t>& p2,
                                  const CsPoint<int32_t>& p3, const CsColour& c1, const CsColour& c2,
                                  const CsColour& c3) = 0;

    // Brushes. CreateHatchBrush and the path-gradient forms may give null
    // when the back end cannot make that kind.
    virtual MfGdiBrush* CreateHatchBrush(const CsColour& colour, MfGdiBrush::HATCHSTYLE style) = 0;
    virtual MfGdiBrush* CreateTextureBrush(MfGdiDeviceContext& dc, const MfGdiRasterBitmap& bitmap, bool flag) = 0;
    // transform: bitmap pixels to logical units; then the crop of each side,
    // a 16.16 fraction of the picture's side: what the crops leave of the
    // picture fills the area the transform gives the whole picture.
    virtual MfGdiBrush* CreateTextureBrush(MfGdiDeviceContext& dc, const MfGdiRasterBitmap& bitmap, bool flag,
                                           CsMatrix2D<double>& transform, int32_t cropLeft, int32_t cropTop,
                                           int32_t cropRight, int32_t cropBottom) = 0;
    virtual MfGdiBrush* CreateLinearGradientBrush(MfGdiDeviceContext& dc, const CsRect<double>& extent,
                                                  const CsColour& start, const CsColour& end,
                                                  MfGdiBrush::WRAPMODE wrap, const CsMatrix2D<double>& transform,
                                                  bool flag, const ChVector<CsColour>& stops,
                                                  const ChVector<double>& positions, const ChVector<double>& list1,
                                                  const ChVector<double>& list2) = 0;
    virtual MfGdiBrush* CreatePathGradientBrush(MfGdiDeviceContext& dc, const ChVector<CsPoint<double> >& boundary,
                                                const CsColour& centreColour, const CsPoint<double>& centre,
                                                const ChVector<CsColour>& surround, MfGdiBrush::WRAPMODE wrap,
                                                const CsMatrix2D<double>& transform, bool flag,
                                                const ChVector<CsColour>& stops, const ChVector<double>& positions,
                                                const ChVector<double>& list1, const ChVector<double>& list2,
                                                double d1, double d2) = 0;
    virtual MfGdiBrush* CreatePathGradientBrush(MfGdiDeviceContext& dc, const MfGdiSvg1Path& boundary,
                                                const CsColour& centreColour, const CsPoint<double>& centre,
                                                const ChVector<CsColour>& surround, MfGdiBrush::WRAPMODE wrap,
                                                const CsMatrix2D<double>& transform, bool flag,
                                                const ChVector<CsColour>& stops, const ChVector<double>& positions,
                                                const ChVector<double>& list1, const ChVector<double>& list2,
                                                double d1, double d2) = 0;
    virtual MfGdiBrush* CreateSolidBrush(const CsColour& colour) = 0;
    virtual MfGdiBrush* CreateNullBrush() = 0;

    // The pen of a fresh context: null style, width 0, colour all zero.
    virtual MfGdiPen* CreatePen() = 0;
    // width in logical units, 0 the thinnest line; dashes only for a user
    // style.
    virtual MfGdiPen* CreatePen(uint32_t style, int32_t width, const CsColour& colour,
                                const ChVector<double>& dashes) = 0;

    virtual MfGdiFont* CreateFont(int32_t height, int32_t width, int32_t escapement, int32_t orientation,
                                  int32_t weight, bool italic, bool underline, bool strikeOut, CharSetEnums charSet,
                                  MfGdiFont::OUT_PRECISION outPrecision, unsigned char clipPrecision,
                                  MfGdiFont::QUALITY quality, MfGdiFont::PITCH pitch, MfGdiFont::FAMILY family,
                                  const CsString& faceName, const CsString& fullName, const CsString& style,
                                  uint32_t version, uint32_t styleSize, uint32_t match, uint32_t reserved,
                                  uint32_t vendorId, uint32_t culture) = 0;
    virtual MfGdiFont* CreateFont(MfGdiFont::STOCK_FONT stock) = 0;

    virtual MfGdiPath* CreatePath() = 0;
    // An infinite region.
    virtual MfGdiRegion* CreateRegion() = 0;
    virtual MfGdiRegion* CreateRegion(MfGdiDeviceContext& dc, const ChVector<CsRect<double> >& rects) = 0;
    virtual MfGdiRegion* CreateRegion(MfGdiDeviceContext& dc, const MfGdiPath& path) = 0;

    // Bitmaps. palette is the context's, for colour tables of palette indices.
    virtual MfGdiRasterBitmap* CreateDIBitmap(const unsigned char* header, uint32_t headerLength,
                                              const unsigned char* bits, uint32_t bitsLength,
                                              MfGdiRasterBitmap::DIBColourUsage usage, const MfGdiPalette& palette,
                                              bool flag1, MfGdiRasterBitmap::Orientation orientation,
                                              bool flag2) = 0;
    // A 32-bit DIB whose pixels carry premultiplied alpha (blended
    // transfers); the default draws it as CreateDIBitmap does, opaque.
    virtual MfGdiRasterBitmap* CreateAlphaDIBitmap(const unsigned char* header, uint32_t headerLength,
                                                   const unsigned char* bits, uint32_t bitsLength,
                                                   const MfGdiPalette& palette);
    // Takes the bits (made with array new): the default makes the bitmap with
    // CreateDDBitmap, then deletes the bits.
    virtual MfGdiRasterBitmap* TakeDDBitmap(int32_t width, int32_t height, int32_t planes, int32_t bitsPerPixel,
                                            unsigned char* bits, uint32_t length, const MfGdiPalette& palette,
                                            MfGdiRasterBitmap::Orientation orientation);
    virtual MfGdiRasterBitmap* CreateDDBitmap(int32_t width, int32_t height, int32_t planes, int32_t bitsPerPixel,
                                              const unsigned char* bits, uint32_t length,
                                              const MfGdiPalette& palette,
                                              MfGdiRasterBitmap::Orientation orientation) = 0;
    virtual MfGdiRasterBitmap* CreateJPEGBitmap(const unsigned char* data, uint32_t length,
                                                MfGdiRasterBitmap::Orientation orientation) = 0;
    virtual MfGdiRasterBitmap* CreatePNGBitmap(const unsigned char* data, uint32_t length,
                                               MfGdiRasterBitmap::Orientation orientation) = 0;
    // uncompressedLength: 0 when the data is not compressed, else the size
    // the zlib stream inflates to.
    virtual MfGdiRasterBitmap* CreateMFBitmap(const unsigned char* data, uint32_t length,
                                              uint32_t uncompressedLength, uint32_t width, uint32_t height,
                                              MfGdiRasterBitmap::Orientation orientation) = 0;
    virtual MfGdiRasterBitmap* CreatePICTBitmap(const unsigned char* data, uint32_t length,
                                                uint32_t uncompressedLength, uint32_t width, uint32_t height,
                                                MfGdiRasterBitmap::Orientation orientation) = 0;

    virtual MfGdiCharacterRun* CreateCharacterRun(uint32_t count,
                                                  const MfGdiCharacterRun::CHARACTER_FORMAT& format) = 0;
    virtual MfGdiParagraphRun* CreateParagraphRun(uint32_t count,
                                                  const MfGdiParagraphRun::PARAGRAPH_FORMAT& format) = 0;
    // Writes the default bullet character.
    virtual void InitBullet(MfGdiBullet& bullet) = 0;
    // True once anything was drawn since the last Done.
    virtual bool EmittedGraphics() = 0;

    // Embedded fonts: the default keeps nothing and answers false.
    virtual bool RegisterFont(const CsString& name, const unsigned char* data, uint32_t length);
    virtual void UnregisterFont(const CsString& name);

    void MoveTo(MfGdiDeviceContext& dc, const CsPoint<double>& p) { MoveTo(dc, p[0], p[1]); }
    void LineTo(MfGdiDeviceContext& dc, const CsPoint<double>& p) { LineTo(dc, p[0], p[1]); }
};

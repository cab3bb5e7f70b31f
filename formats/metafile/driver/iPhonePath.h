#pragma once
#include <memory>

#include "formats/metafile/MfGdiObject.h"
#include "platform/graphics/PgPath.h"

// The device context's path in the platform driver: a platform path that
// figures are added to while it is open.
class iPhonePath : public MfGdiPath
{
public:
    enum : int32_t
    {
        STATE_NONE = 0,
        STATE_OPEN = 1,
        STATE_ENDED = 3,
    };

    iPhonePath() : m_state(STATE_NONE) {}
    iPhonePath(const iPhonePath& other);
    iPhonePath& operator=(const iPhonePath&) = delete;

    int32_t State() const override { return m_state; }
    bool IsOpen() const override { return m_state == STATE_OPEN; }
    void Begin(MfGdiDeviceContext& dc) override;
    void End(MfGdiDeviceContext& dc) override;
    void Abort(MfGdiDeviceContext& dc) override;
    // Aborts the other path, then ends this one.
    void Fork(MfGdiDeviceContext& dc, MfGdiPath& other) override;
    void Resume(MfGdiDeviceContext&) override {}
    void WidenPath(MfGdiDeviceContext&) override {}
    void StrokeAndFill(MfGdiDeviceContext&, bool, bool) override {}
    MfGdiPath* clone() const override { return new iPhonePath(*this); }
    void Reset() override;

    // Null when there is no platform path.
    const pg::Path* getCGPath() const { return m_path.get(); }

    // A new figure; on an ended path a new platform path first.
    void MoveTo(double x, double y);
    void AddLineTo(double x, double y);
    void AddBezierTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void ClosePath();
    // A circle of radius rx about the origin from start to end (radians),
    // under translate (cx, cy) then scale (1, ry / rx).
    void AddArc(double cx, double cy, double rx, double ry, double start, double end, bool clockwise);
    void AddPoly(const ChVector<CsPoint<double> >& points);
    bool CurrentPoint(pg::Point& p) const { return m_path && m_path->currentPoint(p); }
    bool IsEmpty() const { return !m_path || m_path->isEmpty(); }

private:
    std::unique_ptr<pg::Path> m_path;
    int32_t m_state;
};

#pragma once
// The insertion caret and the two draggable selection markers of the
// word processor's rich-text view, as layers over the view's own layer.
// CursorProxy owns their geometry, visibility, blinking and the animated
// flip of the markers; the layout engine places the caret (or, while a
// range is selected, the cursor end's marker) through the caret interface.
#include "engines/richtext/iPhoneCursor.h"
#include "platform/graphics/PgTypes.h"
#include "platform/ui/PfLayer.h"

#include <memory>

namespace ORX {
namespace SC_App {

// What the proxy asks of the view it serves.
class CursorProxyView
{
public:
    virtual ~CursorProxyView() {}
    // The view's margin around the document, added to every caret x.
    virtual double borderWidth() = 0;
    // The selection's anchor and cursor ends exchange.
    virtual void swapSelectedRange() = 0;
};

// Draws the caret: a black bar filling the layer.
class CursorLayerDelegate : public pf::LayerDelegate
{
public:
    bool drawLayer(pf::Layer& layer, pg::Context& context) override;
    // No implicit animation of any property.
    bool actionForLayer(pf::Layer& layer, const std::string& key, pf::Ref<pf::Animation>& action) override;
};

// Draws a marker: a stem along the caret line and a knob at its end, lit
// from the marker's on-screen top whichever way it is turned.
class MarkerLayerDelegate : public pf::LayerDelegate
{
public:
    bool drawLayer(pf::Layer& layer, pg::Context& context) override;
    bool actionForLayer(pf::Layer& layer, const std::string& key, pf::Ref<pf::Animation>& action) override;
    // The offset of the knob's shadow.
    pg::Point shadow;
};

class CursorProxy final : public RTEngine::iPhoneCursor
{
public:
    static constexpr double kMarkerWidth = 26;
    // The knob area above the caret line.
    static constexpr double kKnobHeight = 26;
    static constexpr double kTouchToleranceX = 20;
    static constexpr double kTouchToleranceY = 15;

    // The layers go on top of parent's sublayers; the view is not owned.
    CursorProxy(CursorProxyView* view, pf::Layer& parent);
    ~CursorProxy();
    CursorProxy(const CursorProxy&) = delete;
    CursorProxy& operator=(const CursorProxy&) = delete;

    // The caret interface of the layout engine: the caret's top at (x, y).
    void Show(int x, int y, unsigned height) override { DisplayCursor(x, y + static_cast<int>(height), height); }
    void Hide() override { CancelCursor(); }
    // The caret (or in selection mode the cursor marker) at the caret whose
    // foot is at (x, y), height points high.
    void DisplayCursor(int x, int y, unsigned height);
    void CancelCursor() {}
    // Exchanges the marker layers; with notifyView the view's selection
    // ends exchange too.
    void SwapSelectionMarkers(bool notifyView);
    // Whether a marker (its frame grown by the touch tolerance) holds the
    // point; the hit marker is then the cursor marker, with its offset from
    // the point stored. Always false outside selection mode.
    bool PointIsOnMarkers(pg::Point point);

    bool GetSelectionMode() const { return m_selectionMode; }
    void SetSelectionMode(bool on);
    void SetMarkerCaptured(bool captured) { m_markerCaptured = captured; }
    bool GetMarkerCaptured() const { return m_markerCaptured; }
    void SetMarkerCapturedOffset(pg::Point offset) { m_capturedOffset = offset; }
    pg::Point GetMarkerCapturedOffset() const { return m_capturedOffset; }
    double GetMarkerSize() const { return kMarkerWidth; }
    bool MarkersSwapped() const { return m_markersSwapped; }
    // False only when both markers are hidden.
    bool IsSelectionVisible() const;
    void SetMarkersVisible(bool visible);
    void SetSelectionMarkerVisible(bool visible);
    // The caret's wished visibility; it shows only while not overridden.
    void SetCursorVisible(bool visible);
    void OverrideCursorVisibility(bool allow);
    void EnableCursorBlinking();
    void DisableCursorBlinking();
    pg::Rect GetCursorLayerRect() const { return m_caret->frame(); }
    pg::Rect GetSelCursorLayerRect() const { return m_cursorMarker->frame(); }
    pg::Rect GetSelAnchorLayerRect() const { return m_anchorMarker->frame(); }
    // A half turn of both markers, animated (direction true: clockwise).
    void FlipSelectionMarkers(bool direction);
    // Turns the markers, without animation, for a selection whose cursor
    // end is its upper end (true) or its lower end: the marker at the
    // selection's end hangs its knob below the line, the one at its start
    // raises it above, whichever end the cursor is.
    void OrientSelectionMarkers(bool cursorIsUpper);

    const pf::Ref<pf::Layer>& caretLayer() const { return m_caret; }
    const pf::Ref<pf::Layer>& anchorMarkerLayer() const { return m_anchorMarker; }
    const pf::Ref<pf::Layer>& cursorMarkerLayer() const { return m_cursorMarker; }

    // A half turn about the z axis, and whether a transform is none.
    static pg::Affine halfTurn(double angle);
    static bool isIdentity(const pg::Affine& t);

private:
    CursorProxyView* m_view;
    pf::Ref<pf::Layer> m_caret;
    pf::Ref<pf::Layer> m_anchorMarker;
    pf::Ref<pf::Layer> m_cursorMarker;
    std::unique_ptr<CursorLayerDelegate> m_caretDelegate;
    std::unique_ptr<MarkerLayerDelegate> m_markerDelegate;
    bool m_selectionMode = false;
    bool m_markerCaptured = false;
    bool m_markersSwapped = false;
    pg::Point m_capturedOffset;
    bool m_visibilityOverridden = false;
    bool m_caretHidden = false;
};

} // namespace SC_App
} // namespace ORX

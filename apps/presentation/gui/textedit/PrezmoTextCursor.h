#pragma once
// The caret and the two selection markers of shape text editing, as layers
// over the shape edit view: the blinking caret of an empty selection, the
// markers at both ends of a non-empty one, all turned with the shape. It
// tells which marker lies under a touch and turns the marker heads over
// when the selection changes direction.
//
// Every rectangle handed to it is a caret box on screen relative to the
// shape's centre on screen; rotations are in radians.
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfLayer.h"

namespace pf {
class View;
}

// Draws a marker layer: the kit's round head with its stem.
class PZSelectionMarkerLayerDelegate : public pf::LayerDelegate
{
public:
    bool drawLayer(pf::Layer& layer, pg::Context& context) override;
    bool actionForLayer(pf::Layer& layer, const std::string& key, pf::Ref<pf::Animation>& action) override;
};

class PrezmoTextCursor : public pf::Object, public pf::LayerDelegate
{
public:
    enum Marker
    {
        kNoMarker = 0,
        kAnchorMarker = 1,
        kCursorMarker = 2,
    };
    static constexpr double kMarkerHead = 26;
    static constexpr double kMarkerHitMargin = 5;
    static constexpr double kBlinkDuration = 0.5;
    static constexpr double kFlipDuration = 0.25;

    PrezmoTextCursor() = default;
    ~PrezmoTextCursor() override;
    // Creates the three layers in the view's layer (caret, anchor marker,
    // cursor marker), all hidden.
    static pf::Ref<PrezmoTextCursor> initForView(pf::View& view);

    bool selectionMode() const { return m_selectionMode; }
    bool markerCaptured() const { return m_markerCaptured; }
    bool markersFlipped() const { return m_markersFlipped; }
    int capturedMarker() const { return m_capturedMarker; }
    // The cursor marker's frame in selection mode, else the caret's.
    pg::Rect cursorFrame() const;

    void setSelectionModeIsInitialSelection(bool mode, bool initial);
    // Capturing the anchor marker turns the markers over at once.
    void setMarkerCapturedAndMarkerForDragging(bool captured, int marker);
    void setMarkersVisible(bool visible);
    bool isCursorVisible() const;
    void setCursorVisible(bool visible);
    void showCursor() { setCursorVisible(true); }
    void hideCursor() { setCursorVisible(false); }
    void enableCursorBlinking();
    void disableCursorBlinking();

    void drawCursorInRect(const pg::Rect& r, pg::Point centre, float rotation);
    void drawSelectionAnchorInRect(const pg::Rect& r, pg::Point centre, float rotation);
    void drawSelectionCursorInRect(const pg::Rect& r, pg::Point centre, float rotation);
    void drawSelectionLayerInRect(const pg::Rect& r, pf::Layer& layer, pg::Point centre, float rotation,
                                  float layerRotation);
    void setSelectionAnchorInRectNoRedraw(const pg::Rect& r, pg::Point centre, float rotation);
    void setSelectionCursorInRectNoRedraw(const pg::Rect& r, pg::Point centre, float rotation);
    void setSelectionLayerInRect(const pg::Rect& r, pf::Layer& layer, pg::Point centre, float rotation);
    void flipSelectionMarkersAnimated(bool animated, bool clockwise);
    // 0 none, 1 the anchor marker, 2 the cursor marker (a point in the view).
    int getMarkerForPoint(pg::Point q) const;

    // Pictures of the slide's content alone (the host's scripts): placed
    // caret and markers stay hidden while set.
    static void setHiddenForPictures(bool hidden);
    static bool hiddenForPictures();

    pf::Layer* cursorLayer() const { return m_cursorLayer.get(); }
    pf::Layer* selectionAnchorLayer() const { return m_selectionAnchorLayer.get(); }
    pf::Layer* selectionCursorLayer() const { return m_selectionCursorLayer.get(); }

    // The caret.
    bool drawLayer(pf::Layer& layer, pg::Context& context) override;
    bool actionForLayer(pf::Layer& layer, const std::string& key, pf::Ref<pf::Animation>& action) override;

private:
    pf::Ref<pf::Layer> m_cursorLayer;
    pf::Ref<pf::Layer> m_selectionAnchorLayer;
    pf::Ref<pf::Layer> m_selectionCursorLayer;
    PZSelectionMarkerLayerDelegate m_markerDelegate;
    bool m_selectionMode = false;
    bool m_markersFlipped = false;
    bool m_markerCaptured = false;
    int m_capturedMarker = kNoMarker;
};

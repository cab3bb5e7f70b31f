#pragma once
// The selected shape's handles on screen: a main layer that frames the shape
// and turns with it, eight resize pins and a rotation marker above the top
// edge, all on the host view's layer. It answers which marker lies under a
// point, resizes the shape when a pin is dragged and tells whether a drag
// may go on. Markers: 0 top-left, going clockwise to 7 middle of the left
// edge; 9 the rotation marker; -1 none.
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfGeometry.h"
#include "platform/ui/PfLayer.h"

#include <vector>

namespace pf {
class View;
}

namespace ORX {
namespace PZ_App {
class PrezmoDocumentController;
class PrezmoShapeController;
} // namespace PZ_App
} // namespace ORX


class ShapeSelection : public pf::Object, public pf::LayerDelegate
{
public:
    static constexpr int kRotationMarker = 9;
    static constexpr double kPinSize = 25;
    static constexpr double kMargin = 26;

    ShapeSelection() = default;
    ~ShapeSelection() override;
    // Creates the layers on view's layer and observes the text editing mode.
    void initWithView(pf::View* view);

    void setController(ORX::PZ_App::PrezmoDocumentController* c) { m_controller = c; }
    ORX::PZ_App::PrezmoDocumentController* controller() const { return m_controller; }

    int markerAtPoint(pg::Point p) const;
    int selectMarkerAtPoint(pg::Point p);
    static pg::Point markerPoint(int marker, const pg::Rect& r);
    int anchorMarker() const;
    int capturedMarker() const { return m_capturedMarker; }
    void setCapturedMarker(int m) { m_capturedMarker = m; }
    bool isHorizontalOnlyMarker() const { return m_capturedMarker == 3 || m_capturedMarker == 7; }
    bool isVerticalOnlyMarker() const { return m_capturedMarker == 1 || m_capturedMarker == 5; }
    bool shouldKeepAspectRatio() const { return !isHorizontalOnlyMarker() && !isVerticalOnlyMarker(); }
    void resetMarkers();
    void swapMarkers();
    const pg::Affine& transform() const { return m_transform; }
    void setTransform(const pg::Affine& t);
    bool markersVisible() const { return m_markersVisible; }
    void setMarkersVisible(bool v);

    // Resizes the selected shape live so that the captured marker follows p
    // (the host view's coordinates).
    void moveMarker(pg::Point p);
    bool isMoveAllowed(double dx, double dy) const;
    bool isSelectedShapeFullyVisible() const;
    pg::Rect getSelectedShapeRectScrNormalized() const;
    pg::Rect getBoundingRectForSelectionPins() const;
    static float distanceBetweenTwoPoints(pg::Point a, pg::Point b);

    void showSelection(bool show, bool animated);
    void invalidate();
    void invalidateAll();

    bool drawLayer(pf::Layer& layer, pg::Context& context) override;
    bool actionForLayer(pf::Layer& layer, const std::string& key, pf::Ref<pf::Animation>& action) override;

    // Pictures of the slide's content alone (app-run): every selection's
    // layers hidden while set.
    static void setHiddenForPictures(bool hidden);

    // For the tests and app-run: the layers as laid out.
    pf::Layer* mainLayer() const { return m_mainLayer.get(); }
    pf::Layer* rotationMarkerLayer() const { return m_rotationMarkerLayer.get(); }
    pf::Layer* pinLayer(int i) const { return i >= 0 && i < 8 ? m_pinLayers[size_t(i)].get() : nullptr; }
    // A marker's centre in the host view (the pins' centres, and for 9 the
    // centre of the marker's head).
    pg::Point markerCentreInView(int marker) const;

private:
    ORX::PZ_App::PrezmoShapeController* shapeController() const;
    pf::Layer* hostLayer() const;

    pf::Ref<pf::Layer> m_mainLayer;
    pf::Ref<pf::Layer> m_rotationMarkerLayer;
    std::vector<pf::Ref<pf::Layer>> m_pinLayers;
    ORX::PZ_App::PrezmoDocumentController* m_controller = nullptr;
    pf::View* m_superView = nullptr;
    pg::Affine m_transform;
    int m_capturedMarker = -1;
    bool m_markersVisible = true;
    const int m_observer = 0;
};

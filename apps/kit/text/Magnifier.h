#pragma once
#include <string>

#include "platform/controllers/PfViewController.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfLayer.h"

namespace pf {
class Window;
}

// Paints what lies behind the text in a loupe's lens (the presentation
// editor's slide background, for one).
class MagnifierBackgroundRenderer
{
public:
    virtual ~MagnifierBackgroundRenderer() = default;
    virtual void drawBackgroundInLayer(pf::Layer& layer, pg::Context& context) = 0;
};

// The controller of a loupe's window: a clear view that turns with any
// orientation.
class MagnifierViewController : public pf::ViewController
{
public:
    const char* className() const override { return "MagnifierViewController"; }
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation) override { return true; }
};

// The loupe over a finger on text: a layer in a window of its own, above
// every other window, that repeats the text view's layer around the touched
// point at 1.5 times its size inside a lens (mask and frame images of the
// shared resource bundle). It is on screen and the key window from its
// creation until hideAndRemove, which gives the key-window role back to the
// window that had it. The owner moves it with setNewPosViewPoint for every
// movement of the touch.
//
// The handle that create returns owns the loupe's window and controller:
// when the last handle goes without hideAndRemove, the loupe is taken off
// the screen all the same and the key window restored. Main thread only.
class Magnifier : public pf::Layer, public pf::LayerDelegate
{
public:
    // A caret loupe at angle 0.
    static pf::Ref<Magnifier> createWithViewLayer(const pf::Ref<pf::Layer>& viewLayer);
    // The same (the first layer is not used).
    static pf::Ref<Magnifier> createWithLayerViewLayer(const pf::Ref<pf::Layer>& layer,
                                                       const pf::Ref<pf::Layer>& viewLayer);
    // A caret or selection loupe for content turned by the angle (radians).
    static pf::Ref<Magnifier> createWithViewLayerForSelectionRotateAngle(const pf::Ref<pf::Layer>& viewLayer,
                                                                         bool selection, float angle);
    static pf::Ref<Magnifier> createWithLayerViewLayerForSelectionRotateAngle(const pf::Ref<pf::Layer>& layer,
                                                                              const pf::Ref<pf::Layer>& viewLayer,
                                                                              bool selection, float angle);

    Magnifier(const pf::Ref<pf::Layer>& viewLayer, bool selection, float angle);
    ~Magnifier() override;

    // p moved by the offset from the touched point to the loupe's centre.
    pg::Point applyDelta(pg::Point p) const { return {p.x + m_xDelta, p.y + m_yDelta}; }
    // Centres the loupe's window on parentPoint (window coordinates) and
    // shows the text view's layer around viewPoint (its own coordinates).
    void setNewPosViewPoint(pg::Point parentPoint, pg::Point viewPoint);
    // Takes the loupe off the screen, gives the key-window role back and
    // frees its window and controller.
    void hideAndRemove();
    bool isMagnifierForSelection() const { return m_forSelection; }
    void setMagnifierSize(pf::Size size);
    // Chooses the skin's name: the selection skin, else by today's date.
    void setupMagnifierSkin();
    // Whether the date is Easter Sunday (Gregorian calendar).
    static bool isEasterDayMonthYear(int day, int month, int year);

    float magnifierWidth() const { return m_width; }
    float magnifierHeight() const { return m_height; }
    float magnifierXDelta() const { return m_xDelta; }
    float magnifierYDelta() const { return m_yDelta; }
    float magnifierRotateAngle() const { return m_angle; }
    bool shouldBeMirroredByX() const { return m_mirroredByX; }
    bool shouldBeMirroredByY() const { return m_mirroredByY; }
    const std::string& magnifierSkinName() const { return m_skinName; }
    const pf::ImageRef& magnifierImg() const { return m_img; }
    const pf::ImageRef& magnifierImgMask() const { return m_imgMask; }
    pg::Point orgPointParent() const { return m_orgPointParent; }
    pg::Point orgPointView() const { return m_orgPointView; }
    pf::Layer* parentLayer() const { return m_parentLayer; }
    pf::Window* magnifierWindow() const { return m_window.get(); }
    pf::ViewController* viewController() const { return m_viewController.get(); }
    pf::Window* mainWindow() const;

    // Not retained.
    void setMagnifierBackgroundRenderer(const pf::Ref<MagnifierBackgroundRenderer>& r) { m_renderer = r; }

    bool drawLayer(pf::Layer& layer, pg::Context& context) override;
    // No change of the loupe's layer is animated.
    bool actionForLayer(pf::Layer& layer, const std::string& key, pf::Ref<pf::Animation>& action) override;

    // Above the alert panels, the edit menu and the keyboard.
    static constexpr double kWindowLevel = 20000;

private:
    static pf::Ref<Magnifier> make(const pf::Ref<pf::Layer>& viewLayer, bool selection, float angle);
    void setUp();
    // What hideAndRemove does, and what the last handle's release does
    // when hideAndRemove was not called.
    void takeDown(bool restoreKey);

    pf::Layer* m_parentLayer = nullptr;
    pf::Weak<pf::Layer> m_viewLayer;
    std::string m_skinName;
    pf::ImageRef m_img;
    pf::ImageRef m_imgMask;
    pg::Point m_orgPointParent;
    pg::Point m_orgPointView;
    float m_width = 0, m_height = 0;
    float m_xDelta = 0, m_yDelta = 0;
    float m_angle = 0;
    bool m_mirroredByX = false;
    bool m_mirroredByY = false;
    bool m_forSelection = false;
    pf::Ref<pf::Window> m_window;
    pf::Ref<MagnifierViewController> m_viewController;
    pf::Weak<pf::Window> m_mainWindow;
    pf::Weak<MagnifierBackgroundRenderer> m_renderer;
};

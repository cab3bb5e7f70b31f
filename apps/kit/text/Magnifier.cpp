/*
 * Shows a magnified piece of a text view in a small window of its own. The create functions go
 * through make, which wraps the loupe in a holder and runs setUp: angle and offset first, then
 * skin and size, then the window, which becomes key. setNewPosViewPoint stores the two points and
 * asks for a redraw, and drawLayer, called as the layer's own delegate, paints the view around the
 * stored point. Both hideAndRemove and the holder's destructor end in takeDown, which also makes
 * the earlier key window key again.
 */
#include "apps/kit/text/Magnifier.h"

#include <cmath>
#include <ctime>

#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfClock.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfWindow.h"

void MagnifierViewController::viewDidLoad()
{
    view().setBackgroundColor(pf::Color::clear());
}

namespace {

// Owns a loupe for its handles: when the last handle goes, the loupe leaves
// the screen (its layer tree and window hold it in a cycle until then).
struct MagnifierHolder
{
    pf::Ref<Magnifier> loupe;
    ~MagnifierHolder()
    {
        // Not again after the owner's own hideAndRemove: the key window may
        // have changed since.
        if (loupe && loupe->magnifierWindow())
            loupe->hideAndRemove();
    }
};

pg::Affine rotation(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return pg::Affine{c, s, -s, c, 0, 0};
}

} // namespace

pf::Ref<Magnifier> Magnifier::make(const pf::Ref<pf::Layer>& viewLayer, bool selection, float angle)
{
    auto holder = std::make_shared<MagnifierHolder>();
    holder->loupe = pf::make<Magnifier>(viewLayer, selection, angle);
    // Cannot run in the constructor: setUp calls shared_from_this, which needs a Ref that already
    // owns the loupe.
    holder->loupe->setUp();
    Magnifier* raw = holder->loupe.get();
    // The handle points at the loupe but counts references to the holder. The layer tree's
    // reference, made by shared_from_this, counts the loupe itself, so it does not keep the holder
    // alive.
    return pf::Ref<Magnifier>(std::move(holder), raw);
}

pf::Ref<Magnifier> Magnifier::createWithViewLayer(const pf::Ref<pf::Layer>& viewLayer)
{
    return make(viewLayer, false, 0);
}

pf::Ref<Magnifier> Magnifier::createWithLayerViewLayer(const pf::Ref<pf::Layer>&, const pf::Ref<pf::Layer>& viewLayer)
{
    return make(viewLayer, false, 0);
}

pf::Ref<Magnifier> Magnifier::createWithViewLayerForSelectionRotateAngle(const pf::Ref<pf::Layer>& viewLayer,
                                                                         bool selection, float angle)
{
    return make(viewLayer, selection, angle);
}

pf::Ref<Magnifier> Magnifier::createWithLayerViewLayerForSelectionRotateAngle(const pf::Ref<pf::Layer>&,
                                                                              const pf::Ref<pf::Layer>& viewLayer,
                                                                              bool selection, float angle)
{
    return make(viewLayer, selection, angle);
}

Magnifier::Magnifier(const pf::Ref<pf::Layer>& viewLayer, bool selection, float angle)
    : m_viewLayer(viewLayer), m_angle(angle), m_forSelection(selection)
{
}

Magnifier::~Magnifier()
{
    // Reached through the holder, which has taken the loupe down already.
    takeDown(false);
}

void Magnifier::setUp()
{
    setContentsScale(pf::Screen::main().scale());
    const double angle = m_angle;
    m_mirroredByX = false;
    // From a quarter turn up to, but not including, three quarters. The float nearest π/2 lies
    // just above this limit and is mirrored; the one nearest 3π/2 lies just above the other and is
    // not.
    m_mirroredByY = angle >= 1.5707963267948966 && angle < 4.71238898038469;

    const double x = 0, y = m_forSelection ? 40 : 65;
    if (m_forSelection)
        setTransform(rotation(angle));
    // With x = 0 this is (y sin, -y cos). A caret loupe at angle 0 gets (0, -65), above the
    // finger; at π it gets (0, 65), which the negation below turns into (0, -65) again.
    double dx = x * std::cos(angle) + y * std::sin(angle);
    double dy = -x * std::sin(angle) - y * std::cos(angle);
    if (m_mirroredByY)
        dx = -dx, dy = -dy;
    m_xDelta = float(dx);
    m_yDelta = float(dy);

    setupMagnifierSkin();
    m_img = UIImageExtensions::imageNamed(m_skinName + ".png", gSharedResBundle);
    m_imgMask = UIImageExtensions::imageNamed(m_skinName + "_Mask.png", gSharedResBundle);

    const pf::Size size = m_img ? m_img->size() : pf::Size{0, 0};
    setMagnifierSize(size);
    setDelegate(this);
    setBounds(pg::Rect{0, 0, m_width, m_height});

    // Must come before makeKeyAndVisible, after which the key window is the loupe's own. The
    // reference is weak, so the loupe does not keep that window alive.
    if (pf::Window* key = pf::Window::keyWindow())
        m_mainWindow = std::static_pointer_cast<pf::Window>(key->shared_from_this());

    const pg::Rect frame{0, 0, m_width, m_height};
    m_window = pf::Window::create(frame);
    m_window->setIdentifier("magnifier");
    m_window->setBackgroundColor(pf::Color::clear());
    m_window->setOpaque(false);
    m_window->setAutoresizesSubviews(false);
    m_window->setAlpha(1.0);
    m_window->setWindowLevel(kWindowLevel);

    m_viewController = pf::make<MagnifierViewController>();
    pf::View& view = m_viewController->view();
    m_parentLayer = &view.layer();
    m_parentLayer->addSublayer(std::static_pointer_cast<Magnifier>(shared_from_this()));
    m_window->addSubview(m_viewController->viewRef());
    view.setFrame(frame);
    view.setBackgroundColor(pf::Color::clear());

    // The loupe's centre in its view, whatever turn the view has.
    const pg::Affine t = view.transform();
    // Half the bounding box of the turned rectangle: 140 by 100 gives (70, 50) unturned and (50,
    // 70) after a quarter turn.
    const double theta = std::atan2(t.b, t.a);
    const double c = std::fabs(std::cos(theta)), s = std::fabs(std::sin(theta));
    const double w = m_width * c + m_height * s, h = m_width * s + m_height * c;
    setPosition(pg::Point{w / 2, h / 2});

    m_window->makeKeyAndVisible();
    setNeedsDisplay();
}

void Magnifier::setupMagnifierSkin()
{
    if (m_forSelection)
    {
        m_skinName = "Selection_Magnifier";
        return;
    }
    // The calendar date of the clock (tests choose it), in local time.
    const double now = pf::Clock::current().wallDate();
    // Converting a NaN or infinite double to an integer is undefined, so such a clock reads as
    // second 0.
    const std::time_t seconds = std::isfinite(now) ? static_cast<std::time_t>(std::floor(now)) : 0;
    std::tm t{};
    if (!localtime_r(&seconds, &t))
    {
        m_skinName = "Circle_Magnifier";
        return;
    }
    const int day = t.tm_mday, month = t.tm_mon + 1, year = t.tm_year + 1900;
    if (isEasterDayMonthYear(day, month, year))
        m_skinName = "Easter_Magnifier";
    else if (month == 10 && day == 31)
        m_skinName = "Halloween_Magnifier";
    else if (month == 2 && day == 14)
        m_skinName = "Valentines_Magnifier";
    else if (month == 12 && day == 25)
        m_skinName = "Christmas_Magnifier";
    else
        m_skinName = "Circle_Magnifier";
}

bool Magnifier::isEasterDayMonthYear(int day, int month, int year)
{
    // Gauss's rule for the Gregorian calendar with its two corrections.
    // Remainders are taken as mathematical ones so that no year, however
    // odd, gives a negative index.
    auto mod = [](long long v, long long m) { return ((v % m) + m) % m; };
    // For 2011: a = 16, b = 3, c = 2, M = 24, N = 5, so d = 28, e = 5 and D = 55, which is 24
    // April. D counts days from the start of March and runs on past 31.
    const long long y = year;
    const long long a = mod(y, 19), b = mod(y, 4), c = mod(y, 7);
    // Division in C++ truncates toward zero, so negative values are rounded down by hand here and
    // in the next two lines: year -1 gives k = -1, not 0.
    const long long k = y >= 0 ? y / 100 : -((-y + 99) / 100);
    const long long p = (13 + 8 * k) >= 0 ? (13 + 8 * k) / 25 : -((-(13 + 8 * k) + 24) / 25);
    const long long q = k >= 0 ? k / 4 : -((-k + 3) / 4);
    const long long M = mod(15 - p + k - q, 30);
    const long long N = mod(4 + k - q, 7);
    const long long d = mod(19 * a + M, 30);
    const long long e = mod(2 * b + 4 * c + 6 * d + N, 7);
    long long D = 22 + d + e;
    // Both corrections move the date a week earlier: 1981 goes from 26 to 19 April, 1954 from 25
    // to 18 April.
    if (D == 57)
        D = 50;
    else if (D == 56 && e == 6 && a > 10)
        D = 49;
    if (D <= 31)
        return month == 3 && day == D;
    return month == 4 && day == D - 31;
}

void Magnifier::setMagnifierSize(pf::Size size)
{
    m_width = float(size.w);
    m_height = float(size.h);
}

pf::Window* Magnifier::mainWindow() const
{
    return m_mainWindow.lock().get();
}

void Magnifier::setNewPosViewPoint(pg::Point parentPoint, pg::Point viewPoint)
{
    m_orgPointParent = parentPoint;
    m_orgPointView = viewPoint;
    if (m_window)
        m_window->setCenter(parentPoint);
    setNeedsDisplay();
}

void Magnifier::hideAndRemove()
{
    takeDown(true);
}

void Magnifier::takeDown(bool restoreKey)
{
    // The holder's reference keeps the loupe alive while the layer tree drops its own.
    removeFromSuperlayer();
    m_parentLayer = nullptr;
    if (restoreKey)
    {
        pf::Ref<pf::Window> main = m_mainWindow.lock();
        if (main)
            main->makeKeyWindow();
    }
    if (m_viewController)
    {
        if (m_viewController->isViewLoaded())
            m_viewController->view().removeFromSuperview();
        m_viewController.reset();
    }
    // The holder takes a null m_window to mean that the loupe is already down.
    if (m_window)
    {
        m_window->setHidden(true);
        m_window.reset();
    }
}

bool Magnifier::drawLayer(pf::Layer& layer, pg::Context& context)
{
    if (&layer != this)
        return false;
    const double w = m_width, h = m_height, a = m_angle;
    const double vx = m_orgPointView.x, vy = m_orgPointView.y;
    const bool mirrored = m_mirroredByY;

    // Into a y-up space, where the mask and the skin stand upright.
    if (!mirrored)
    {
        // Done before the save, so the flip still holds for the skin drawn after the restore.
        context.scaleCTM(1, -1);
        context.translateCTM(0, -h);
    }
    context.save();
    context.clipToMask(pg::Rect{0, 0, w, h}, m_imgMask ? m_imgMask->bitmap().get() : nullptr);
    if (!mirrored)
    {
        context.translateCTM(0, h);
        context.concatCTM(rotation(a));
    }
    else
        context.concatCTM(rotation(-a));
    const double hx = (w * 0.5) / 1.5;
    const double hy = mirrored ? (h - 30) / 1.5 : (h - 50) / 1.5;
    context.scaleCTM(1, mirrored ? 1 : -1);

    // Runs inside the mask and the turn but before the scaling, so the renderer paints at normal
    // size.
    if (pf::Ref<MagnifierBackgroundRenderer> r = m_renderer.lock())
        r->drawBackgroundInLayer(*this, context);

    // The touched point lands at (hx, hy) before the 1.5 times scale.
    context.scaleCTM(1.5, 1.5);
    // The offset is (hx, hy) turned by a, which the net turn by -a above undoes. For a 110 by 110
    // loupe at angle 0, hx is 36.67 and hy is 40, so the touched point lands at (55, 60); at π, hy
    // is 53.33 and it lands at (55, 80).
    context.translateCTM(hx * std::cos(a) - hy * std::sin(a) - vx, hx * std::sin(a) + hy * std::cos(a) - vy);
    if (pf::Ref<pf::Layer> view = m_viewLayer.lock())
        view->renderInContext(context);
    context.restore();

    // Drawn last and outside the mask, so the frame covers the lens picture.
    if (m_img)
        context.drawImage(pg::Rect{0, 0, w, h}, m_img->bitmap().get());
    return true;
}

bool Magnifier::actionForLayer(pf::Layer&, const std::string&, pf::Ref<pf::Animation>& action)
{
    action = nullptr;
    return true;
}

/*
 * Shows one picture at a time in a zoomable scroll view, with steps to the previous and next file
 * and a slide show. reload() reads the file named by the viewer's parameters; a small picture is
 * shown at once, a large one is first scaled down on a worker thread and handed back through the
 * main run loop. m_generation tells a late result from the current picture. The slide show is a
 * chain of single timers: each firing asks the shell for the next file, and the reload that
 * follows sets the next timer. Views and flags are changed on the main thread only.
 */
#include "apps/shell/viewers/ImageViewerController.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/navigation/NavigationText.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "platform/controls/PfImageView.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfWindow.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Used for the log: %g drops trailing zeros, so 1.0 is written "1" and 0.5 stays "0.5".
std::string formatNumber(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Null means either that the file did not open or that its bytes are not a known picture; reload()
// treats both alike.
pf::ImageRef readPicture(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pg::ImageRef bitmap = pg::Image::fromData(bytes.data(), bytes.size());
    return bitmap ? pf::Image::withBitmap(bitmap) : nullptr;
}

} // namespace

ImageViewerController::ImageViewerController() = default;

ImageViewerController::~ImageViewerController()
{
    // The worker holds the viewer weakly and locks it only on the main run loop, so it never
    // becomes the last owner and this join is not made from the worker itself.
    if (m_resampler)
        m_resampler->join();
    if (m_slideShowTimer)
        m_slideShowTimer->invalidate();
    if (m_imageView)
        m_imageView->removeFromSuperview();
    // The scroll view may outlive the viewer if someone else holds it, so its link back is cut.
    if (m_scrollView)
        m_scrollView->setDelegate(pf::Weak<pf::ScrollViewDelegate>());
}

void ImageViewerController::defineViewerClass()
{
    ViewerClassRegistry::defineClass(
        "ImageViewerController", [] { return pf::make<ImageViewerController>(); }, true);
}

void ImageViewerController::loadView()
{
    // The layout: the picture's scroll view between the bars, a navigation
    // bar on top and a toolbar with Previous, the slide show and Next.
    const pg::Rect screen = pf::Screen::main().bounds();
    pf::Ref<pf::View> root = pf::View::create(pg::Rect{0, 0, screen.w, screen.h});
    root->setBackgroundColor(pf::Color{0, 0, 0, 1});
    root->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    const double bar = pf::NavigationBar::kHeight, top = pf::ViewController::kStatusBarHeight;
    m_scrollView = pf::make<pf::ScrollView>();
    // The picture's area ends above the toolbar. On a 320x480 screen with a status bar of 20 and a
    // bar of 44 it is 416 high.
    m_scrollView->setFrame(pg::Rect{0, top, screen.w, screen.h - top - bar});
    m_scrollView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_scrollView->setBackgroundColor(pf::Color{0, 0, 0, 1});
    m_scrollView->setDelegate(pf::Weak<pf::ScrollViewDelegate>(
        std::static_pointer_cast<ImageViewerController>(shared_from_this())));
    root->addSubview(m_scrollView);
    auto navigationBar = pf::make<pf::NavigationBar>();
    // Only a first place: the base's viewDidLoad moves the bar below the status bar.
    navigationBar->setFrame(pg::Rect{0, 0, screen.w, bar});
    navigationBar->setBarStyle(pf::BarStyle::Black);
    navigationBar->setTranslucent(true);
    navigationBar->setAutoresizingMask(pf::FlexibleWidth);
    auto toolbar = pf::make<pf::Toolbar>();
    toolbar->setFrame(pg::Rect{0, screen.h - bar, screen.w, bar});
    toolbar->setBarStyle(pf::BarStyle::Black);
    toolbar->setTranslucent(true);
    toolbar->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleTopMargin);
    pf::Ref<pf::Object> self = shared_from_this();
    auto icon = [](const char* name) { return UIImageExtensions::imageNamed(name, gStowboxResBundle); };
    // The button actions cast their target back to this class, which holds because self is the
    // target given to each.
    m_prev = pf::make<pf::BarButtonItem>(icon("PrevImage.png"), pf::BarButtonItem::Style::Plain, self,
                                         [](pf::Object& t, pf::BarButtonItem&) {
                                             static_cast<ImageViewerController&>(t).navigateToPrevImage();
                                         });
    m_next = pf::make<pf::BarButtonItem>(icon("NextImage.png"), pf::BarButtonItem::Style::Plain, self,
                                         [](pf::Object& t, pf::BarButtonItem&) {
                                             static_cast<ImageViewerController&>(t).navigateToNextImage();
                                         });
    m_slideShow = pf::make<pf::BarButtonItem>(icon("Play.png"), pf::BarButtonItem::Style::Plain, self,
                                              [](pf::Object& t, pf::BarButtonItem&) {
                                                  static_cast<ImageViewerController&>(t).startStopSlideShow();
                                              });
    auto space = [] { return pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::FlexibleSpace, nullptr, nullptr); };
    // The two flexible spaces share the free width, which keeps the slide show button between the
    // arrows at the edges.
    toolbar->setItems({m_prev, space(), m_slideShow, space(), m_next});
    // The bars must be handed over by the end of loadView, or the base's viewDidLoad finds none to
    // fill and show.
    setBars(navigationBar, toolbar);
    setView(root);
}

void ImageViewerController::viewDidLoad()
{
    FullScreenDocumentViewer::viewDidLoad();
    observeStatusBar();
    // The view can be loaded anew, so the state of an earlier one is cleared before reload() runs,
    // which reads these fields and needs the finished bars.
    m_isResampling = false;
    m_isSlideShow = false;
    m_slideShowTimer.reset();
    m_image.reset();
    reload();
}

void ImageViewerController::viewDidAppear(bool animated)
{
    FullScreenDocumentViewer::viewDidAppear(animated);
    // An alert still up from before the viewer appeared is closed here. While a picture is being
    // scaled the alert belongs to that work, and changeImageView() closes it.
    if (!m_isResampling && ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().dismiss();
    setTouchesToggleFullScreenMode(true);
    pf::Application::shared().setStatusBarStyle(pf::Application::StatusBarStyle::BlackTranslucent, false);
}

bool ImageViewerController::shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o)
{
    return o != pf::InterfaceOrientation::PortraitUpsideDown;
}

// Returns true on every path, also when nothing was loaded. Without a view or a path it does
// nothing; viewDidLoad calls it once the view is there.
bool ImageViewerController::reload()
{
    if (!isViewLoaded())
        return true;
    const std::u16string path = localDocumentFilePath();
    if (path.empty())
        return true;
    pf::ImageRef picture = readPicture(shell_text::utf8(path));
    if (!picture)
    {
        // Not a picture: the previous one stays, without a message; a slide
        // show moves on past it.
        ShellLog::line("viewer: not a picture, " + shell_text::utf8(lastPathComponent(originalFilename())));
        // The timer fires once, so without a new one the slide show would stand still at this
        // file.
        if (m_isSlideShow)
            updateSlideShowTimer();
        return true;
    }
    // Raised for small pictures too: a large one still being scaled then finds its number outdated
    // and cannot replace the newer picture.
    const unsigned generation = ++m_generation;
    const pf::Size size = picture->size();
    // One side over the limit is enough; a side exactly at the limit is shown as it is.
    if (size.w > kMaxShownSide || size.h > kMaxShownSide)
    {
        ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
        progress.setCancelDelegate(nullptr);
        progress.setStatusMessage(navText(u"Loading..."));
        progress.setIsIndeterminate(true);
        progress.show();
        m_isResampling = true;
        // Returns before the picture is ready. The slide show's timer is set in showPicture(), so
        // the scaling does not eat into the time the picture is shown.
        resampleImage(picture, generation);
    }
    else
    {
        m_image = picture;
        changeImageView();
        centerImageInScrollViewIfNecessary(*m_scrollView);
        if (m_isSlideShow)
            updateSlideShowTimer();
    }
    // Keeps the picture behind the bars, which lie over the same view.
    view().sendSubviewToBack(m_scrollView.get());
    if (navigationBar() && navigationBar()->topItem())
    {
        // The top item is the document's, pushed above "Back", so a reload in place renames it
        // rather than pushing another.
        navigationBar()->topItem()->setTitle(lastPathComponent(originalFilename()));
        // The bar draws its items' titles when it is given them.
        navigationBar()->setItems(std::vector<pf::Ref<pf::NavigationItem>>(navigationBar()->items()), false);
    }
    // The neighbours differ from file to file, so the buttons are worked out anew after each load.
    updateToolbar();
    return true;
}

void ImageViewerController::resampleImage(const pf::ImageRef& picture, unsigned generation)
{
    // Only one worker exists at a time. A second large picture therefore makes the caller wait
    // here until the first scaling has ended.
    if (m_resampler)
        m_resampler->join();
    pf::Weak<ImageViewerController> weak = std::static_pointer_cast<ImageViewerController>(shared_from_this());
    m_resampler = pf::Thread::create([picture, generation, weak](pf::Thread&) {
        const pf::Size size = picture->size();
        // The longer side comes down to the limit and the other follows. If the limit were 1000,
        // 3000x1500 would become 1000x500. The tiny amount taken off before rounding up keeps a
        // product such as 1000.0000000001 from becoming 1001, and a very thin picture keeps at
        // least one pixel.
        const double factor = double(kMaxShownSide) / std::max(size.w, size.h);
        // The integral rectangle around (0, 0, w x factor, h x factor).
        const int w = std::max(1, int(std::ceil(size.w * factor - 1e-9)));
        const int h = std::max(1, int(std::ceil(size.h * factor - 1e-9)));
        pf::ImageRef scaled;
        if (std::unique_ptr<pg::Context> c = pg::Context::createBitmap(w, h))
        {
            // Drawn with y pointing down, as views draw.
            c->translateCTM(0, h);
            // Together with the shift before it this maps y to h - y, so the picture's top edge
            // lands at the bitmap's top, where y is h.
            c->scaleCTM(1, -1);
            picture->drawInRect(*c, pg::Rect{0, 0, double(w), double(h)});
            scaled = pf::Image::withBitmap(c->snapshot());
        }
        // Views may be touched only on the main thread, so the worker just posts the result. The
        // viewer may be gone by then, hence the lock inside the block.
        pf::RunLoop::main().perform([weak, scaled, generation] {
            auto self = weak.lock();
            // A newer reload took over: its picture is the one to show.
            if (!self || generation != self->m_generation || !scaled)
                return;
            self->showPicture(scaled);
        });
    });
    m_resampler->start();
}

// The second half of reload() for a large picture. It runs on the main run loop, after the
// generation has been compared.
void ImageViewerController::showPicture(const pf::ImageRef& picture)
{
    m_image = picture;
    changeImageView();
    centerImageInScrollViewIfNecessary(*m_scrollView);
    if (m_isSlideShow)
        updateSlideShowTimer();
}

void ImageViewerController::finishResampling()
{
    // Join first, then run the loop: the worker has posted its block by the time it ends, so the
    // loop is sure to find it.
    if (m_resampler)
        m_resampler->join();
    pf::Driver::runUntilIdle();
}

void ImageViewerController::changeImageView()
{
    if (!m_image || !m_scrollView)
        return;
    const pf::Size is = m_image->size();
    const pg::Rect sf = static_cast<pf::View&>(*m_scrollView).frame();
    // The 1.0 keeps small pictures at their own size. A 640x960 picture in an area of 320x416 gets
    // min(0.5, 0.433, 1), so its height fills the area and its width is about 277.
    const double scale = std::min({sf.w / is.w, sf.h / is.h, 1.0});
    if (m_imageView)
        m_imageView->removeFromSuperview();
    // A new image view for each picture starts without the transform that zooming left on the old
    // one.
    m_imageView = pf::ImageView::createWithImage(m_image);
    m_imageView->setFrame(pg::Rect{0, 0, is.w * scale, is.h * scale});
    m_scrollView->setZoomScale(1.0);
    m_scrollView->setMinimumZoomScale(1.0);
    // At zoom 1 the picture is already reduced by scale, so dividing by it makes the limit
    // relative to the picture's own pixels: with a factor of 2 and a scale of 0.5 the zoom may
    // reach 4.
    m_scrollView->setMaximumZoomScale(kMaxZoomFactor / scale);
    m_scrollView->setContentOffset(pg::Point{0, 0}, false);
    m_scrollView->addSubview(m_imageView);
    // The content is as large as the fitted picture, without margins; centring is done by the
    // offset alone.
    m_scrollView->setContentSize(pf::Size{m_imageView->frame().w, m_imageView->frame().h});
    centerImageInScrollViewIfNecessary(*m_scrollView);
    if (m_isResampling && ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().dismiss();
    ShellLog::line("viewer: " + shell_text::utf8(lastPathComponent(originalFilename())) + " " +
                   std::to_string(int(is.w)) + "x" + std::to_string(int(is.h)) + " scale " + formatNumber(scale) +
                   " zoom " + formatNumber(kMaxZoomFactor / scale));
}

void ImageViewerController::centerImageInScrollViewIfNecessary(pf::ScrollView& sv)
{
    if (!m_imageView)
        return;
    const pg::Affine t = m_imageView->transform();
    const pg::Rect b = m_imageView->bounds();
    // The size as zoomed, taken from the transform: bounds of 200x100 at zoom 2 give 400x200. In
    // an area of 320x416 the offset y becomes -(416 - 200) / 2 = -108, which pushes the picture
    // down, while x stays unless it is negative.
    const double w = t.a * b.w + t.c * b.h, h = t.b * b.w + t.d * b.h;
    const pg::Rect f = static_cast<pf::View&>(sv).frame();
    const pg::Point now = sv.contentOffset();
    double x = now.x, y = now.y;
    // A side shorter than the view is centred; a side that fills it keeps
    // no centring margin from a wider view (before a turn).
    if (h < f.h)
        y = -(f.h - h) / 2;
    else if (y < 0)
        y = 0;
    if (w < f.w)
        x = -(f.w - w) / 2;
    else if (x < 0)
        x = 0;
    // Small differences are left alone. This also ends the loop through scrollViewDidScroll(),
    // which calls back here: on the second pass the offset is already in place.
    if (std::fabs(x - now.x) > 2 || std::fabs(y - now.y) > 2)
        sv.setContentOffset(pg::Point{x, y}, false);
}

pf::View* ImageViewerController::viewForZoomingInScrollView(pf::ScrollView&)
{
    // Null until the first picture is shown, so there is nothing to zoom before that.
    return m_imageView.get();
}

void ImageViewerController::scrollViewDidScroll(pf::ScrollView& v)
{
    // Zooming and dragging both move the content, so the centring is repeated with every scroll.
    centerImageInScrollViewIfNecessary(v);
}

bool ImageViewerController::touchInViewShouldToggleFullScreen(pf::View& v)
{
    // Narrower than the base: a tap on either bar does not enter full screen, so the buttons can
    // be used without hiding themselves.
    return m_scrollView && (&v == m_scrollView.get() || v.isDescendantOfView(m_scrollView.get()));
}

void ImageViewerController::enterFullScreenMode()
{
    enterFullScreenLayout();
}

void ImageViewerController::leaveFullScreenMode()
{
    // The picture's view takes its new frame before the fade, so only the bars are animated.
    leaveFullScreenLayout(false, "PresentNavBarForImageView");
}

// -- Previous, next and the slide show --------------------------------------------

void ImageViewerController::navigateToPrevImage()
{
    // With false the shell really moves to the file; updateToolbar() passes true merely to ask
    // whether there is one.
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerWantsPrevFileOnlyCheck(*this, false);
}

void ImageViewerController::navigateToNextImage()
{
    // The pending timer is dropped before the shell is asked, so a press and a firing cannot both
    // step on. The reload that follows sets a new one.
    if (m_isSlideShow && m_slideShowTimer)
    {
        m_slideShowTimer->invalidate();
        m_slideShowTimer.reset();
    }
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    const bool more = shell && shell->documentViewerWantsNextFileOnlyCheck(*this, false);
    // The flag is read again after the call because the shell may already have stopped the show
    // through requestForNewFileFailed(); the toggle would then start it anew.
    if (!more && m_isSlideShow)
        startStopSlideShow();
}

void ImageViewerController::startStopSlideShow()
{
    if (!m_isSlideShow)
    {
        // The flag goes first since updateToolbar() reads it: during the show both arrows are off
        // and the middle button stays on to stop it.
        m_isSlideShow = true;
        ShellLog::line("viewer: slideshow on");
        updateToolbar();
        updateSlideShowTimer();
        m_slideShow->setImage(UIImageExtensions::imageNamed("Pause.png", gStowboxResBundle));
        // Full screen may be refused while a progress alert is up; the show then runs with its
        // bars visible.
        if (!inFullScreenMode())
            enterFullScreenMode();
    }
    else
    {
        // Cleared before the toolbar is updated, so the arrows come back wherever the shell has a
        // neighbour.
        m_isSlideShow = false;
        ShellLog::line("viewer: slideshow off");
        if (m_slideShowTimer && m_slideShowTimer->isValid())
            m_slideShowTimer->invalidate();
        m_slideShowTimer.reset();
        updateToolbar();
        m_slideShow->setImage(UIImageExtensions::imageNamed("Play.png", gStowboxResBundle));
        if (inFullScreenMode())
            leaveFullScreenMode();
    }
    // The bar gets its own items once more after the icon has changed, as a copy, so it is not
    // handed the very list it is replacing.
    if (toolbar())
        toolbar()->setItems(std::vector<pf::Ref<pf::BarButtonItem>>(toolbar()->items()));
}

void ImageViewerController::updateSlideShowTimer()
{
    // Ending the old timer first leaves one step pending at most, however often this is called.
    if (m_slideShowTimer)
        m_slideShowTimer->invalidate();
    pf::Weak<ImageViewerController> weak = std::static_pointer_cast<ImageViewerController>(shared_from_this());
    // A single shot: the next wait starts after the next picture is there, so slow loading cannot
    // pile up steps.
    m_slideShowTimer = pf::Timer::scheduled(kSlideShowInterval, false, [weak](pf::Timer&) {
        if (auto self = weak.lock())
            self->navigateToNextImage();
    });
}

void ImageViewerController::updateToolbar()
{
    // The buttons are made in loadView, so before that there is nothing to update.
    if (!m_prev)
        return;
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    const bool prev = !m_isSlideShow && shell && shell->documentViewerWantsPrevFileOnlyCheck(*this, true);
    const bool next = !m_isSlideShow && shell && shell->documentViewerWantsNextFileOnlyCheck(*this, true);
    m_prev->setEnabled(prev);
    m_next->setEnabled(next);
    // At the last file, outside a show, Previous can be on while Next and the slide show are off,
    // as the show only runs forwards.
    m_slideShow->setEnabled(m_isSlideShow || next);
    if (toolbar())
        toolbar()->setItems(std::vector<pf::Ref<pf::BarButtonItem>>(toolbar()->items()));
}

void ImageViewerController::stopSlideShowIfRunning()
{
    // startStopSlideShow() is a toggle, so calling it without this test would start a show.
    if (m_isSlideShow)
        startStopSlideShow();
}

void ImageViewerController::teardownViewer()
{
    // Stopping still uses the toolbar, the view and the shell, so it comes before the base's
    // teardown.
    stopSlideShowIfRunning();
    FullScreenDocumentViewer::teardownViewer();
}

bool ImageViewerController::requestForNewFileFailed()
{
    // With no further file coming, no reload would set the next timer, so the show is ended
    // properly and its bars come back.
    stopSlideShowIfRunning();
    return true;
}

// -- Rotation -----------------------------------------------------------------

void ImageViewerController::didRotateFromInterfaceOrientation(pf::InterfaceOrientation from)
{
    FullScreenDocumentViewer::didRotateFromInterfaceOrientation(from);
    // Without a window there is nothing on screen to arrange.
    if (!isViewLoaded() || !view().window())
        return;
    // The platform turns the viewer's view with the interface (as it turns
    // the window's other root views); the viewer moves its bars and the
    // picture.
    hideNavigationBar();
    // The interface's orientation as the status bar now has it.
    const pf::InterfaceOrientation o = pf::Application::shared().statusBarOrientation();
    // Landscape shows the picture alone and portrait brings the bars back; each branch tests the
    // mode first, so a mode that already fits is not switched again.
    if (o == pf::InterfaceOrientation::LandscapeLeft || o == pf::InterfaceOrientation::LandscapeRight)
    {
        if (!inFullScreenMode())
            enterFullScreenMode();
    }
    else if (inFullScreenMode())
        leaveFullScreenMode();
    // Centred in the view's size after the switch of the full-screen mode,
    // which sets the view's frame.
    pf::View::beginAnimations("AnimateWebViewController", nullptr);
    pf::View::setAnimationDelegate(shared_from_this());
    // The navigation bar, taken out above, returns only after the animation and only if the device
    // is then held in portrait. Being outside the view, it gets the new width from
    // showNavigationBar().
    pf::View::setAnimationDidStopSelector([](pf::Object& d, const std::string&, bool, void*) {
        if (pf::Application::shared().deviceOrientation() == pf::DeviceOrientation::Portrait)
            static_cast<ImageViewerController&>(d).showNavigationBar();
    });
    if (m_scrollView)
        centerImageInScrollViewIfNecessary(*m_scrollView);
    pf::View::commitAnimations();
}

/*
 * Runs the phone's presentation screen on top of PrezmoViewController: it houses the toolbar
 * inside the point view, sets command states from the document and the selection, and opens the
 * toolbox, the insert screen and the slide show's screen chooser. Notifications registered in
 * viewDidLoad, under the single token m_observer, keep the toolbar up to date, and they reach the
 * screen through weak references. Shapes and pictures from the insert screen take their place from
 * insertionCentre, are handed to the base class and then dismiss that screen. Undo, redo and a
 * shake give way to text editing or queued edits, so that they act on the step recorded last.
 */
#include "apps/presentation/gui/screen/rOza_PrezmoViewController.h"

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/gui/filmstrip/FilmstripToolbar.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"
#include "apps/presentation/gui/insert/CommonShapeInfo.h"
#include "apps/presentation/gui/insert/InsertObjectController.h"
#include "apps/presentation/gui/phone/PrezmoToolboxRequests.h"
#include "apps/presentation/gui/phone/rOza_PointView.h"
#include "apps/presentation/gui/phone/rOza_SlideShowViewController.h"
#include "apps/presentation/gui/point/PointView.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "apps/presentation/gui/slideshow/ExternalMonitor.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "platform/runtime/PfFreeMemory.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/controllers/PfTableViewController.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Repeats part of teardownViewer, so that a screen destroyed without it leaves no observer or
// delegate behind. The requests object was built with a plain pointer to this screen and is
// reference-counted, so it may outlive the screen and has to be told to forget it.
rOza_PrezmoViewController::~rOza_PrezmoViewController()
{
    pf::NotificationCenter::defaultCenter().removeObserver(&m_observer);
    if (m_toolbar && m_phoneToolbarHost)
        m_toolbar->resetDelegate();
    if (m_toolboxRequests)
        m_toolboxRequests->forgetScreen();
    // The chooser calls back no screen that is gone.
    if (m_selectSource)
        m_selectSource->setDelegate(nullptr);
}

void rOza_PrezmoViewController::defineViewerClass()
{
    // The factory calls initScreen after make, when a shared reference to the screen already
    // exists, and hands out the screen initialised.
    ViewerClassRegistry::defineClass("rOza_PrezmoViewController", [] {
        pf::Ref<rOza_PrezmoViewController> screen = pf::make<rOza_PrezmoViewController>();
        screen->initScreen();
        return screen;
    });
}

void rOza_PrezmoViewController::loadView()
{
    // The phone's application area below the status bar.
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 460});
    view->setAutoresizesSubviews(true);
    setView(view);
}

pf::Ref<PointView> rOza_PrezmoViewController::createPointView()
{
    return pf::make<rOza_PointView>();
}

// Null when there is no point view yet or when it is of another kind, so the result has to be
// tested before use.
rOza_PointView* rOza_PrezmoViewController::phonePointView() const
{
    return dynamic_cast<rOza_PointView*>(m_pointView.get());
}

void rOza_PrezmoViewController::viewDidLoad()
{
    PrezmoViewController::viewDidLoad();
    // The suite's background picture lies behind the slide at its own size,
    // pinned to the top left corner of the screen's main view; the point
    // view lets it through around the slide. It is as tall as the portrait
    // screen, and grows as wide as the main view when the screen turns, so
    // that it covers the landscape screen too.
    if (pf::View* main = m_pointView ? m_pointView->superview() : nullptr)
        if (pf::ImageRef back = UIImageExtensions::genericZVBackgroundImage())
        {
            pf::Ref<pf::ImageView> backView = pf::ImageView::createWithImage(back);
            backView->setAutoresizingMask(pf::FlexibleWidth);
            // Index 0 puts the picture beneath the views already there. The main view takes over
            // the point view's colour before that colour is cleared; the other way round it would
            // become clear as well.
            main->insertSubviewAtIndex(backView, 0);
            main->setBackgroundColor(m_pointView->backgroundColor());
            m_pointView->setBackgroundColor(pf::Color::clear());
        }
    // The frame may run along either side of the screen: 320 by 20 upright or 20 by 480 turned
    // both give a height of 20.
    const pg::Rect bar = pf::Application::shared().statusBarFrame();
    m_statusBarHeight = std::min(bar.w, bar.h);
    // The toolbar lives in the point view, below the slide, which places
    // it and hides it in landscape.
    if (rOza_PointView* point = phonePointView())
        if (m_toolbar)
        {
            // The point view grows by the toolbar's height because the toolbar moves inside it:
            // 372 points with a 44 point toolbar become 416, and the slide keeps its room. The
            // frame is read again for showToolbar, which therefore gets the grown one.
            const pg::Rect p = point->frame();
            const double h = m_toolbar->frame().h;
            point->setFrame(pg::Rect{p.x, p.y, p.w, p.h + h});
            m_toolbar->removeFromSuperview();
            // It keeps its place when the keyboard shortens the point view:
            // it then lies behind the keyboard.
            m_toolbar->setAutoresizingMask(pf::FlexibleWidth);
            point->addSubview(m_toolbar);
            point->setToolbar(m_toolbar.get());
            point->showToolbar(true, point->frame());
            makePhoneToolbarHost();
        }
    m_toolboxRequests = pf::make<PrezmoToolboxRequests>(this);
    // The observers hop to the main thread, without waiting, before they
    // touch the toolbar: the notifications come from the edit thread too.
    pf::Weak<rOza_PrezmoViewController> weak = std::static_pointer_cast<rOza_PrezmoViewController>(shared_from_this());
    pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
    // Turns a member function into an observer that queues the call on the main run loop. The weak
    // reference is locked inside the queued block, not when the notification arrives, so a screen
    // that goes away in between is skipped.
    auto later = [weak](void (rOza_PrezmoViewController::*fn)()) {
        return [weak, fn](const pf::Notification&) {
            pf::RunLoop::main().perform([weak, fn] {
                if (pf::Ref<rOza_PrezmoViewController> self = weak.lock())
                    ((*self).*fn)();
            });
        };
    };
    nc.addObserver(TextSelectionChangedNotification, nullptr,
                   [weak](const pf::Notification&) {
                       if (pf::Ref<rOza_PrezmoViewController> self = weak.lock())
                           self->textSelectionDidChange();
                   },
                   &m_observer);
    nc.addObserver(ChangeSelectedShapeNotification, nullptr, later(&rOza_PrezmoViewController::selectionDidChanged),
                   &m_observer);
    nc.addObserver(ChangeSelectedSlideNotification, nullptr, later(&rOza_PrezmoViewController::updateToolbarButtons),
                   &m_observer);
    nc.addObserver(ChangeUserInteractionStateNotification, nullptr,
                   [weak](const pf::Notification&) {
                       if (pf::Ref<rOza_PrezmoViewController> self = weak.lock())
                           self->userInteractionStateDidChange();
                   },
                   &m_observer);
    // Not wrapped in "later": the handler needs the notification itself, and it queues its own
    // toolbar update on the main thread.
    nc.addObserver(DocumentIsDirtyNotification, nullptr,
                   [weak](const pf::Notification& n) {
                       if (pf::Ref<rOza_PrezmoViewController> self = weak.lock())
                           self->setDocumentStateInDirty(n);
                   },
                   &m_observer);
    // Gives the commands their first states, before any notification has come.
    updateToolbarButtons();
}

// Cuts the toolbar, the toolbox requests and the notifications loose before the base class takes
// the viewer down, so that none of them calls into a screen half gone. One removeObserver call is
// enough, since the observers above share the token.
void rOza_PrezmoViewController::teardownViewer()
{
    if (m_toolbar)
        m_toolbar->resetToolboxDelegate();
    if (m_toolboxRequests)
        m_toolboxRequests->forgetScreen();
    pf::NotificationCenter::defaultCenter().removeObserver(&m_observer);
    if (m_toolbar)
        m_toolbar->resetDelegate();
    PrezmoViewController::teardownViewer();
}

void rOza_PrezmoViewController::openFileFinished(ZVDocument* document)
{
    PrezmoViewController::openFileFinished(document);
    // The states set in viewDidLoad may date from before the document was loaded, so they are
    // worked out again once the base class has finished opening it.
    updateToolbarButtons();
}

void rOza_PrezmoViewController::addToolbarItems()
{
    // A file that cannot be edited gets the slide show alone.
    const bool edit = fileCanBeEdited();
    // The items are added in the order of this list. With edit false, 1078 alone passes the test
    // below.
    for (uint32_t id : {1066u, 1067u, 1078u, 1060u, 1015u})
        if (edit || id == 1078u)
            m_toolbar->addItemVerticalOrientation(id, false);
}

// Does nothing when there is no command list or the id is unknown to it, so callers may pass ids
// without checking.
void rOza_PrezmoViewController::changeStateCommandControllerForId(uint32_t commandId, int state)
{
    pf::Ref<CommandList> list = CommandList::sharedCommandList();
    if (pf::Ref<CommandController> command = list ? list->getCommandByCommandId(commandId) : nullptr)
        command->setState(state);
}

bool rOza_PrezmoViewController::textableSelectionAvailable() const
{
    ORX::PZ_App::PrezmoShapeController* shape =
        m_controller && m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeController() : nullptr;
    return shape && shape->IsStyledTextable();
}

bool rOza_PrezmoViewController::fillableSelectionAvailable() const
{
    ORX::PZ_App::PrezmoShapeController* shape =
        m_controller && m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeController() : nullptr;
    return shape && shape->IsStyledFillable();
}

// State 1 stands for enabled and 3 for disabled. With slides loaded, no shape selected and nothing
// changed, 1067, 1078 and 1038 get 1, while 1015, 1066 and 1060 get 3. The tests on "loaded" come
// first because they keep m_controller from being used while null. 1060 follows the dirty flag
// alone.
void rOza_PrezmoViewController::updateToolbarButtons()
{
    const bool loaded = documentLoaded() && m_controller;
    const bool slides = loaded && m_controller->GetSlidesCount() > 0;
    auto state = [](bool on) { return on ? 1 : 3; };
    changeStateCommandControllerForId(1015, state(loaded && textableSelectionAvailable()));
    changeStateCommandControllerForId(1066, state(loaded && m_controller->IsShapeSelected()));
    changeStateCommandControllerForId(1067, state(slides));
    changeStateCommandControllerForId(1078, state(slides));
    changeStateCommandControllerForId(1038, state(slides));
    changeStateCommandControllerForId(1060, state(m_isDocumentDirty));
}

void rOza_PrezmoViewController::selectionDidChanged()
{
    // The commands get their new states before the toolbar is told of the selection, so it finds
    // them up to date.
    updateToolbarButtons();
    if (m_toolbar)
        m_toolbar->documentSelectionChanged();
}

void rOza_PrezmoViewController::userInteractionStateDidChange()
{
    // Both toolbars: the filmstrip's "New Slide" too.
    const bool enabled = !isUserInteractionInProgress();
    if (m_toolbar)
        m_toolbar->setUserInteractionEnabled(enabled);
    if (FilmstripView* filmstrip = m_pointView ? m_pointView->filmstripView() : nullptr)
        if (filmstrip->toolbar())
            filmstrip->toolbar()->setUserInteractionEnabled(enabled);
}

void rOza_PrezmoViewController::setDocumentStateInDirty(const pf::Notification& n)
{
    // Once dirty, the flag stays set: "Actions operations" stays enabled.
    if (n.userInfo.kind() == pf::Value::Kind::Dictionary)
    {
        const pf::Value::Dictionary& info = n.userInfo.dictionary();
        auto it = info.find(u"DocumentIsDirtyKey");
        // The kind is checked before the value is read. A missing key, a value of another kind or
        // a plain false leaves the flag as it was.
        if (it != info.end() && (it->second.kind() == pf::Value::Kind::Bool ||
                                 it->second.kind() == pf::Value::Kind::Integer ||
                                 it->second.kind() == pf::Value::Kind::Real))
            if (it->second.toBool())
                m_isDocumentDirty = true;
    }
    // The state is worked out here and copied into the block, so the queued call does not read the
    // flag again.
    const int state = m_isDocumentDirty ? 1 : 3;
    pf::Weak<rOza_PrezmoViewController> weak = std::static_pointer_cast<rOza_PrezmoViewController>(shared_from_this());
    pf::RunLoop::main().perform([weak, state] {
        if (pf::Ref<rOza_PrezmoViewController> self = weak.lock())
            self->changeStateCommandControllerForId(1060, state);
    });
}

bool rOza_PrezmoViewController::responds(const char* selector) const
{
    // Names of the insert screen's and the picker's callbacks that this class answers. They are
    // compared by content, and a name not listed is left to the base class, so a further callback
    // needs its name here as well.
    static const char* const kInsertAnswers[] = {"imagePicker", "insertShapeFillColor", "insertShape:withColor:",
                                                 "insertObjectScreenWillClose", "imagePicker:didFinishPickingImage:"};
    for (const char* name : kInsertAnswers)
        if (std::strcmp(name, selector) == 0)
            return true;
    return PrezmoViewController::responds(selector);
}

bool rOza_PrezmoViewController::shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o)
{
    // Never while a gesture, the insert screen, a modal screen or a sliding
    // toolbox is under way; never upside down.
    const bool free = !pf::Application::shared().isIgnoringInteractionEvents() &&
                      !(m_pointView && m_pointView->zoomingStarted()) && !m_insertObjectController &&
                      !modalViewController() &&
                      !(m_toolbar && (m_toolbar->toolboxIsShowing() || m_toolbar->toolboxIsHiding()));
    if (!free)
    {
        // A question about the orientation already in place is no refusal and is not reported.
        // Held upright with the insert screen open, landscape is reported and gets false, while
        // portrait gets true in silence.
        if (o != interfaceOrientation())
            tellEdit("rotation refused");
        return o == interfaceOrientation();
    }
    if (o == pf::InterfaceOrientation::PortraitUpsideDown)
        tellEdit("rotation refused");
    return o != pf::InterfaceOrientation::PortraitUpsideDown;
}

void rOza_PrezmoViewController::startSlideShow()
{
    // The typing is kept before the chooser covers the screen.
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    if (slide && slide->textEditing())
        m_pointView->finishTextEditing();
    // Without a second screen the show goes straight to screen 0. Otherwise the chooser decides,
    // and its answer comes back through startOnMonitor or cancelModal.
    if (!ExternalMonitor::isAvailable())
    {
        startSlideShowOnScreen(0);
        return;
    }
    // The chooser is made once and kept for later shows; the destructor takes this screen off it
    // as its delegate.
    if (!m_selectSource)
    {
        m_selectSource = pf::make<SelectSourceController>();
        m_selectSource->initWithDelegate(this);
    }
    m_selectSource->start();
}

// The chooser is reused from one show to the next, so its table could still hold the rows of its
// last use. It is reloaded before it is presented.
void rOza_PrezmoViewController::startModal(pf::NavigationController& navigationController)
{
    // The table shows the screens there are now.
    if (m_selectSource && m_selectSource->tableViewController())
        m_selectSource->tableViewController()->tableView().reloadData();
    presentModalViewController(std::static_pointer_cast<pf::ViewController>(navigationController.shared_from_this()),
                               true);
}

void rOza_PrezmoViewController::cancelModal()
{
    dismissModalViewController(true);
}

// A start asked for here may still not happen at once: the base class declines it when there is no
// slide to show, and holds it back until the keyboard has gone while m_keyboardHeight is above 0.
void rOza_PrezmoViewController::startOnMonitor(uint32_t screenIndex)
{
    startSlideShowOnScreen(screenIndex);
}

// The base class makes its show here both when it starts at once and when it starts after the
// keyboard has gone, so either way gets the phone's controller. Both callers have checked
// m_pointView beforehand.
pf::Ref<SlideShowViewController> rOza_PrezmoViewController::createSlideShowController()
{
    pf::Ref<rOza_SlideShowViewController> show = pf::make<rOza_SlideShowViewController>();
    show->initWithViewControllerAndView(this, m_pointView.get());
    return show;
}

void rOza_PrezmoViewController::showShapesToolbox()
{
    // m_insertObjectController doubles as the mark that the insert screen is open: while it is
    // set, a second opening is turned away here and rotation is refused.
    if (m_insertObjectController || !documentLoaded() || !fileCanBeEdited() || slidesCount() < 1)
        return;
    if (m_pointView)
        m_pointView->finishTextEditing();
    auto self = std::static_pointer_cast<rOza_PrezmoViewController>(shared_from_this());
    // The insert controller gets a weak reference. A strong one would form a cycle with
    // m_insertObjectController, and neither object would be freed.
    m_insertObjectController = InsertObjectController::createWithDelegate(pf::Weak<InsertObjectProtocol>(self));
    if (!presentModalViewController(m_insertObjectController->navController(), true))
    {
        // A refused presentation has to clear the mark again, or the insert screen could not be
        // opened any more and rotation would stay blocked.
        m_insertObjectController.reset();
        return;
    }
    tellEdit("insert screen shown");
}

// Clearing the controller is what allows rotation and another opening of the insert screen again.
void rOza_PrezmoViewController::insertObjectScreenWillClose()
{
    m_insertObjectController.reset();
    // With it its picker, its levels and their thumbnails.
    pf::FreeMemory::giveBackSoon();
    tellEdit("insert screen closed");
}

// Prefers the colour chosen earlier and falls back on the default one. The result is empty without
// a document controller.
std::optional<pf::Color> rOza_PrezmoViewController::insertShapeFillColor()
{
    if (!m_controller)
        return std::nullopt;
    if (m_controller->IsFillColorChosen())
        return m_controller->GetRememberedFillColor();
    return m_controller->GetDefaultFillColor();
}

// A place set beforehand serves one insertion: it is copied, cleared and returned, and the next
// call falls back on the centre of the visible slide. Each insertion must therefore ask just once
// and keep the answer. Without a slide view the result is 0, 0.
pg::Point rOza_PrezmoViewController::insertionCentre()
{
    if (m_insertionCentre)
    {
        const pg::Point p = *m_insertionCentre;
        m_insertionCentre.reset();
        return p;
    }
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    return slide ? slide->getScreenCenter() : pg::Point{0, 0};
}

void rOza_PrezmoViewController::insertShapeWithColor(const std::shared_ptr<const CommonShapePickerInfo>& info,
                                                     const std::optional<pf::Color>& colour)
{
    if (!info || !m_controller)
        return;
    // A square of half the slide's smaller side, in the middle of what is
    // shown.
    const pg::Point centre = insertionCentre();
    // The side is worked out in slide units and then mapped to the screen, since the centre is a
    // screen point. A 720 by 540 slide gives a side of 270; shown at half size that is 135, and
    // around a centre of 160, 120 the rectangle starts at 92.5, 52.5.
    const ORX::PZ_App::PzSize slide = m_controller->GetSlideSize();
    const float side = std::min(slide.width, slide.height) / 2;
    const ORX::PZ_App::PzSize screen = m_controller->MapSlideSizeToScreen(ORX::PZ_App::PzSize{side, side});
    const pg::Rect rect{centre.x - screen.width / 2.0, centre.y - screen.height / 2.0, screen.width, screen.height};
    char fill[16] = "none";
    if (colour)
    {
        // As the queued edit converts it: each component times 255, truncated.
        auto channel = [](double v) { return unsigned(std::min(255.0, std::max(0.0, v * 255.0))); };
        // The text is for the report alone; the insertion below gets the colour itself. Clamping
        // keeps each component to two digits, so the buffer cannot overflow: 0.5 becomes 127.5,
        // then 127, written 7F.
        std::snprintf(fill, sizeof fill, "%02X%02X%02X", channel(colour->r), channel(colour->g), channel(colour->b));
    }
    tellEdit("insert shape " + std::to_string(info->shapeType) + " fill " + fill);
    addCommonShape(info, rect, colour);
    if (m_insertObjectController)
        m_insertObjectController->dismiss();
}

pf::Ref<pf::Object> rOza_PrezmoViewController::imagePicker()
{
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    pf::Ref<pf::Object> picker = shell ? shell->documentViewerWantsImagePicker(*this) : nullptr;
    // A picker that lacks the protocol could not be given a delegate, so null is returned for it,
    // just as when there is no shell.
    auto* protocol = dynamic_cast<ZVImagePickerProtocol*>(picker.get());
    if (!protocol)
        return nullptr;
    auto self = std::static_pointer_cast<rOza_PrezmoViewController>(shared_from_this());
    // Held weakly, the delegate reference does not keep this screen alive for as long as the
    // picker exists.
    protocol->setDelegate(pf::Weak<ZVImagePickerDelegate>(self));
    return picker;
}

// -- The toolbox ----------------------------------------------------------------------------

void rOza_PrezmoViewController::showToolbox()
{
    // Nothing opens during a rotation or when toolbox mode is already on, so a repeated request
    // does not build a second set of pages.
    if (rotationInProgress() || !m_toolbar || !m_toolboxRequests || m_toolbar->isToolboxMode())
        return;
    PrezmoToolboxRequests* r = m_toolboxRequests.get();
    std::vector<pf::Ref<pf::View>> pages;
    pages.push_back(ToolboxFontPage::create(r));
    // The inner shared pointer shares ownership with m_toolboxRequests but points at its protocol
    // part. The weak reference made from it therefore stays valid for as long as the requests
    // object lives, not just for this statement.
    pages.push_back(ToolboxParagraphPage::create(
        pf::Weak<ToolboxParagraphProtocol>(std::shared_ptr<ToolboxParagraphProtocol>(m_toolboxRequests, r)), false));
    pages.push_back(ToolboxShapePage::create(r));
    pages.push_back(ToolboxArrangementPage::create(
        pf::Weak<ToolboxArrangementProtocol>(std::shared_ptr<ToolboxArrangementProtocol>(m_toolboxRequests, r))));
    m_toolbar->showToolboxWithItems(pages, r);
    tellEdit("toolbox shown");
}

// Also true while the toolbox is reported as showing, without waiting for toolbox mode itself.
bool rOza_PrezmoViewController::isShapeFormattingMode() const
{
    return m_toolbar && (m_toolbar->toolboxIsShowing() || m_toolbar->isToolboxMode());
}

// The common way out for a shake, Escape and the back button. Each part is checked first, so it
// may be called with nothing open.
void rOza_PrezmoViewController::closeToolboxMenusAndEditing()
{
    if (m_toolbar && m_toolbar->isToolboxMode())
        m_toolbar->hideToolbox(false);
    if (m_toolbar)
        m_toolbar->closeMenus();
    if (m_pointView)
        m_pointView->finishTextEditing();
    hideDoneButton();
}

void rOza_PrezmoViewController::motionEnded(pf::MotionType motion, pf::Event* event)
{
    if (motion == pf::MotionType::Shake)
    {
        // Several shakes during one edit leave a single one held, and the first alone is reported.
        // overlayViewDidDismissFinished plays it back.
        if (operationProgressView() || queuedOperations() > 0)
        {
            // A queued edit runs: the shake waits behind it, so that its
            // undo offers the step that edit records.
            if (!m_shakeHeld)
                tellEdit("shake held until the edit ends");
            m_shakeHeld = true;
            return;
        }
        // Typing still under way is ended before the base class handles the shake.
        closeToolboxMenusAndEditing();
    }
    PrezmoViewController::motionEnded(motion, event);
}

void rOza_PrezmoViewController::overlayViewDidDismissFinished(OverlayView& overlay, bool finished)
{
    PrezmoViewController::overlayViewDidDismissFinished(overlay, finished);
    // Checked after the base class has done its part, which may change what is queued. With
    // another edit waiting the shake stays held until a later dismissal finds the queue empty, and
    // a destroyed viewer gets none.
    if (!m_shakeHeld || operationProgressView() || queuedOperations() > 0 || viewerDestroyed())
        return;
    // Cleared before the replay, because motionEnded may set it again if it finds an edit running;
    // clearing it afterwards would lose that shake.
    m_shakeHeld = false;
    tellEdit("held shake");
    motionEnded(pf::MotionType::Shake, nullptr);
}

bool rOza_PrezmoViewController::performKeyCommand(const std::string& key, unsigned modifiers)
{
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    // Escape is taken here just while text is being edited and no modifier is down; otherwise the
    // base class gets the key.
    if (key == "Escape" && modifiers == 0 && slide && slide->textEditing())
    {
        closeToolboxMenusAndEditing();
        return true;
    }
    return PrezmoViewController::performKeyCommand(key, modifiers);
}

bool rOza_PrezmoViewController::navigationBarShouldPopItem()
{
    // Runs before the base class decides on going back, so that text still being typed has been
    // finished by then.
    closeToolboxMenusAndEditing();
    return PrezmoViewController::navigationBarShouldPopItem();
}

// Returns true when text editing was open: it has then been ended and the named operation queued
// again behind its commit. When that operation runs, editing is over, the result is false and the
// base class does the work.
bool rOza_PrezmoViewController::requeueBehindTextEditing(const char* name)
{
    bool requeued = false;
    // The caller waits until the block has run, which is why it may write to a local variable by
    // reference. The main thread must not be waiting for the calling thread at that moment, or
    // neither would go on.
    pf::RunLoop::main().performAndWait([this, name, &requeued] {
        SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
        if (!slide || !slide->textEditing())
            return;
        // The work lock is held on the queue thread, so the editing's commit
        // is queued: the undo or redo goes behind it.
        m_pointView->finishTextEditing();
        hideDoneButton();
        withSenderStartOperationByName(name);
        requeued = true;
    });
    return requeued;
}

void rOza_PrezmoViewController::undo()
{
    // When the operation has been queued again this run does nothing more; undoing here as well
    // would take back two steps instead of one.
    if (!requeueBehindTextEditing("undo"))
        PrezmoViewController::undo();
}

void rOza_PrezmoViewController::redo()
{
    if (!requeueBehindTextEditing("redo"))
        PrezmoViewController::redo();
}

// -- "Done" ---------------------------------------------------------------------------------

namespace {

// Chooses between the two forms of the "Done" button: an item in the navigation bar upright, a
// button laid over the slide in landscape.
bool phoneScreenLandscape()
{
    const pf::InterfaceOrientation o = pf::Application::shared().statusBarOrientation();
    return o == pf::InterfaceOrientation::LandscapeLeft || o == pf::InterfaceOrientation::LandscapeRight;
}

} // namespace

bool rOza_PrezmoViewController::doneButtonShown() const
{
    if (m_keyboardDoneButton)
        return true;
    pf::NavigationItem* top = m_navigationBar ? m_navigationBar->topItem() : nullptr;
    // m_doneButton is tested for null first: before it is made, a bar without a right button would
    // compare equal to it, null against null, and count as showing it.
    return top && m_doneButton && top->rightBarButtonItem() == m_doneButton;
}

void rOza_PrezmoViewController::showDoneButton()
{
    pf::Ref<pf::Object> self = shared_from_this();
    if (!phoneScreenLandscape())
    {
        // Made once and used again, since doneButtonShown and hideDoneButton recognise it by
        // identity.
        if (!m_doneButton)
            m_doneButton = pf::make<pf::BarButtonItem>(
                PrezmoLocalizedString(u"Done"), pf::BarButtonItem::Style::Done, self,
                [](pf::Object& target, pf::BarButtonItem&) {
                    static_cast<rOza_PrezmoViewController&>(target).onActionDone();
                });
        if (pf::NavigationItem* top = m_navigationBar ? m_navigationBar->topItem() : nullptr)
        {
            top->setRightBarButtonItem(m_doneButton, true);
            // The bar makes its buttons anew for its items.
            const std::vector<pf::Ref<pf::NavigationItem>> items = m_navigationBar->items();
            m_navigationBar->setItems(items, false);
        }
        return;
    }
    if (m_keyboardDoneButton || !m_pointView)
        return;
    // Over the slide's top right corner, as wide as its title needs.
    const std::u16string title = PrezmoLocalizedString(u"Done");
    const pf::Font font = pf::Font::boldSystemFontOfSize(14);
    // The title's width plus 26 points of margin, cut to whole points: a title 34.6 wide gives
    // 60.6, so 60.
    const double width = std::trunc(pf::TextDrawing::measure(title, font, 1000, pf::LineBreakMode::Clip, 1).w + 26);
    const pf::ImageRef picture =
        gPrezmoViewerBundle ? UIImageExtensions::imageNamed("DoneButton.png", gPrezmoViewerBundle) : nullptr;
    // The button is as high as its picture, so the picture is stretched in width alone. Without
    // the bundle or the picture it is 30 high and has no background.
    const double height = picture ? picture->size().h : 30;
    const pg::Rect p = m_pointView->frame();
    m_keyboardDoneButton = pf::Button::buttonWithType(pf::Button::Type::Custom);
    // Placed in the coordinates of the point view's superview, which it joins below. With the
    // point view at 0 and 480 wide, a button 60 wide starts at 411, which leaves 9 points to the
    // right edge.
    m_keyboardDoneButton->setFrame(pg::Rect{p.x + p.w - width - 9, p.y + 4, width, height});
    if (picture)
        m_keyboardDoneButton->setBackgroundImage(picture->stretchableImage(5, 0), pf::ControlStateNormal);
    m_keyboardDoneButton->setTitle(title, pf::ControlStateNormal);
    m_keyboardDoneButton->setTitleColor(pf::Color{1, 1, 1, 1}, pf::ControlStateNormal);
    m_keyboardDoneButton->titleLabel().setFont(font);
    m_keyboardDoneButton->titleLabel().setShadowColor(pf::Color{0, 0, 0, 0.5f});
    m_keyboardDoneButton->titleLabel().setShadowOffset(pf::Size{0, -1});
    m_keyboardDoneButton->addTarget(
        self, "onActionDone",
        [](pf::Object& target, pf::Control&, pf::Event*) {
            static_cast<rOza_PrezmoViewController&>(target).onActionDone();
        },
        pf::ControlEventTouchUpInside);
    if (m_pointView->superview())
        m_pointView->superview()->addSubview(m_keyboardDoneButton);
}

// Takes away both forms whatever the orientation is now, so a button shown before a turn goes too.
// A right button other than m_doneButton stays in the bar.
void rOza_PrezmoViewController::hideDoneButton()
{
    if (pf::NavigationItem* top = m_navigationBar ? m_navigationBar->topItem() : nullptr)
        if (top->rightBarButtonItem() && top->rightBarButtonItem() == m_doneButton)
        {
            top->setRightBarButtonItem(nullptr, true);
            // The bar makes its buttons anew for its items.
            const std::vector<pf::Ref<pf::NavigationItem>> items = m_navigationBar->items();
            m_navigationBar->setItems(items, false);
        }
    if (m_keyboardDoneButton)
    {
        // This form is dropped, not kept, because its place depends on the point view's frame;
        // showDoneButton measures it afresh.
        m_keyboardDoneButton->removeFromSuperview();
        m_keyboardDoneButton.reset();
    }
}

void rOza_PrezmoViewController::onActionDone()
{
    // A tap is ignored while a gesture runs or the slide view is being transformed, so neither is
    // cut short.
    if (isUserInteractionInProgress() || (m_pointView && m_pointView->isSlideViewTransforming()))
        return;
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    // In toolbox mode the tap is used up here. It closes a full-size item first; with none open
    // and no text being edited, it hides the toolbox.
    if (m_toolbar && m_toolbar->isToolboxMode())
    {
        if (m_toolbar->isFullSizeItemDisplayed())
            m_toolbar->exitFullSizeMode();
        else if (!(slide && slide->textEditing()))
        {
            hideDoneButton();
            m_toolbar->hideToolbox();
        }
        return;
    }
    // Upright, the tap puts the keyboard away and leaves the editing open. In landscape this
    // branch is passed by, and the same tap ends the editing below.
    if (textInputActive() && !phoneScreenLandscape())
    {
        // The keyboard goes; the caret and the editing stay.
        if (slide && slide->editView() && slide->editView()->isFirstResponder())
            slide->editView()->resignFirstResponder();
        tellEdit("keyboard hidden, editing kept");
        hideDoneButton();
        return;
    }
    if (m_pointView)
        m_pointView->finishTextEditing();
    hideDoneButton();
}

void rOza_PrezmoViewController::imagePickerDidFinishPickingImage(ZVImagePickerProtocol&, const pf::ImageRef& image)
{
    // An image without a bitmap is dropped before anything changes: the insert screen stays open
    // and a place set for the insertion is not used up.
    if (!image || !image->bitmap())
        return;
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    if (slide)
        slide->redraw();
    const pg::Point centre = insertionCentre();
    // The PNG the model keeps stays bounded: a large photo is scaled down
    // first (upright, its proportions kept).
    pf::ImageRef picture = image;
    // Either side over the limit is enough to have the picture scaled. One within the limit on
    // both sides goes on untouched.
    const pg::Image& bitmap = *image->bitmap();
    if (bitmap.width() > kMaxInsertedImageSide || bitmap.height() > kMaxInsertedImageSide)
        picture = UIImageExtensions::straightenAndScale(image, kMaxInsertedImageSide);
    // Scaling may yield no picture; nothing is added then, but the insert screen is still
    // dismissed below.
    if (picture)
    {
        tellEdit("insert picture " + std::to_string(picture->bitmap()->width()) + "x" +
                 std::to_string(picture->bitmap()->height()));
        applyAddImageInPoint(picture, centre);
    }
    if (m_insertObjectController)
        m_insertObjectController->dismiss();
}

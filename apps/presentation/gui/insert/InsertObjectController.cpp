/*
 * Assembles the insert screen and keeps its two pages, title control and Cancel button together.
 * createWithDelegate builds everything and shows the shapes page; later a change of segment swaps
 * the navigation controller's page, and its callbacks put the shared bar items on whichever page
 * appears. Every way of closing ends in dismiss.
 */
#include "apps/presentation/gui/insert/InsertObjectController.h"

#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/gui/insert/CommonShapesController.h"
#include "apps/shell/imagepicker/ImagePicker.h"
#include "platform/controls/PfBars.h"

pf::Ref<InsertObjectController> InsertObjectController::createWithDelegate(
    const pf::Weak<InsertObjectProtocol>& delegate)
{
    // Made before its parts, because the navigation delegate, the Cancel button and the segmented
    // control all need a reference to it.
    pf::Ref<InsertObjectController> c = pf::make<InsertObjectController>();
    c->m_insertDelegate = delegate;
    pf::Ref<InsertObjectProtocol> d = delegate.lock();
    if (d && d->responds("imagePicker"))
    {
        c->m_imagePicker = d->imagePicker();
        // A plain pointer into the object m_imagePicker owns, so it is valid only as long as that
        // reference is kept. An object of another type is dropped, and the screen then behaves as
        // if no picker was given.
        c->m_imagePickerProtocol = dynamic_cast<ZVImagePickerProtocol*>(c->m_imagePicker.get());
        if (c->m_imagePickerProtocol)
            c->m_imagesController = c->m_imagePickerProtocol->controller();
        else
            c->m_imagePicker.reset();
    }
    c->m_shapesController = pf::make<CommonShapesController>(delegate);
    c->m_navController = pf::make<pf::NavigationController>(nullptr);
    c->m_navController->setDelegate(pf::Weak<pf::NavigationControllerDelegate>(c));
    c->m_navController->navigationBar().setTintColor(pf::Color::white(0.325));

    c->m_cancelBarItem = pf::make<pf::BarButtonItem>(PrezmoLocalizedString(u"Cancel"), pf::BarButtonItem::Style::Bordered,
                                                    c, [](pf::Object& target, pf::BarButtonItem&) {
                                                        static_cast<InsertObjectController&>(target).onActionCancel();
                                                    });
    c->m_pageSelectControl = pf::make<pf::SegmentedControl>(
        std::vector<std::u16string>{PrezmoLocalizedString(u"Shapes"), PrezmoLocalizedString(u"Images")});
    c->m_pageSelectControl->setSegmentedControlStyle(pf::SegmentedControl::Style::Bar);
    c->m_pageSelectControl->setFrame(pg::Rect{0, 0, 180, c->m_pageSelectControl->controlHeight()});
    // Without a picker there is no images page to choose.
    c->m_pageSelectControl->setEnabledForSegmentAtIndex(c->m_imagesController != nullptr, 1);
    c->m_pageSelectControl->setSelectedSegmentIndex(0);
    // Called directly because the handler is attached only below; this installs the first page.
    c->selectedPageChanged();
    c->m_pageSelectControl->addTarget(c, "selectedPageChanged",
                                      [](pf::Object& target, pf::Control&, pf::Event*) {
                                          static_cast<InsertObjectController&>(target).selectedPageChanged();
                                      },
                                      pf::ControlEventValueChanged);
    return c;
}

// Covers a screen released without dismiss: others may still hold the navigation controller
// through navController.
InsertObjectController::~InsertObjectController()
{
    if (m_navController)
        m_navController->setDelegate(pf::Weak<pf::NavigationControllerDelegate>());
}

void InsertObjectController::selectedPageChanged()
{
    pf::Ref<pf::ViewController> page;
    switch (m_pageSelectControl->selectedSegmentIndex())
    {
    case 0: page = m_shapesController; break;
    case 1: page = m_imagesController; break;
    default: break;
    }
    // Segment 1 without a picker, or no selection, leaves the page already shown in place.
    if (!page)
        return;
    m_navController->setViewControllers({page}, false);
    installItems(*page, true);
}

void InsertObjectController::installItems(pf::ViewController& page, bool withTitle)
{
    pf::NavigationItem& item = page.navigationItem();
    item.setRightBarButtonItem(m_cancelBarItem, false);
    // Only the two main pages get the segmented control; a page pushed on top of them gets Cancel
    // but keeps its own title.
    if (withTitle && (&page == m_shapesController.get() || &page == m_imagesController.get()))
        item.setTitleView(m_pageSelectControl);
    m_navController->itemsChanged();
}

void InsertObjectController::navigationControllerWillShowViewControllerAnimated(pf::NavigationController&,
                                                                                pf::ViewController& c, bool)
{
    // Cancel is there before the page appears, while the title control, one view shared by both
    // pages, is moved once the page has been shown.
    c.navigationItem().setRightBarButtonItem(m_cancelBarItem, false);
}

void InsertObjectController::navigationControllerDidShowViewControllerAnimated(pf::NavigationController&,
                                                                               pf::ViewController& c, bool)
{
    installItems(c, true);
}

void InsertObjectController::onActionCancel()
{
    dismiss();
}

void InsertObjectController::dismiss()
{
    if (m_dismissed)
        return;
    // Set before the opener is told, so a dismiss called from within insertObjectScreenWillClose
    // returns at once.
    m_dismissed = true;
    // Kept alive through the opener's release below.
    pf::Ref<pf::Object> self = shared_from_this();
    // Cut off first, so that closing brings no more page callbacks to this object.
    m_navController->setDelegate(pf::Weak<pf::NavigationControllerDelegate>());
    m_navController->dismissModalViewController(true);
    pf::Ref<InsertObjectProtocol> d = m_insertDelegate.lock();
    if (d && d->responds("insertObjectScreenWillClose"))
        d->insertObjectScreenWillClose();
}

#pragma once
// The insert screen: a modal navigation screen whose title is a segmented
// control choosing between the "Shapes" page (the grid of common shapes)
// and the "Images" page (the picker the opener supplies; the segment is
// disabled without one), with "Cancel" on the right. The opener presents
// navController, hears insertObjectScreenWillClose once when the screen
// closes, and calls dismiss itself after an insertion.
#include "apps/presentation/gui/insert/InsertObjectProtocol.h"
#include "platform/controllers/PfNavigationController.h"

namespace pf {
class BarButtonItem;
class SegmentedControl;
} // namespace pf
class CommonShapesController;
class ZVImagePickerProtocol;

class InsertObjectController : public pf::Object, public pf::NavigationControllerDelegate
{
public:
    static pf::Ref<InsertObjectController> createWithDelegate(const pf::Weak<InsertObjectProtocol>& delegate);
    ~InsertObjectController() override;

    const pf::Ref<pf::NavigationController>& navController() const { return m_navController; }
    CommonShapesController* shapesController() const { return m_shapesController.get(); }
    pf::ViewController* imagesController() const { return m_imagesController.get(); }
    ZVImagePickerProtocol* imagePicker() const { return m_imagePickerProtocol; }
    pf::SegmentedControl& pageSelectControl() const { return *m_pageSelectControl; }
    pf::BarButtonItem& cancelBarItem() const { return *m_cancelBarItem; }

    // 0: the shapes page, 1: the images page (when there is one), as the
    // navigation controller's only page, not animated.
    void selectedPageChanged();
    void onActionCancel();
    // Closes the screen (animated) and tells the opener, once.
    void dismiss();

    void navigationControllerWillShowViewControllerAnimated(pf::NavigationController& n, pf::ViewController& c,
                                                            bool animated) override;
    void navigationControllerDidShowViewControllerAnimated(pf::NavigationController& n, pf::ViewController& c,
                                                           bool animated) override;

private:
    void installItems(pf::ViewController& page, bool withTitle);
    pf::Weak<InsertObjectProtocol> m_insertDelegate;
    pf::Ref<pf::NavigationController> m_navController;
    pf::Ref<pf::BarButtonItem> m_cancelBarItem;
    pf::Ref<pf::SegmentedControl> m_pageSelectControl;
    pf::Ref<pf::Object> m_imagePicker;
    ZVImagePickerProtocol* m_imagePickerProtocol = nullptr;
    pf::Ref<pf::ViewController> m_imagesController;
    pf::Ref<CommonShapesController> m_shapesController;
    bool m_dismissed = false;
};

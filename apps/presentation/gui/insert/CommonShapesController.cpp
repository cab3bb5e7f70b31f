/*
 * Builds the shapes page when its view loads: a scroll view, the grid inside it and one thumbnail
 * per common shape. The grid gets the same weak opener as the page, so taps go from thumbnail to
 * grid to opener without passing through here.
 */
#include "apps/presentation/gui/insert/CommonShapesController.h"

#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/gui/insert/CommonShapeInfo.h"
#include "apps/presentation/gui/insert/CommonShapeView.h"
#include "apps/presentation/gui/insert/CommonShapesMainView.h"
#include "platform/controls/PfScrollView.h"

CommonShapesController::CommonShapesController(const pf::Weak<InsertObjectProtocol>& delegate)
    : m_insertDelegate(delegate)
{
    setTitle(PrezmoLocalizedString(u"Shapes"));
}

CommonShapesController::~CommonShapesController()
{
    removeSubviews();
    if (m_mainView)
        m_mainView->removeFromSuperview();
}

void CommonShapesController::loadView()
{
    pf::ViewController::loadView();
    m_mainScrollView = pf::make<pf::ScrollView>();
    m_mainScrollView->setAlwaysBounceVertical(true);
    m_mainScrollView->setBounces(true);
    m_mainScrollView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_mainScrollView->setBackgroundColor(pf::Color::white(0.961));
    m_mainView = pf::make<CommonShapesMainView>(pg::Rect{0, 0, 0, 0}, m_insertDelegate);
    m_mainView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_mainView->setBackgroundColor(pf::Color::clear());
    m_mainScrollView->addSubview(m_mainView);
    setView(m_mainScrollView);
    // Needs the grid made above, since thumbnails are added to it without a check. Each call adds
    // another full set.
    setupSubviews();
}

void CommonShapesController::setupSubviews()
{
    // White stays if the opener is gone or does not respond. An opener that responds with no
    // colour replaces it with none, which the thumbnails draw black.
    std::optional<pf::Color> colour = pf::Color::white(1);
    pf::Ref<InsertObjectProtocol> d = m_insertDelegate.lock();
    if (d && d->responds("insertShapeFillColor"))
        colour = d->insertShapeFillColor();
    for (const std::shared_ptr<CommonShapePickerInfo>& info : CommonShapePickerInfo::commonShapes())
    {
        pf::Ref<CommonShapeView> thumbnail = CommonShapeView::createWithShapeInfo(info);
        thumbnail->setShapeColor(colour);
        thumbnail->setMainView(m_mainView);
        m_mainView->addSubview(thumbnail);
    }
}

void CommonShapesController::removeSubviews()
{
    // There is no grid if the page is destroyed before its view was loaded.
    if (!m_mainView)
        return;
    // A copy of the list, because removeFromSuperview takes entries out of the grid's own while
    // the loop runs.
    const std::vector<pf::Ref<pf::View>> thumbnails = m_mainView->subviews();
    for (const pf::Ref<pf::View>& v : thumbnails)
    {
        if (auto* thumbnail = dynamic_cast<CommonShapeView*>(v.get()))
            thumbnail->setMainView(nullptr);
        v->removeFromSuperview();
    }
}

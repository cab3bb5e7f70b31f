#pragma once
// The insert screen's "Shapes" page: a scroll view holding the grid of the
// 19 common shapes, drawn in the opener's fill colour (read once, when the
// page's view loads).
#include "apps/presentation/gui/insert/InsertObjectProtocol.h"
#include "platform/controllers/PfViewController.h"

namespace pf {
class ScrollView;
}
class CommonShapesMainView;

class CommonShapesController : public pf::ViewController
{
public:
    explicit CommonShapesController(const pf::Weak<InsertObjectProtocol>& delegate);
    ~CommonShapesController() override;
    const char* className() const override { return "CommonShapesController"; }

    void loadView() override;
    void setupSubviews();
    void removeSubviews();
    pf::ScrollView* mainScrollView() const { return m_mainScrollView.get(); }
    CommonShapesMainView* mainView() const { return m_mainView.get(); }

private:
    pf::Weak<InsertObjectProtocol> m_insertDelegate;
    pf::Ref<pf::ScrollView> m_mainScrollView;
    pf::Ref<CommonShapesMainView> m_mainView;
};

#pragma once
// The chooser of the screen a slide show runs on: a grouped table of the
// device's screens ("Main Screen", then the external ones) inside its own
// navigation controller with a Cancel button. Its delegate presents it and
// starts the show on the chosen screen's index.
#include "platform/controls/PfTableView.h"
#include "platform/runtime/PfObject.h"

#include <cstdint>

namespace pf {
class NavigationController;
class TableViewController;
} // namespace pf

class SelectSourceControllerProtocol
{
public:
    virtual ~SelectSourceControllerProtocol() = default;
    virtual void startModal(pf::NavigationController& navigationController) = 0;
    virtual void cancelModal() = 0;
    virtual void startOnMonitor(uint32_t screenIndex) = 0;
};

class SelectSourceController : public pf::Object, public pf::TableViewDataSource, public pf::TableViewDelegate
{
public:
    SelectSourceController();
    ~SelectSourceController() override;
    // Once the object is whole (the table holds it weakly).
    void initWithDelegate(SelectSourceControllerProtocol* delegate);

    pf::NavigationController* navigationController() const { return m_navigationController.get(); }
    pf::TableViewController* tableViewController() const { return m_tableViewController.get(); }
    SelectSourceControllerProtocol* delegate() const { return m_delegate; }
    void setDelegate(SelectSourceControllerProtocol* delegate) { m_delegate = delegate; }

    void start();
    void cancel();

    int numberOfSectionsInTableView(pf::TableView& t) override;
    int tableViewNumberOfRowsInSection(pf::TableView& t, int section) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    int tableViewSectionForSectionIndexTitleAtIndex(pf::TableView& t, const std::u16string& title, int index);
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    // A row's text for a table of n screens; empty for no such row.
    static std::u16string rowTitle(int row, int count);

private:
    pf::Ref<pf::NavigationController> m_navigationController;
    pf::Ref<pf::TableViewController> m_tableViewController;
    SelectSourceControllerProtocol* m_delegate = nullptr;
};

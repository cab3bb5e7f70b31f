#pragma once
#include <string>
#include <vector>

#include "apps/shell/browser/FileListProtocols.h"
#include "apps/shell/models/DocumentSourceList.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfTableView.h"

class RepositoriesManager;
class RemoteRepositoriesManager;

// A grouped table of the document sources by category (the layout
// "DocumentSources"): choosing a source asks its repository for the root
// folder at once and hands it to the navigation delegate, or tells that
// the account was not recognized ("Validation failed"). The list is made
// when the view loads, over the shared repositories manager. Main thread.
class DocumentSourcesBaseController : public pf::ViewController,
                                      public pf::TableViewDataSource,
                                      public pf::TableViewDelegate
{
public:
    DocumentSourcesBaseController();
    ~DocumentSourcesBaseController() override;
    const char* className() const override { return "DocumentSourcesBaseController"; }

    static const std::vector<std::string>& categoryDisplayOrder() { return documentSourceCategoryDisplayOrder(); }

    void loadView() override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override;

    pf::TableView& tableView();
    // Not owned; told to open what is chosen.
    void setNavigationDelegate(NavigationDelegate* delegate) { m_navigationDelegate = delegate; }
    NavigationDelegate* navigationDelegate() const { return m_navigationDelegate; }
    RepositoriesManager* repositoriesManager() const { return m_repositoriesManager; }
    RemoteRepositoriesManager* remoteRepositoriesManager() const { return m_remoteRepositoriesManager; }
    DocumentSourceList* documentSourceList() const { return m_documentSourceList.get(); }
    virtual void setDocumentSourceList(const pf::Ref<DocumentSourceList>& list);

    // The categories present, in display order.
    std::vector<std::string> categoriesInUse() const;
    // Unknown past the categories in use.
    std::string categoryInSection(int section) const;
    // None for a row past its category's sources.
    virtual pf::Ref<DocumentSource> listItemAtIndexPath(const pf::IndexPath& path) const;
    // kNotFound for a category not in use.
    int sectionWithFileSourceCategory(const std::string& category) const;
    // Stops hearing the list and shows it again as it is.
    virtual void refreshDocumentSourceListing(pf::Object* sender);

    int numberOfSectionsInTableView(pf::TableView& t) override;
    int tableViewNumberOfRowsInSection(pf::TableView& t, int section) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    double tableViewHeightForHeaderInSection(pf::TableView& t, int s) override;
    double tableViewHeightForFooterInSection(pf::TableView& t, int s) override;
    pf::Ref<pf::View> tableViewViewForHeaderInSection(pf::TableView& t, int s) override;
    pf::Ref<pf::View> tableViewViewForFooterInSection(pf::TableView& t, int s) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

protected:
    // A document source cell for the row's source (reused when one waits).
    pf::Ref<pf::TableViewCell> sourceCell(pf::TableView& t, const pf::Ref<DocumentSource>& source);
    // A plain cell with the source's name and icon.
    pf::Ref<pf::TableViewCell> plainCell(pf::TableView& t, const pf::Ref<DocumentSource>& source,
                                         const char* reuseIdentifier);
    // Ends the screen's notification observations (none in the base).
    virtual void stopObservingList() {}

private:
    pf::Ref<pf::TableView> m_table;
    RepositoriesManager* m_repositoriesManager = nullptr;
    RemoteRepositoriesManager* m_remoteRepositoriesManager = nullptr;
    pf::Ref<DocumentSourceList> m_documentSourceList;
    NavigationDelegate* m_navigationDelegate = nullptr;
    pf::Ref<pf::View> m_alert;
};

// Localized text of the file manager's bundle.
std::u16string documentSourcesText(const char16_t* key);

#pragma once
#include <vector>

#include "apps/shell/models/RepositoriesArray.h"
#include "platform/controllers/PfTableViewController.h"

class DocumentSource;
class RVRepository;

// Told which source of pictures the user chose.
class ImagePickerRootViewControllerDelegate
{
public:
    virtual ~ImagePickerRootViewControllerDelegate() = default;
    virtual void imagePickerRootViewControllerSelectedSystemImages() {}
    virtual void imagePickerRootViewControllerSelectedRepository(RVRepository& repository) { (void)repository; }
};

// A list of picture sources for a host that wants one apart from the
// picker: an optional "Photo Albums" entry, then one row per repository of
// the array, kept in step with the array's changes. The array must outlive
// the screen. Main thread.
class ImagePickerRootViewController : public pf::TableViewController, private RepositoriesArrayObserver
{
public:
    static constexpr double kIconSize = 48;
    static pf::Ref<ImagePickerRootViewController> initWithRepositoriesArray(RepositoriesArray& repositories,
                                                                            bool showItemForSystemImages);
    ImagePickerRootViewController(RepositoriesArray& repositories, bool showItemForSystemImages);
    ~ImagePickerRootViewController() override;
    const char* className() const override { return "ImagePickerRootViewController"; }

    void setDelegate(const pf::Weak<ImagePickerRootViewControllerDelegate>& d) { m_delegate = d; }
    const std::vector<pf::Ref<DocumentSource>>& documentSources() const { return m_documentSources; }
    const pf::Ref<DocumentSource>& systemSource() const { return m_systemSource; }
    void selectDocumentSourceWithRepository(const RVRepository* repository);
    void resetSelection(bool animated);

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation) override { return true; }
    int tableViewNumberOfRowsInSection(pf::TableView& t, int section) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

private:
    void repositoriesArrayAddedRepository(RepositoriesArray& array, RVRepository& repository, size_t index) override;
    void repositoriesArrayRemovedRepository(RepositoriesArray& array, RVRepository& repository, size_t index) override;
    void repositoriesArrayMovedRepository(RepositoriesArray& array, RVRepository& repository, size_t fromIndex,
                                          size_t toIndex) override;
    // The row of an index of the array.
    int rowOf(size_t index) const { return int(index) + (m_systemSource ? 1 : 0); }

    RepositoriesArray& m_repositoriesArray;
    bool m_showSystemRootImages;
    bool m_observing = false;
    std::vector<pf::Ref<DocumentSource>> m_documentSources;
    pf::Ref<DocumentSource> m_systemSource;
    pf::Weak<ImagePickerRootViewControllerDelegate> m_delegate;
};

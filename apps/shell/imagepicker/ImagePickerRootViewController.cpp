/*
 * Lists the repositories in a table, with an optional first row for the photo albums, and hands a
 * tapped row to the delegate. viewDidLoad builds m_documentSources, which has one source per row,
 * and then registers with the array. From then on the added, removed and moved calls change the
 * vector and the table together. Indexes of the array go through rowOf before they are used as
 * rows, and the two must stay in step for a tap to reach the right repository.
 */
#include "apps/shell/imagepicker/ImagePickerRootViewController.h"

#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/browser/DocumentSourceTableCell.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/imagepicker/ImagePickerItem.h"
#include "apps/shell/models/DocumentSource.h"
#include "platform/controls/PfImageView.h"
#include "platform/store/PfBundle.h"

pf::Ref<ImagePickerRootViewController>
ImagePickerRootViewController::initWithRepositoriesArray(RepositoriesArray& repositories, bool showItemForSystemImages)
{
    return pf::make<ImagePickerRootViewController>(repositories, showItemForSystemImages);
}

// The array is kept by reference and not owned. Once the view has loaded it must outlive the
// controller, whose destructor unregisters from it.
ImagePickerRootViewController::ImagePickerRootViewController(RepositoriesArray& repositories,
                                                             bool showItemForSystemImages)
    : pf::TableViewController(pf::TableView::Style::Plain), m_repositoriesArray(repositories),
      m_showSystemRootImages(showItemForSystemImages)
{
}

ImagePickerRootViewController::~ImagePickerRootViewController()
{
    // Set only by viewDidLoad: a controller whose view never loaded has no registration to drop.
    if (m_observing)
        m_repositoriesArray.removeRepositoryObserver(this);
}

void ImagePickerRootViewController::viewDidLoad()
{
    pf::TableViewController::viewDidLoad();
    if (m_showSystemRootImages)
    {
        auto system = pf::make<CustomDocumentSource>(std::string());
        system->setName(gStowboxResBundle ? gStowboxResBundle->localizedString(u"Photo Albums", u"") : u"Photo Albums");
        system->setIcon(ImagePickerItem::bundleImage("Photolibrary.png"));
        // Kept beside the vector so that a tap can recognise this row by identity. It is pushed
        // before the repositories and so gets row 0.
        m_systemSource = system;
        m_documentSources.push_back(system);
    }
    for (RVRepository* r : m_repositoriesArray.allRepositories())
        m_documentSources.push_back(pf::make<RepositoryDocumentSource>(r, std::string()));
    // Registered after the loop: the repositories present now come from the loop, later ones from
    // the observer calls.
    m_repositoriesArray.addRepositoryObserver(this);
    m_observing = true;
}

int ImagePickerRootViewController::tableViewNumberOfRowsInSection(pf::TableView&, int)
{
    return int(m_documentSources.size());
}

pf::Ref<pf::TableViewCell> ImagePickerRootViewController::tableViewCellForRowAtIndexPath(pf::TableView& t,
                                                                                         const pf::IndexPath& p)
{
    // The row is not checked here; it has to be below the count given by
    // tableViewNumberOfRowsInSection.
    const pf::Ref<DocumentSource>& source = m_documentSources[size_t(p.row)];
    pf::Ref<DocumentSourceTableCell> cell =
        std::dynamic_pointer_cast<DocumentSourceTableCell>(t.dequeueReusableCellWithIdentifier("DocumentSourceTableCell"));
    if (cell)
        cell->setDocumentSource(source);
    else
        cell = DocumentSourceTableCell::initWithDocumentSource(source);
    // Set for new and reused cells alike, as a reused one may come from another row.
    cell->setIconSize(kIconSize);
    cell->setAccessoryType(pf::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->imageView().setImage(source->icon());
    return cell;
}

void ImagePickerRootViewController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& p)
{
    if (size_t(p.row) >= m_documentSources.size())
        return;
    // The source and the delegate are both held for the length of the call, so neither can go away
    // if the delegate's answer changes the rows or closes the screen.
    const pf::Ref<DocumentSource> source = m_documentSources[size_t(p.row)];
    pf::Ref<ImagePickerRootViewControllerDelegate> d = m_delegate.lock();
    if (!d)
        return;
    // Tested before the cast below, since this row is reported without a repository.
    if (source == m_systemSource)
    {
        d->imagePickerRootViewControllerSelectedSystemImages();
        return;
    }
    auto* repository = dynamic_cast<RepositoryDocumentSource*>(source.get());
    ZV_ASSERT(repository, "RepositoryDocumentSource expected");
    d->imagePickerRootViewControllerSelectedRepository(*repository->repository());
}

// Sources without a repository, such as the photo albums' row, fail the cast and are skipped. A
// row already selected is not selected again, and an unknown repository leaves the selection as it
// is.
void ImagePickerRootViewController::selectDocumentSourceWithRepository(const RVRepository* repository)
{
    for (size_t i = 0; i < m_documentSources.size(); ++i)
    {
        auto* s = dynamic_cast<RepositoryDocumentSource*>(m_documentSources[i].get());
        if (!s || s->repository() != repository)
            continue;
        const pf::IndexPath path{0, int(i)};
        if (tableView().indexPathForSelectedRow() != path)
            tableView().selectRowAtIndexPath(path, true, pf::TableViewScrollPosition::None);
        return;
    }
}

void ImagePickerRootViewController::resetSelection(bool animated)
{
    if (std::optional<pf::IndexPath> selected = tableView().indexPathForSelectedRow())
        tableView().deselectRowAtIndexPath(*selected, animated);
}

// The vector grows before the table is told, so a row count the table asks for already includes
// the new row.
void ImagePickerRootViewController::repositoriesArrayAddedRepository(RepositoriesArray&, RVRepository& repository,
                                                                     size_t index)
{
    const int row = rowOf(index);
    m_documentSources.insert(m_documentSources.begin() + row, pf::make<RepositoryDocumentSource>(&repository, std::string()));
    tableView().insertRowsAtIndexPaths({pf::IndexPath{0, row}}, pf::TableViewRowAnimation::Fade);
}

void ImagePickerRootViewController::repositoriesArrayRemovedRepository(RepositoriesArray&, RVRepository&, size_t index)
{
    const int row = rowOf(index);
    // A row outside the vector is ignored, and the table is then left alone too.
    if (size_t(row) >= m_documentSources.size())
        return;
    m_documentSources.erase(m_documentSources.begin() + row);
    tableView().deleteRowsAtIndexPaths({pf::IndexPath{0, row}}, pf::TableViewRowAnimation::Fade);
}

// The target row counts after the removal: moving 0 to 2 in [A, B, C, D] leaves [B, C, D] and then
// gives [B, C, A, D]. Because the target is below the old size, it is at most the size after the
// erase, which is still a valid place to insert.
void ImagePickerRootViewController::repositoriesArrayMovedRepository(RepositoriesArray&, RVRepository&, size_t fromIndex,
                                                                     size_t toIndex)
{
    const int from = rowOf(fromIndex), to = rowOf(toIndex);
    if (size_t(from) >= m_documentSources.size() || size_t(to) >= m_documentSources.size())
        return;
    // Holds the source while it is in neither place of the vector.
    const pf::Ref<DocumentSource> moved = m_documentSources[size_t(from)];
    m_documentSources.erase(m_documentSources.begin() + from);
    m_documentSources.insert(m_documentSources.begin() + to, moved);
    pf::TableView& t = tableView();
    // Grouped as one update, because the number of rows is the same before and after and only the
    // pair together agrees with the vector.
    t.beginUpdates();
    t.deleteRowsAtIndexPaths({pf::IndexPath{0, from}}, pf::TableViewRowAnimation::Fade);
    t.insertRowsAtIndexPaths({pf::IndexPath{0, to}}, pf::TableViewRowAnimation::Fade);
    t.endUpdates();
}

/*
 * Shows one level of a picture source as a table and turns taps into either a further picker or a
 * fetched image. The source answers through contentUpdated, which replaces the items, counts the
 * folders and reloads; the table callbacks then read rows out of that one list through itemsInRow.
 * Thumbnail changes come in through itemUpdated and are gathered into a single later reload. Taps
 * on a list row push the next level directly, while taps on grid icons go through itemSelected,
 * which allows one image request at a time and ends in onImageRetrieved.
 */
#include "apps/shell/imagepicker/ImagePicker.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/imagepicker/ImagePickerItem.h"
#include "apps/shell/imagepicker/ImagePickerRowCell.h"
#include "apps/shell/preview/PreviewPresentation.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfLabel.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/controls/PfImageView.h"
#include "platform/store/PfBundle.h"

#include <algorithm>

namespace {

std::u16string pickerText(const char16_t* key)
{
    // Without the resource bundle the key itself, which is the English text, is shown.
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : std::u16string(key);
}

// The picker's table. Its rows take a touch at once, and a scroll takes a
// touch back from any view but a control: here it takes it back from the
// icons too (their touch is cancelled, so no click follows), since they
// cover nearly all of the grid.
class ImagePickerTableView : public pf::TableView
{
public:
    using pf::TableView::TableView;
    // The touched view may lie inside an icon, so the search climbs through the superviews until
    // it meets an icon button or reaches the table itself.
    bool touchesShouldCancelInContentView(pf::View* view) override
    {
        for (pf::View* v = view; v && v != this; v = v->superview())
            if (dynamic_cast<ImagePickerItemButton*>(v))
                return true;
        return pf::TableView::touchesShouldCancelInContentView(view);
    }
};

int pickerRowsFor(int count)
{
    // Rounds up, so a partly filled last row counts: 5 icons give (5 + 3) / 4 = 2 rows, 4 give 7 /
    // 4 = 1.
    return count <= 0 ? 0 : (count + ImagePicker::kIconsPerRow - 1) / ImagePicker::kIconsPerRow;
}

} // namespace

// Registration happens here and not in the constructor, because the weak observer can only be
// formed once a reference owns the picker.
pf::Ref<ImagePicker> ImagePicker::initWithDataSource(const pf::Ref<ImagePickerSourceProtocol>& dataSource)
{
    pf::Ref<ImagePicker> picker = pf::make<ImagePicker>();
    picker->m_dataSource = dataSource;
    picker->m_rootItem = dataSource ? dataSource->rootItem() : nullptr;
    picker->m_imageRequestInProgress = false;
    if (picker->m_rootItem)
        picker->setTitle(picker->m_rootItem->isRootItem() ? pickerText(u"Images") : picker->m_rootItem->title());
    if (dataSource)
    {
        // The observer is registered before the content is requested, so that an answer given
        // during the request already finds it.
        dataSource->registerObserver(pf::Weak<ImagePickerDataSourceDelegate>(picker));
        dataSource->requestContent();
    }
    return picker;
}

ImagePicker::ImagePicker() : pf::TableViewController(pf::TableView::Style::Plain) {}

pf::Ref<pf::TableView> ImagePicker::makeTableView(pf::TableView::Style style)
{
    return pf::make<ImagePickerTableView>(style);
}

ImagePicker::~ImagePicker()
{
    if (m_emptyFolderLabel)
        m_emptyFolderLabel->removeFromSuperview();
    if (m_dataSource)
        m_dataSource->unregisterObserver();
}

pf::Ref<pf::ViewController> ImagePicker::controller()
{
    // Needs a picker that is owned by a reference, so it must not be called from the constructor
    // or destructor.
    return std::static_pointer_cast<pf::ViewController>(shared_from_this());
}

bool ImagePicker::isIconMode() const
{
    // Without a root item the picker falls back to list mode.
    return m_rootItem && m_rootItem->viewMode() == ImagePickerItem::kViewModeGrid;
}

bool ImagePicker::showsEmptyFolderLabel() const
{
    return m_showsEmptyFolderLabel;
}

void ImagePicker::viewDidLoad()
{
    pf::TableViewController::viewDidLoad();
    pf::TableView& table = tableView();
    // The row height is chosen once, from the mode and the table's width at loading; the cells
    // later take their height from it.
    if (isIconMode())
    {
        table.setRowHeight(ImagePickerRowCell::rowHeightForWidthAndMaxItemsCount(table.bounds().w, kIconsPerRow));
        table.setSeparatorColor(pf::Color{0, 0, 0, 0});
    }
    else
        table.setRowHeight(kListRowHeight);
    m_emptyFolderLabel = pf::make<pf::Label>();
    m_emptyFolderLabel->setTextColor(pf::Color{0.5, 0.5, 0.5, 1});
    m_emptyFolderLabel->setFont(pf::Font::fontWithName("Helvetica", 14));
    m_emptyFolderLabel->setText(pickerText(u"This folder is empty."));
    m_emptyFolderLabel->setTextAlignment(pf::TextAlignment::Center);
    m_emptyFolderLabel->setHidden(true);
    table.addSubview(m_emptyFolderLabel);
    table.setMultipleTouchEnabled(false);
    // Content may have arrived before the label existed, when placing it did nothing. The flag has
    // kept the result, and this call applies it.
    placeEmptyFolderLabel();
}

void ImagePicker::viewWillAppear(bool animated)
{
    pf::TableViewController::viewWillAppear(animated);
    // The table's bounds may have changed since loading, so the label is fitted again.
    placeEmptyFolderLabel();
}

void ImagePicker::placeEmptyFolderLabel()
{
    if (!m_emptyFolderLabel)
        return;
    // The origin is taken along with the size, so the label follows the table's current bounds
    // instead of staying at 0, 0.
    const pg::Rect b = tableView().bounds();
    m_emptyFolderLabel->setFrame(pg::Rect{b.x, b.y, b.w, b.h});
    m_emptyFolderLabel->setHidden(!m_showsEmptyFolderLabel);
}

// Nothing is reordered here; only the folders are counted. itemsInRow treats the first
// m_numberOfFolders entries as the folders, so a source that mixed the two kinds would put entries
// into the wrong section.
void ImagePicker::sortItems()
{
    // The source's order has the folders first.
    m_numberOfFolders = int(std::count_if(m_items.begin(), m_items.end(), [](const pf::Ref<ImagePickerItem>& i) {
        return i->itemType() == ImagePickerItem::kTypeFolder;
    }));
}

void ImagePicker::contentUpdated(const std::vector<pf::Ref<ImagePickerItem>>* items)
{
    // A null list clears the picker like an empty one, but only a list that is present and empty
    // brings up the empty folder's text.
    m_items = items ? *items : std::vector<pf::Ref<ImagePickerItem>>();
    // The folder count must be renewed before the reload, since both sections' row counts are
    // worked out from it.
    sortItems();
    m_showsEmptyFolderLabel = isIconMode() && items && items->empty();
    placeEmptyFolderLabel();
    tableView().reloadData();
}

void ImagePicker::itemUpdated(ImagePickerItem&)
{
    // Thumbnails settle in bursts: one reload on the next turn shows them
    // all, where a reload for each made a large folder quadratic.
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    // The posted work holds the picker weakly, so a waiting reload neither keeps a closed picker
    // alive nor touches one that is gone.
    pf::Weak<pf::Object> weak = shared_from_this();
    pf::RunLoop::main().perform([weak]() {
        if (pf::Ref<pf::Object> self = weak.lock())
        {
            auto& picker = static_cast<ImagePicker&>(*self);
            // Cleared before the reload, so that an update arriving while the table reloads
            // schedules another turn and is not dropped.
            picker.m_reloadPending = false;
            picker.tableView().reloadData();
            picker.tellThumbnailsInViewIfDrawn();
        }
    });
}

void ImagePicker::scrollViewDidEndDraggingWillDecelerate(pf::ScrollView&, bool decelerate)
{
    // When the table still decelerates, scrollViewDidEndDecelerating reports the rest instead, so
    // one drag is not reported twice.
    if (!decelerate)
        gridCameToRest();
}

void ImagePicker::scrollViewDidEndDecelerating(pf::ScrollView&)
{
    gridCameToRest();
}

std::pair<int, int> ImagePicker::pictureRowsInView()
{
    // The smallest and largest row are searched for, so the order of the visible cells does not
    // matter. The -1 marks that no picture row was found yet; the folders' section is passed over.
    int first = -1, last = -1;
    for (const pf::Ref<pf::TableViewCell>& cell : tableView().visibleCells())
        if (std::optional<pf::IndexPath> p = tableView().indexPathForCell(*cell); p && p->section == 1)
        {
            first = first < 0 ? p->row : std::min(first, p->row);
            last = std::max(last, p->row);
        }
    return {first, last};
}

void ImagePicker::gridCameToRest()
{
    if (!isIconMode() || !isViewLoaded())
        return;
    const std::pair<int, int> rows = pictureRowsInView();
    ShellLog::line("picker: at rest, rows " + std::to_string(rows.first) + "-" + std::to_string(rows.second) +
                   " of " + std::to_string(tableViewNumberOfRowsInSection(tableView(), 1)));
    // The thumbnails may be complete already, so the check runs at once. If it finds one missing,
    // the flag stays set and each reload after itemUpdated checks again.
    m_awaitingThumbnailsInView = true;
    tellThumbnailsInViewIfDrawn();
}

void ImagePicker::tellThumbnailsInViewIfDrawn()
{
    pf::TableView& t = tableView();
    // During a new drag or fling the flag is left set; the next rest starts the check afresh with
    // other rows in view.
    if (!m_awaitingThumbnailsInView || t.isDragging() || t.isDecelerating())
        return;
    // A picture counts as drawn when its presentation has an image and is no longer running. One
    // whose thumbnail failed is passed over, as waiting for it would hold back the report for
    // good. Folders are not waited for.
    for (const pf::Ref<pf::TableViewCell>& cell : t.visibleCells())
        if (auto* row = dynamic_cast<ImagePickerRowCell*>(cell.get()))
            for (const pf::Ref<ImagePickerItem>& item : row->items())
                if (item->itemType() == ImagePickerItem::kTypePicture && !item->thumbnailFailed() &&
                    !(item->presentation() && item->presentation()->image() && !item->presentation()->isRunning()))
                    return;
    m_awaitingThumbnailsInView = false;
    const std::pair<int, int> rows = pictureRowsInView();
    ShellLog::line("picker: thumbnails in view drawn, rows " + std::to_string(rows.first) + "-" +
                   std::to_string(rows.second));
}

int ImagePicker::numberOfSectionsInTableView(pf::TableView&)
{
    return isIconMode() ? 2 : 1;
}

int ImagePicker::tableViewNumberOfRowsInSection(pf::TableView&, int section)
{
    if (!isIconMode())
        return int(m_items.size());
    if (section == 0)
        return pickerRowsFor(m_numberOfFolders);
    if (section == 1)
        return pickerRowsFor(int(m_items.size()) - m_numberOfFolders);
    return 0;
}

// With 5 folders among 11 items, section 0 row 1 starts at 4 and ends at min(8, 5) = 5, giving one
// icon. Section 1 row 0 covers 5 to 8, and row 1 starts at 9 and ends at min(13, 11) = 11, giving
// two. A row past the end starts at or beyond its end and comes out empty.
std::vector<pf::Ref<ImagePickerItem>> ImagePicker::itemsInRow(int section, int row) const
{
    std::vector<pf::Ref<ImagePickerItem>> out;
    // Checked before the casts to size_t, where a negative row would become a huge index.
    if (row < 0)
        return out;
    if (!isIconMode())
    {
        if (section == 0 && size_t(row) < m_items.size())
            out.push_back(m_items[size_t(row)]);
        return out;
    }
    size_t first = 0, end = 0;
    if (section == 0)
    {
        first = size_t(row) * kIconsPerRow;
        end = std::min(first + kIconsPerRow, size_t(m_numberOfFolders));
    }
    else if (section == 1)
    {
        first = size_t(m_numberOfFolders) + size_t(row) * kIconsPerRow;
        end = std::min(first + kIconsPerRow, m_items.size());
    }
    for (size_t i = first; i < end; ++i)
        out.push_back(m_items[i]);
    return out;
}

pf::Ref<pf::TableViewCell> ImagePicker::tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    if (!isIconMode())
    {
        pf::Ref<pf::TableViewCell> cell = t.dequeueReusableCellWithIdentifier("ImagePickerCellId");
        if (!cell)
            cell = pf::TableViewCell::create(pf::TableViewCell::Style::Default, "ImagePickerCellId");
        const std::vector<pf::Ref<ImagePickerItem>> entry = itemsInRow(p.section, p.row);
        if (!entry.empty())
        {
            cell->textLabel().setText(entry[0]->title());
            // A large picture (an album's poster) shrinks to the row.
            entry[0]->makePreviewPresentation();
            pf::ImageRef icon = entry[0]->thumbnail();
            if (icon && (icon->size().w > kListIconSide || icon->size().h > kListIconSide))
                icon = UIImageExtensions::scaledImageToFitSize(icon, pf::Size{kListIconSide, kListIconSide}, true);
            // The icon is passed on even when it is null, so that a reused cell does not keep the
            // picture of its earlier row.
            cell->imageView().setImage(icon);
        }
        cell->setAccessoryType(pf::TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    pf::Ref<pf::TableViewCell> reused = t.dequeueReusableCellWithIdentifier("ImagePickerIconCellId");
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // class; either way a new one is made.
    pf::Ref<ImagePickerRowCell> cell = std::dynamic_pointer_cast<ImagePickerRowCell>(reused);
    if (!cell)
    {
        cell = ImagePickerRowCell::initWithStyle(pf::TableViewCell::Style::Default, "ImagePickerIconCellId",
                                                 kIconsPerRow);
        // Set once per cell: the click carries the chosen item as an argument, so it stays right
        // when the cell is reused for other items.
        cell->setClick(ImagePickerClick{shared_from_this(), [](pf::Object& picker, const pf::Ref<ImagePickerItem>& i) {
                                            static_cast<ImagePicker&>(picker).itemSelected(i);
                                        }});
    }
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    // The row's width decides the icons' size.
    cell->setFrame(pg::Rect{0, 0, t.bounds().w, t.rowHeight()});
    // Layout runs before the icons are set, so that they are built for the row's new width.
    cell->layoutIfNeeded();
    cell->setItems(itemsInRow(p.section, p.row));
    return cell;
}

double ImagePicker::tableViewHeightForRowAtIndexPath(pf::TableView& t, const pf::IndexPath&)
{
    return t.rowHeight();
}

std::optional<pf::IndexPath> ImagePicker::tableViewWillSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& p)
{
    // The grid's choices come from its icons.
    if (isIconMode())
        return std::nullopt;
    return p;
}

void ImagePicker::tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    // Deselected at once, so the row is not still marked when the user comes back from the pushed
    // level.
    t.deselectRowAtIndexPath(p, true);
    const std::vector<pf::Ref<ImagePickerItem>> entry = itemsInRow(p.section, p.row);
    if (!entry.empty())
        pushPickerForItem(entry[0]);
}

void ImagePicker::pushPickerForItem(const pf::Ref<ImagePickerItem>& item)
{
    if (!m_dataSource)
        return;
    // An entry for which the source offers no further level gives null, and the tap then has no
    // effect.
    pf::Ref<ImagePickerSourceProtocol> source = m_dataSource->dataSourceForItem(item);
    if (!source)
        return;
    pf::Ref<ImagePicker> next = initWithDataSource(source);
    // The delegate is handed down level by level, so a picture chosen at any depth reaches the
    // same receiver.
    next->setDelegate(m_delegate);
    if (pf::NavigationController* nav = navigationController())
        nav->pushViewController(next, true);
}

void ImagePicker::itemSelected(const pf::Ref<ImagePickerItem>& item)
{
    if (!item)
        return;
    if (item->itemType() == ImagePickerItem::kTypeFolder)
    {
        pushPickerForItem(item);
        return;
    }
    if (item->itemType() != ImagePickerItem::kTypePicture)
        return;
    if (item->thumbnailFailed())
    {
        // A picture that could not even be previewed is not fetched.
        m_alert = pf::make<ZVAlertView>(
            pickerText(u"Preview Generation Error"), pickerText(u"Cannot open this image. The file may be corrupt."),
            pf::Weak<pf::AlertViewDelegate>(std::static_pointer_cast<ImagePicker>(shared_from_this())),
            pickerText(u"OK"), std::vector<std::u16string>());
        ShellLog::line("alert: \"" + shell_text::utf8(m_alert->title()) + "\" \"" +
                       shell_text::utf8(m_alert->message()) + "\"");
        m_alert->show();
        return;
    }
    // Taps during a running fetch are ignored, and nothing is fetched when there is no one left to
    // receive the picture.
    if (m_delegate.expired() || m_imageRequestInProgress || !m_dataSource)
        return;
    // Set before the request: a source that answers within the call clears the flag in
    // onImageRetrieved, and setting it afterwards would block all later choices.
    m_imageRequestInProgress = true;
    m_dataSource->requestImageForItem(
        item, ImagePickerImageAction{shared_from_this(), [](pf::Object& picker, const pf::ImageRef& image) {
                                         static_cast<ImagePicker&>(picker).onImageRetrieved(image);
                                     }});
}

void ImagePicker::onImageRetrieved(const pf::ImageRef& image)
{
    // Cleared for a null image too, so that another picture can be chosen after a fetch that
    // failed.
    m_imageRequestInProgress = false;
    if (!image)
        return;
    // The delegate may let go of the picker during the call; this reference keeps it alive until
    // the call has returned.
    const pf::Ref<pf::Object> keep = shared_from_this();
    pf::sendTo(m_delegate, [&](ZVImagePickerDelegate& d) { d.imagePickerDidFinishPickingImage(*this, image); });
}

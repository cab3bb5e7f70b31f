#pragma once
// The picker through which an editor obtains a picture: one level of the
// picker's data per screen, the root and the photo library's level as a
// list of rows, a repository, folder or album as a grid of four icons a row
// with a folders section above a pictures section. Choosing a row or a
// folder pushes a picker of that entry; choosing a picture fetches it and
// hands it to the delegate, the editor.
#include <utility>
#include <vector>

#include "apps/shell/imagepicker/ImagePickerProtocols.h"
#include "platform/controllers/PfTableViewController.h"
#include "platform/controls/PfAlertView.h"
#include "platform/ui/PfImage.h"

class ImagePickerItem;
class ZVImagePickerProtocol;
class ZVAlertView;
namespace pf {
class Label;
}

// What a picker tells its delegate; every method is optional. The picker
// itself calls only imagePickerDidFinishPickingImage.
class ZVImagePickerDelegate
{
public:
    virtual ~ZVImagePickerDelegate() = default;
    virtual bool responds(const char* selector) const
    {
        (void)selector;
        return false;
    }
    virtual void imagePickerDidFinishPickingImage(ZVImagePickerProtocol& picker, const pf::ImageRef& image)
    {
        (void)picker, (void)image;
    }
    virtual void imagePickerDidCancelPicking(ZVImagePickerProtocol& picker) { (void)picker; }
};

// A picker: the view controller to show and its delegate.
class ZVImagePickerProtocol
{
public:
    virtual ~ZVImagePickerProtocol() = default;
    virtual pf::Ref<pf::ViewController> controller() = 0;
    virtual void setDelegate(const pf::Weak<ZVImagePickerDelegate>& delegate) = 0;
};

class ImagePicker : public pf::TableViewController,
                    public ZVImagePickerProtocol,
                    public ImagePickerDataSourceDelegate,
                    public pf::AlertViewDelegate
{
public:
    static constexpr int kIconsPerRow = 4;
    static constexpr double kListRowHeight = 56;
    // The largest side of a row's picture in list mode.
    static constexpr double kListIconSide = 48;

    // Registers with the source and asks it for the level's content.
    static pf::Ref<ImagePicker> initWithDataSource(const pf::Ref<ImagePickerSourceProtocol>& dataSource);
    ImagePicker();
    ~ImagePicker() override;
    const char* className() const override { return "ImagePicker"; }

    pf::Ref<pf::ViewController> controller() override;
    void setDelegate(const pf::Weak<ZVImagePickerDelegate>& delegate) override { m_delegate = delegate; }
    const pf::Weak<ZVImagePickerDelegate>& delegate() const { return m_delegate; }
    const pf::Ref<ImagePickerSourceProtocol>& dataSource() const { return m_dataSource; }
    bool isIconMode() const;
    const std::vector<pf::Ref<ImagePickerItem>>& items() const { return m_items; }
    int numberOfFolders() const { return m_numberOfFolders; }
    bool imageRequestInProgress() const { return m_imageRequestInProgress; }
    // A reload for settled thumbnails waits for the next turn.
    bool reloadPending() const { return m_reloadPending; }
    // Whether the empty folder's text is shown behind the grid.
    bool showsEmptyFolderLabel() const;
    const pf::Ref<ZVAlertView>& alert() const { return m_alert; }
    // The entries of a row: in list mode the row's one entry, in icon mode
    // the row's icons.
    std::vector<pf::Ref<ImagePickerItem>> itemsInRow(int section, int row) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void contentUpdated(const std::vector<pf::Ref<ImagePickerItem>>* items) override;
    void itemUpdated(ImagePickerItem& item) override;

    int numberOfSectionsInTableView(pf::TableView& t) override;
    int tableViewNumberOfRowsInSection(pf::TableView& t, int section) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    double tableViewHeightForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    std::optional<pf::IndexPath> tableViewWillSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

    // The grid at rest after a drag (and its fling): "picker: at rest, rows
    // A-B of N" (the pictures' rows in view), then, once every thumbnail in
    // view is drawn (or failed), "picker: thumbnails in view drawn, rows
    // A-B".
    void scrollViewDidEndDraggingWillDecelerate(pf::ScrollView& v, bool decelerate) override;
    void scrollViewDidEndDecelerating(pf::ScrollView& v) override;

    void sortItems();
    // A click on an icon or a chosen row.
    void itemSelected(const pf::Ref<ImagePickerItem>& item);
    void onImageRetrieved(const pf::ImageRef& image);

protected:
    // The grid's table: a drag that starts on an icon scrolls it, as one
    // that starts between the icons does.
    pf::Ref<pf::TableView> makeTableView(pf::TableView::Style style) override;

private:
    void pushPickerForItem(const pf::Ref<ImagePickerItem>& item);
    void placeEmptyFolderLabel();
    void gridCameToRest();
    // The rows of the pictures' section in view, first and last (-1, -1
    // for none).
    std::pair<int, int> pictureRowsInView();
    void tellThumbnailsInViewIfDrawn();

    pf::Ref<ImagePickerSourceProtocol> m_dataSource;
    pf::Ref<ImagePickerItem> m_rootItem;
    std::vector<pf::Ref<ImagePickerItem>> m_items;
    pf::Weak<ZVImagePickerDelegate> m_delegate;
    int m_numberOfFolders = 0;
    bool m_imageRequestInProgress = false;
    bool m_showsEmptyFolderLabel = false;
    bool m_reloadPending = false;
    bool m_awaitingThumbnailsInView = false;
    pf::Ref<pf::Label> m_emptyFolderLabel;
    pf::Ref<ZVAlertView> m_alert;
};

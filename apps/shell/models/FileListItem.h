#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/kit/base/ZVObserverSet.h"
#include "apps/shell/models/ZVKeyValueObserving.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "apps/shell/preview/PreviewPresentation.h"
#include "platform/ui/PfGeometry.h"
#include "platform/ui/PfImage.h"

class FileListItem;
class FilePreviewProvider;

// Hears that the repository item under a FileListItem was replaced, with
// the mask of what changed (FileListItem::kChanged...).
class FileListItemObserver
{
public:
    virtual ~FileListItemObserver() = default;
    virtual void fileListItemChangedAttributes(FileListItem& item, uint32_t mask) = 0;
};

// The key paths of FileListItem (key-value observation) and the
// notification the details screen posts after a rename (object: the item).
extern const char* const FileListItemFileNameKeyPath;         // "fileName"
extern const char* const FileListItemFileTypeCategoryKeyPath; // "typeCategory"
extern const char* const FileListItemIsSelectedKeyPath;       // "isSelected"
extern const char* const FileListItemExistsKeyPath;           // "exists"
extern const char* const kFileListItemNameWasChangedNotification; // "FileListItemNameWasChangedNotification"

// The file browser's model of one file or folder: a repository item with
// what the lists show of it (name, extension, type category and icons,
// size and dates as texts) and the marks the lists set (selected,
// placeholder, exists). Two items over the same repository item (same
// repository object, equal URI) are equal. Main thread.
class FileListItem : public pf::Object,
                     public ZVKeyValueSubject,
                     public PreviewPresentationParent,
                     public RVRequestDelegate
{
public:
    // Bits of the change mask; a change of type sets the three type bits.
    enum : uint32_t
    {
        kChangedName = 0x001,
        kChangedType = 0x002,
        kChangedTypeDescription = 0x008,
        kChangedTypeIcon = 0x010,
        kChangedTypeAll = 0x002 | 0x008 | 0x010,
        kChangedSize = 0x020,
        kChangedCreationDate = 0x040,
        kChangedModificationDate = 0x080,
        kChangedCategory = 0x100,
    };

    explicit FileListItem(const pf::Ref<RVRepositoryItem>& item);
    ~FileListItem() override;
    // A new item each time (none for no repository item): items are not
    // cached or shared.
    static pf::Ref<FileListItem> fileListItemForRepositoryItem(const pf::Ref<RVRepositoryItem>& item);

    bool isEqualToFileListItem(const FileListItem& other) const;
    bool operator==(const FileListItem& other) const { return isEqualToFileListItem(other); }
    size_t hash() const;

    const pf::Ref<RVRepositoryItem>& repositoryItem() const { return m_item; }
    // Replaces the item; tells the key-value observers ("typeCategory",
    // then "fileName") around it and the attribute observers the change
    // mask. The same object again does nothing.
    void setRepositoryItem(const pf::Ref<RVRepositoryItem>& item);

    std::u16string fileName() const { return m_item->displayName(); }
    // The path extension of fileName, without the dot ("" when none).
    std::u16string extension() const;
    const std::string& fileUTI() const { return m_item->fileUTI(); }
    const std::string& itemURI() const { return m_item->itemURI(); }
    RVRepository* repository() const { return m_item->repository(); }
    uint64_t size() const { return m_item->fileSize(); }
    bool isLocal() const { return m_item->isLocalItem(); }
    bool isRemote() const { return !m_item->isLocalItem(); }
    // A directory of a package type (a document stored as a folder).
    bool isDocumentBundle() const;
    // A directory that is not a document bundle.
    bool isDirectory() const;

    // The type table's description of the type.
    std::u16string kind() const;
    // Whether a viewer can show it: not category 0 or 11, not MPEG-4; a
    // document bundle always.
    bool isViewable() const;
    // "" for a document bundle or an item without size; else the size text.
    std::u16string sizeFormatted() const;
    // In the device's styles (ISO8601DateFormatter::Style as int), or
    // "Modification Date Unknown" / "Creation Date Unknown".
    std::u16string modifiedDateFormatted(int dateStyle, int timeStyle) const;
    std::u16string createdDateFormatted(int dateStyle, int timeStyle) const;

    // The icon names of a type's category; the small one "" when none.
    static std::string iconFileNameForUTI(const std::string& uti);
    static std::string iconSmallFileNameForUTI(const std::string& uti);
    std::string iconFileName() const { return iconFileNameForUTI(fileUTI()); }
    // The icon scaled to fit the size (small icons enlarged too).
    pf::ImageRef iconForSize(pf::Size size) const;
    pf::ImageRef grayIconForSize(pf::Size size) const;
    pf::ImageRef smallIcon() const;
    static pf::ImageRef iconViewFolderIcon();

    bool isSelected() const { return m_selected; }
    void setIsSelected(bool selected);
    bool isDocumentPlaceholder() const { return m_placeholder; }
    void setIsDocumentPlaceholder(bool placeholder) { m_placeholder = placeholder; }
    int32_t typeCategory() const { return m_category; }
    void setTypeCategory(int32_t category);
    bool exists() const { return m_exists; }
    void setExists(bool exists);
    // exists goes to NO (once; observers of "exists" are told).
    void becomeNonExisting();

    void addObserver(FileListItemObserver* observer);
    void removeObserver(FileListItemObserver* observer);
    void notifyObserversThatAttributesChanged(uint32_t mask);

    // What the change mask compares; a missing value is nullopt.
    struct Attributes
    {
        std::optional<std::u16string> name;
        std::optional<std::string> type;
        std::optional<uint64_t> size;
        std::optional<double> created;
        std::optional<double> modified;
    };
    static Attributes attributesOf(const RVRepositoryItem& item);
    // The change mask between two states (table of bits above; the
    // category bit is added by setRepositoryItem). Two missing values are
    // equal, a missing and a present one differ.
    static uint32_t changeMask(const Attributes& before, const Attributes& after);
    // The viewable rule on its own.
    static bool isViewable(int32_t category, const std::string& uti, bool isDocumentBundle);

    // ---- Previews (apps/shell/preview/FileListItemPreviews.cpp) ----
    // The item's preview comes from the preview cache and the provider
    // while views want it: a view asks for a presentation of a size and
    // brackets the time it shows it with enable/disablePreviewUpdate.
    // Nothing is fetched or generated while no update is enabled or no
    // presentation exists.
    // Sides rounded to whole numbers (add 0.5, drop the fraction); one
    // implementation per (size, mask, option), one facade at a time per
    // implementation. The facade keeps this item alive.
    pf::Ref<PreviewPresentation> previewForSize(pf::Size size, bool addMask, int resizingFlag);
    void enablePreviewUpdate();
    // More disables than enables is a programming error.
    void disablePreviewUpdate();
    void previewWasReleased(PreviewPresentationImpl& impl) override;
    // Drops the implementations no facade holds (on a memory warning).
    void cleanUnusedPreviews();
    // When nothing shows the preview (updates off, no facade alive): lets
    // go of its picture and the implementations, and ends the requests
    // under way, so that a view over many items keeps only those it shows.
    // The next presentation fetches the picture from the cache again. An
    // item settled without a preview stays so.
    void releaseUnusedPreview();
    // The preview, else the image "IconViewDefaultImage.png".
    pf::ImageRef iconViewPreviewImage() const;
    const pf::ImageRef& previewImage() const { return m_previewImage; }
    void setPreviewImage(pf::ImageRef image);
    bool previewIsDirty() const { return m_previewIsDirty; }
    bool previewIsUpToDate() const { return m_previewUpToDate; }
    const pf::Ref<RVRequest>& fetchPreviewRequest() const { return m_fetchPreviewRequest; }
    const pf::Ref<RVRequest>& generatePreviewRequest() const { return m_generatePreviewRequest; }
    uint32_t enablePreviewUpdateCounter() const { return m_enablePreviewUpdateCounter; }
    const std::vector<pf::Ref<PreviewPresentationImpl>>& previewPresentations() const { return m_previewPresentations; }
    // The shared provider, taken when the first presentation is asked for
    // unless one was set before (a test's).
    FilePreviewProvider* previewProvider() const { return m_previewProvider; }
    void setPreviewProvider(FilePreviewProvider* provider) { m_previewProvider = provider; }
    static const char* const kPreviewImageKeyPath; // "previewImage"

    bool responds(const char* selector) const override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;

private:
    // The preview step of setRepositoryItem, with the old item still held.
    void previewStepForReplacedItem(const RVRepositoryItem& old);
    void startFetchPreviewRequest();
    void startGeneratePreviewRequest();
    // The "no preview" state when the provider cannot make one (true then).
    bool settleWithoutPreviewIfImpossible();
    void updatePreviewPresentations();
    void tearDownPreviews();
    FilePreviewProvider& provider();
    pf::Ref<RVRequestDelegate> previewRequestDelegate();

    FilePreviewProvider* m_previewProvider = nullptr;
    bool m_previewUpToDate = false;
    pf::Ref<RVRequest> m_fetchPreviewRequest;
    pf::Ref<RVRequest> m_generatePreviewRequest;
    pf::ImageRef m_previewImage;
    bool m_previewIsDirty = true;
    std::vector<pf::Ref<PreviewPresentationImpl>> m_previewPresentations;
    uint32_t m_enablePreviewUpdateCounter = 0;
    bool m_watchingMemoryWarnings = false;
    // ---- end of previews ----

private:
    pf::Ref<RVRepositoryItem> m_item;
    ZVObserverSet<FileListItemObserver> m_observers;
    int32_t m_category = 0;
    bool m_selected = false;
    bool m_placeholder = false;
    bool m_exists = true;
};

// For unordered sets of items, by FileListItem equality.
struct FileListItemHash
{
    size_t operator()(const pf::Ref<FileListItem>& item) const { return item ? item->hash() : 0; }
};
struct FileListItemEqual
{
    bool operator()(const pf::Ref<FileListItem>& a, const pf::Ref<FileListItem>& b) const
    {
        return a == b || (a && b && a->isEqualToFileListItem(*b));
    }
};

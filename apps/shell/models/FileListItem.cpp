#include "apps/shell/models/FileListItem.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "apps/shell/utils/FileSizeFormatters.h"
#include "apps/shell/utils/ISO8601DateFormatter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"

#include <functional>
#include <optional>

const char* const FileListItemFileNameKeyPath = "fileName";
const char* const FileListItemFileTypeCategoryKeyPath = "typeCategory";
const char* const FileListItemIsSelectedKeyPath = "isSelected";
const char* const FileListItemExistsKeyPath = "exists";
const char* const kFileListItemNameWasChangedNotification = "FileListItemNameWasChangedNotification";

namespace {

const char* const kMPEG4Type = "public.mpeg-4";

ZVUniversalTypes& types()
{
    ZVUniversalTypes& t = ZVUniversalTypes::sharedTypes();
    if (t.customTypes().empty())
        t.setupUniversalTypes();
    return t;
}

// The attributes as values that may be missing: an empty type and a date
// of 0 are the repository item's "none".
std::optional<std::string> typeOf(const RVRepositoryItem& item)
{
    return item.fileUTI().empty() ? std::nullopt : std::optional<std::string>(item.fileUTI());
}
std::optional<double> dateOf(double date)
{
    return date == 0 ? std::nullopt : std::optional<double>(date);
}

// Two missing values are equal, a missing and a present one differ,
// otherwise the values decide.
template <class T> bool compareObject(const std::optional<T>& a, const std::optional<T>& b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

std::u16string localized(const char16_t* key)
{
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : std::u16string(key);
}

std::u16string dateText(double date, int dateStyle, int timeStyle, const char16_t* unknown)
{
    if (!dateOf(date))
        return localized(unknown);
    return ISO8601DateFormatter::stringFromDate(date, ISO8601DateFormatter::Style(dateStyle),
                                                ISO8601DateFormatter::Style(timeStyle));
}

void checkMainThread(const char* what)
{
    ZV_ASSERT(pf::RunLoop::isMainThread(), what);
}

} // namespace

FileListItem::FileListItem(const pf::Ref<RVRepositoryItem>& item) : m_item(item)
{
    ZV_ASSERT(item != nullptr, "A file list item needs a repository item");
    m_category = types().categoryForType(item->fileUTI());
}

FileListItem::~FileListItem()
{
    tearDownPreviews();
}

pf::Ref<FileListItem> FileListItem::fileListItemForRepositoryItem(const pf::Ref<RVRepositoryItem>& item)
{
    return item ? pf::make<FileListItem>(item) : nullptr;
}

bool FileListItem::isEqualToFileListItem(const FileListItem& other) const
{
    return m_item->repository() == other.m_item->repository() && m_item->itemURI() == other.m_item->itemURI();
}

size_t FileListItem::hash() const
{
    const RVRepository* repository = m_item->repository();
    const size_t id = repository ? std::hash<std::string>()(repository->repositoryID()) : 0;
    return id ^ std::hash<std::string>()(m_item->itemURI());
}

std::u16string FileListItem::extension() const
{
    const std::u16string name = fileName();
    const size_t slash = name.rfind(u'/');
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0 || (slash != std::u16string::npos && dot < slash) ||
        dot + 1 == name.size())
        return std::u16string();
    return name.substr(dot + 1);
}

bool FileListItem::isDocumentBundle() const
{
    return m_item->isDirectory() && types().universalTypeConformsToType(fileUTI(), kUTTypePackage);
}

bool FileListItem::isDirectory() const { return m_item->isDirectory() && !isDocumentBundle(); }

std::u16string FileListItem::kind() const { return shell_text::utf16(types().descriptionOfType(fileUTI())); }

bool FileListItem::isViewable() const { return isViewable(m_category, fileUTI(), isDocumentBundle()); }

bool FileListItem::isViewable(int32_t category, const std::string& uti, bool isDocumentBundle)
{
    if (category != 0 && category != 11 && !types().universalTypeConformsToType(uti, kMPEG4Type))
        return true;
    return isDocumentBundle;
}

std::u16string FileListItem::sizeFormatted() const
{
    if (isDocumentBundle())
        return std::u16string();
    return FileSizeFormatters::stringWithFileSize(size());
}

std::u16string FileListItem::modifiedDateFormatted(int dateStyle, int timeStyle) const
{
    return dateText(m_item->fileModificationDate(), dateStyle, timeStyle, u"Modification Date Unknown");
}

std::u16string FileListItem::createdDateFormatted(int dateStyle, int timeStyle) const
{
    return dateText(m_item->fileCreationDate(), dateStyle, timeStyle, u"Creation Date Unknown");
}

std::string FileListItem::iconFileNameForUTI(const std::string& uti)
{
    static const char* const kIcons[] = {
        "DocumentIcon.png", "FolderIcon.png", "WordProcessingIcon.png", "SpreadsheetIcon.png",
        "PresentationIcon.png", "PDFIcon.png", "ImageIcon.png", "AudioIcon.png",
        "VideoIcon.png", "WebIcon.png", "WordProcessingIcon.png", "ZipFileIcon.png",
    };
    const int category = types().categoryForType(uti);
    return kIcons[category >= 0 && category < 12 ? category : 0];
}

std::string FileListItem::iconSmallFileNameForUTI(const std::string& uti)
{
    switch (types().categoryForType(uti))
    {
    case 2:
    case 10: return "SmallWordProcessingIcon.png";
    case 3: return "SmallSpreadsheetIcon.png";
    case 4: return "SmallPresentationIcon.png";
    case 5: return "SmallPDFIcon.png";
    default: return std::string();
    }
}

pf::ImageRef FileListItem::iconForSize(pf::Size size) const
{
    pf::ImageRef icon = UIImageExtensions::imageNamed(iconFileName(), gStowboxResBundle);
    return icon ? UIImageExtensions::scaledImageToFitSize(icon, size, false) : nullptr;
}

pf::ImageRef FileListItem::grayIconForSize(pf::Size size) const
{
    pf::ImageRef icon = iconForSize(size);
    return icon ? UIImageExtensions::convertToGrayscale(icon) : nullptr;
}

pf::ImageRef FileListItem::smallIcon() const
{
    const std::string name = iconSmallFileNameForUTI(fileUTI());
    return name.empty() ? nullptr : UIImageExtensions::imageNamed(name, gStowboxResBundle);
}

pf::ImageRef FileListItem::iconViewFolderIcon()
{
    return UIImageExtensions::imageNamed("IconViewFolderIcon.png", gStowboxResBundle);
}

void FileListItem::setIsSelected(bool selected)
{
    willChangeValueForKey(FileListItemIsSelectedKeyPath);
    m_selected = selected;
    didChangeValueForKey(FileListItemIsSelectedKeyPath);
}

void FileListItem::setTypeCategory(int32_t category)
{
    willChangeValueForKey(FileListItemFileTypeCategoryKeyPath);
    m_category = category;
    didChangeValueForKey(FileListItemFileTypeCategoryKeyPath);
}

void FileListItem::setExists(bool exists)
{
    willChangeValueForKey(FileListItemExistsKeyPath);
    m_exists = exists;
    didChangeValueForKey(FileListItemExistsKeyPath);
}

void FileListItem::becomeNonExisting()
{
    if (m_exists)
        setExists(false);
}

FileListItem::Attributes FileListItem::attributesOf(const RVRepositoryItem& item)
{
    // An empty type and a date of 0 are the repository item's "none".
    Attributes a;
    a.name = item.displayName();
    a.type = typeOf(item);
    a.size = item.fileSize();
    a.created = dateOf(item.fileCreationDate());
    a.modified = dateOf(item.fileModificationDate());
    return a;
}

uint32_t FileListItem::changeMask(const Attributes& before, const Attributes& after)
{
    uint32_t mask = 0;
    if (!compareObject(before.name, after.name))
        mask |= kChangedName;
    if (!compareObject(before.type, after.type))
        mask |= kChangedTypeAll;
    if (!compareObject(before.size, after.size))
        mask |= kChangedSize;
    if (!compareObject(before.created, after.created))
        mask |= kChangedCreationDate;
    if (!compareObject(before.modified, after.modified))
        mask |= kChangedModificationDate;
    return mask;
}

void FileListItem::setRepositoryItem(const pf::Ref<RVRepositoryItem>& item)
{
    if (item == m_item || !item)
        return;
    uint32_t mask = changeMask(attributesOf(*m_item), attributesOf(*item));
    int32_t category = m_category;
    if (mask & kChangedType)
    {
        category = types().categoryForType(item->fileUTI());
        if (category != m_category)
            mask |= kChangedCategory;
    }
    if (mask & kChangedCategory)
        willChangeValueForKey(FileListItemFileTypeCategoryKeyPath);
    if (mask & kChangedName)
        willChangeValueForKey(FileListItemFileNameKeyPath);
    // The category is stored once its observers were told it will change,
    // so that they read the old value before and the new one after.
    m_category = category;
    pf::Ref<RVRepositoryItem> old = std::move(m_item);
    m_item = item;
    previewStepForReplacedItem(*old);
    old.reset();
    if (mask != 0)
        notifyObserversThatAttributesChanged(mask);
    if (mask & kChangedCategory)
        didChangeValueForKey(FileListItemFileTypeCategoryKeyPath);
    if (mask & kChangedName)
        didChangeValueForKey(FileListItemFileNameKeyPath);
}

void FileListItem::addObserver(FileListItemObserver* observer)
{
    checkMainThread("File list item observers are kept on the main thread");
    m_observers.addObject(observer);
}

void FileListItem::removeObserver(FileListItemObserver* observer)
{
    checkMainThread("File list item observers are kept on the main thread");
    m_observers.removeObject(observer);
}

void FileListItem::notifyObserversThatAttributesChanged(uint32_t mask)
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    struct Round
    {
        ZVObserverSet<FileListItemObserver>& set;
        ~Round() { set.endEnumeration(); }
    };
    const auto& members = m_observers.beginEnumeration();
    Round round{m_observers};
    for (FileListItemObserver* o : members)
        o->fileListItemChangedAttributes(*this, mask);
}

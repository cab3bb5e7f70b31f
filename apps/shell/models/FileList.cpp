#include "apps/shell/models/FileList.h"

#include "apps/shell/helpers/TempFileName.h"
#include "apps/shell/helpers/ZVAssert.h"

#include <algorithm>
#include <unicode/stringoptions.h>
#include <unicode/unorm.h>
#include <unicode/ustring.h>

const char* const FileManagerItemsFilterIndexOfSelectedItemKeyPath = "indexOfSelectedItem";

int fileListNameCompare(const std::u16string& x, const std::u16string& y, bool caseInsensitive)
{
    const uint32_t options =
        U_COMPARE_CODE_POINT_ORDER | (caseInsensitive ? U_COMPARE_IGNORE_CASE | U_FOLD_CASE_DEFAULT : 0);
    UErrorCode status = U_ZERO_ERROR;
    int32_t order = unorm_compare(x.data(), int32_t(x.size()), y.data(), int32_t(y.size()), options, &status);
    if (U_FAILURE(status))
        order = u_strCompare(x.data(), int32_t(x.size()), y.data(), int32_t(y.size()), true);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

namespace {

template <class T> int fileListValueCompare(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

} // namespace

FileListSortDescriptor::FileListSortDescriptor(std::string key, bool ascending, bool caseInsensitive)
    : m_key(std::move(key)), m_ascending(ascending), m_caseInsensitive(caseInsensitive)
{
    ZV_ASSERT(m_key == FileListItemFileNameKeyPath || m_key == FileListItemFileTypeCategoryKeyPath,
              "Sort descriptor key should be a key of the items");
}

int FileListSortDescriptor::compareObjectToObject(const FileListItem& a, const FileListItem& b) const
{
    int order = 0;
    if (m_key == FileListItemFileNameKeyPath)
        order = fileListNameCompare(a.fileName(), b.fileName(), m_caseInsensitive);
    else
        order = fileListValueCompare(a.typeCategory(), b.typeCategory());
    return m_ascending ? order : -order;
}

void FileListSortDescriptor::sort(std::vector<pf::Ref<FileListItem>>& items) const
{
    std::stable_sort(items.begin(), items.end(), [this](const pf::Ref<FileListItem>& a, const pf::Ref<FileListItem>& b) {
        return compareObjectToObject(*a, *b) < 0;
    });
}

size_t FileListSortDescriptor::indexToInsertObject(const std::vector<pf::Ref<FileListItem>>& items,
                                                   const FileListItem& item) const
{
    // A binary search, then past every equal member.
    return ::indexToInsertObject(items, pf::Ref<FileListItem>(),
                                 [&](const pf::Ref<FileListItem>& member, const pf::Ref<FileListItem>&) {
                                     return compareObjectToObject(*member, item);
                                 });
}

#include "apps/shell/utils/ZVFileNameValidation.h"

namespace ZVFileNameValidation {

bool isValidNameForFileSystemItem(const std::u16string& name)
{
    if (name.empty() || name.size() > 255 || name[0] == u'.')
        return false;
    bool visible = false;
    for (char16_t c : name)
    {
        if (c == u'/' || c == u':' || c == 0)
            return false;
        if (c != u' ' && c != u'\t')
            visible = true;
    }
    return visible;
}

} // namespace ZVFileNameValidation

/*
 * Formats a byte count as short text in units of 1024, built in a char buffer and widened at the
 * end.
 */
#include "apps/shell/utils/FileSizeFormatters.h"

#include <cstdio>

namespace FileSizeFormatters {

std::u16string stringWithFileSize(uint64_t size)
{
    char text[64];
    if (size == 0)
        return u"0 KB";
    // Below 1024 the cast to unsigned loses nothing; 1536 takes the next branch and gives "1.5
    // KB".
    if (size < 1024)
        std::snprintf(text, sizeof text, "%u bytes", unsigned(size));
    else if (size < 1048576)
        std::snprintf(text, sizeof text, "%.1f KB", double(size) / 1024.0);
    else
        std::snprintf(text, sizeof text, "%.1f MB", double(size) / 1048576.0);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace FileSizeFormatters

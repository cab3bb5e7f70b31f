/*
 * Renders an optional index path as text, such as "[0, 3]".
 */
#include "apps/shell/helpers/ZVIndexedTreeChange.h"

std::string ZVIndexPathDescription(const std::optional<pf::IndexPath>& path)
{
    if (!path)
        return "(null)";
    return "[" + std::to_string(path->section) + ", " + std::to_string(path->row) + "]";
}

#pragma once
#include <string>

// The rule for the name of a new or renamed file or folder.
namespace ZVFileNameValidation {

// 1 to 255 UTF-16 units, no "/", ":" or NUL, not beginning with ".", and
// at least one character that is not a space or a tab (a line break counts
// as a character here).
bool isValidNameForFileSystemItem(const std::u16string& name);

} // namespace ZVFileNameValidation

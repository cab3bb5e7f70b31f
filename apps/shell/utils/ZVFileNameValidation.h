#pragma once
#include <string>

// The rule for the name of a new or renamed file or folder.
namespace ZVFileNameValidation {

// What is wrong with a name, for the message that says so.
enum class NameProblem
{
    None,
    Blank,     // empty, or only spaces and tabs
    Forbidden, // begins with ".", or holds "/", ":" or NUL
    TooLong    // more than the 255 bytes a file system's name holds (as UTF-8)
};

// At least one character that is not a space or a tab (a line break counts
// as a character here), no "/", ":" or NUL, not beginning with ".", and at
// most 255 bytes in UTF-8 (the file system's limit, which a name of 255
// characters of some scripts passes three times over).
NameProblem problemWithNameForFileSystemItem(const std::u16string& name);
bool isValidNameForFileSystemItem(const std::u16string& name);

// The English text that says what is wrong (its key in the shell's texts;
// "%@" stands for the name's length in bytes); empty for None.
std::u16string nameProblemKey(NameProblem problem);
// The name's length in UTF-8 bytes.
size_t nameBytes(const std::u16string& name);

} // namespace ZVFileNameValidation

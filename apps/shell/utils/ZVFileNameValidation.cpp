/*
 * Checks a proposed file name and supplies the English text for what is wrong with it.
 * problemWithNameForFileSystemItem reports one problem, testing for forbidden characters first,
 * then for a blank name, then for length; nameProblemKey turns that result into text.
 */
#include "apps/shell/utils/ZVFileNameValidation.h"

namespace ZVFileNameValidation {

// Counts from the UTF-16 units without converting: U+00E9 adds 2 and U+4E2D adds 3. A surrogate
// without its partner falls into the last branch and adds 3.
size_t nameBytes(const std::u16string& name)
{
    size_t bytes = 0;
    for (size_t i = 0; i < name.size(); ++i)
    {
        const char16_t c = name[i];
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (c >= 0xD800 && c < 0xDC00 && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] < 0xE000)
        {
            bytes += 4; // a pair: one character of four bytes
            ++i;
        }
        else
            bytes += 3;
    }
    return bytes;
}

NameProblem problemWithNameForFileSystemItem(const std::u16string& name)
{
    if (!name.empty() && name[0] == u'.')
        return NameProblem::Forbidden;
    // The loop does not stop at a visible character, since a later one may still be forbidden. The
    // blank test waits for its end, so " /" is Forbidden and not Blank.
    bool visible = false;
    for (char16_t c : name)
    {
        if (c == u'/' || c == u':' || c == 0)
            return NameProblem::Forbidden;
        if (c != u' ' && c != u'\t')
            visible = true;
    }
    if (!visible)
        return NameProblem::Blank;
    // 255 itself passes: 85 characters of 3 bytes fit, while 86 make 258 and do not.
    if (nameBytes(name) > 255)
        return NameProblem::TooLong;
    return NameProblem::None;
}

bool isValidNameForFileSystemItem(const std::u16string& name)
{
    return problemWithNameForFileSystemItem(name) == NameProblem::None;
}

std::u16string nameProblemKey(NameProblem problem)
{
    switch (problem)
    {
    case NameProblem::Blank: return u"File names need at least one character that is not a space.";
    case NameProblem::Forbidden: return u"File names cannot start with \".\" nor contain the \"/\" or \":\" characters.";
    case NameProblem::TooLong: return u"File names can be at most 255 bytes long; this one has %@.";
    case NameProblem::None: break;
    }
    return std::u16string();
}

} // namespace ZVFileNameValidation

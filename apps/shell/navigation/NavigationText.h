#pragma once
// The texts the root navigation shows and logs: the shell's localised
// texts, an error's alert texts and paths as the log gives them.
#include <string>

#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/helpers/ZVErrors.h"
#include "apps/shell/utils/ZVFileNameValidation.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfPaths.h"

inline std::u16string navText(const std::u16string& key)
{
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : key;
}

// What the alert says of a name a file or folder cannot take.
inline std::u16string navNameProblemText(ZVFileNameValidation::NameProblem problem, const std::u16string& name)
{
    std::u16string text = navText(ZVFileNameValidation::nameProblemKey(problem));
    const size_t at = text.find(u"%@");
    if (at != std::u16string::npos)
    {
        const std::string bytes = std::to_string(ZVFileNameValidation::nameBytes(name));
        text.replace(at, 2, std::u16string(bytes.begin(), bytes.end()));
    }
    return text;
}

// A path for the log: inside the application root it is given from there.
inline std::string navLogPath(const std::string& path)
{
    if (path.empty())
        return "-";
    const std::string root = pf::Paths::root() + "/";
    return path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : path;
}

// The error's texts as an alert shows them: its description (else the
// domain and code) and failure reason.
inline std::u16string navErrorText(const ZVError& error, const char16_t* key)
{
    if (error.userInfo)
    {
        const auto it = error.userInfo->find(key);
        if (it != error.userInfo->end() && it->second.kind() == pf::Value::Kind::String)
            return it->second.string();
    }
    if (std::u16string(key) == ZVError::kLocalizedDescriptionKey)
        return shell_text::utf16("The operation could not be completed. (" + error.domain + " error " +
                                 std::to_string(error.code) + ".)");
    return std::u16string();
}


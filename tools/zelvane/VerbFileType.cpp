// zelvane file-type [--ext E | --mime M | --uti U | PATH]: what the suite's
// type table says of an extension, a MIME type, a type identifier or a file
// (its type found as the shell finds it: the identifier attribute, the
// older MIME attribute, the extension, a folder). Prints the identifier,
// its preferred extension and MIME type, its display category, description
// and the types it conforms to.
#include "apps/shell/helpers/ZVFileAttributes.h"
#include "apps/shell/types/DeclaredTypes.h"
#include "apps/shell/types/ZVCustomUniversalType.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"

#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <set>

#include <sys/stat.h>

namespace {

const char* const kCategoryNames[] = {"other",   "folder", "word-processing", "spreadsheet", "presentation", "pdf",
                                      "image",   "audio",  "video",           "web-page",    "rich-text",    "archive"};

int runFileType(const std::vector<std::string>& args)
{
    const char* usage = "usage: zelvane file-type [--ext E | --mime M | --uti U | PATH]";
    if (args.empty())
        return zelvane::fail(usage);
    const ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
    std::string uti, source;
    if (args[0] == "--ext" || args[0] == "--mime" || args[0] == "--uti")
    {
        if (args.size() != 2 || args[1].empty())
            return zelvane::fail(usage);
        if (args[0] == "--ext")
            uti = types.preferredTypeForTag(args[1], kUTTagClassFilenameExtension);
        else if (args[0] == "--mime")
            uti = types.preferredTypeForTag(args[1], kUTTagClassMIMEType);
        else
            uti = args[1];
    }
    else
    {
        if (args.size() != 1 || args[0].compare(0, 2, "--") == 0)
            return zelvane::fail(usage);
        struct stat st;
        if (::stat(args[0].c_str(), &st) != 0)
            return zelvane::fail(args[0] + ": no such file or folder");
        // Read only: the older MIME attribute is not converted here.
        ZVFileAttributes::Source from = ZVFileAttributes::Source::None;
        uti = ZVFileAttributes(args[0]).fileUTI(&from, false);
        const char* names[] = {"none", "attribute", "mime-attribute", "extension", "folder"};
        source = names[int(from)];
    }
    std::string out;
    if (!source.empty())
        out += "source " + source + "\n";
    if (uti.empty())
    {
        out += "uti none\n";
    }
    else
    {
        out += "uti " + uti + "\n";
        const std::string extension = types.preferredTagForType(uti, kUTTagClassFilenameExtension);
        const std::string mime = types.preferredTagForType(uti, kUTTagClassMIMEType);
        if (!extension.empty())
            out += "extension " + extension + "\n";
        if (!mime.empty())
            out += "mime " + mime + "\n";
        const int category = types.categoryForType(uti);
        out += "category " + std::to_string(category) + " " + kCategoryNames[category] + "\n";
        const std::string description = types.descriptionOfType(uti);
        if (!description.empty())
            out += "description \"" + description + "\"\n";
        // Every known type it conforms to, itself aside.
        std::set<std::string> known;
        for (size_t i = 0; i < kDeclaredTypeRowCount; ++i)
            known.insert(kDeclaredTypeRows[i].identifier);
        for (const auto& c : types.customTypes())
        {
            known.insert(c.first);
            for (const std::string& to : c.second->conformsToTypes())
                known.insert(to);
        }
        std::string conforms;
        for (const std::string& to : known)
            if (!types.universalTypeIsEqualToType(uti, to) && types.universalTypeConformsToType(uti, to))
                conforms += " " + to;
        if (!conforms.empty())
            out += "conforms" + conforms + "\n";
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || !zelvane::outputWritten())
        return zelvane::fail("file-type: cannot write the output");
    return 0;
}

zelvane::VerbRegistrar registerFileType({"file-type", "[--ext E | --mime M | --uti U | PATH]",
                                         "print what the suite's type table says of a file, extension, MIME type or type",
                                         runFileType});

} // namespace

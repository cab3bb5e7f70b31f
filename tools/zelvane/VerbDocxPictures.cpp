// zelvane docx-pictures FILE DIR [--password P]: the pictures of a .docx
// (.dotx, .docm, .dotm) as the word-processing engine reads them: each
// picture's bytes go to DIR (made when missing) under its member's base
// name, once per member. One line per picture of the main story: "OFFSET ID
// NAME BYTES", or "OFFSET ID -" for a picture whose bytes cannot be had (no
// relationship, no member, a damaged member); a member name that is no safe
// file name ("..", a backslash, ...) is refused with a line on stderr and
// exit 1 once all others are written. The password is never printed.
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/engine/SaveBeside.h"
#include "foundation/engine/Utf8.h"
#include "openxml/docx/SCRXFilter.h"
#include "openxml/docx/pictures/PictureAccessorW2007.h"
#include "tools/zelvane/DocInput.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace {

// The last segment of a member name, or empty when it is no plain file
// name (empty, "." or "..", a backslash, a control character).
std::string baseName(const std::string& member)
{
    const size_t slash = member.rfind('/');
    const std::string name = slash == std::string::npos ? member : member.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return std::string();
    for (const char c : name)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return std::string();
    return name;
}

int runDocxPictures(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane docx-pictures FILE DIR [--password P]";
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    if (!zelvane::readFilesAndPassword(args, 2, usage, files, password))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    const std::string& dir = files[1];
    ORX::OfficeOpenXML::DocxKind kind;
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> document;
    if (!ORX::ZavOFilter::SCRXFilter::KindOfPath(path.c_str(), kind))
    {
        FILE* f = zelvane::openInput(path);
        if (!f)
            return zelvane::kExitFailure;
        std::fclose(f);
        return zelvane::fail(path + ": not a .docx, .dotx, .docm or .dotm file");
    }
    document = zelvane::loadWordFile(path, password);
    if (!document)
        return zelvane::kExitFailure;
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0)
    {
        if (::mkdir(dir.c_str(), 0777) != 0)
            return zelvane::fail(dir + ": cannot make the folder (" + std::strerror(errno) + ")");
    }
    else if (!S_ISDIR(st.st_mode))
        return zelvane::fail(dir + ": not a folder");

    using namespace ORX::SCEngine;
    SC_PictureAccessorSet* access = document->pictureAccessor();
    SC_Story& story = document->MainTextStory();
    std::set<std::string> written;
    std::string out;
    bool refused = false;
    for (auto it = story.PictureList().begin(); it != story.PictureList().end(); ++it)
    {
        const SC_PictureProperties& run = static_cast<const SC_PictureProperties&>(**it);
        const auto* key = dynamic_cast<const SC_PictureAccessorKeyW2007*>(run.getKey());
        if (!key)
            continue;
        const std::string line = std::to_string(run.Anchor()) + " " + ORX::ToUtf8(key->getId()) + " ";
        ORX::Smart_ptr<SC_PictureData> data = access ? access->readPictureData(*key) : ORX::Smart_ptr<SC_PictureData>();
        if (!data || !data->getData())
        {
            out += line + "-\n";
            continue;
        }
        const std::string name = baseName(ORX::ToUtf8(key->getImageFileName()));
        if (name.empty())
        {
            std::fprintf(stderr, "zelvane: %s: picture %s: no safe file name\n", path.c_str(),
                         ORX::ToUtf8(key->getId()).c_str());
            refused = true;
            continue;
        }
        out += line + name + " " + std::to_string(data->getNumBytes()) + "\n";
        if (!written.insert(name).second)
            continue;
        const std::string dest = dir + "/" + name;
        ORX::SaveFailure failure;
        const unsigned char* bytes = data->getData();
        const size_t n = data->getNumBytes();
        if (!ORX::saveBeside(dest, [&](FILE* f) { return std::fwrite(bytes, 1, n, f) == n; }, &failure))
            return zelvane::failWrite(dest, failure);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return zelvane::fail("cannot write the listing");
    return refused ? zelvane::kExitFailure : 0;
}

zelvane::VerbRegistrar registerDocxPictures({"docx-pictures", "FILE DIR [--password P]",
                                             "write the pictures of a .docx into a folder, one file per member",
                                             runDocxPictures});

} // namespace

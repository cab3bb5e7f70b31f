/*
 * Works out a message the user can act on when a file could not be opened. ZVOpenRefusalMessage()
 * tries the reasons in order: not a regular file, an encrypted package, then a mismatch between
 * the kind the name says and the kind the content shows. Names go through a table of endings;
 * content is judged by its first bytes and then by the streams or members of the container. An
 * empty result means that none of these reasons applies.
 */
#include "apps/kit/document/ZVOpenRefusal.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "apps/kit/base/ZVSharedRes.h"
#include "formats/storage/ProtectionUtil.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "foundation/base/CsException.h"
#include "foundation/zip/ZipReader.h"

namespace {

// Templates and macro files share the kind of the plain document, so a .dotm that holds a Word
// package counts as no mismatch.
struct NameKind
{
    const char* extension;
    const char* kind;
};

const NameKind kNameKinds[] = {
    {"doc", "doc"},   {"dot", "doc"},   {"xls", "xls"},   {"xlt", "xls"},   {"ppt", "ppt"},   {"pps", "ppt"},
    {"pot", "ppt"},   {"docx", "docx"}, {"dotx", "docx"}, {"docm", "docx"}, {"dotm", "docx"}, {"xlsx", "xlsx"},
    {"xltx", "xlsx"}, {"xlsm", "xlsx"}, {"xltm", "xlsx"}, {"xlam", "xlsx"}, {"pptx", "pptx"}, {"ppsx", "pptx"},
};

// The encrypted package's version when the file holds one.
bool packageVersion(const std::string& path, unsigned& major, unsigned& minor)
{
    // Checked before the open, since fopen() on a pipe for reading would wait for a writer.
    if (ZVIsNonRegularItem(path))
        return false;
    FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f)
        return false;
    const bool found = BASE::EncryptedPackageVersion(f, major, minor);
    std::fclose(f);
    return found;
}

// "a Word document (.doc)", ... for a kind.
std::u16string describedKind(const std::string& kind)
{
    // The last case also takes any text not listed, so callers pass only a non-empty kind from the
    // two functions below.
    const char16_t* key = kind == "doc"    ? u"a Word document (.doc)"
                          : kind == "xls"  ? u"an Excel workbook (.xls)"
                          : kind == "ppt"  ? u"a PowerPoint presentation (.ppt)"
                          : kind == "docx" ? u"a Word document (.docx)"
                          : kind == "xlsx" ? u"an Excel workbook (.xlsx)"
                                           : u"a PowerPoint presentation (.pptx)";
    return ZVSharedLocalizedString(key);
}

// Leaves the text as it is when the placeholder is absent, so a translation may drop or reorder
// the numbered placeholders.
void replaceFirst(std::u16string& text, const std::u16string& placeholder, const std::u16string& value)
{
    const size_t at = text.find(placeholder);
    if (at != std::u16string::npos)
        text.replace(at, placeholder.size(), value);
}

} // namespace

// Follows symbolic links: a link to a folder counts as the folder. An empty path, or one that
// stat() cannot reach, gives false, not an error.
bool ZVIsNonRegularItem(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

std::string ZVDocumentKindOfName(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "/a.b/file" has no ending and gives an
    // empty kind.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    // Compared without regard to case: for "Budget.XLT" the text after the dot is "XLT", which
    // matches "xlt" and gives "xls".
    for (const NameKind& k : kNameKinds)
        if (strcasecmp(path.c_str() + dot + 1, k.extension) == 0)
            return k.kind;
    return {};
}

std::string ZVDocumentKindOfContent(const std::string& path)
{
    // Opened without waiting (a pipe would wait for a writer) and read only
    // when it is a regular file.
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st;
    // Once fdopen() succeeds the stream owns the descriptor, and fclose() at the end closes both;
    // only on failure is the descriptor closed by hand.
    FILE* f = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fdopen(fd, "rb") : nullptr;
    if (!f)
    {
        ::close(fd);
        return {};
    }
    unsigned char head[8] = {};
    const size_t got = std::fread(head, 1, sizeof head, f);
    // The container readers get the same stream, so it goes back to the start after the signature
    // was read.
    std::rewind(f);
    static const unsigned char kCompound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    const std::string named = ZVDocumentKindOfName(path);
    const bool namedPackage = named == "docx" || named == "xlsx" || named == "pptx";
    std::string kind;
    try
    {
        // A file shorter than eight bytes fails the length test, so it is never matched against
        // zero padding.
        if (got == sizeof head && std::memcmp(head, kCompound, sizeof head) == 0)
        {
            // Root and zip live inside the try block, so both are destroyed before the stream is
            // closed, also when one of them throws.
            SsrwOORootStorage root;
            root.openInStream(f, STG_READ);
            if (root.findChild("WordDocument") == 1)
                kind = "doc";
            else if (root.findChild("Workbook") == 1 || root.findChild("Book") == 1)
                kind = "xls";
            else if (root.findChild("PowerPoint Document") == 1 || root.findChild("PP40") == 1)
                kind = "ppt";
            else if (root.findChild("EncryptedPackage") == 1 && namedPackage)
                kind = named;
            root.close(true);
        }
        else if (got >= 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4)
        {
            // A missing member is reported by an exception, which the lambda turns into false so
            // that the next main part can be tried. A package with none of the three takes the
            // kind of its name, and so yields no mismatch.
            ORX::minizip::ZipReader zip(f);
            auto has = [&zip](const char* name) {
                try
                {
                    zip.GetMemberInfo(name);
                    return true;
                }
                catch (const CsException&)
                {
                    return false;
                }
            };
            kind = has("word/document.xml")      ? "docx"
                   : has("xl/workbook.xml")      ? "xlsx"
                   : has("ppt/presentation.xml") ? "pptx"
                   : namedPackage                ? named
                                                 : "";
        }
    }
    catch (const CsException&)
    {
        // A damaged container holds no kind that can be named.
        kind.clear();
    }
    std::fclose(f);
    return kind;
}

// For example, "Report.xlsx" with word/document.xml inside has the name kind "xlsx" and the
// content kind "docx", so the text names both. "Plan.xltx" with xl/workbook.xml gives "xlsx" twice
// and no message. The encryption test comes before the comparison because an encrypted package
// takes its kind from the name and would never differ.
std::u16string ZVOpenRefusalMessage(const std::string& path)
{
    if (ZVIsNonRegularItem(path))
        return ZVSharedLocalizedString(u"NotRegularFile");
    unsigned major = 0, minor = 0;
    if (packageVersion(path, major, minor))
    {
        // Only an encryption that no filter here decrypts gets this far.
        if (major == 4 && minor == 4)
            return ZVSharedLocalizedString(u"AgileEncryptedFile");
        return ZVSharedLocalizedString(u"UnhandledEncryptedFile");
    }
    const std::string named = ZVDocumentKindOfName(path);
    const std::string held = ZVDocumentKindOfContent(path);
    if (named.empty() || held.empty() || named == held)
        return {};
    std::u16string text = ZVSharedLocalizedString(u"OtherKindOfFile");
    replaceFirst(text, u"%1$@", describedKind(named));
    replaceFirst(text, u"%2$@", describedKind(held));
    return text;
}

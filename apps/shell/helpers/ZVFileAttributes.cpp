/*
 * Keeps a file's type identifier and viewer state in extended attributes, and works out a type
 * when none is stored. Reads and writes go through one pair of accessors for raw bytes and one for
 * text; the text setter appends a zero byte and hands over to the byte setter. The object holds
 * only a path, so each call looks at the file afresh. The setters report no result, so a caller
 * that must know reads the value back.
 */
#include "apps/shell/helpers/ZVFileAttributes.h"

#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"

#include <cerrno>

#include <sys/stat.h>
#include <sys/xattr.h>

// On Linux the "user." prefix selects the namespace open to ordinary processes. Values already on
// files are found by these exact names.
const char* const ZVFileAttributes::kUTIAttribute = "user.ZVExtendedFileAttribute_UTI";
const char* const ZVFileAttributes::kMimeTypeAttribute = "user.ZVExtendedFileAttribute_MimeType";
const char* const ZVFileAttributes::kViewerSaveDataAttribute = "user.ZVExtendedFileAttribute_ViewerSaveData";

std::unique_ptr<ZVFileAttributes> ZVFileAttributes::fileAttributesWithPath(const std::string& path)
{
    struct stat st;
    // stat follows symbolic links, so a link whose target is gone also gives null. The check holds
    // for this moment only.
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return nullptr;
    return std::make_unique<ZVFileAttributes>(path);
}

std::optional<std::vector<uint8_t>> ZVFileAttributes::dataForUtf8Key(const char* key) const
{
    if (!key || m_path.empty())
        return std::nullopt;
    // A null buffer of size 0 asks for the length alone; the value may still change before the
    // second call fetches it.
    const ssize_t size = ::getxattr(m_path.c_str(), key, nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    const ssize_t read = ::getxattr(m_path.c_str(), key, data.data(), data.size());
    if (read < 0)
        return std::nullopt; // grown meanwhile (ERANGE) or gone
    // The value may have shrunk since it was measured.
    data.resize(size_t(read));
    return data;
}

void ZVFileAttributes::setDataForUtf8Key(const std::optional<std::vector<uint8_t>>& data, const char* key) const
{
    if (!key || m_path.empty())
        return;
    // Present but empty data writes a zero-length attribute, which dataForUtf8Key reads back as
    // absent.
    if (data)
        ::setxattr(m_path.c_str(), key, data->data(), data->size(), 0);
    else
        ::removexattr(m_path.c_str(), key);
}

std::optional<std::string> ZVFileAttributes::stringForUtf8Key(const char* key) const
{
    if (!key || m_path.empty())
        return std::nullopt;
    const ssize_t size = ::getxattr(m_path.c_str(), key, nullptr, 0);
    if (size < 0)
        return std::nullopt;
    if (size == 0)
        return std::string();
    std::vector<char> data(static_cast<size_t>(size));
    const ssize_t read = ::getxattr(m_path.c_str(), key, data.data(), data.size());
    // Zero is taken out first because 0 - 1 would wrap to a huge length below. For "abc", four
    // bytes are read and three kept.
    if (read <= 0)
        return read == 0 ? std::optional<std::string>(std::string()) : std::nullopt;
    // Every byte but the last, which is the terminating zero.
    return std::string(data.data(), size_t(read) - 1);
}

void ZVFileAttributes::setStringForUtf8Key(const std::optional<std::string>& text, const char* key) const
{
    if (!text)
    {
        setDataForUtf8Key(std::nullopt, key);
        return;
    }
    std::vector<uint8_t> bytes(text->begin(), text->end());
    // An empty string is thus stored as one zero byte and reads back as "", unlike absent text,
    // which removes the attribute.
    bytes.push_back(0);
    setDataForUtf8Key(bytes, key);
}

std::string ZVFileAttributes::fileUTI(Source* source, bool convert) const
{
    if (source)
        *source = Source::None;
    if (std::optional<std::string> uti = stringForUtf8Key(kUTIAttribute))
    {
        if (source)
            *source = Source::Attribute;
        return *uti;
    }
    const ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
    if (std::optional<std::string> mime = stringForUtf8Key(kMimeTypeAttribute))
    {
        const std::string uti = types.preferredTypeForTag(*mime, kUTTagClassMIMEType);
        // Conversion makes this const query write to the file. A type that was found is stored
        // before the MIME attribute goes; an empty one leaves no identifier, and the MIME
        // attribute is still removed.
        if (convert)
        {
            setStringForUtf8Key(uti.empty() ? std::nullopt : std::optional<std::string>(uti), kUTIAttribute);
            setStringForUtf8Key(std::nullopt, kMimeTypeAttribute);
        }
        if (source)
            *source = Source::MimeAttribute;
        return uti;
    }
    struct stat st;
    const bool folder = ::stat(m_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    const size_t slash = m_path.find_last_of('/');
    const std::string name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // "a.tar.gz" gives "gz"; ".profile" (dot at 0) and "name." (nothing after the dot) count as
    // having no extension.
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size())
    {
        const std::string uti = types.preferredTypeForTag(name.substr(dot + 1), kUTTagClassFilenameExtension,
                                                          folder ? kUTTypeDirectory : kUTTypeData);
        if (!uti.empty())
        {
            if (source)
                *source = Source::Extension;
            return uti;
        }
    }
    if (folder)
    {
        if (source)
            *source = Source::Folder;
        return kUTTypeFolder;
    }
    return std::string();
}

void ZVFileAttributes::setFileUTI(const std::string& uti) const
{
    setStringForUtf8Key(uti.empty() ? std::nullopt : std::optional<std::string>(uti), kUTIAttribute);
}

std::optional<std::vector<uint8_t>> ZVFileAttributes::viewerStateData() const
{
    return dataForUtf8Key(kViewerSaveDataAttribute);
}

void ZVFileAttributes::setViewerStateData(const std::optional<std::vector<uint8_t>>& data) const
{
    setDataForUtf8Key(data, kViewerSaveDataAttribute);
}

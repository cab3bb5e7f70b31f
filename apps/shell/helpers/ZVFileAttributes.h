#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The extended attributes in which the suite keeps a file's type and the
// state of the viewer that last showed it ("user.ZVExtendedFileAttribute_UTI",
// "..._MimeType", the older form of the type, and "..._ViewerSaveData").
// Every read and write goes to the file system at once; an attribute that
// cannot be read (a file system without user attributes included) reads as
// absent, and a write that fails changes nothing.
class ZVFileAttributes
{
public:
    static const char* const kUTIAttribute;
    static const char* const kMimeTypeAttribute;
    static const char* const kViewerSaveDataAttribute;

    // Null for an empty path or one that names nothing.
    static std::unique_ptr<ZVFileAttributes> fileAttributesWithPath(const std::string& path);
    explicit ZVFileAttributes(std::string path) : m_path(std::move(path)) {}

    // Where fileUTI found its answer.
    enum class Source
    {
        None,
        Attribute,     // the identifier attribute
        MimeAttribute, // the older MIME attribute (converted)
        Extension,
        Folder,
    };
    // The type from the identifier attribute, else from the older MIME
    // attribute (then written as the identifier and the MIME attribute
    // removed, when convert is set), else from the extension (required to
    // conform to public.directory or public.data), else public.folder for a
    // folder; empty when none.
    std::string fileUTI(Source* source = nullptr, bool convert = true) const;
    void setFileUTI(const std::string& uti) const;
    std::optional<std::vector<uint8_t>> viewerStateData() const;
    void setViewerStateData(const std::optional<std::vector<uint8_t>>& data) const;

    // Absent for a missing, empty or unreadable attribute.
    std::optional<std::vector<uint8_t>> dataForUtf8Key(const char* key) const;
    // Absent data removes the attribute.
    void setDataForUtf8Key(const std::optional<std::vector<uint8_t>>& data, const char* key) const;
    // Strings are kept with their terminating zero byte; an attribute of
    // length 0 reads as "".
    std::optional<std::string> stringForUtf8Key(const char* key) const;
    void setStringForUtf8Key(const std::optional<std::string>& text, const char* key) const;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

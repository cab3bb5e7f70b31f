#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pf {

// The one way the web view's renderers read files: the document itself, or
// a picture named by a relative path inside the document's folder (no
// absolute path, no empty, "." or ".." segment, no backslash or NUL, and
// the resolved file inside the folder). Nothing else is opened, no network
// is asked. Every ask is logged (path and answer) for the checks.
class WebFiles
{
public:
    // Largest file read, a document or a picture.
    static constexpr uint64_t kMaxFileBytes = uint64_t(256) << 20;

    // The document's bytes; false when it cannot be read or is larger than
    // the limit.
    static bool readDocument(const std::string& path, std::vector<unsigned char>& bytes);
    // A picture of the document, by its relative reference; false for a
    // reference that is not a plain relative path inside the folder.
    static bool readRelative(const std::string& folder, const std::string& reference,
                             std::vector<unsigned char>& bytes);
    // Whether the reference is a plain relative path (the syntax check).
    static bool isPlainRelativePath(const std::string& reference);

    // The log: "read PATH", "refused REFERENCE".
    static void setLogSink(std::function<void(const std::string&)> sink);
};

} // namespace pf

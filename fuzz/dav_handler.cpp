// Fuzz target: a client byte stream answered by the WebDAV handler over a
// small folder (no credentials asked), as one connection of the Wi-Fi
// server reads it; the first byte chooses the size of the pieces. The
// folder is made again for every input, and nothing may appear beside it;
// the private settings folder keeps its file, and no answer carries it.
#include "apps/wifi-server/dav/HTTPRequestHandler.h"
#include "apps/wifi-server/dav/HTTPWebDavItem.h"
#include "apps/wifi-server/dav/ResourcesLockManager.h"
#include "apps/wifi-server/http/HTTPCaptureParse.h"
#include "foundation/base/tests/TempFolders.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FuzzPages : public HTTPRequestHandlerDlegate
{
public:
    explicit FuzzPages(std::string root) : m_root(std::move(root)) {}
    std::string rootFolderAbsolutePath() override { return m_root; }
    std::string htmlErrorPageContent() override { return "missing"; }
    std::string htmlPageContentForHTTPWebDavItem(HTTPWebDavItem& folder) override { return folder.urlString(); }
    std::string htmlUploadReportForHTTPWebDavItem(HTTPWebDavItem& folder,
                                                  const std::vector<HTTPUploadNotice>& notices) override
    {
        return folder.urlString() + std::to_string(notices.size());
    }
    bool generateResorceURLString(std::string& url, std::string& rootFolder, const std::string& path) override
    {
        url = path.substr(path.find('/', 1) == std::string::npos ? path.size() : path.find('/', 1));
        rootFolder = m_root + "/Dir";
        return !url.empty();
    }
    bool isResourceLocalItemURLString(const std::string& path) override { return path.compare(0, 3, "/~/") == 0; }
    std::string httpServerWantsPassword() override { return std::string(); }
    std::string httpServerWantsUserName() override { return std::string(); }
    bool needsAuthentification() override { return false; }

private:
    std::string m_root;
};

struct Place
{
    Place()
    {
        std::string pattern = zvtest::tempPattern("zv-fuzz-dav-");
        base = mkdtemp(&pattern[0]);
        root = base + "/root";
    }
    ~Place()
    {
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
    }
    void reset()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        std::filesystem::create_directories(root + "/Dir/Sub", ec);
        std::ofstream(root + "/a.doc") << "document";
        std::ofstream(root + "/Dir/b.txt") << "text";
        ::symlink("/etc", (root + "/link").c_str());
        std::filesystem::create_directories(root + "/Zelvane/Private", ec);
        std::ofstream(root + "/Zelvane/Private/secret") << kSecret;
    }
    bool secretKept() const
    {
        std::ifstream in(root + "/Zelvane/Private/secret", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text == kSecret;
    }
    static constexpr const char* kSecret = "private-6f1e2d";
    // Only the root folder lies in the base folder.
    bool clean() const
    {
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(base))
            n += e.path().filename() == "root" ? 0 : 1;
        return n == 0;
    }
    std::string base, root;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static Place place;
    place.reset();
    // A lock table per input: its timers live on the run loop, which may go
    // before a static table would.
    auto locks = std::make_shared<ResourcesLockManager>();
    static FuzzPages pages(place.root);
    HTTPRequestHandler handler(locks, &pages);
    const size_t chunk = data[0] < 128 ? size_t(data[0] % 32) + 1 : size_t(data[0] - 127) * 512;
    std::string wire;
    httpParseCapture(data + 1, size - 1, chunk, std::string(), &handler, &wire);
    if (!place.clean() || !place.secretKept() || wire.find(Place::kSecret) != std::string::npos)
        std::abort();
    locks->unlockAll();
    return 0;
}

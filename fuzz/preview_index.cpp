// Fuzz target: the preview cache's index and images folder as a previous
// run (or someone else) left them. The first byte chooses the form: 0, the
// rest is the file index.sqlite3 itself; otherwise the rest describes rows
// of a fresh index (names, sizes and dates of any kind) and files of the
// images folder. The cache then opens (reconciling), fetches, stores,
// fetches again and deletes, every report awaited on the main loop.
#include "apps/shell/preview/PreviewCacheManager.h"
#include "apps/storage-client/model/RVLocalRepository.h"
#include "foundation/engine/FileHelpers.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfSqlStore.h"
#include "platform/ui/PfImage.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A repository item whose date and size are set by the constructor, so a request's outcome depends
// on the prepared index and not on a real file.
class IndexItem : public RVRepositoryItem
{
public:
    IndexItem(RVRepository* r, const std::string& uri, double date, std::optional<uint64_t> size)
        : RVRepositoryItem(r, uri), m_date(date), m_size(size)
    {
    }
    double fileModificationDate() const override { return m_date; }
    // Returns 0 when the size is unknown; only hasFileSize() tells that apart from a file of zero
    // bytes.
    uint64_t fileSize() const override { return m_size.value_or(0); }
    bool hasFileSize() const override { return m_size.has_value(); }

private:
    double m_date;
    std::optional<uint64_t> m_size;
};

// Records that a request has ended, however it ended. Nothing sets done back to false, so each
// request needs a new instance.
class IndexWait : public RVRequestDelegate
{
public:
    bool done = false;
    bool responds(const char*) const override { return true; }
    void requestCompleted(RVRequest&, const pf::Ref<pf::Object>&) override { done = true; }
    void requestFailed(RVRequest&, const ZVError&, const pf::Ref<pf::Object>&) override { done = true; }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>&) override { done = true; }
    // Runs the main loop in short turns, since the reports are delivered there; it returns only
    // after one of the three endings has set done.
    void wait()
    {
        while (!done)
            pf::RunLoop::main().runOnce(0.001);
    }
};

// Reads a length-prefixed piece of the input; empty at its end.
std::string piece(const uint8_t*& p, const uint8_t* end)
{
    if (p >= end)
        return std::string();
    // The length byte gives 0 to 23 bytes, cut to what is left: a byte of 30 asks for 6, and
    // yields 4 if only 4 remain. The caller's p moves past both.
    size_t n = *p++ % 24;
    if (n > size_t(end - p))
        n = size_t(end - p);
    std::string s(reinterpret_cast<const char*>(p), n);
    p += n;
    return s;
}

void describedIndex(const std::string& dir, const uint8_t* p, const uint8_t* end)
{
    std::filesystem::create_directories(dir + "/images");
    std::unique_ptr<pf::SqlStore> store =
        pf::SqlStore::open(dir + "/index.sqlite3", PreviewCacheManager::storeModel());
    const std::string names[] = {"a.png", "b.png", "../x.png", "a/b.png", ".", "..", "", "c.png"};
    for (int row = 0; p < end && row < 64; ++row)
    {
        // One byte steers the whole row. For example 0x23 (35): 35 % 5 is 0 and 35 / 5 % 8 is 7,
        // so the name is "c.png"; 0x80 is clear, so the context is "repo"; 0x40 is clear, so the
        // size is stored as a real; 0x20 is set and 0x10 clear, so a file with the PNG signature
        // is written.
        const uint8_t kind = *p++;
        pf::Value name;
        switch (kind % 5)
        {
        case 0: name = pf::Value(std::u16string(names[kind / 5 % 8].begin(), names[kind / 5 % 8].end())); break;
        case 1:
        {
            const std::string s = piece(p, end);
            name = pf::Value(std::u16string(s.begin(), s.end()));
            break;
        }
        case 2: name = pf::Value::data(std::vector<uint8_t>{0, 1}); break;
        case 3: name = pf::Value(int64_t(kind)); break;
        default: break; // NULL
        }
        // Read as signed, so sizes run from -128000 to 127000; 0xFF gives -1000.
        const int64_t size = p < end ? int64_t(int8_t(*p++)) * 1000 : 0;
        const std::string uri = piece(p, end);
        store->execute("INSERT INTO PreviewCacheItem (cacheContext, itemID, fileName, fileSize, modifiedDate, "
                       "lastAccessDate) VALUES (?, ?, ?, ?, ?, ?)",
                       {kind & 0x80 ? pf::Value() : pf::Value(u"repo"),
                        pf::Value(uri.empty() ? std::u16string(u"/a") : std::u16string(uri.begin(), uri.end())), name,
                        kind & 0x40 ? pf::Value(size) : pf::Value(double(size) / 7), pf::Value(double(kind)),
                        pf::Value(double(row))});
        // Some rows get a file: a picture, bytes that are none, or nothing.
        if (kind & 0x20 && name.kind() == pf::Value::Kind::String)
        {
            // Narrowing each unit undoes the widening above, so the file gets the same bytes the
            // name was made from.
            const std::string file = std::string(name.string().begin(), name.string().end());
            // The row keeps a name such as "../x.png", but no file is made for it, which keeps
            // this function's own writes inside images.
            if (!file.empty() && file.find('/') == std::string::npos && file != "." && file != "..")
                if (FILE* f = std::fopen((dir + "/images/" + file).c_str(), "wb"))
                {
                    const std::string bytes = kind & 0x10 ? piece(p, end) : std::string("\x89PNG\r\n\x1a\n", 8);
                    std::fwrite(bytes.data(), 1, bytes.size(), f);
                    std::fclose(f);
                }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The number restarts with each process, so a folder of the same name may remain from an
    // earlier run and is emptied first.
    static unsigned serial = 0;
    const std::string dir = ORX::TemporaryFolder() + "/preview_index_" + std::to_string(++serial);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    if (size > 0 && data[0] == 0)
    {
        if (FILE* f = std::fopen((dir + "/index.sqlite3").c_str(), "wb"))
        {
            std::fwrite(data + 1, 1, size - 1, f);
            std::fclose(f);
        }
    }
    else if (size > 0)
    {
        try
        {
            // The store is closed when this returns, before the cache opens the same index. An SQL
            // error ends the description early, and the cache still runs on what is there.
            describedIndex(dir, data + 1, data + size);
        }
        catch (const pf::SqlStoreError&)
        {
        }
    }
    {
        // This scope destroys the cache and the repository before their folder is removed.
        RVLocalRepository repository("repo", dir);
        PreviewCacheManager cache(dir);
        cache.setCacheSizeHighWatermark(2000);
        cache.setCacheSizeLowWatermark(1000);
        cache.setCacheFileMaxSize(size % 2 ? 1 : 1u << 30);
        cache.activate();
        // The address and date can match a described row: an empty uri is stored as "/a", and a
        // kind byte of 3 gives date 3. Input lengths divisible by 3 leave the size unknown.
        auto item = pf::make<IndexItem>(&repository, "/a", 3, size % 3 ? std::optional<uint64_t>(size) : std::nullopt);
        std::unique_ptr<pg::Context> c = pg::Context::createBitmap(30, 20);
        c->setFillColor(pg::Rgba{0.5, 0.1, 0.9, 1});
        c->fillRect(pg::Rect{0, 0, 30, 20});
        pf::ImageRef image = pf::Image::withBitmap(c->snapshot());
        for (int step = 0; step < 4; ++step)
        {
            auto w = std::make_shared<IndexWait>();
            if (step == 0 || step == 2)
                cache.requestCachedPreviewForItem(item, w, nullptr);
            else if (step == 1)
                cache.requestStorePreview(image, item, w, nullptr);
            else
                cache.requestDeletePreviewForItem(item, w, nullptr);
            // Waiting here keeps the steps in order, so the second fetch starts after the store
            // has reported.
            w->wait();
        }
        // The queue is drained first because its operations may still post to the main loop; that
        // work then runs while the cache exists.
        cache.operationQueue()->waitUntilAllOperationsAreFinished();
        pf::RunLoop::main().runUntilIdle();
    }
    std::filesystem::remove_all(dir, ec);
    return 0;
}

// Fuzz target: the photo library's map of albums and pictures to their IDs
// (PhotoAlbums.zva in the application's support folder), read when a
// library is made over a small folder of two albums: the albums and their
// pictures listed, each picture found again by its URL, the map written
// back. Seeds: maps the library wrote (fuzz/seeds/photo_albums_map).
#include "foundation/base/tests/TempFolders.h"
#include "platform/graphics/PgContext.h"
#include "platform/photos/PfPhotoLibrary.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

struct PhotoMapFuzzFolder
{
    std::string root, map;
};

const PhotoMapFuzzFolder& photoMapFuzzFolder()
{
    static const PhotoMapFuzzFolder folder = [] {
        PhotoMapFuzzFolder f;
        const std::string base = zvtest::makeTempDir("zvphotomapfuzz");
        if (base.empty())
            return f;
        f.root = base + "/Pictures";
        f.map = base + "/PhotoAlbums.zva";
        ::mkdir(f.root.c_str(), 0700);
        ::mkdir((f.root + "/Trips").c_str(), 0700);
        std::unique_ptr<pg::Context> c = pg::Context::createBitmap(4, 3);
        c->setFillColor(pg::Rgba{0.2, 0.4, 0.6, 1});
        c->fillRect(pg::Rect{0, 0, 4, 3});
        c->savePng(f.root + "/a.png");
        c->savePng(f.root + "/Trips/b.png");
        return f;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PhotoMapFuzzFolder& folder = photoMapFuzzFolder();
    if (folder.root.empty())
        return 0;
    if (FILE* f = std::fopen(folder.map.c_str(), "wb"))
    {
        const bool written = std::fwrite(data, 1, size, f) == size;
        if (std::fclose(f) != 0 || !written)
            return 0;
    }
    pf::PhotoLibrary library(folder.map, folder.root);
    for (const auto& album : library.albums())
    {
        album->persistentID();
        for (const auto& asset : album->assets())
            library.assetForURL(asset->url());
    }
    return 0;
}

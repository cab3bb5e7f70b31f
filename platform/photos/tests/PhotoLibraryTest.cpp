// The photo library over a folder: albums and their order, which files are
// assets (by content; links, broken and oversized pictures), persistent IDs
// across renames and new libraries, URLs resolved only through the map,
// thumbnails, the asynchronous enumeration and the change notification.
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/photos/PfPhotoLibrary.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace photo_library_test {

namespace fs = std::filesystem;

// Owns a fresh temporary directory for its lifetime. As a fixture member it gives each test its
// own pictures and map file, removed again even when an assertion ends the test early.
struct Folder
{
    std::string path;
    Folder()
    {
        const char* base = std::getenv("TMPDIR");
        // mkdtemp overwrites the six X's in place, so the template must be a writable buffer. An
        // unset or empty TMPDIR falls back to /tmp.
        std::string t = std::string(base && *base ? base : "/tmp") + "/zvphotosXXXXXX";
        if (mkdtemp(&t[0]))
            path = t;
    }
    ~Folder()
    {
        // The error_code overload keeps the destructor from throwing. remove_all deletes symbolic
        // links themselves without following them, so the looping links of the first test do no
        // harm.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A picture whose left third is red, middle third green and right third
// blue (wider than high), or one colour.
void picture(const std::string& path, int w, int h, bool bands = false)
{
    // Making the parent folder here means that a call with a new folder name also creates an
    // album.
    fs::create_directories(fs::path(path).parent_path());
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(w, h);
    if (!bands)
    {
        c->setFillColor(pg::Rgba{0.1, 0.5, 0.9, 1});
        c->fillRect(pg::Rect{0, 0, double(w), double(h)});
    }
    else
    {
        // For w = 300 the bands cover x 0-100, 100-200 and 200-300.
        const double third = w / 3.0;
        const pg::Rgba colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        for (int i = 0; i < 3; ++i)
        {
            c->setFillColor(colours[i]);
            c->fillRect(pg::Rect{third * i, 0, third, double(h)});
        }
    }
    // A fatal assertion returns from this helper only: the test is marked failed, but its body
    // goes on.
    ASSERT_TRUE(c->savePng(path));
}

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file under the folder with its content, to show nothing changed.
std::map<std::string, std::string> snapshot(const std::string& root)
{
    // Keyed by path, so an added, removed or altered entry makes two snapshots unequal. The
    // iterator does not descend into linked directories by default, which keeps a link back to the
    // root from recursing. is_symlink is asked first because is_regular_file looks through a link
    // at its target.
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        if (!it->is_symlink() && it->is_regular_file())
            out[it->path().string()] = bytesOf(it->path().string());
        else
            out[it->path().string()] = it->is_symlink() ? "link" : "dir";
    return out;
}

// Gives "name=count" pairs in album order, such as "Saved Photos=2,Aardvark=0". The counts come
// from assets() at the time of this call, not from when the albums were listed.
std::string names(const std::vector<pf::Ref<pf::PhotoAlbum>>& albums)
{
    std::string out;
    for (const auto& a : albums)
        out += (out.empty() ? "" : ",") + a->name() + "=" + std::to_string(a->assets().size());
    return out;
}

// The map lies beside the root, not in it, so writing IDs leaves the pictures folder untouched.
// b.png is made before a.png, so creation order and name order differ.
class PhotoLibraryTest : public ::testing::Test
{
public:
    Folder tmp;
    std::string root, map;
    void SetUp() override
    {
        root = tmp.path + "/Pictures";
        map = tmp.path + "/support/PhotoAlbums.zva";
        fs::create_directories(tmp.path + "/support");
        picture(root + "/b.png", 40, 30);
        picture(root + "/a.png", 30, 40);
        picture(root + "/Trips/x.png", 20, 20);
        // The only file here is a valid picture with a leading dot; the tests expect the album to
        // count 0.
        picture(root + "/Empty/.hidden.png", 20, 20);
        fs::create_directories(root + "/Aardvark");
    }
};

TEST_F(PhotoLibraryTest, AlbumsAssetsAndWhatIsNoAsset)
{
    // Recognised by content, not by name.
    fs::copy_file(root + "/a.png", root + "/Trips/picture.txt");
    std::ofstream(root + "/Trips/words.png") << "not a picture";
    // A picture cut off mid-file is listed (its header is whole) but gives
    // no thumbnail.
    const std::string whole = bytesOf(root + "/a.png");
    // Half the file still contains the header with the size 30x40, which is enough for listing but
    // not for decoding.
    std::ofstream(root + "/Trips/cut.png", std::ios::binary) << whole.substr(0, whole.size() / 2);
    // Links are not followed, a loop neither.
    fs::create_symlink(root + "/a.png", root + "/Trips/link.png");
    // Loop points at its own parent. Were it followed, it would show up as a further album in the
    // list expected below.
    fs::create_directory_symlink(root, root + "/Loop");
    fs::create_directory_symlink(root + "/Loop", root + "/Trips/loop");
    // A header claiming a side above the decoders' limit.
    std::string big = whole;
    // A PNG stores its width big-endian in bytes 16 to 19, so 00 00 50 00 reads as 0x5000.
    big[16] = 0, big[17] = 0, big[18] = char(0x50), big[19] = 0; // width 20480
    std::ofstream(root + "/Trips/huge.png", std::ios::binary) << big;

    // Taken before the library exists, so construction, listing and thumbnail decoding all fall
    // between the two snapshots.
    const auto before = snapshot(root);
    pf::PhotoLibrary library(map, root);
    const auto albums = library.albums();
    // The three in Trips are cut.png, picture.txt and x.png; words.png, link.png, huge.png and the
    // linked folder drop out. The root's album comes first, the others follow by name.
    EXPECT_EQ("Saved Photos=2,Aardvark=0,Empty=0,Trips=3", names(albums));
    EXPECT_TRUE(albums[0]->isSavedPhotos());
    const auto trips = albums[3]->assets();
    ASSERT_EQ(3u, trips.size());
    std::string listed;
    for (const auto& a : trips)
        listed += a->typeIdentifier() + " " + std::to_string(a->pixelWidth()) + "x" + std::to_string(a->pixelHeight()) +
                  " " + (a->thumbnail() ? "thumb" : "none") + ";";
    EXPECT_EQ("public.png 30x40 none;public.png 30x40 thumb;public.png 20x20 thumb;", listed);
    EXPECT_EQ(whole.size() / 2, trips[0]->byteSize());
    // Nothing inside the pictures folder was written.
    EXPECT_EQ(before, snapshot(root));
    EXPECT_TRUE(fs::exists(map));
}

TEST_F(PhotoLibraryTest, PersistentIDsFollowTheFolderNotItsName)
{
    // These outlive the first library, which is destroyed before the rename. The later libraries
    // can therefore know the same IDs only through the map file.
    std::string tripsID, assetURL;
    {
        pf::PhotoLibrary library(map, root);
        const auto albums = library.albums();
        tripsID = albums[3]->persistentID();
        assetURL = albums[3]->assets()[0]->url();
        // A UUID in text form has 32 hex digits and 4 hyphens.
        EXPECT_EQ(36u, tripsID.size());
        EXPECT_NE(albums[0]->persistentID(), tripsID);
    }
    const std::string assetID = assetURL.substr(assetURL.find("id=") + 3, 36);
    EXPECT_EQ("assets-library://asset/asset.PNG?id=" + assetID + "&ext=PNG", assetURL);
    // Renaming keeps the folder's inode, and the new name still sorts last, so index 3 is the same
    // album before and after.
    fs::rename(root + "/Trips", root + "/Holidays");
    pf::PhotoLibrary again(map, root);
    auto albums = again.albums();
    EXPECT_EQ("Saved Photos=2,Aardvark=0,Empty=0,Holidays=1", names(albums));
    EXPECT_EQ(tripsID, albums[3]->persistentID());
    EXPECT_EQ(assetURL, albums[3]->assets()[0]->url());
    // Resolved through the map; the fresh library lists the albums itself.
    pf::PhotoLibrary fresh(map, root);
    pf::Ref<pf::PhotoAsset> found = fresh.assetForURL(assetURL);
    ASSERT_TRUE(found);
    EXPECT_EQ(assetID, found->persistentID());
    EXPECT_EQ(20, found->pixelWidth());
    // A URL never names a file itself.
    for (const std::string& bad : std::vector<std::string>{"assets-library://asset/asset.PNG?id=../a.png&ext=PNG",
                                  "assets-library://asset/asset.PNG?id=/etc/passwd", "file://" + root + "/a.png",
                                  "assets-library://asset/asset.PNG", ""})
        EXPECT_FALSE(fresh.assetForURL(bad)) << bad;
    // A folder made anew is another album.
    fs::remove_all(root + "/Holidays");
    // Same path, name and picture size as before, so only the identity of the folder and file can
    // tell the old from the new.
    picture(root + "/Holidays/x.png", 20, 20);
    albums = fresh.albums();
    EXPECT_NE(tripsID, albums[3]->persistentID());
    EXPECT_FALSE(fresh.assetForURL(assetURL));
}

TEST_F(PhotoLibraryTest, AMapGivingOneIDTwiceKeepsItForOneAlbumAndOnePicture)
{
    // With this one the four pictures measure 30x40, 40x30, 20x20 and 20x30. No two are alike, so
    // comparing width and height below shows which file a URL led to.
    picture(root + "/Trips/y.png", 20, 30);
    {
        pf::PhotoLibrary library(map, root);
        // The returned assets are dropped; the call is made so that the pictures get their entries
        // in the map, not just the albums.
        for (const auto& album : library.albums())
            album->assets();
    }
    // The map damaged: every album and every picture under the first ID.
    const std::string bytes = bytesOf(map);
    const pf::Value stored = pf::KeyedUnarchiver::unarchiveValue(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    pf::Value::Dictionary albums, assets;
    // Keys stay as they were and only the values are replaced, so four different folders now claim
    // one ID.
    for (const auto& [key, id] : stored[u"albums"].dictionary())
        albums[key] = stored[u"albums"].dictionary().begin()->second;
    for (const auto& [key, entry] : stored[u"assets"].dictionary())
        assets[key] = stored[u"assets"].dictionary().begin()->second;
    // Guards the premise: with a single entry in either dictionary there would be no duplicate to
    // resolve.
    ASSERT_EQ(4u, albums.size());
    ASSERT_EQ(4u, assets.size());
    pf::Value::Dictionary top;
    top[u"albums"] = pf::Value(std::move(albums));
    top[u"assets"] = pf::Value(std::move(assets));
    ASSERT_TRUE(pf::KeyedArchiver::writeFile(map, pf::KeyedArchiver::archivedData(pf::Value(std::move(top)))));

    pf::PhotoLibrary library(map, root);
    // Sets collapse duplicates, so a size of 4 at the end proves the IDs distinct. The separate
    // picture count shows that none was dropped to get there.
    std::set<std::string> albumIDs, urls;
    size_t pictures = 0;
    for (const auto& album : library.albums())
    {
        albumIDs.insert(album->persistentID());
        for (const auto& asset : album->assets())
        {
            ++pictures;
            urls.insert(asset->url());
            // Each URL leads back to its own file.
            pf::Ref<pf::PhotoAsset> found = library.assetForURL(asset->url());
            ASSERT_TRUE(found);
            EXPECT_EQ(asset->pixelWidth(), found->pixelWidth()) << asset->url();
            EXPECT_EQ(asset->pixelHeight(), found->pixelHeight()) << asset->url();
        }
    }
    EXPECT_EQ(4u, albumIDs.size());
    EXPECT_EQ(4u, pictures);
    EXPECT_EQ(4u, urls.size());
}

TEST_F(PhotoLibraryTest, ThumbnailIsTheCentreSquareAndPosterIsKept)
{
    // The centre square of 300x100 spans x 100 to 200, exactly the green band, and is enlarged 1.5
    // times to 150x150.
    picture(root + "/Wide/w.png", 300, 100, true);
    pf::PhotoLibrary library(map, root);
    const auto albums = library.albums();
    ASSERT_EQ("Wide", albums.back()->name());
    const pf::Ref<pf::PhotoAsset> wide = albums.back()->assets()[0];
    pg::ImageRef thumb = wide->thumbnail();
    ASSERT_TRUE(thumb);
    EXPECT_EQ(150, thumb->width());
    EXPECT_EQ(150, thumb->height());
    // Only the green middle band remains.
    for (int x : {2, 75, 147})
        EXPECT_EQ(0xFF00FF00u, thumb->pixel(x, 75)) << x;
    pg::ImageRef full = wide->fullImage();
    ASSERT_TRUE(full);
    EXPECT_EQ(300, full->width());
    // The poster stays the same object while its file is unchanged.
    pg::ImageRef poster = albums.back()->posterImage();
    ASSERT_TRUE(poster);
    // The second poster comes from a new listing, so the kept image must not depend on the first
    // listing alone.
    EXPECT_EQ(poster, library.albums().back()->posterImage());
    EXPECT_EQ(nullptr, albums[1]->posterImage()); // Aardvark is empty
}

TEST_F(PhotoLibraryTest, EnumerationReportsOneAlbumPerTurnAndSkipsOneRemovedMeanwhile)
{
    pf::PhotoLibrary library(map, root);
    std::vector<std::string> reported;
    bool ended = false;
    library.enumerateGroups(
        [&](const pf::Ref<pf::PhotoAlbum>& a) {
            if (a)
                reported.push_back(a->name());
            else
                ended = true;
        },
        [&](const std::string&) { ADD_FAILURE(); });
    EXPECT_TRUE(reported.empty()); // never inside the call
    pf::RunLoop::main().runOnce(0);
    EXPECT_EQ(std::vector<std::string>{"Saved Photos"}, reported);
    // Removed after the enumeration began but before its turn came; it is passed over and the rest
    // still arrive, followed by the closing null.
    fs::remove_all(root + "/Empty");
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ((std::vector<std::string>{"Saved Photos", "Aardvark", "Trips"}), reported);
    EXPECT_TRUE(ended);

    std::string why;
    // Must stay alive until the loop has run, since a library that is gone reports nothing, not
    // even the failure.
    pf::PhotoLibrary missing(map, tmp.path + "/none");
    missing.enumerateGroups([&](const pf::Ref<pf::PhotoAlbum>&) { ADD_FAILURE(); },
                            [&](const std::string& reason) { why = reason; });
    pf::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(why.empty());
}

TEST_F(PhotoLibraryTest, ChangesPostOneNotificationPerTurn)
{
    pf::PhotoLibrary library(map, root);
    ASSERT_TRUE(library.observeChanges());
    int posts = 0;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        pf::PhotoLibraryChangedNotification, &library, [&](const pf::Notification&) { ++posts; });
    // File events can arrive after the loop has gone idle, so it is drained 50 times with 2 ms
    // pauses, at least 100 ms in all.
    auto settle = [&] {
        for (int i = 0; i < 50; ++i)
        {
            pf::RunLoop::main().runUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    // All three changes happen before the loop runs again, in the root and in an album, and are
    // expected to merge into one post.
    picture(root + "/c.png", 10, 10);
    fs::create_directories(root + "/New");
    fs::rename(root + "/Trips/x.png", root + "/Trips/y.png");
    // The loop has to turn before a file goes into New: that lets the library notice the folder,
    // and keeps the next change out of this first post.
    settle();
    EXPECT_EQ(1, posts);
    // An album made since is watched too.
    picture(root + "/New/n.png", 10, 10);
    settle();
    EXPECT_EQ(2, posts);
    // Nothing changed since the last count, so a further post here would be a late or repeated
    // one.
    settle();
    EXPECT_EQ(2, posts);
    // The observer refers to the local counter and must be gone before it is.
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(PhotoLibraryTest, ManyPicturesInOneAlbum)
{
    // Ten thousand small files (copies of one picture) in one album.
    const std::string bytes = bytesOf(root + "/Trips/x.png");
    fs::create_directories(root + "/Many");
    for (int i = 0; i < 10000; ++i)
    {
        char name[32];
        // Zero padding makes name order equal number order, p00000 to p09999. Each path takes 16
        // characters plus the terminator, well within the buffer.
        std::snprintf(name, sizeof name, "/Many/p%05d.png", i);
        // The temporary stream closes at the end of the statement, so each file is complete before
        // the listing and no descriptors pile up.
        std::ofstream(root + name, std::ios::binary) << bytes;
    }
    pf::PhotoLibrary library(map, root);
    const auto albums = library.albums();
    // Many sorts between Empty and Trips, hence index 3.
    ASSERT_EQ("Many", albums[3]->name());
    const auto assets = albums[3]->assets();
    EXPECT_EQ(10000u, assets.size());
    EXPECT_TRUE(albums[3]->posterImage());
}

} // namespace photo_library_test

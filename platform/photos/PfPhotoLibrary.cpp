/*
 * Shows a folder of pictures as a photo library: the root is the album "Saved Photos" and each
 * real folder directly inside it is a further album. PhotoLibraryState, shared by the library and
 * its albums, does the listing and keeps the maps from file keys to UUIDs, which are loaded once
 * and saved after a listing that changed them. Since a key comes from the file and not from its
 * name, a renamed album or picture keeps its ID. Enumeration runs as separate steps on the main
 * run loop, and an inotify watcher there turns changes in the folders into one notification. A
 * picture's URL carries its UUID, which is looked up first at the last seen path and then by
 * listing all albums.
 */
#include "platform/photos/PfPhotoLibrary.h"

#include "platform/foundation/PlatformString.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfValue.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

using zvplatform::PlatformString;

// Posted with the library as the sender, once observeChanges() has started the watcher.
const char* const PhotoLibraryChangedNotification = "PhotoLibraryChangedNotification";

namespace {

// Enough of a file's start for every decoder's size header (a JPEG's frame
// header may follow large metadata).
constexpr size_t kPhotoHeaderBytes = 256 * 1024;

// What names one file or folder while it lives, whatever it is called:
// its device and inode, and its birth time where the file system keeps one
// (a folder removed and made again often gets the old inode back, and must
// not take the old album's identity, nor a new picture an old one's URL).
std::string photoKeyOf(const std::string& path, const struct stat& st)
{
    // Device 2049 and inode 131 give "2049:131", and a birth time of 1000 s and 5 ns makes it
    // "2049:131:1000.5". The nanoseconds are not padded, because keys are compared and never read
    // back as numbers.
    std::string key = std::to_string(uint64_t(st.st_dev)) + ":" + std::to_string(uint64_t(st.st_ino));
    struct statx sx;
    // Links are not followed, to match the lstat that filled st; otherwise one key would mix a
    // link with its target. Where no birth time is reported the key stays in its short form.
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        key += ":" + std::to_string(int64_t(sx.stx_btime.tv_sec)) + "." + std::to_string(sx.stx_btime.tv_nsec);
    return key;
}

// Gives the first absolute path set for the pictures folder, or an empty string when there is no
// settings file or no usable line. With the home /home/u, "$HOME/Pictures" in quotes becomes
// /home/u/Pictures.
std::string picturesFromUserDirs(const std::string& home)
{
    // XDG_PICTURES_DIR="$HOME/Pictures" in the user's folder settings.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An XDG_CONFIG_HOME that is set but empty counts as not set.
    const std::string file = (config && *config ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line))
    {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        // A relative value is passed over, and the search goes on with the lines after it.
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return std::string();
}

// The names directly inside a folder, in byte order; hidden ones left out.
std::vector<std::string> photoFolderNames(const std::string& folder, bool* readable = nullptr)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    // The list is empty both for an empty folder and for one that cannot be opened; this flag
    // tells them apart.
    if (readable)
        *readable = dir != nullptr;
    if (!dir)
        return names;
    while (dirent* e = ::readdir(dir))
        if (e->d_name[0] != '.')
            names.emplace_back(e->d_name);
    ::closedir(dir);
    // readdir promises no order. The album order and the choice of an album's poster, its first
    // picture, depend on this sort.
    std::sort(names.begin(), names.end());
    return names;
}

// Reads at most limit bytes from the start of a regular file. A link, a folder, a file over
// kMaxBytes or one that cannot be opened gives no bytes.
std::vector<unsigned char> readPhotoBytes(const std::string& path, size_t limit)
{
    std::vector<unsigned char> bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return bytes;
    struct stat st;
    // The checks use the open descriptor, so they hold for the very file that is read, even if its
    // path is given to another meanwhile.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= PhotoAsset::kMaxBytes)
    {
        bytes.resize(std::min(size_t(st.st_size), limit));
        size_t got = 0;
        // One read may return less than was asked for, so it is repeated until the buffer is full,
        // the file ends or an error comes.
        while (got < bytes.size())
        {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0)
                break;
            got += size_t(n);
        }
        // Cuts off the zero bytes that resize put in where the file turned out shorter than its
        // size said.
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}

} // namespace

// The pictures folder's watcher: inotify on the root and each album, a
// source of the main run loop; the events of one turn make one post.
class PhotoFolderWatcher
{
public:
    // Only stores its arguments; the system calls are in start(), which can fail and leave an
    // object the destructor still cleans up.
    PhotoFolderWatcher(std::string root, std::function<void()> changed)
        : m_root(std::move(root)), m_changed(std::move(changed))
    {
    }
    // A step already queued on the loop holds the flag and sees from it that this object is gone.
    // The source is removed before the descriptor is closed, so that the loop does not poll a
    // closed or reused number. Closing the descriptor ends its watches too.
    ~PhotoFolderWatcher()
    {
        *m_alive = false;
        if (m_source)
            RunLoop::main().removeSource(m_source);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool start()
    {
        // The descriptor must not block: readEvents() reads until nothing is left, and would
        // otherwise stop the main loop there.
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0)
            return false;
        m_source = RunLoop::main().addSource(m_fd, POLLIN, [this](short) { readEvents(); });
        sync();
        return true;
    }

private:
    // A written file is reported when its writer closes it, not at each write. IN_DONT_FOLLOW and
    // IN_ONLYDIR refuse a path that became a link or a plain file after sync() looked at it.
    static constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE |
                                      IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW | IN_ONLYDIR;

    // Watches the root and the folders directly inside it (no links).
    void sync()
    {
        std::set<std::string> wanted{m_root};
        for (const std::string& name : photoFolderNames(m_root))
        {
            struct stat st;
            const std::string path = m_root + "/" + name;
            if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                wanted.insert(path);
        }
        // Old watches go before new ones are added. For a folder renamed within the root, inotify
        // would answer the new path with the watch number it already has, and removing the old
        // path afterwards would end that very watch.
        for (auto it = m_watches.begin(); it != m_watches.end();)
        {
            if (!wanted.count(it->first))
            {
                ::inotify_rm_watch(m_fd, it->second);
                it = m_watches.erase(it);
            }
            else
                ++it;
        }
        for (const std::string& path : wanted)
            if (!m_watches.count(path))
            {
                // A folder that cannot be watched is not entered in the map, so the next sync()
                // tries it again.
                const int wd = ::inotify_add_watch(m_fd, path.c_str(), kMask);
                if (wd >= 0)
                    m_watches[path] = wd;
            }
    }

    void readEvents()
    {
        alignas(inotify_event) char buffer[16384];
        bool changed = false;
        for (;;)
        {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            // Events vary in length: the 16 bytes of the structure are followed by len bytes of
            // name, so an event with a len of 16 takes 32 bytes.
            for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;)
            {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // The end of a watch we removed ourselves is no change.
                if ((e->mask & ~IN_IGNORED) != 0)
                    changed = true;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        if (!changed)
            return;
        // Done even while a post is waiting, so that a folder made in the meantime is watched at
        // once.
        sync();
        if (m_posted)
            return;
        m_posted = true;
        // The step gets its own hold on the flag, as this object may be destroyed before the step
        // runs; the flag has to be tested before any member is touched.
        std::shared_ptr<bool> alive = m_alive;
        RunLoop::main().perform([this, alive] {
            if (!*alive)
                return;
            // Cleared before the callback, so a change read from then on makes a new post.
            m_posted = false;
            m_changed();
        });
    }

    std::string m_root;
    std::function<void()> m_changed;
    int m_fd = -1;
    int m_source = 0;
    // Folder path to inotify watch number.
    std::map<std::string, int> m_watches;
    bool m_posted = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

namespace {

// Steps whose turn came while enumerations were held, in the order they came.
std::deque<std::function<void()>>& heldPhotoSteps()
{
    static std::deque<std::function<void()>> steps;
    return steps;
}
bool& photoStepsHeld()
{
    static bool held = false;
    return held;
}

// The hold is tested when the step's turn comes and not when it is posted, so steps already queued
// are held as well.
void postPhotoStep(std::function<void()> step)
{
    RunLoop::main().perform([step = std::move(step)]() {
        if (photoStepsHeld())
            heldPhotoSteps().push_back(step);
        else
            step();
    });
}

} // namespace

// What the library, its albums and the asynchronous steps share.
struct PhotoLibraryState : std::enable_shared_from_this<PhotoLibraryState>
{
    // The folder that is itself the first album.
    std::string root;
    // Where the IDs are kept between runs; when empty, load() and save() do nothing and the IDs
    // last as long as this object.
    std::string mapPath;
    std::map<std::string, std::string> albumIDs; // file key (photoKeyOf) -> UUID
    struct AssetEntry
    {
        std::string id, album;
    };
    std::map<std::string, AssetEntry> assetIDs; // file key -> UUID and album
    struct Location
    {
        std::string path;
        uint64_t device = 0, inode = 0;
        std::string key; // as photoKeyOf made it when it was seen
    };
    std::map<std::string, Location> assetPaths; // UUID -> where it was last seen
    struct Poster
    {
        // Device, inode, date and size of the file the image was made from; a difference in one of
        // them makes the image out of date.
        uint64_t device = 0, inode = 0;
        double date = 0;
        uint64_t size = 0;
        pg::ImageRef image;
    };
    std::map<std::string, Poster> posters; // album ID -> its last poster
    // The maps differ from the saved file; save() writes nothing otherwise.
    bool dirty = false;
    std::unique_ptr<PhotoFolderWatcher> watcher;
    // Not owning; set to null when the library goes, since albums can keep this state alive
    // longer.
    PhotoLibrary* owner = nullptr;

    void load()
    {
        if (mapPath.empty())
            return;
        std::ifstream in(mapPath, std::ios::binary);
        if (!in)
            return;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Value map;
        try
        {
            map = KeyedUnarchiver::unarchiveValue(bytes);
        }
        catch (...)
        {
            // A damaged map: the albums get new IDs.
            return;
        }
        // An ID names one album and one picture: a damaged map that gives
        // one ID to two folders or two files keeps it for the first only,
        // and the others get new IDs when they are next listed.
        std::set<std::string> albumsSeen, assetsSeen;
        // Entries of another kind than a string are skipped. An empty or repeated ID is dropped
        // and marks the map dirty, so the next save writes it without that entry.
        for (const auto& [key, id] : map[u"albums"].dictionary())
            if (id.kind() == Value::Kind::String)
            {
                std::string text = PlatformString(id.string()).STLString();
                if (!text.empty() && albumsSeen.insert(text).second)
                    albumIDs[PlatformString(key).STLString()] = std::move(text);
                else
                    dirty = true;
            }
        for (const auto& [key, entry] : map[u"assets"].dictionary())
            if (entry[u"id"].kind() == Value::Kind::String)
            {
                std::string text = PlatformString(entry[u"id"].string()).STLString();
                // The same rule as for albums: if two file keys both carry the ID "A", the one met
                // second gets no entry here.
                if (!text.empty() && assetsSeen.insert(text).second)
                    assetIDs[PlatformString(key).STLString()] =
                        AssetEntry{std::move(text), PlatformString(entry[u"album"].string()).STLString()};
                else
                    dirty = true;
            }
    }

    void save()
    {
        if (!dirty || mapPath.empty())
            return;
        Value::Dictionary albums, assets;
        for (const auto& [key, id] : albumIDs)
            albums[PlatformString::stringWithSTLString(key).units()] = Value(PlatformString::stringWithSTLString(id).units());
        for (const auto& [key, entry] : assetIDs)
        {
            Value::Dictionary e;
            e[u"id"] = Value(PlatformString::stringWithSTLString(entry.id).units());
            e[u"album"] = Value(PlatformString::stringWithSTLString(entry.album).units());
            assets[PlatformString::stringWithSTLString(key).units()] = Value(std::move(e));
        }
        Value::Dictionary top;
        top[u"albums"] = Value(std::move(albums));
        top[u"assets"] = Value(std::move(assets));
        try
        {
            // The flag is cleared only after a successful write, so a failed one is repeated by
            // the next listing.
            if (KeyedArchiver::writeFile(mapPath, KeyedArchiver::archivedData(Value(std::move(top)))))
                dirty = false;
        }
        catch (...)
        {
            // Kept dirty: the next listing tries again.
        }
    }

    static std::string newID()
    {
        std::string id = PlatformString::uuid().STLString();
        return id.empty() ? std::string("00000000-0000-4000-8000-000000000000") : id;
    }

    Ref<PhotoAlbum> album(const std::string& path, const std::string& name, bool savedPhotos)
    {
        struct stat st;
        // lstat does not follow links, so a link to a folder is no album, nor is a plain file or a
        // missing path.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return nullptr;
        const std::string key = photoKeyOf(path, st);
        // Looking up an unknown key inserts an empty string, which is how a new folder is
        // recognised just below.
        std::string& id = albumIDs[key];
        if (id.empty())
        {
            id = newID();
            dirty = true;
        }
        auto a = Ref<PhotoAlbum>(new PhotoAlbum());
        // The album shares the state, so it can still list its pictures after the library object
        // is gone.
        a->m_state = shared_from_this();
        a->m_id = id;
        a->m_name = name;
        a->m_path = path;
        a->m_savedPhotos = savedPhotos;
        return a;
    }

    // The root, then each folder directly inside it in name order. Entries
    // of the map for folders that are gone are dropped.
    std::vector<Ref<PhotoAlbum>> albums(bool* readable)
    {
        std::vector<Ref<PhotoAlbum>> out;
        // The root decides whether the listing succeeds at all; a folder inside it that yields no
        // album is merely left out.
        Ref<PhotoAlbum> saved = album(root, "Saved Photos", true);
        if (readable)
            *readable = saved != nullptr;
        if (!saved)
            return out;
        out.push_back(saved);
        for (const std::string& name : photoFolderNames(root))
            if (Ref<PhotoAlbum> a = album(root + "/" + name, name, false))
                out.push_back(a);
        // Entries are kept by the IDs just listed. A folder taken out of the root thus loses its
        // ID and its poster at the next listing.
        std::set<std::string> seen;
        for (const auto& a : out)
            seen.insert(a->m_id);
        for (auto it = albumIDs.begin(); it != albumIDs.end();)
        {
            if (!seen.count(it->second))
            {
                posters.erase(it->second);
                it = albumIDs.erase(it);
                dirty = true;
            }
            else
                ++it;
        }
        save();
        return out;
    }

    // The asset of one file, or null when it is no picture.
    Ref<PhotoAsset> asset(const std::string& path, const std::string& albumID)
    {
        struct stat st;
        // Folders, links and files that are too large are turned away before anything is opened.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > PhotoAsset::kMaxBytes)
            return nullptr;
        // Listing reads at most 262144 bytes of each file; the whole file is read when an image is
        // asked for.
        const std::vector<unsigned char> header = readPhotoBytes(path, kPhotoHeaderBytes);
        PhotoAsset::FileFacts facts;
        if (!PhotoAsset::recognise(header.data(), header.size(), facts))
            return nullptr;
        const std::string key = photoKeyOf(path, st);
        AssetEntry& entry = assetIDs[key];
        // A file whose entry still names another album has been moved: it keeps its ID, and only
        // the album is rewritten. An empty ID means the lookup above has just made the entry.
        if (entry.id.empty() || entry.album != albumID)
        {
            if (entry.id.empty())
                entry.id = newID();
            entry.album = albumID;
            dirty = true;
        }
        auto a = Ref<PhotoAsset>(new PhotoAsset());
        a->m_id = entry.id;
        a->m_albumID = albumID;
        a->m_path = path;
        a->m_type = facts.type;
        a->m_ext = facts.ext;
        a->m_width = facts.width;
        a->m_height = facts.height;
        a->m_size = uint64_t(st.st_size);
        // Seconds with a fraction: 100 s and 500000000 ns give 100.5.
        a->m_date = double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9;
        a->m_device = uint64_t(st.st_dev);
        a->m_inode = uint64_t(st.st_ino);
        // A JPEG with the ID X ends in "asset.JPG?id=X&ext=JPG"; assetForURL() depends on this
        // prefix and on the "id=" part.
        a->m_url = "assets-library://asset/asset." + facts.ext + "?id=" + entry.id + "&ext=" + facts.ext;
        // Remembered so that a URL can be resolved later without listing the albums again.
        assetPaths[entry.id] = Location{path, a->m_device, a->m_inode, key};
        return a;
    }

    std::vector<Ref<PhotoAsset>> assets(const PhotoAlbum& album, size_t limit = SIZE_MAX)
    {
        std::vector<Ref<PhotoAsset>> out;
        std::set<std::string> seen;
        for (const std::string& name : photoFolderNames(album.m_path))
        {
            // The limit counts pictures and not names: with a limit of 1, files that are no
            // pictures are passed over until the first one that is.
            if (out.size() >= limit)
                break;
            if (Ref<PhotoAsset> a = asset(album.m_path + "/" + name, album.m_id))
            {
                seen.insert(a->m_id);
                out.push_back(a);
            }
        }
        // A listing cut short by a limit has not seen every file, so it must not take the unseen
        // ones for gone.
        if (limit == SIZE_MAX)
        {
            // Files that left this album lose their entries.
            for (auto it = assetIDs.begin(); it != assetIDs.end();)
            {
                // Entries of other albums are left alone, as their files could not turn up in this
                // folder.
                if (it->second.album == album.m_id && !seen.count(it->second.id))
                {
                    assetPaths.erase(it->second.id);
                    it = assetIDs.erase(it);
                    dirty = true;
                }
                else
                    ++it;
            }
        }
        save();
        return out;
    }
};

// Goes by the first bytes and not by the name, so a GIF called x.jpg is listed as a GIF. The facts
// are complete only when this returns true; the type may already be set when the size is refused.
bool PhotoAsset::recognise(const unsigned char* d, size_t n, FileFacts& facts)
{
    // Eight bytes cover the longest signature compared below, so none of the comparisons reads
    // past the data.
    if (!d || n < 8)
        return false;
    if (std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0)
        facts.type = "public.png", facts.ext = "PNG";
    else if (d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
        facts.type = "public.jpeg", facts.ext = "JPG";
    else if (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0)
        facts.type = "com.compuserve.gif", facts.ext = "GIF";
    else if (std::memcmp(d, "II*\0", 4) == 0 || std::memcmp(d, "MM\0*", 4) == 0)
        facts.type = "public.tiff", facts.ext = "TIFF";
    else if (d[0] == 'B' && d[1] == 'M')
        facts.type = "com.microsoft.bmp", facts.ext = "BMP";
    else if (d[0] == 0 && d[1] == 0 && d[2] == 1 && d[3] == 0)
        facts.type = "com.microsoft.ico", facts.ext = "ICO";
    else
        return false;
    int w = 0, h = 0;
    // The size comes from the header without decoding the picture. One without a positive size, or
    // with a side over kMaxImageSide, is not listed.
    if (!pg::Image::peekSize(d, n, w, h) || w <= 0 || h <= 0 || w > pg::kMaxImageSide || h > pg::kMaxImageSide)
        return false;
    facts.width = w;
    facts.height = h;
    return true;
}

std::vector<unsigned char> PhotoAsset::bytesAsListed() const
{
    std::vector<unsigned char> bytes = readPhotoBytes(m_path, size_t(kMaxBytes));
    // A file listed with 5000 bytes that now has 5200 gives nothing, so the caller gets no image
    // instead of one that does not fit the listed facts.
    if (uint64_t(bytes.size()) != m_size)
        bytes.clear(); // gone or changed since it was listed
    return bytes;
}

pg::ImageRef PhotoAsset::fullImage() const
{
    const std::vector<unsigned char> bytes = bytesAsListed();
    return bytes.empty() ? nullptr : pg::Image::fromData(bytes.data(), bytes.size());
}

pg::ImageRef PhotoAsset::thumbnail() const
{
    // A photo is decoded no larger than the thumbnail needs (a camera's
    // JPEG at an eighth of each side): a fraction of the time and memory.
    const std::vector<unsigned char> bytes = bytesAsListed();
    pg::ImageRef image = bytes.empty() ? nullptr : pg::Image::fromDataAtLeast(bytes.data(), bytes.size(), kThumbnailSide);
    if (!image || image->width() <= 0 || image->height() <= 0)
        return nullptr;
    // The largest centred square is cut out: 400 by 300 gives a side of 300 at x = 50, y = 0.
    const int side = std::min(image->width(), image->height());
    const int x = (image->width() - side) / 2, y = (image->height() - side) / 2;
    pg::ImageRef square = image->subImage(pg::Rect{double(x), double(y), double(side), double(side)});
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(kThumbnailSide, kThumbnailSide);
    if (!square || !c)
        return nullptr;
    // The square is scaled to fill the whole bitmap; as both are square, the picture is not
    // distorted.
    c->drawImage(pg::Rect{0, 0, double(kThumbnailSide), double(kThumbnailSide)}, square.get());
    return c->snapshot();
}

// A full listing, which also drops the entries of files that left the album and saves the map if
// it changed.
std::vector<Ref<PhotoAsset>> PhotoAlbum::assets() const
{
    return m_state ? m_state->assets(*this) : std::vector<Ref<PhotoAsset>>();
}

pg::ImageRef PhotoAlbum::posterImage() const
{
    if (!m_state)
        return nullptr;
    // The first picture in name order is the poster; the limit spares looking at the rest of the
    // folder.
    const std::vector<Ref<PhotoAsset>> first = m_state->assets(*this, 1);
    if (first.empty())
    {
        // An album without pictures must not keep the image of one it had before.
        m_state->posters.erase(m_id);
        return nullptr;
    }
    const PhotoAsset& a = *first[0];
    // A new album gets an empty poster here, whose null image fails the comparison below.
    PhotoLibraryState::Poster& poster = m_state->posters[m_id];
    // The same file (an album renamed keeps its files) gives the same image.
    if (poster.image && poster.device == a.m_device && poster.inode == a.m_inode && poster.date == a.m_date &&
        poster.size == a.m_size)
        return poster.image;
    // A thumbnail that could not be made is stored as null, and the comparison asks for an image
    // first, so the next call tries again.
    poster = PhotoLibraryState::Poster{a.m_device, a.m_inode, a.m_date, a.m_size, a.thumbnail()};
    return poster.image;
}

// The saved IDs are read before any listing, so known folders and files get their old ones back.
// The places of the files are not saved; those are learnt by listing.
PhotoLibrary::PhotoLibrary(std::string mapPath, std::string root) : m_state(std::make_shared<PhotoLibraryState>())
{
    m_state->root = std::move(root);
    m_state->mapPath = std::move(mapPath);
    m_state->owner = this;
    m_state->load();
}

// Albums still held elsewhere may keep the state alive, so the watcher is ended and the owner
// cleared here and not left to the state's own end.
PhotoLibrary::~PhotoLibrary()
{
    m_state->watcher.reset();
    m_state->owner = nullptr;
}

// The order is ZELVANE_PHOTOS, XDG_PICTURES_DIR from the environment, the user's folder settings
// and last "Pictures" in the home folder. A variable that is set but empty is passed over.
std::string PhotoLibrary::rootFolder()
{
    if (const char* photos = std::getenv("ZELVANE_PHOTOS"); photos && *photos)
        return photos;
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures)
        return pictures;
    const char* home = std::getenv("HOME");
    // Without a home the current folder stands in, which makes the last choice "./Pictures".
    const std::string h = home && *home ? home : ".";
    const std::string fromSettings = picturesFromUserDirs(h);
    return fromSettings.empty() ? h + "/Pictures" : fromSettings;
}

// Looks at what rootFolder() names at this moment, not at the root some library was made with.
bool PhotoLibrary::assetsAvailable()
{
    struct stat st;
    return ::stat(rootFolder().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

const std::string& PhotoLibrary::root() const
{
    return m_state->root;
}

std::vector<Ref<PhotoAlbum>> PhotoLibrary::albums()
{
    // No readable flag is asked for, so a root that cannot be listed looks like a library without
    // albums.
    return m_state->albums(nullptr);
}

// Neither callback runs from within this call. The result gets one album per loop turn and then
// null as the end marker; if the root cannot be listed, the failure is called instead.
void PhotoLibrary::enumerateGroups(std::function<void(const Ref<PhotoAlbum>&)> result,
                                   std::function<void(const std::string&)> failure)
{
    // The album list is taken at the start; each album is looked at again
    // when its turn comes, and one that went meanwhile is left out.
    std::weak_ptr<PhotoLibraryState> weak = m_state;
    bool readable = false;
    std::vector<Ref<PhotoAlbum>> albums = m_state->albums(&readable);
    if (!readable)
    {
        postPhotoStep([weak, failure] {
            if (!weak.expired() && failure)
                failure("The pictures folder cannot be read");
        });
        return;
    }
    auto list = std::make_shared<std::vector<Ref<PhotoAlbum>>>(std::move(albums));
    // The function posts itself again for the next album. It holds itself only weakly, since a
    // strong hold would be a cycle that is never freed; the posted steps keep it alive.
    auto step = std::make_shared<std::function<void(size_t)>>();
    std::weak_ptr<std::function<void(size_t)>> weakStep = step;
    *step = [weak, list, result, weakStep](size_t index) {
        std::shared_ptr<PhotoLibraryState> state = weak.lock();
        std::shared_ptr<std::function<void(size_t)>> self = weakStep.lock();
        if (!state || !self)
            return;
        while (index < list->size())
        {
            // The index moves on before the album is checked, so when the loop stops it already
            // names the next one to try.
            const PhotoAlbum& a = *(*list)[index++];
            Ref<PhotoAlbum> now = state->album(a.m_path, a.m_name, a.m_savedPhotos);
            // The path may meanwhile lead to another folder of the same name; its ID differs, and
            // it is not passed off as the album that was listed.
            if (now && now->m_id == a.m_id)
            {
                result(now);
                break;
            }
        }
        // With three albums the steps start at 0, 1 and 2; the last leaves the index at 3, so the
        // end marker is posted. The same happens when the remaining albums have all gone.
        if (index < list->size())
        {
            postPhotoStep([self, index] { (*self)(index); });
            return;
        }
        // The end marker comes on a turn of its own after the last album.
        postPhotoStep([weak, result] {
            if (!weak.expired())
                result(nullptr);
        });
    };
    postPhotoStep([step] { (*step)(0); });
}

Ref<PhotoAsset> PhotoLibrary::assetForURL(const std::string& url)
{
    static const std::string prefix = "assets-library://asset/asset.";
    if (url.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    std::string id;
    // If "id=" occurs more than once, the last one counts.
    for (const std::string& component : queryComponents(url))
        if (component.compare(0, 3, "id=") == 0)
            id = component.substr(3);
    if (id.empty())
        return nullptr;
    // Resolves the ID from the last seen place, provided that the same file is still there:
    // device, inode and the whole key must match, so a new file under the old name is refused.
    auto find = [&]() -> Ref<PhotoAsset> {
        auto it = m_state->assetPaths.find(id);
        if (it == m_state->assetPaths.end())
            return nullptr;
        // A copy, because asset() below writes this same map entry while it uses the path by
        // reference.
        const PhotoLibraryState::Location where = it->second;
        struct stat st;
        if (::lstat(where.path.c_str(), &st) != 0 || uint64_t(st.st_dev) != where.device ||
            uint64_t(st.st_ino) != where.inode || photoKeyOf(where.path, st) != where.key)
            return nullptr;
        auto entry = m_state->assetIDs.find(where.key);
        if (entry == m_state->assetIDs.end())
            return nullptr;
        Ref<PhotoAsset> a = m_state->asset(where.path, entry->second.album);
        // Asked again of the asset itself, as the file's entry may have been given a different ID
        // since its place was noted.
        return a && a->persistentID() == id ? a : nullptr;
    };
    if (Ref<PhotoAsset> a = find())
        return a;
    // Not seen by this process yet (or moved): list every album once.
    for (const Ref<PhotoAlbum>& album : albums())
        album->assets();
    // The listing has refreshed the places, so this second try is final; null means that no listed
    // picture has the ID.
    return find();
}

// Splits what follows the first '?' at each '&', without decoding: "?id=A&ext=JPG" gives "id=A"
// and "ext=JPG". Without a '?' there are no components.
std::vector<std::string> PhotoLibrary::queryComponents(const std::string& url)
{
    std::vector<std::string> components;
    const size_t query = url.find('?');
    if (query == std::string::npos)
        return components;
    // The position may equal the length, so a URL ending in '?' or '&' yields a last, empty
    // component.
    for (size_t at = query + 1; at <= url.size();)
    {
        size_t end = url.find('&', at);
        if (end == std::string::npos)
            end = url.size();
        components.push_back(url.substr(at, end - at));
        at = end + 1;
    }
    return components;
}

// Calling it again once the watcher runs changes nothing and returns true.
bool PhotoLibrary::observeChanges()
{
    if (m_state->watcher)
        return true;
    // A plain pointer, because the state owns the watcher; a shared one in the callback would keep
    // both alive forever.
    PhotoLibraryState* state = m_state.get();
    auto watcher = std::make_unique<PhotoFolderWatcher>(m_state->root, [state] {
        if (state->owner)
            NotificationCenter::defaultCenter().post(PhotoLibraryChangedNotification, state->owner);
    });
    try
    {
        // On failure the local watcher is destroyed, which closes what start() had opened, and a
        // later call can try again.
        if (!watcher->start())
            return false;
    }
    catch (...)
    {
        return false; // not on the main thread
    }
    m_state->watcher = std::move(watcher);
    return true;
}

// While held, steps are gathered as their turns come. Letting go hands them back to the main loop
// in the same order, so no callback runs from within this call.
void PhotoLibrary::holdEnumerations(bool hold)
{
    photoStepsHeld() = hold;
    if (hold)
        return;
    std::deque<std::function<void()>> steps;
    // The shared queue is emptied before the steps are posted, so a later hold starts with an
    // empty one.
    steps.swap(heldPhotoSteps());
    for (auto& step : steps)
        RunLoop::main().perform(std::move(step));
}

} // namespace pf

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfObject.h"

namespace pf {

struct PhotoLibraryState;

// Posted on the main thread (object: the library) at most once per turn of
// the run loop after the pictures folder changed.
extern const char* const PhotoLibraryChangedNotification; // "PhotoLibraryChangedNotification"

// One picture of an album: a regular file directly inside the album's
// folder whose content one of the graphics layer's decoders recognises.
// Its values are read when the album is listed; the pictures are decoded
// on each call (from any thread: an asset holds no shared state).
class PhotoAsset : public Object
{
public:
    static constexpr int kThumbnailSide = 150;
    static constexpr uint64_t kMaxBytes = 256ull * 1024 * 1024;

    const std::string& persistentID() const { return m_id; }
    // "assets-library://asset/asset.EXT?id=ID&ext=EXT".
    const std::string& url() const { return m_url; }
    const std::string& albumID() const { return m_albumID; }
    // The file's modification time, seconds since 1970.
    double creationDate() const { return m_date; }
    uint64_t byteSize() const { return m_size; }
    // "public.png", "public.jpeg", "com.compuserve.gif", "public.tiff",
    // "com.microsoft.bmp" or "com.microsoft.ico".
    const std::string& typeIdentifier() const { return m_type; }
    // "PNG", "JPG", "GIF", "TIFF", "BMP", "ICO".
    const std::string& extension() const { return m_ext; }
    int pixelWidth() const { return m_width; }
    int pixelHeight() const { return m_height; }
    // The file's name in its album's folder (for scripts and logs).
    std::string fileName() const
    {
        const size_t slash = m_path.rfind('/');
        return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
    }

    // The picture's centre square scaled to 150 x 150; null when the file
    // cannot be decoded (any more).
    pg::ImageRef thumbnail() const;
    // The whole picture; null when it cannot be decoded.
    pg::ImageRef fullImage() const;

    // The values of one file, or null when it is no picture (used by the
    // library; exposed for the tests).
    struct FileFacts
    {
        std::string type, ext;
        int width = 0, height = 0;
    };
    static bool recognise(const unsigned char* header, size_t length, FileFacts& facts);

private:
    friend struct PhotoLibraryState;
    friend class PhotoAlbum;
    // The file's bytes; none when it is gone or its size changed.
    std::vector<unsigned char> bytesAsListed() const;
    std::string m_id, m_url, m_albumID, m_path, m_type, m_ext;
    double m_date = 0;
    uint64_t m_size = 0;
    int m_width = 0, m_height = 0;
    uint64_t m_device = 0, m_inode = 0;
};

// An album: the pictures folder itself ("Saved Photos") or one folder
// directly inside it (its name). Its assets are read on each call, in name
// order.
class PhotoAlbum : public Object
{
public:
    const std::string& persistentID() const { return m_id; }
    const std::string& name() const { return m_name; }
    bool isSavedPhotos() const { return m_savedPhotos; }
    std::vector<Ref<PhotoAsset>> assets() const;
    // The first asset's thumbnail, null for an empty album. The same image
    // object comes back while that file is unchanged.
    pg::ImageRef posterImage() const;

private:
    friend struct PhotoLibraryState;
    friend class PhotoLibrary;
    std::shared_ptr<PhotoLibraryState> m_state;
    std::string m_id, m_name, m_path;
    bool m_savedPhotos = false;
};

// The device's photo library over a folder of pictures, read-only: nothing
// is ever written inside it. The root is $ZELVANE_PHOTOS, else
// $XDG_PICTURES_DIR, else XDG_PICTURES_DIR of ~/.config/user-dirs.dirs,
// else ~/Pictures. Albums keep a persistent ID (a UUID) by the folder's
// device and inode, so a renamed album keeps it; assets likewise. The IDs
// live in the map file given (none: for this object's life only), written
// whole beside itself and renamed over. Links are never followed; files
// above kMaxBytes or of a side above kMaxImageSide are no assets. Main
// thread, except the assets' pictures.
class PhotoLibrary
{
public:
    explicit PhotoLibrary(std::string mapPath, std::string root = rootFolder());
    ~PhotoLibrary();
    PhotoLibrary(const PhotoLibrary&) = delete;
    PhotoLibrary& operator=(const PhotoLibrary&) = delete;

    static std::string rootFolder();
    // Whether the root folder exists.
    static bool assetsAvailable();
    const std::string& root() const;

    // The albums now, in order.
    std::vector<Ref<PhotoAlbum>> albums();
    // Reports the albums one per turn of the main run loop, then a null one;
    // failure (with a reason) when the root cannot be read. Nothing is
    // reported once the library is gone.
    void enumerateGroups(std::function<void(const Ref<PhotoAlbum>&)> result,
                         std::function<void(const std::string&)> failure);
    // Resolves a URL of url() through the ID map only; null when it names
    // no asset now.
    Ref<PhotoAsset> assetForURL(const std::string& url);
    // The components of a URL's query, split at "&" (none without a "?").
    static std::vector<std::string> queryComponents(const std::string& url);

    // Watches the root and the albums (inotify as a run-loop source) and
    // posts PhotoLibraryChangedNotification; false when it cannot.
    bool observeChanges();

    // For scripts and tests: while held, enumeration steps wait (they run
    // in order once released).
    static void holdEnumerations(bool hold);

private:
    std::shared_ptr<PhotoLibraryState> m_state;
};

} // namespace pf

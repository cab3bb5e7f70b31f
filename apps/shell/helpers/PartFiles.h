#pragma once
#include <string>

#include <sys/types.h>

// The application's own part files: what a download, an upload through the
// Wi-Fi server or a copy writes beside its destination until it is
// complete, then renames into place. Their names begin with ".zv-" and
// their kind ("upload-", "download-", "copy-"); no listing shows them and
// the Wi-Fi server answers for them as for nothing.
//
// Every writer (a download, a copy, the Wi-Fi server's upload) holds an
// exclusive flock on its part file for as long as the file bears its part
// name. The kernel lets the lock go when the process ends, so a part file
// that nobody holds is a leftover of a writer that died, and can go.
namespace part_files {

inline constexpr const char* kUploadPrefix = ".zv-upload-";
inline constexpr const char* kDownloadPrefix = ".zv-download-";
inline constexpr const char* kCopyPrefix = ".zv-copy-";

// Whether the file name (one component) is one of the application's part
// files.
bool isPartFileName(const std::string& name);

// Creates the part file at the path (which bears a part name) exclusively,
// without following a link, with the mode, and takes its writer's lock: the
// descriptor, or -1 with errno set. The lock lasts while this descriptor
// (or a duplicate of it) stays open.
int createLockedPartFile(const std::string& path, int flags, mode_t mode);
// The same in the folder open as folderFd, by name.
int createLockedPartFileAt(int folderFd, const std::string& name, int flags, mode_t mode);

// Makes the folder (a name in the folder open as folderFd, bearing a part
// name) with the mode and takes its writer's lock: the folder's descriptor,
// which holds the lock while it stays open, or -1 with errno set. A folder
// is only ever returned held and still bearing its name: when a clean-up
// takes it while it is still empty and unheld (between its making and its
// lock), it is made again.
int createLockedPartFolderAt(int folderFd, const std::string& name, mode_t mode);

// Removes the file (a name in the folder open as folderFd, or a path) when it
// is a part file that no writer holds: whether it went.
bool removeStalePartFileAt(int folderFd, const std::string& name);
// Removes the folder (a name in the folder open as folderFd) with all it
// holds when it bears a part name and no writer holds it (a folder copy
// whose writer died): whether it went. Its lock is taken, without waiting,
// before anything goes and kept until the folder is gone; links in it go as
// links, never followed.
bool removeStalePartFolderAt(int folderFd, const std::string& name);

// Whether the file (a name in the folder open as folderFd) is a part file
// that a writer holds now: one in flight. A folder that bears a part name
// and is held so (a folder copy being made) counts too.
bool isHeldPartFileAt(int folderFd, const std::string& name);
// Whether the entry (a name in the folder open as folderFd) is such a file or
// a folder that holds one anywhere below it; links are never followed. What
// removes or moves a whole folder asks first, so that no download in flight
// loses its file, and no upload in flight its own.
bool holdsHeldPartFileAt(int folderFd, const std::string& name);

// Removes the part files directly in the folder that no writer holds;
// never a file of another name, a link or a folder. The number removed.
unsigned removeStalePartFiles(const std::string& folder);
// The same through the folder's whole tree, links never followed, and the
// part-named folders that no writer holds with all they hold.
void removeStalePartsInTree(const std::string& folder);

} // namespace part_files

#pragma once
#include <cstdio>
#include <string>

#include "foundation/engine/zvstring.h"

namespace ORX {

// File functions on paths of 16-bit units. A path is handed to the system as
// its UTF-8 form; a path that has no UTF-8 form (an unpaired surrogate) throws
// CsException 1 like every other failure here.

bool FolderExists(const zvstring& path); // something is there and it is a directory
bool FileExists(const zvstring& path);   // something is there and it is not a directory

// Creates a directory. With `withIntermediates` missing parents are created
// and an existing directory is accepted; without it the parent must exist and
// the directory must be new.
void CreateFolder(const zvstring& path, bool withIntermediates);

// Moves an existing file to a name that is not taken by anything. Across file
// systems the file is copied (every write checked) and then the source deleted.
void MoveFile(const zvstring& from, const zvstring& to);

// Removes an existing directory with everything in it.
void DeleteFolder(const zvstring& path);

// Removes an existing file.
void DeleteFile(const zvstring& path);

// The process's private temporary folder joined with `name` by exactly one
// separator; a final "/" of the name is kept. Nothing is created for the name
// (the folder itself is made on first use). An empty name throws std::out_of_range.
zvstring TemporaryFileNamed(const zvstring& name);

// Like TemporaryFileNamed, but the name is made unique within the process
// ("BaseWriter.tmp" gives ".../7-BaseWriter.tmp"), so that two writers or two
// working copies never share a file or folder. The caller creates it (files
// with CreateNewFile, O_EXCL) and removes it when done.
zvstring UniqueTemporaryName(const zvstring& name);

// The private temporary folder of this process in UTF-8, without a final "/":
// made with mkdtemp (mode 0700) under $TMPDIR or /tmp on first use and removed
// with its content when the process exits (through exit or quick_exit).
// Throws CsException 1 when it cannot be made.
const std::string& TemporaryFolder();

// Removes the private temporary folder with its content now, through system
// calls only: safe in a signal handler, for a program that ends with _exit.
void RemoveTemporaryFolderNow() noexcept;

// 0 when the private temporary folder exists or can be made; else the system's
// error number of the failure to make it, with the folder it was to be made in
// ("/" for the root) put in `base`. For telling a failed temporary file apart
// from a damaged input or output.
int TemporaryFolderFailure(std::string* base = nullptr);

// Creates a new file for reading and writing with O_CREAT|O_EXCL|O_NOFOLLOW and
// the given mode; an existing file or link of that name is never opened.
// Throws CsException 1 on failure.
FILE* CreateNewFile(const std::string& utf8Path, unsigned mode = 0600);

// Creates a new, uniquely named file in the same folder as `utf8Path` (its
// name followed by a random part and ".tmp"; a name too long for that is
// shortened at a character boundary), as CreateNewFile does with mode 0600,
// and stores its path in `createdPath`. For saves that are written beside
// their destination and then renamed over it. Throws CsException 1.
FILE* CreateFileBeside(const std::string& utf8Path, std::string& createdPath);
// The same as a descriptor open for reading and writing, created with `mode`
// (less the umask); -1 with errno set (the open's) on failure instead of
// throwing.
int CreateDescriptorBeside(const std::string& utf8Path, std::string& createdPath, unsigned mode = 0600);

// Where a save to `path` puts its new file and what it replaces. A symbolic
// link there is followed, link after link (a relative one from its own
// folder), to the name it leads to: the save replaces the file the link
// names, and the link stays a link. `type` tells what is at the end: 0 for
// nothing yet (the save makes a new file there; also when the name cannot
// be looked at, which the save's own create then reports), S_IFREG for a
// regular file, else its file type (S_IFDIR, S_IFIFO, S_IFCHR, S_IFBLK,
// S_IFSOCK), or S_IFLNK for links that go on for more than 40 steps. A save
// replaces only the first two: a folder, a pipe or a device is never turned
// into a file.
struct SaveTarget
{
    std::string path;
    unsigned type = 0;

    bool replaceable() const;
};
SaveTarget ResolveSaveTarget(const std::string& path);

// What a save refused to replace, for its message: "a folder", "a FIFO",
// "a device", "a socket", "a loop of links"; empty for a type a save
// replaces.
const char* SaveTargetKind(unsigned type);

} // namespace ORX

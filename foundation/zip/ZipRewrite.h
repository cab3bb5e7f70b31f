#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/engine/zvstring.h"

struct unz_file_info_s;

namespace ORX {
namespace minizip {

// Rewrites the archive file so that members named in `names` are replaced by
// the files of the same name in `folder`, and names the archive lacks are
// appended from there, in list order. Each entry of `names` is the folder
// path followed by the member name; its units from folder.size() on are
// compared with a member's name bytes, the first matching entry wins, and a
// replaced member keeps its place. Every other member is copied in its stored,
// compressed form. With `deleteOnly` the named members are left out instead
// and nothing is added.
//
// The new archive is written to a new file beside the archive and renamed over
// it only once it is complete and flushed, so on any failure the archive stays
// as it was and the new file is removed. Throws CsException 27648 when the
// archive is missing, not a zip archive or unreadable, 27650 when memory for a
// member runs out, 27651 when the new archive cannot be written or a file to
// add cannot be read, and 1 when the final rename fails or a path has no
// UTF-8 form.
void UpdateZipFiles(const zvstring& archivePath, const zvstring& folderPath,
                    const std::vector<zvstring>& names, bool deleteOnly);

// UpdateZipFiles with deleteOnly set.
void DeleteFiles(const zvstring& archivePath, const zvstring& folderPath,
                 const std::vector<zvstring>& names);

// Copies the source's current member into the target without decompressing
// it, keeping its method, level, dates, attributes, CRC-32 and sizes (the
// extra fields and comment are dropped). `archiveSize` bounds the compressed
// size before anything is allocated.
void CopyRawFile(void* source, const char* name, const unz_file_info_s& info, void* target,
                 uint64_t archiveSize);

// Adds the file at `filePath` (UTF-8) as a new deflated member `name`, with
// DOS date, time and attributes all 0.
void AddFileIntoZip(const std::string& filePath, const char* name, void* target);

} // namespace minizip
} // namespace ORX

#pragma once
// Shared pieces of the application-layer zip classes (MiniZipWrapper,
// MiniZipReader, MiniZipWriter, ZipFile). Included by their .cpp files only.
#include <minizip/ioapi.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace MiniZipSupport {

// Fills minizip's file-function table so that it reads and writes the C
// stream, which the caller opened and will close. Open with an empty name.
void FillStreamFunctions(zlib_filefunc_def& table, FILE* stream);

// The name of the current member, whole (the buffer is sized from the entry),
// and its entry. False when the entry cannot be read.
bool CurrentMember(unzFile archive, std::string& name, unz_file_info64* info = nullptr);

// Makes the member of that name current: exact, or ignoring the case of the
// ASCII letters. Names of any length compare whole. False when there is none.
bool LocateMember(unzFile archive, const std::string& name, bool ignoreCase);

enum class ReadStatus
{
    Ok,
    TooLarge,     // the declared size is above the limit: nothing was inflated
    OpenFailed,   // the member cannot be opened (unknown method, encrypted, bad header)
    Corrupt,      // read error, more or fewer bytes than declared, CRC mismatch
    SinkFailed,   // the sink refused a chunk
};

// Reads the current member, inflating it here so that the declared size and
// the CRC are enforced, and hands the bytes to the sink in pieces of at most
// chunk bytes (the same buffer each time). The sink answers false to stop.
// opened, when given, is called once the member is open, before any bytes.
ReadStatus ReadCurrentMember(unzFile archive, uint64_t limit, size_t chunk,
                             const std::function<bool(const std::vector<uint8_t>&)>& sink,
                             const std::function<void()>& opened = nullptr);

// Opens a new deflated member at zlib's default level. A name beyond ASCII
// is marked as UTF-8 (general purpose bit 11), so that an unpacking program
// does not read it in the old DOS code page.
bool OpenNewMember(zipFile archive, const std::string& name, const zip_fileinfo& info, bool zip64);

// Adds one member, deflated at zlib's default level, with the date.
bool AddMember(zipFile archive, const std::string& name, const tm_zip& date, const uint8_t* data, size_t size);

// The whole content of a regular file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data);

// The writing half shared by MiniZipWrapper and MiniZipWriter: a file on disk
// added under newname with its modification date, and bytes added under name
// with no date. Both give false when there is no archive or the add fails.
bool AddFileFromDisk(zipFile archive, const std::string& path, const std::string& newname);
bool AddBytes(zipFile archive, const std::string& name, const std::vector<uint8_t>& data);

} // namespace MiniZipSupport

#include <optional>

namespace MiniZipSupport {

// The reading half shared by MiniZipWrapper and MiniZipReader; these raise
// through ThrowApplicationException.

// The number of entries in the central directory.
int FileCount(unzFile archive);
// From the current member on, the names of FileCount members, in order.
void CollectNames(unzFile archive, std::vector<std::string>& names);
// The bytes of the member of that name (one leading "/" ignored; ASCII,
// case-sensitive), or nothing when there is no such member.
std::optional<std::vector<uint8_t>> GetBytes(unzFile archive, const std::string& name);

// The date record of a file's modification time in local time; all zero when
// the file has none.
tm_zip FileDate(const std::string& path);

// The date record of a member written now: the local time of the save, as
// other programs date what they write. SOURCE_DATE_EPOCH (seconds since
// 1970, taken as UTC), when set, stands for the time so that a build or test
// can make the same bytes twice. Never the zero DOS date, which names no day.
tm_zip SaveDate();

} // namespace MiniZipSupport

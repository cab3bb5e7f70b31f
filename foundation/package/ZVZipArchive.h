#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/engine/zvstring.h"

namespace ORX {
namespace minizip {
class ZipReader;
class ZipInputStream;
struct PreparedMember;
} // namespace minizip

namespace OfficeOpenXML {

// The zip side of an open-XML package: reads parts of the source package by
// name, and keeps the working copy of a package being saved. The working copy
// is a temporary archive (a copy of the source or of a template), a working
// folder into which changed parts are written as files, and two lists of
// parts to replace or add and parts to remove. UpdateTempZip applies the
// lists to the temporary archive; MoveTempZipToDest copies it into the
// caller's destination stream.
//
// Each object has its own working folder and temporary archive, uniquely
// named inside the process's private temporary folder, so any number of
// packages may be saved at once. Nothing is created until it is first
// written, and whatever this object created is removed when it dies.
class ZVZipArchive
{
public:
    ZVZipArchive();
    virtual ~ZVZipArchive();
    ZVZipArchive(const ZVZipArchive&) = delete;
    ZVZipArchive& operator=(const ZVZipArchive&) = delete;

    // Opens the package for reading on `stream`, which the caller keeps open
    // while parts are read. A reader already held is deleted first. Any
    // failure throws CsException -20.
    virtual void InitReading(FILE* stream);

    // A new stream on a part, owned by the caller, or null when the package
    // has no such part. One leading "/" of the name is ignored. Other reader
    // errors are thrown again with their code; 1003 when no package is open.
    virtual minizip::ZipInputStream* getReaderStream(const zvstring& partName, bool ownHandle);

    // The uncompressed size of a part, 0 when the package has no such part.
    virtual uint32_t getSize(const zvstring& partName);

    // Closes the handle that the last own-handle stream used, if one is open.
    virtual void Finish();

    // Records a part file written into the working folder, to be put into the
    // archive at the next update. The path must lie inside the working folder
    // (CheckWorkingPath); otherwise CsException 1 and nothing is recorded.
    // A path recorded again is still one member, at the place of its first
    // record, with what the last write left.
    void UpdateTempFile(const zvstring& fullPath);
    // The same for a part whose member was compressed as it was written
    // (minizip::MemberCompressor): the update stores the prepared bytes. The
    // part needs no file; a file written there afterwards (recorded again
    // without prepared bytes) replaces them.
    void UpdateTempFile(const zvstring& fullPath, minizip::PreparedMember&& prepared);
    // Drops the recorded parts whose members were still in the making
    // (PreparedMember::pending), for a save that failed before its update
    // took them: what makes them may be gone before the next update.
    void ForgetPendingMembers() noexcept;

    // Records a part to remove at the next update: the working-folder path
    // followed by the part name. Only compared with member names.
    void DeleteFromTempFile(const zvstring& fullPath);

    // Removes the recorded parts from the temporary archive and replaces or
    // adds the recorded files, in one rewrite that always runs (a removed
    // part recorded as written is appended), empties both lists and removes
    // the working folder. Throws the rewrite's code on failure,
    // and 1 when no part was written or prepared (the working folder does not
    // exist).
    void UpdateTempZip();

    // What CopyZipToTemp(source), UpdateTempZip and MoveTempZipToDest do one
    // after the other, without the temporary archive: the rewrite reads the
    // kept members from `source` and writes the new package straight into
    // `destination`, which must stand at its start (the new package's
    // offsets count from there); the lists are emptied and the working
    // folder removed as by UpdateTempZip. A source that is no regular file,
    // or a destination at any other position, takes the way through the
    // temporary archive. Throws the rewrite's code on failure.
    void UpdateIntoDest(FILE* source, FILE* destination);

    // The temporary archive becomes a copy of the whole source, read from its
    // start; the source is left positioned at its end. -23 when the temporary
    // archive cannot be created, 1 when the copy fails.
    void CopyZipToTemp(FILE* source);

    // The temporary archive becomes the given bytes; returns its path in the
    // system's (UTF-8) form, ready for fopen. -23 when it cannot be created,
    // 1 when the write fails.
    std::string CopyBufferToTemp(const void* bytes, uint64_t size);

    // Appends the finished temporary archive to `destination` at its current
    // position (no rewind, no truncation, not closed; the stream is flushed),
    // then deletes the temporary archive. -1 when it cannot be opened, 1 when
    // the copy or the deletion fails. Callers write into a new file beside the
    // real destination and rename it into place after a checked fclose.
    void MoveTempZipToDest(FILE* destination);

    // Copies `source` from its start to the current position of
    // `destination` in chunks of 4,096 bytes, then flushes the destination.
    // A failed seek, read, write or flush throws CsException 1.
    static void CopyFile(FILE* source, FILE* destination);

    // Throws CsException 1 unless `fullPath` is the working-folder path
    // followed by a relative path of one or more segments, none of them
    // empty, "." or "..", and with no backslash or NUL anywhere. Part paths
    // come from relationship targets in received documents.
    void CheckWorkingPath(const zvstring& fullPath) const;

    const zvstring& WorkingFolderPath() const { return m_workingFolder; }
    const zvstring& TempZipPath() const { return m_tempZip; }
    const std::vector<zvstring>& UpdatedList() const { return m_updated; }
    const std::vector<zvstring>& DeletedList() const { return m_deleted; }

protected:
    // Ends with "/": a part's file is this path followed by the part name.
    zvstring m_workingFolder;
    // Owned; null until InitReading. Package classes that have read what they
    // need may delete it and set the field back to null.
    minizip::ZipReader* m_reader = nullptr;
    zvstring m_tempZip;
    std::vector<zvstring> m_updated;
    std::vector<zvstring> m_deleted;

private:
    // Members compressed while their file was written, by file path.
    std::unique_ptr<std::map<zvstring, minizip::PreparedMember>> m_prepared;

    // After a rewrite: empties the lists and removes the working folder.
    void EndUpdate();

    // Creates the temporary archive anew (an earlier one of this object is
    // replaced); -23 on failure.
    FILE* createTempZip();
    void removeTempZip() noexcept;
};

} // namespace OfficeOpenXML
} // namespace ORX

#pragma once
// Saving a file so that the old one is never lost: the new file is written
// beside its destination and renamed over it only when it is complete.
#include <cstdio>
#include <functional>
#include <string>

namespace ORX {

// Why the new file of a save could not be written: the step that failed and
// the system's error number. Empty (Step::None) when the file itself never
// failed: the writer gave up for a reason of its own, such as a damaged
// source.
struct SaveFailure
{
    enum class Step : unsigned char
    {
        None,
        Create, // the new file beside the destination could not be made
        Write,
        Flush,
        Sync,
        Close,
        Rename, // the complete file could not replace the destination
        Target  // the destination is not a file a save replaces (targetType)
    };
    Step step = Step::None;
    int error = 0; // errno of the call that failed (EISDIR, ELOOP or ENXIO for Target)
    unsigned targetType = 0; // for Target: what is there, as ResolveSaveTarget gives it

    explicit operator bool() const { return step != Step::None; }
};

// Creates a new file in the folder of `dest`, lets `write` fill it (the FILE*
// is open for reading and writing), checks the result of `write`, fflush,
// ferror, fsync and close, and renames the file over `dest`. A link at
// `dest` is followed (ResolveSaveTarget): the file it names is replaced and
// the link kept; a folder, FIFO, device or socket there is refused before
// anything is written (Step::Target), and never replaced by a file. On any failure
// the new file is removed, `dest` is left as it was and the result is false;
// with `failure`, a failure of the new file itself (any write to it that
// failed, even one the writer did not notice, or a later step) is put
// there, the first one only. The new file gets the permissions of the file
// it replaces, or 0666 less the umask; with a mode (0 to 07777) it gets
// exactly that mode whatever the umask and the old file (a file of secrets
// or settings made 0600).
bool saveBeside(const std::string& dest, const std::function<bool(FILE*)>& write, SaveFailure* failure = nullptr,
                int mode = -1);

// For writers that write a stream's file through its descriptor rather than
// through stdio: the descriptor of the stream, or -1 when it has none. The
// stream saveBeside hands to its writer has no descriptor of its own (its
// writes go through saveBeside, which keeps their errors); this gives its
// file's. Such a writer tries what the descriptor refused once more through
// the stream, so that the save learns why it failed.
int streamDescriptor(FILE* stream);

// Why a save failed, for a message: the system's text for the error, or
// for a destination that is not a file "a FIFO, not a regular file" (and
// so on: SaveTargetKind).
std::string saveFailureReason(const SaveFailure& failure);
// The one line that tells of a failed save of `out`: "OUT: cannot write:
// REASON", or "OUT: a FIFO, not a regular file: not replaced".
std::string saveFailureLine(const std::string& out, const SaveFailure& failure);

} // namespace ORX

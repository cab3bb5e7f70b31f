/*
 * Forwards minizip's file callbacks to stdio on a single FILE*. The pointer stored in the table as
 * opaque comes back from the open callback as the stream, and minizip passes it to the read,
 * write, tell, seek and close callbacks. StreamSize stands apart from the table and measures a
 * stream by seeking to its end and back.
 */
#include "foundation/zip/ZipStreamAdapter.h"

#include <minizip/ioapi.h>

namespace ORX {
namespace minizip {

void* chio_open_file(void* opaque, const char*, int)
{
    return opaque;
}

unsigned long chio_read_file(void*, void* stream, void* buffer, unsigned long n)
{
    // With an element size of 1 the result counts bytes, so a read of 100 with 30 left returns 30.
    return std::fread(buffer, 1, n, static_cast<FILE*>(stream));
}

unsigned long chio_write_file(void*, void* stream, const void* buffer, unsigned long n)
{
    return std::fwrite(buffer, 1, n, static_cast<FILE*>(stream));
}

long chio_tell_file(void*, void* stream)
{
    return std::ftell(static_cast<FILE*>(stream));
}

long chio_seek_file(void*, void* stream, unsigned long offset, int origin)
{
    // An origin that is neither current nor end counts from the start.
    int whence = origin == ZLIB_FILEFUNC_SEEK_CUR ? SEEK_CUR
               : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
               : SEEK_SET;
    // minizip passes offsets relative to the current position or the end as
    // unsigned values; they are two's-complement signed offsets.
    return std::fseek(static_cast<FILE*>(stream), static_cast<long>(offset), whence);
}

int chio_close_file(void*, void*)
{
    return 0;
}

int chio_testerror_file(void*, void*)
{
    return 0;
}

void chio_fill_filefunc(zlib_filefunc_def_s* table, FILE* stream)
{
    table->zopen_file = chio_open_file;
    table->zread_file = chio_read_file;
    table->zwrite_file = chio_write_file;
    table->ztell_file = chio_tell_file;
    table->zseek_file = chio_seek_file;
    table->zclose_file = chio_close_file;
    table->zerror_file = chio_testerror_file;
    table->opaque = stream;
}

} // namespace minizip
} // namespace ORX

#include "foundation/base/CsException.h"

namespace ORX {
namespace minizip {

unsigned long long StreamSize(FILE* stream)
{
    long here = std::ftell(stream);
    if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0)
        throw CsException(27648);
    long end = std::ftell(stream);
    // The seek back runs before end is tested, so the position is restored even when the second
    // ftell failed.
    if (std::fseek(stream, here, SEEK_SET) != 0 || end < 0)
        throw CsException(27648);
    return static_cast<unsigned long long>(end);
}

} // namespace minizip
} // namespace ORX

#pragma once
#include <cstdio>

struct zlib_filefunc_def_s;

namespace ORX {
namespace minizip {

// Lets minizip read and write a C stream that the caller has opened, instead
// of opening a file by name. The table's opaque pointer is the stream; open
// hands it back, close leaves it open (its owner closes it) and no stream
// error is ever reported through the test-error callback, so short reads and
// writes are what minizip sees. Archives are opened through it with an empty name.
void chio_fill_filefunc(zlib_filefunc_def_s* table, FILE* stream);

void* chio_open_file(void* opaque, const char* name, int mode);
unsigned long chio_read_file(void* opaque, void* stream, void* buffer, unsigned long n);
unsigned long chio_write_file(void* opaque, void* stream, const void* buffer, unsigned long n);
long chio_tell_file(void* opaque, void* stream);
long chio_seek_file(void* opaque, void* stream, unsigned long offset, int origin);
int chio_close_file(void* opaque, void* stream);
int chio_testerror_file(void* opaque, void* stream);

} // namespace minizip
} // namespace ORX

namespace ORX {
namespace minizip {

// The length in bytes of a seekable stream; its position is kept. Throws
// CsException 27648 when the stream cannot be measured.
unsigned long long StreamSize(FILE* stream);

} // namespace minizip
} // namespace ORX

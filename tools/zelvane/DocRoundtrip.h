#pragma once
// Copies a Word 97-2003 document through the Word reader and writer: each
// kind of object is read and written in the writer's order, one piece of
// text or one run at a time. The doc-roundtrip verb, the host's tests and
// a fuzz target share it.
#include <cstdio>

namespace zelvane {

// Reads the document open in `in` (with the zero-terminated UTF-16 password,
// or null) and writes the copy into `out`, which is open for reading and
// writing. Returns 0, -1 when the document needs a password, -2 for a wrong
// one; CsException from the reader or the writer passes through, and `out`
// then holds no complete document. The copy is never encrypted: with
// wasProtected, says whether `in` was.
int copyWordDocument(FILE* in, const unsigned short* password, FILE* out, bool* wasProtected = nullptr);

} // namespace zelvane

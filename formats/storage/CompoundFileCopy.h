#pragma once
// Copies every storage and stream of an open compound file (names, bytes and
// class ids, depth first in the order the reader lists them) into a file
// being written.
struct _RootStorage;

// `in` is read, `out` must be writable and is left open (the caller closes
// it, which writes it out). Returns 0 or the first failure code; *outFailed
// tells whether that failure was in writing `out` (else in reading `in`).
int copyStructuredStorage(_RootStorage* in, _RootStorage* out, bool* outFailed);

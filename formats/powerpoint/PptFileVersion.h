#pragma once
// What version of PowerPoint wrote a compound file, told from its streams, so
// that a file the .ppt reader refuses is named for what it is. PowerPoint 97
// and later keep a "Current User" stream whose one record is a CurrentUserAtom
// and a "PowerPoint Document" stream; PowerPoint 95 has both streams but an
// older Current User layout (a 32-bit length, then the data) and document
// records; PowerPoint 4.0 keeps its document in a "PP40" stream.
#include <cstdint>
#include <cstdio>
#include <vector>

class SsrwOORootStorage;

enum class PptFileVersion
{
    kUnknown,      // not a compound file, or none of the layouts below
    kPowerPoint97, // PowerPoint 97 and later
    kPowerPoint95,
    kPowerPoint40,
};

// Reads the file from its start and rewinds it. Never throws.
PptFileVersion PptIdentifyFileVersion(FILE* file);

// Whether the file is a presentation of PowerPoint 97 or later encrypted
// with a password (its Current User names the encrypted document), which
// the .ppt reader does not decrypt. Rewinds the file; never throws.
bool PptIsEncrypted(FILE* file);

// "PowerPoint 95 presentation" and "PowerPoint 4.0 presentation"; null for
// the others, which need no such name.
const char* PptFileVersionName(PptFileVersion version);

// The whole "PowerPoint Document" stream the .ppt reader reads: the one in
// the "PP97_DUALSTORAGE" storage when the file has that storage (a
// PowerPoint 95 file that carries a PowerPoint 97 copy), else the root's.
// False when that storage holds no such stream; CsException from the
// compound file passes through.
bool PptReadDocumentStream(SsrwOORootStorage& root, std::vector<uint8_t>& out);

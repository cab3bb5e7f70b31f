#pragma once
#include "formats/storage/SHA1.h"

// The SHA-1 used by the stream decryption of binary documents: the same
// digest, layout and behaviour as BASE::SHA1, under its own name.
class ESHA1 : public BASE::SHA1
{
};

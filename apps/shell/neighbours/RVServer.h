#pragma once
// The server object moved to the storage client; this path stays for the
// shell's callers.
#include "apps/storage-client/server/RVServer.h"

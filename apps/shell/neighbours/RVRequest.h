#pragma once
// The requests moved to the storage client; this path stays for the
// shell's callers.
#include "apps/storage-client/model/RVRequest.h"
#include "apps/storage-client/model/RVSyncRepositoryItemAccess.h"

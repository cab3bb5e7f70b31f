#pragma once
// The storage accounts as the launch meets them: the repositories manager
// and the catalogue of storage services, for the shell's callers.
#include "apps/shell/models/RVStorageServicesCatalogue.h"
#include "apps/shell/models/RepositoriesManager.h"

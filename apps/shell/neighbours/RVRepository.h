#pragma once
// The repository model moved to the storage client; this path stays for
// the shell's callers. The stand-in's folder repository is the local
// repository with the local preview generator.
#include "apps/shell/neighbours/FolderRemoteRepository.h"
#include "apps/shell/neighbours/RVFolderRepository.h"
#include "apps/shell/neighbours/RVRequest.h"
#include "apps/storage-client/model/RVLocalRepository.h"
#include "apps/storage-client/model/RVRepository.h"

#include "foundation/base/SharedLibrary.h"

#include <dlfcn.h>

namespace ORX {

void* OpenSharedLibrary(const char* soname)
{
    // The loader counts the openings of one library: the handle stays valid
    // however often it is asked for, and the library is never closed.
    return soname ? dlopen(soname, RTLD_NOW | RTLD_LOCAL) : nullptr;
}

void* SharedLibrarySymbol(void* library, const char* name)
{
    return library && name ? dlsym(library, name) : nullptr;
}

} // namespace ORX

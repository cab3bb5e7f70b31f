#pragma once
// A shared library opened when it is first needed rather than when the
// program starts: the libraries only a few verbs use (PDF pages, HTTP, the
// service publishing) then cost the other verbs nothing at start-up, where
// loading and binding every library of the program took most of the time.
namespace ORX {

// The library of that run-time name ("libcurl.so.4"), opened once and kept
// for the life of the process; null when it cannot be opened. Thread-safe.
void* OpenSharedLibrary(const char* soname);

// The address of a function of an opened library; null when it has none.
void* SharedLibrarySymbol(void* library, const char* name);

// Sets `function` to the library's function of that name; false (and null)
// when the library or the function is missing.
template <class F>
bool BindSharedFunction(void* library, F*& function, const char* name)
{
    function = library ? reinterpret_cast<F*>(SharedLibrarySymbol(library, name)) : nullptr;
    return function != nullptr;
}

} // namespace ORX

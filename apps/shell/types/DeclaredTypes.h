#pragma once
#include <cstddef>
#include <string>
#include <vector>

// One row of DeclaredTypes.tab (lists separated by commas, empty for none).
struct DeclaredTypeRow
{
    const char* identifier;
    const char* extensions;
    const char* mimeTypes;
    const char* conformsTo;
    const char* description;
};
extern const DeclaredTypeRow kDeclaredTypeRows[];
extern const size_t kDeclaredTypeRowCount;

// The store of declared types that answers what the operating system's type
// registry answers elsewhere: identifiers for a tag (an extension or a MIME
// type), the preferred tag of a type, declared conformance and
// descriptions. Tags compare without regard to ASCII case, identifiers too.
// A tag nothing declares gives nothing: no made-up identifier is returned.
namespace DeclaredTypes {

// The first declared type carrying the tag in the class (and conforming to
// conformsTo when it is not empty); empty when none.
std::string preferredIdentifierForTag(const std::string& tagClass, const std::string& tag,
                                      const std::string& conformsTo);
std::vector<std::string> allIdentifiersForTag(const std::string& tagClass, const std::string& tag,
                                              const std::string& conformsTo);
// The first tag of the class that the type declares; empty when none.
std::string preferredTagWithClass(const std::string& identifier, const std::string& tagClass);
// Every type conforms to itself, and to what its declarations lead to.
bool conformsTo(const std::string& identifier, const std::string& to);
bool equal(const std::string& a, const std::string& b);
std::string description(const std::string& identifier);
// Whether the identifier is declared.
bool isDeclared(const std::string& identifier);

} // namespace DeclaredTypes

#pragma once
// Packages written with the strict names of ISO/IEC 29500 (namespaces and
// relationship types under http://purl.oclc.org/ooxml/) read and saved as
// transitional ones: a temporary copy of the package whose XML members name
// the transitional namespaces and relationship types instead, every other
// byte as it was. The filter reads the copy, and a save over a strict
// package writes over the copy, so that every part it keeps is transitional
// too.
#include "foundation/package/MsXmlArchive.h"

#include <cstdio>
#include <memory>
#include <string>

namespace ORX {
namespace XlsXFilter {

// The text with every strict namespace and relationship type of an
// attribute value (right after a quote) written in its transitional form,
// and a strict conformance attribute left out.
std::string TransitionalNames(const std::string& xml);

class TransitionalPackage
{
public:
    // A copy of the package `source` (positioned anywhere; read from its
    // start) when its package relationships name the strict office
    // document, else null; the source is left at its start either way. The
    // copy lives in the process's temporary folder until the object dies.
    // CsException 27648 for a member that cannot be read.
    static std::unique_ptr<TransitionalPackage> Of(FILE* source);
    ~TransitionalPackage();
    TransitionalPackage(const TransitionalPackage&) = delete;
    TransitionalPackage& operator=(const TransitionalPackage&) = delete;

    // The copy, open for reading at its start.
    FILE* file() const { return m_file; }

private:
    TransitionalPackage() = default;
    ORX::OfficeOpenXML::MsXmlArchive m_archive;
    FILE* m_file = nullptr;
};

} // namespace XlsXFilter
} // namespace ORX

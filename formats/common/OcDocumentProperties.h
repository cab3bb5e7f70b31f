#pragma once
// Document-wide properties that the binary formats share: the format version
// of the document (for Word, 11 is the one version a writer produces) and
// its language, a Windows language identifier.
#include <cstdint>

class OcDocumentProperties
{
public:
    OcDocumentProperties() : version(11), language(1033) {}
    virtual ~OcDocumentProperties();

    int32_t version;
    int32_t language;
};

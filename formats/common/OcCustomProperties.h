#pragma once
// The user-defined properties of a document: named values of the second
// section of its "DocumentSummaryInformation" stream.
#include "formats/storage/SsrwOOPropertyStorage.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class OcCustomProperty : public ChAutoPointable
{
public:
    OcCustomProperty() : m_pName(nullptr) {}
    ~OcCustomProperty() override;

    // Stores a copy of the zero-terminated name; null clears it.
    void setName(const unsigned char* name);
    const unsigned char* getName() const { return m_pName; }

    SsrwOOPropVariant m_value;

private:
    OcCustomProperty(const OcCustomProperty&) = delete;
    OcCustomProperty& operator=(const OcCustomProperty&) = delete;

    unsigned char* m_pName; // owned, zero-terminated 8-bit text
};

// The properties in list order with the section's code page. Owns them.
class OcCustomProperties : public ChAutoPointable
{
public:
    OcCustomProperties() : m_codePage(0), m_properties(10) {}
    ~OcCustomProperties() override;

    // Deletes every property and empties the list.
    void clear();

    int16_t m_codePage;
    ChVector<OcCustomProperty*> m_properties;

private:
    OcCustomProperties(const OcCustomProperties&) = delete;
    OcCustomProperties& operator=(const OcCustomProperties&) = delete;
};

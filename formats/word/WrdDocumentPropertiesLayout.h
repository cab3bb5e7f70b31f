#pragma once
// The stored form of the document properties record, shared by its reader
// and its writer so that both walk the same field table.
#include "formats/word/WrdFileInformationBlock.h"

#include <cstdint>
#include <functional>

class WrdDocumentProperties;

// The length of the record as this library writes it (the Word 2003 form).
const uint32_t kDocumentPropertiesLength = 616;

// Fills the record from its stored bytes. The length must suit the file's
// nFib and version, else 2001 before anything changes. Version defaults are
// applied first; each part is read only when it lies wholly inside the
// record. The stored bytes are kept in the record.
void readDocumentPropertiesRecord(WrdDocumentProperties& dop, const unsigned char* record, uint32_t length,
                                  uint16_t nFib, VersionEnums version, bool farEast, bool readOnlyRecommended,
                                  bool writeReservation);

// Lays the modelled fields over out (kDocumentPropertiesLength bytes, which
// the caller fills with the stored bytes or zeros first).
void storeDocumentPropertiesRecord(const WrdDocumentProperties& dop, unsigned char* out);

// Every scalar field and flag of the record with its name, in layout order
// (flags as 0 or 1); the sub-records and dates are not visited.
void forEachDocumentPropertiesField(const WrdDocumentProperties& dop,
                                    const std::function<void(const char*, int64_t)>& visit);

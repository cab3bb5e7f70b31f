#pragma once
// The presentation reader of a .ppt file: it owns the record factory and the
// binary reader of one open file. It is shared: the pictures, sounds, fonts
// and payload retrievers it hands out keep it (and with it the binary reader
// and the open file) alive.
#include <cstdint>
#include <cstdio>

#include "foundation/engine/Smart_ptr.h"

class PptBinaryReader;
class PptObjectFactory;

namespace ORX {
namespace PZEngine {
class PZ_Presentation;
}
namespace PptFilter {

class PZ_PptFileReader : public RefCount
{
public:
    // Fetches the payload a record left in the document stream.
    class BinaryDataRetriever;

    // Starts the binary reader on the file; its opening failures throw from
    // here (8006 encrypted, 8003 not a PowerPoint file, ...).
    explicit PZ_PptFileReader(FILE* file);
    virtual ~PZ_PptFileReader();
    PZ_PptFileReader(const PZ_PptFileReader&) = delete;
    PZ_PptFileReader& operator=(const PZ_PptFileReader&) = delete;

    // Makes the factory and the binary reader and starts it without a
    // password on the file, or on the one kept so far when it is null.
    void Start(FILE* file);
    // Finishes and deletes the binary reader and the factory; the file is
    // forgotten, never closed.
    void Finish();

    // CsException 1003 once finished.
    PptBinaryReader& getBinaryReader() const;
    PptObjectFactory& getObjectFactory() const;
    FILE* getFile() const { return m_file; }

private:
    PptObjectFactory* m_factory;
    PptBinaryReader* m_reader;
    FILE* m_file;
};

} // namespace PptFilter
} // namespace ORX

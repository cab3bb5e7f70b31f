#pragma once
// A plain binary reader over any compound file (.doc, .xls, .ppt ...): the
// common records without a format of its own, and the one entry function
// through which the host, the tests and the fuzz target read a document's
// summary information and custom properties.
#include "formats/common/OcBinaryReader.h"

#include <cstdint>
#include <memory>

class EshObjectFactory;
class OcCustomProperties;
class OcSummary;
class SsrwOORootStorage;

class OcStorageReader : public OcBinaryReader
{
public:
    OcStorageReader();
    ~OcStorageReader() override;

    // Opens the compound file of size bytes at data (read only); the bytes
    // must stay valid while the reader is open. CsException on failure.
    void openInBuf(const void* data, uint32_t size);
    void close();

    // Null until a file is open.
    SsrwOORootStorage* getRootStorage() override;
    EshObjectFactory* getEshObjectFactory() override;
    // None: this reader works on no drawing stream.
    EshBinaryReader* getEshReader() override;

private:
    std::unique_ptr<SsrwOORootStorage> m_root;
    std::unique_ptr<EshObjectFactory> m_factory;
    const void* m_pData;
};

// Reads the summary information and the custom properties of the compound
// file of size bytes at data. CsException with the compound-file code when
// the file cannot be read.
void ocReadSummaryOfFile(const void* data, uint32_t size, OcSummary& summary, OcCustomProperties& custom);

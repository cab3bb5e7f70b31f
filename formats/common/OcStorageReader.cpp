/*
 * Opens a compound file held in memory and owns its root storage until close, a new open or
 * destruction.
 */
#include "formats/common/OcStorageReader.h"

#include "formats/officeart/EshObjectFactory.h"
#include "formats/storage/SsrwOORootStorage.h"

OcStorageReader::OcStorageReader() : m_factory(new EshObjectFactory()), m_pData(nullptr) {}

OcStorageReader::~OcStorageReader()
{
    close();
}

void OcStorageReader::openInBuf(const void* data, uint32_t size)
{
    close();
    // The new storage stays local until it has opened: if opening throws, m_root is still null and
    // the reader counts as closed, the earlier file being closed already.
    std::unique_ptr<SsrwOORootStorage> root(new SsrwOORootStorage());
    m_pData = data;
    root->openInBuf(&m_pData, size);
    m_root = std::move(root);
}

void OcStorageReader::close()
{
    if (m_root)
    {
        m_root->close(true);
        m_root.reset();
    }
}

SsrwOORootStorage* OcStorageReader::getRootStorage()
{
    return m_root.get();
}

EshObjectFactory* OcStorageReader::getEshObjectFactory()
{
    return m_factory.get();
}

EshBinaryReader* OcStorageReader::getEshReader()
{
    return nullptr;
}

void ocReadSummaryOfFile(const void* data, uint32_t size, OcSummary& summary, OcCustomProperties& custom)
{
    OcStorageReader reader;
    reader.openInBuf(data, size);
    reader.readSummary(summary);
    reader.readCustomProperties(custom);
}

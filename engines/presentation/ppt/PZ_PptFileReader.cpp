/*
 * Makes, starts and tears down the record factory and the binary reader for one file. The two
 * members are set together once the start has succeeded and cleared together, so the accessors
 * either return a started reader's parts or throw.
 */
#include "engines/presentation/ppt/PZ_PptFileReader.h"

#include <memory>

#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptPersistDir.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PptFilter {

PZ_PptFileReader::PZ_PptFileReader(FILE* file)
    : m_presentation(nullptr), m_factory(nullptr), m_reader(nullptr), m_file(nullptr), m_textLength(0)
{
    Start(file);
}

PZ_PptFileReader::~PZ_PptFileReader()
{
    Finish();
}

void PZ_PptFileReader::Start(FILE* file)
{
    // Finish clears m_file, so the file to go on with is picked out first.
    FILE* keep = file ? file : m_file;
    Finish();
    m_file = keep;
    std::unique_ptr<PptObjectFactory> factory(new PptObjectFactory());
    factory->init();
    std::unique_ptr<PptBinaryReader> reader(new PptBinaryReader(*factory));
    // Both objects stay in local owners until this has succeeded. If it throws, they are freed and
    // the members remain null.
    reader->start(m_file, nullptr);
    m_factory = factory.release();
    m_reader = reader.release();
}

void PZ_PptFileReader::Finish()
{
    if (m_reader)
        m_reader->finish();
    // The reader was built on the factory, so it goes first.
    delete m_reader;
    m_reader = nullptr;
    m_file = nullptr;
    delete m_factory;
    m_factory = nullptr;
}

bool PZ_PptFileReader::wasRepaired() const
{
    const PptPersistDir* directory = m_reader ? m_reader->getPersistDir() : nullptr;
    return directory && directory->wasRepaired();
}

PptBinaryReader& PZ_PptFileReader::getBinaryReader() const
{
    if (!m_reader)
        throw CsException(1003);
    return *m_reader;
}

PptObjectFactory& PZ_PptFileReader::getObjectFactory() const
{
    if (!m_factory)
        throw CsException(1003);
    return *m_factory;
}

} // namespace PptFilter
} // namespace ORX

// The reads of the document-level records and of the records Word shares
// with the other binary formats.
#include "formats/common/OcDocumentProperties.h"
#include "formats/common/OcMacros.h"
#include "formats/common/OcMsoEnvelope.h"
#include "formats/common/OcSmartTags.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdParser.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {
// Fills document-level records by handing each one to the parser or to a helper shared with the
// other binary formats, keeping no state of its own. A read that uses m_pParser goes through
// needStarted first, because the parser and its file information block are what the call depends
// on. Macros take a longer path, through a storage opened under the root.
const unsigned short kMacros[] = {'M', 'a', 'c', 'r', 'o', 's', 0};
}

void WrdBinaryReader::read(OcSummary& summary)
{
    needStarted();
    readSummary(summary);
}

void WrdBinaryReader::read(OcCustomProperties& properties)
{
    needStarted();
    readCustomProperties(properties);
}

void WrdBinaryReader::read(OcSmartTags& tags) { readSmartTags(tags); }

void WrdBinaryReader::read(OcMacros& macros)
{
    needStarted();
    SsrwOORootStorage& root = m_pParser->getRootStorage();
    // Anything but 0 from findChild ends the read with macros untouched, so openStorage is reached
    // only after a 0 result.
    if (root.findChild(kMacros) != 0)
        return;
    // The unique_ptr owns the opened storage and frees it even when readMacros throws; readMacros
    // borrows the pointer for the length of the call.
    std::unique_ptr<SsrwOOStorage> storage(root.openStorage(kMacros));
    readMacros(macros, storage.get());
}

void WrdBinaryReader::read(OcMsoEnvelope& envelope)
{
    needStarted();
    m_pParser->parse(envelope);
}

// Parses nothing: the version comes from the parser and the language from the lid field of the
// file information block.
void WrdBinaryReader::read(OcDocumentProperties& properties)
{
    needStarted();
    properties.version = m_pParser->getVersion();
    properties.language = m_pParser->getFib().lid;
}

void WrdBinaryReader::read(WrdDocumentProperties& properties)
{
    needStarted();
    m_pParser->parse(properties);
}

void WrdBinaryReader::read(WrdCustomization& customization)
{
    needStarted();
    m_pParser->parse(customization);
}

void WrdBinaryReader::read(WrdRoutingSlip& slip)
{
    needStarted();
    m_pParser->parse(slip);
}

void WrdBinaryReader::read(WrdUserRestrictionTable& restrictions)
{
    needStarted();
    m_pParser->parse(restrictions);
}

void WrdBinaryReader::read(WrdVariableTable& variables)
{
    needStarted();
    m_pParser->parse(variables);
}

void WrdBinaryReader::read(WrdVersionInfoTable& versions)
{
    needStarted();
    m_pParser->parse(versions);
}

void WrdBinaryReader::read(WrdWorkBookTable& workbooks)
{
    needStarted();
    m_pParser->parse(workbooks);
}

#include "formats/word/WrdEshDataModelVisitor.h"

#include "formats/officeart/MaybeClientSpecificVisitor.h"
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdEshClientRecords.h"

bool WrdEshClientAnchor::accept(EshVisitor& visitor)
{
    return MaybeClientSpecificVisitor<WrdEshDataModelVisitor>::visitObject(*this, visitor);
}

bool WrdEshClientData::accept(EshVisitor& visitor)
{
    return MaybeClientSpecificVisitor<WrdEshDataModelVisitor>::visitObject(*this, visitor);
}

bool WrdEshClientTextBox::accept(EshVisitor& visitor)
{
    return MaybeClientSpecificVisitor<WrdEshDataModelVisitor>::visitObject(*this, visitor);
}

bool WrdEshDataModelVisitor::visit(WrdEshClientAnchor& record)
{
    return visit(static_cast<EshAtom&>(record));
}

bool WrdEshDataModelVisitor::visit(WrdEshClientData& record)
{
    return visit(static_cast<EshAtom&>(record));
}

bool WrdEshDataModelVisitor::visit(WrdEshClientTextBox& record)
{
    return visit(static_cast<EshAtom&>(record));
}

bool WrdEshParserVisitor::canRead(const EshRecord& record)
{
    return m_stream && record.getDataLength() >= 4 && m_stream->getBytesAvailableToRead() >= 4;
}

bool WrdEshParserVisitor::visit(WrdEshClientAnchor& record)
{
    if (canRead(record))
        record.anchor = m_stream->readLEdword();
    return true;
}

bool WrdEshParserVisitor::visit(WrdEshClientData& record)
{
    if (canRead(record))
        record.clientData = m_stream->readLEdword();
    return true;
}

bool WrdEshParserVisitor::visit(WrdEshClientTextBox& record)
{
    if (canRead(record)) {
        record.lowWord = m_stream->readLEword();
        record.highWord = m_stream->readLEword();
    }
    return true;
}

bool WrdEshWriterVisitor::visit(WrdEshClientAnchor& record)
{
    m_stream->writeLEdword(record.anchor);
    return true;
}

bool WrdEshWriterVisitor::visit(WrdEshClientData& record)
{
    m_stream->writeLEdword(record.clientData);
    return true;
}

bool WrdEshWriterVisitor::visit(WrdEshClientTextBox& record)
{
    m_stream->writeLEword(record.lowWord);
    m_stream->writeLEword(record.highWord);
    return true;
}

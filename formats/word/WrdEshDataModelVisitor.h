#pragma once
// The visitors of the Word client records: the base family, which treats
// them as plain atoms unless told otherwise, and the two that read and write
// their bodies on a stream.
#include "formats/officeart/EshVisitor.h"

class SsrwOOStream;
class WrdEshClientAnchor;
class WrdEshClientData;
class WrdEshClientTextBox;

class WrdEshDataModelVisitor : public EshClientDataModelVisitor
{
public:
    using EshClientDataModelVisitor::visit;
    // Each forwards to visit(EshAtom&) here.
    virtual bool visit(WrdEshClientAnchor& record);
    virtual bool visit(WrdEshClientData& record);
    virtual bool visit(WrdEshClientTextBox& record);
};

// Reads the 4-byte bodies. A body shorter than 4 bytes is not read here (the
// OfficeArt parser then skips it and logs the length), so a short record
// never reads into the next one.
class WrdEshParserVisitor : public WrdEshDataModelVisitor
{
public:
    explicit WrdEshParserVisitor(SsrwOOStream* stream) : m_stream(stream) {}
    using WrdEshDataModelVisitor::visit;
    bool visit(WrdEshClientAnchor& record) override;
    bool visit(WrdEshClientData& record) override;
    bool visit(WrdEshClientTextBox& record) override;

private:
    bool canRead(const class EshRecord& record);
    SsrwOOStream* m_stream;
};

class WrdEshWriterVisitor : public WrdEshDataModelVisitor
{
public:
    explicit WrdEshWriterVisitor(SsrwOOStream* stream) : m_stream(stream) {}
    using WrdEshDataModelVisitor::visit;
    bool visit(WrdEshClientAnchor& record) override;
    bool visit(WrdEshClientData& record) override;
    bool visit(WrdEshClientTextBox& record) override;

private:
    SsrwOOStream* m_stream;
};

#pragma once
// The spreadsheet's OfficeArt reader: the generic reader over a drawing's
// host records (XlReadStgStream), with the client records of sheet shapes.
// A leading tertiary property table is skipped; in a sheet drawing a group
// container's first shape after the patriarch describes a group; groups nest
// at most 64 deep (7013).
#include <cstdint>

#include "formats/excel/XlEshRecords.h"
#include "formats/officeart/EshBinaryReader.h"

class XlReadStgStream;

// Reads the three client records through their typed visits.
class XlEshParserVisitor : public XlEshDataModelVisitor
{
public:
    explicit XlEshParserVisitor(SsrwOOStream* stream) : m_stream(stream) {}
    ~XlEshParserVisitor() override {}

    using XlEshDataModelVisitor::visit;
    // Client records go to their typed visits; other atoms are left to the
    // generic parser (true, nothing read).
    bool visit(EshAtom& atom) override;
    // 8 bytes: four cells; 18 bytes: flags, then column, dx, row, dy of each
    // corner. Any other length: 3002.
    bool visit(XlEshClientAnchor& anchor) override;
    // A body longer than 0 bytes: 3002.
    bool visit(XlEshClientData& data) override;
    bool visit(XlEshClientTextBox& textBox) override;

private:
    SsrwOOStream* m_stream;
};

class XlEshBinaryReader : public EshBinaryReader
{
public:
    XlEshBinaryReader();
    ~XlEshBinaryReader() override;

    // Maps the host records that begin at the workbook stream's position and
    // starts the generic reader over them.
    void start(SsrwOOStream* stream) override;
    void read(EshObject& object) override;
    using EshBinaryReader::read;
    // Kind 0 or not started: 7012; not at the start: 7010.
    void read(XlEshRoot& root);
    void getObjectHeader(uint32_t position, EshHeader& header) override;
    void readRecordData(EshRecord& record, const EshHeader& header) override;
    // A shape (7) or group (6) gets the record (when it is an XlEshShape or
    // XlEshGroup); any other object: CsException 0.
    void readClientAnchor(EshContentBase& object, const EshHeader& header) override;
    void readClientData(EshContentBase& object, const EshHeader& header) override;
    void readClientTextBox(EshShape& shape, const EshHeader& header) override;
    // Forgets the drawing stream's mappings.
    void reset();

    XlReadStgStream* getDrawingStream() const { return m_drawing; }
    bool hasSeenPatriarch() const { return m_patriarchSeen; }

private:
    // Maps further runs until the logical position is mapped; 7000 when the
    // drawing ends first.
    void ensureMapped(uint64_t logicalEnd);

    XlReadStgStream* m_drawing;
    uint32_t m_firstEnd;
    bool m_patriarchSeen;
};

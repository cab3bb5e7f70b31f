#pragma once
// The spreadsheet's OfficeArt writer: the generic writer over a host-record
// stream (XlWriteStgStream). It keeps the length of every open container
// itself and patches the container headers through the logical stream, so a
// header that straddles two host records is written around the
// continuation header between them. A shape's client text box is not
// written: its 8-byte header goes into a separate MSODRAWING record between
// the shape's OBJ and its TXO, and only counts in the container's length.
#include <cstdint>

#include "formats/excel/XlEshRecords.h"
#include "formats/excel/XlStgStream.h"
#include "formats/officeart/EshBinaryWriter.h"
#include "foundation/containers/ChStack.h"

class XlEshWriterVisitor : public XlEshDataModelVisitor
{
public:
    explicit XlEshWriterVisitor(SsrwOOStream* stream) : m_stream(stream) {}
    ~XlEshWriterVisitor() override {}

    using XlEshDataModelVisitor::visit;
    bool visit(EshAtom& atom) override;
    // 18 bytes: flags, column, dx, row, dy of each corner; otherwise the four
    // cells of the short form.
    bool visit(XlEshClientAnchor& anchor) override;
    // Nothing beyond the header.
    bool visit(XlEshClientData& data) override;
    bool visit(XlEshClientTextBox& textBox) override;

private:
    SsrwOOStream* m_stream;
};

class XlEshBinaryWriter : public EshBinaryWriter
{
public:
    XlEshBinaryWriter();
    ~XlEshBinaryWriter() override;

    using EshBinaryWriter::start;
    // Binds the host-record stream to the workbook stream (which stands
    // after the first host record's header) and starts writing into it.
    virtual void start(SsrwOOStream* workbook, XlHostEnums hostType);
    // 7011 while a container is open; completes the last host record.
    void finish() override;
    void write(EshObject& object) override;
    void writeAtom(EshAtom& atom) override;
    void beginContainer(uint16_t type, int16_t instance, int32_t count) override;
    void endContainer() override;
    bool isChildShape() override;
    bool isChildGroup() override;
    void writeClientAnchor(EshContentBase& object) override;
    void writeClientData(EshContentBase& object) override;
    void writeClientTextBox(EshShape& shape) override;
    virtual void closeFinishedContainers();
    void updateParentContainer(unsigned long n);
    // Forgets every open container and stops writing.
    void reset();

    XlWriteStgStream* getDrawingStream() const { return m_drawing; }

private:
    XlWriteStgStream* m_drawing;
    SsrwOOStream* m_workbook;
    ChStack<int32_t> m_remaining;
    // Open container headers; the offset is the header's logical position.
    ChStack<EshHeader> m_open;
};

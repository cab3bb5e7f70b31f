#pragma once
// The workbook writer of a save that carries record groups over from the
// source file: a chart sheet, a sheet's background picture and a drawing
// layer (with the objects, text boxes, pictures and embedded charts between
// its drawing records) are copied record by record; the record groups the
// record model reads whole go through BlindlyRoundtrip, which carries the
// source's own records. Records that no group reads follow the group that
// precedes them in the source.
#include "formats/excel/XlBinaryCopyingReader.h"
#include "formats/excel/XlBinaryReader.h"
#include "formats/excel/XlBinaryWriter.h"
#include "formats/excel/XlObjectFactory.h"
#include "foundation/base/CsException.h"

#include <functional>
#include <memory>
#include <vector>

class XlParserVisitor;
class XlWriterVisitor;

namespace ORX {
namespace XlsFilter {

// Copies the next record of the parser's stream unchanged: same id, same
// body. The end of the stream throws 3002.
void CopyRecord(XlParserVisitor* parser, XlWriterVisitor* writer, unsigned char version);

class XlBinaryCopyingWriter : public XlBinaryWriter
{
public:
    XlBinaryCopyingWriter() {}
    ~XlBinaryCopyingWriter() override {}

    // The token bytes of a chart's series or title link (a BRAI record's
    // formula) as stored, for the caller to change in place.
    typedef std::function<void(unsigned char* formula, uint32_t size)> ChartFormulaMover;

    // The chart sheet the reader stands on, its sheet header first, every
    // record up to and including its EOF; the writer then stands at the
    // sheet's end. moveChartFormula, when given, may change each link's
    // formula on the way.
    void copyChart(XlBinaryCopyingReader& reader, const ChartFormulaMover& moveChartFormula = nullptr);
    // The BITMAP record of the sheet's background, with its CONTINUEs.
    void copyBackground(XlBinaryCopyingReader& reader);
    // The drawing group of the globals, or the drawing layer of the sheet
    // with every object between its drawing records; once per sheet.
    // moveAnchor, when given, may change the cell anchor of each object
    // (its type from the OBJ record, the anchor's 18 bytes as stored) in
    // the drawing record before the object. drop, when given, tells
    // (before the anchor moves) which objects go, by their type, their
    // object id and their anchor: their shapes, OBJ records and text boxes
    // are left out, the shapes after them numbered on from the ones before
    // (the drawing's counts and the drawing group's totals, already
    // written, follow). A drawing whose shapes this cannot account for (a
    // shape split across records, connector rules, more than one cluster
    // of shape ids) keeps every object, its anchors moved. moveChartFormula,
    // when given, may change the link formulas of each embedded chart, and
    // moveObjectFormula the cell formulas of each OBJ record (a control's
    // linked cell and source range).
    void copyGraphics(XlBinaryCopyingReader& reader,
                      const std::function<void(int objectType, unsigned char* anchor)>& moveAnchor = nullptr,
                      const std::function<bool(int objectType, int objectId, const unsigned char* anchor)>& drop =
                          nullptr,
                      const ChartFormulaMover& moveChartFormula = nullptr,
                      const ChartFormulaMover& moveObjectFormula = nullptr);

    // For a group that goes out as records: moves the record order to the
    // group's state and copies every record of the group in the current
    // substream as it stands in the source, each with its CONTINUEs, then
    // the records no group reads that follow it. False for a group the
    // writer writes from the record model.
    bool carryGroup(XlBinaryCopyingReader& reader, XlObjectEnum group);
    // After a group was written from the record model (by its object kind
    // or by its writer state): the records no group reads that follow it
    // in the source.
    void groupWritten(XlBinaryCopyingReader& reader, XlObjectEnum group);
    void stateWritten(XlBinaryCopyingReader& reader, int32_t state);
    // At the end of a substream: copies the records no group reads whose
    // preceding group was never written, and returns their ids, in source
    // order, for a warning.
    std::vector<uint16_t> copyUnplaced(XlBinaryCopyingReader& reader);

    // The body of a carried record that holds cell areas the sheet's edits
    // move, for the caller to change (the tables' FEAT11, LIST12 and
    // AUTOFILTER12 records, the pivot tables' SXVIEW, the newer conditional
    // formats' CONDFMT12, CF12 and CFEX records; a table's field list
    // may grow or shrink with its columns);
    // false leaves the record out. Null (the default): every record goes as
    // read.
    typedef std::function<bool(uint16_t type, std::vector<unsigned char>& body)> RecordMover;
    void setRecordMover(RecordMover move) { m_moveRecord = std::move(move); }

private:
    RecordMover m_moveRecord;
    // Where the drawing group copied from the globals stands in the stream
    // (its first record's body) and that body, for the totals a sheet's
    // removed shapes change; empty when none was copied.
    uint32_t m_groupAt = 0;
    std::vector<unsigned char> m_group;
    void shapesRemoved(uint32_t drawing, uint32_t cluster, uint32_t count);

    // Copies the waiting records that follow the group in the source.
    void placeAfter(XlBinaryCopyingReader& reader, int16_t group);
    void copyAt(uint32_t position, XlBinaryCopyingReader& reader);
};

// Reads a record group into the record-model object the reader's factory
// makes for N and writes it: between a copying reader and a copying writer
// as the source's own records (the record model would normalise them),
// otherwise from the record model.
template <class T, XlObjectEnum N>
void BlindlyRoundtrip(XlBinaryWriter& writer, XlBinaryReader& reader)
{
    std::unique_ptr<XlObject> object(reader.getObjectFactory().createObject(N));
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed)
        throw CsException(1003);
    reader.read(*typed);
    XlBinaryCopyingWriter* copying = dynamic_cast<XlBinaryCopyingWriter*>(&writer);
    XlBinaryCopyingReader* source = dynamic_cast<XlBinaryCopyingReader*>(&reader);
    if (copying && source && copying->carryGroup(*source, N))
        return;
    writer.write(*typed);
    if (copying && source)
        copying->groupWritten(*source, N);
}

} // namespace XlsFilter
} // namespace ORX

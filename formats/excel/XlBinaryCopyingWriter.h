#pragma once
// The workbook writer of a save that carries record groups over from the
// source file: a chart sheet, a sheet's background picture and a drawing
// layer (with the objects, text boxes, pictures and embedded charts between
// its drawing records) are copied record by record; the record groups the
// record model reads whole go through BlindlyRoundtrip.
#include "formats/excel/XlBinaryReader.h"
#include "formats/excel/XlBinaryWriter.h"
#include "formats/excel/XlObjectFactory.h"
#include "foundation/base/CsException.h"

#include <memory>

class XlParserVisitor;
class XlWriterVisitor;

namespace ORX {
namespace XlsFilter {

class XlBinaryCopyingReader;

// Copies the next record of the parser's stream unchanged: same id, same
// body. The end of the stream throws 3002.
void CopyRecord(XlParserVisitor* parser, XlWriterVisitor* writer, unsigned char version);

class XlBinaryCopyingWriter : public XlBinaryWriter
{
public:
    XlBinaryCopyingWriter() {}
    ~XlBinaryCopyingWriter() override {}

    // The chart sheet the reader stands on, its sheet header first, every
    // record up to and including its EOF; the writer then stands at the
    // sheet's end.
    void copyChart(XlBinaryCopyingReader& reader);
    // The BITMAP record of the sheet's background, with its CONTINUEs.
    void copyBackground(XlBinaryCopyingReader& reader);
    // The drawing group of the globals, or the drawing layer of the sheet
    // with every object between its drawing records; once per sheet.
    void copyGraphics(XlBinaryCopyingReader& reader);
};

// Reads a record group into the record-model object the reader's factory
// makes for N and writes it.
template <class T, XlObjectEnum N>
void BlindlyRoundtrip(XlBinaryWriter& writer, XlBinaryReader& reader)
{
    std::unique_ptr<XlObject> object(reader.getObjectFactory().createObject(N));
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed)
        throw CsException(1003);
    reader.read(*typed);
    writer.write(*typed);
}

} // namespace XlsFilter
} // namespace ORX

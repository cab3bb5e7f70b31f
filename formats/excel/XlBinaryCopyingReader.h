#pragma once
// The workbook reader of a save that carries record groups over from the
// source file: it lets a writer reach the record parser and the positions
// the scans noted for the drawing layer and the background picture.
#include "formats/excel/XlBinaryReader.h"
#include "formats/excel/XlRecordSurvey.h"

#include <vector>

class XlParserVisitor;

namespace ORX {
namespace XlsFilter {

class XlBinaryCopyingReader : public XlBinaryReader
{
public:
    explicit XlBinaryCopyingReader(XlObjectFactory& factory) : XlBinaryReader(factory) {}
    ~XlBinaryCopyingReader() override;

    XlParserVisitor* getParser() const { return XlBinaryReader::getParser(); }
    // In the globals the drawing group, in a sheet its first drawing
    // record: moves the stream there and returns true; false, nothing
    // moved, when there is none (or it was copied already).
    bool seekToGraphics();
    // The current sheet's drawing layer is not copied again.
    void graphicsConsumed();
    // The current sheet's background picture, as seekToGraphics.
    bool seekToBackground();
    // The bytes of the current sheet's background picture when it is a
    // bitmap (its record's format 9), without the record's own header;
    // empty when there is none. The stream is left where it was.
    std::vector<unsigned char> readBackground();

    // The drawing records of the current sheet, or with no sheet selected
    // the globals' drawing group, for a look inside: the art bytes of
    // every MSODRAWING (MSODRAWINGGROUP) record with their CONTINUEs, in
    // order, one piece a record, each with the type of the OBJ record that
    // follows it (-1 for none); an embedded chart's substream is stepped
    // over and its records kept with its drawing record (each as its type
    // and length, two bytes each, then its body), BOF to EOF. The stream is
    // left where it was.
    struct DrawingPiece
    {
        std::vector<unsigned char> art;
        std::vector<unsigned char> chart;
        int objectType = -1;
        int objectId = -1;
        // The text of the TXO record after the piece (a text box's, a
        // shape's or a note's), its options word (the alignment across in
        // bits 1-3, down in bits 4-6) with it.
        bool hasText = false;
        uint16_t textOptions = 0;
        std::vector<unsigned short> text;
    };
    std::vector<DrawingPiece> readDrawingLayer();

    // Where the records of the current substream (the globals while no
    // sheet is selected) belong, made on first use for each substream.
    XlRecordSurvey& survey();

private:
    bool moveTo(int32_t position);

    XlRecordSurvey m_survey;
    // The substream m_survey describes: -1 the globals, else the sheet;
    // kNone before the first survey.
    static constexpr long kNone = -2;
    long m_surveyed = kNone;
};

} // namespace XlsFilter
} // namespace ORX

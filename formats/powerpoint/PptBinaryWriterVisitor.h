#pragma once
#include <cstdint>

#include "formats/powerpoint/PptParserVisitor.h"

class CsString;
class EshRecordWriterVisitor;
class PptColor;
class PptRecolorSpec;

// Writes the bodies of PowerPoint records: a record's accept reaches the
// visit of its class, which appends the record's fields to the stream in the
// order and widths the parser reads them (little-endian). Where the parser
// steps over bytes, zeros are written. Record headers are the caller's: the
// writer of the stream puts a header before the body and rewrites it with
// the length actually written.
//
// A few fields go back in a normal form rather than as they were read: the
// document's server zoom (1/2), the notes flags (0 for a master, 7 for a
// notes page), the slide and slide-persist flag words, the release version
// of the current user (8), the bits the parser does not keep.
class PptBinaryWriterVisitor : public PptDataModelVisitor
{
public:
    // The offsets of an ATSU block's parts and its size, as laid out by
    // getPptMacAtsuStyleSize.
    enum AtsuLayout : uint32_t
    {
        AtsuTextLayout,   // 0: none
        AtsuControls,     // the control count, from the block's start
        AtsuLineInfo,     // the line-info count, from the block's start
        AtsuStyleRuns,    // 0: none
        AtsuStyleList,    // 0: none
        AtsuLayoutSize,   // the text layout's size
        AtsuSize,         // the whole block
        AtsuLayoutCount
    };

    PptBinaryWriterVisitor();
    ~PptBinaryWriterVisitor() override;
    PptBinaryWriterVisitor(const PptBinaryWriterVisitor&) = delete;
    PptBinaryWriterVisitor& operator=(const PptBinaryWriterVisitor&) = delete;

    // Binds the stream (not owned) and makes the OfficeArt record writer and
    // the skip visitor (write mode) on it.
    void init(SsrwOOStream* stream);
    // After the record's fields: the bytes an atom kept after the fields it
    // was read with.
    void putRest(EshRecord& record);
    SsrwOOStream* getStream() const { return m_stream; }

    using PptDataModelVisitor::visit;
    // A record of no class of its own: zeros up to its declared end.
    bool visit(EshAtom& record) override;
    // The data's first m_length bytes.
    bool visit(OcBinaryData& data) override;
    // A client anchor reaches its own visit; other rectangles go to the
    // OfficeArt record writer.
    bool visit(EshRectAtom& record) override;
    // An 8-byte record header at the current position.
    bool visit(const EshHeader& header);

    // Container bodies are their children: nothing is written.
    bool visit(PptProgBinaryTag& record) override;
    bool visit(PptEshClientData& record) override;
    bool visit(PptEshClientTextBox& record) override;

#define PPT_WRITER_VISIT(Class) bool visit(Class& record) override;
    PPT_PARSED_RECORDS(PPT_WRITER_VISIT)
#undef PPT_WRITER_VISIT
    bool visit(PptBPTMacCharStyleAtom& record, uint32_t offset) override;

    // The property sets, runs and styles of the text records, as the parser
    // reads them (the flags mean what they mean there).
    void visit(PptCharProperty& set, bool master, bool standard);
    void visit(PptParaProperty& set, bool unused, bool last);
    void visit(PptCharRun& run);
    void visit(PptParaRun& run, bool noProperties);
    void visit(PptBulletStyle& style, bool master);
    void visit(PptSpecialInfo& info);
    void visit(const PptBPTMacCharStyle& style);
    // The block in its byte order, laid out by the offsets of
    // getPptMacAtsuStyleSize.
    void visit(const PptMacAtsuStyle& style, const uint32_t* layout);

    // Lays out an ATSU block into layout[AtsuLayoutCount]; returns its size.
    static uint32_t getPptMacAtsuStyleSize(const PptMacAtsuStyle& style, uint32_t* layout);

private:
    void put(uint8_t v);
    void put(int8_t v);
    void put(uint16_t v);
    void put(int16_t v);
    void put(uint32_t v);
    void put(int32_t v);
    void put(float v);
    void put(bool v) { put(static_cast<uint8_t>(v ? 1 : 0)); }
    template <class Written, class Field>
    void putAs(Field v)
    {
        put(static_cast<Written>(v));
    }
    void putColour(const PptColor& colour);
    // Big-endian values of an ATSU block.
    void putBig(uint32_t v);
    void putBig16(uint16_t v);
    // The bytes as they are; a short write throws 15.
    void putBytes(const std::vector<unsigned char>& bytes);
    // n UTF-16 units of the text (fewer when it is shorter).
    void putUnits(const CsString& text, uint32_t n);
    void zeros(EshRecord& record, uint32_t n);
    // Zeros up to the record's declared end; nothing when past it.
    void fillToEnd(EshRecord& record);
    void putRecolorSpec(const PptRecolorSpec& spec);
    void putRoutingText(uint16_t number, const CsString& text, uint8_t flags);
    void writeCharFields(const PptCharProperty& set, const uint16_t* order, uint32_t count, bool zeroOthers);
    template <class Holder>
    void writeTabs(const Holder& holder);
    void writeStyleRuns(PptStyleTextPropertyAtom& record, bool noParagraphProperties);

    SsrwOOStream* m_stream;
    EshRecordWriterVisitor* m_esh;
    PptSkipVisitor* m_skip;
};

#pragma once
#include <cstdint>
#include <vector>

#include "formats/officeart/EshHeader.h"
#include "formats/powerpoint/PptDataModelVisitor.h"

class CsString;
class EshParserVisitor;
class EshRecord;
class PptBPTMacCharStyle;
class PptBulletStyle;
class PptCharProperty;
class PptCharRun;
class PptEshObjectFactory;
class PptMacAtsuStyle;
class PptParaProperty;
class PptParaRun;
class PptSkipVisitor;
class PptSpecialInfo;
class SsrwOOStream;

// Reads the bodies of PowerPoint records from a document stream into the
// record objects: a record's accept reaches the visit of its class, which
// reads the fields in file order (little-endian), steps over the bytes the
// model does not keep and leaves the stream at the record's end.
//
// No visit reads outside its record's body: a field that does not fit in the
// bytes left is not read and keeps its default, and nothing after it is read
// either. Counts and lengths taken from a body are checked against the bytes
// left before anything is allocated by them.
class PptParserVisitor : public PptDataModelVisitor
{
public:
    explicit PptParserVisitor(const PptEshObjectFactory& factory);
    ~PptParserVisitor() override;
    PptParserVisitor(const PptParserVisitor&) = delete;
    PptParserVisitor& operator=(const PptParserVisitor&) = delete;

    // Binds the stream (not owned) and makes the OfficeArt parser and the
    // skip visitor on it. A null stream throws CsException 4001.
    void init(SsrwOOStream* stream);

    // Reads an 8-byte record header at offset (-1: the current position,
    // which becomes the header's offset). A header of type 0x138B is made a
    // container whatever its version says. The header is kept as the last
    // one parsed.
    void parse(EshHeader& header, int32_t offset);
    void parse(EshHeader& header, int32_t offset, SsrwOOStream& stream);
    const EshHeader& getLastHeader() const { return m_lastHeader; }

    // Seeks to the record's body and starts the skip visitor's record.
    void beginRead(EshRecord& record);
    // Steps over what the visit left of the body.
    void endRead(EshRecord& record);

    // The stream bound by init(), or null.
    SsrwOOStream* getStream() const { return m_stream; }
    // The OfficeArt parser on the same stream; null before init().
    EshParserVisitor* getEshParser() const { return m_esh; }

    using PptDataModelVisitor::visit;
    // A record of no known class: its body is stepped over.
    bool visit(EshAtom& record) override;
    // The children's headers only, each stepping by its length; a child that
    // crosses the container's end (or has a negative length) ends the list.
    bool visit(EshContainer& record) override;
    // Body bytes from the current position into the buffer: as many as its
    // size asks, at most the bytes left of the last header's body (less the
    // bytes already consumed, the buffer's type word); none left: 4010.
    bool visit(OcBinaryData& data) override;

#define PPT_PARSED_RECORDS(X)                                                                                         \
    X(PptDocumentAtom)                                                                                                \
    X(PptSlideAtom)                                                                                                   \
    X(PptNotesAtom)                                                                                                   \
    X(PptSSlideLayoutAtom)                                                                                            \
    X(PptSlidePersistAtom)                                                                                            \
    X(PptSlideBaseAtom)                                                                                               \
    X(PptSSSlideInfoAtom)                                                                                             \
    X(PptSSDocInfoAtom)                                                                                               \
    X(PptColorSchemeAtom)                                                                                             \
    X(PptFontEntityAtom)                                                                                              \
    X(PptHeadersFootersAtom)                                                                                          \
    X(PptPrintOptions)                                                                                                \
    X(PptViewInfoAtom)                                                                                                \
    X(PptSlideViewInfoAtom)                                                                                           \
    X(PptViewSettingsAtom)                                                                                            \
    X(PptGuideAtom)                                                                                                   \
    X(PptSrKinsokuAtom)                                                                                               \
    X(PptSoundCollAtom)                                                                                               \
    X(PptExObjListAtom)                                                                                               \
    X(PptBookmarkSeedAtom)                                                                                            \
    X(PptVBAInfoAtom)                                                                                                 \
    X(PptNamedShowSlidesAtom)                                                                                         \
    X(PptBookmarkEntityAtom)                                                                                          \
    X(PptCommentAtom)                                                                                                 \
    X(PptDocRoutingSlip)                                                                                              \
    X(PptRecolorInfoAtom)                                                                                             \
    X(PptTextHeaderAtom)                                                                                              \
    X(PptTextCharsAtom)                                                                                               \
    X(PptTextBytesAtom)                                                                                               \
    X(PptCString)                                                                                                     \
    X(PptOutlineTextRefAtom)                                                                                          \
    X(PptOutlineBulletAtom)                                                                                           \
    X(PptTextBookmarkAtom)                                                                                            \
    X(PptTxInteracInfoAtom)                                                                                           \
    X(PptSlideNumberMCAtom)                                                                                           \
    X(PptHeaderMCAtom)                                                                                                \
    X(PptFooterMCAtom)                                                                                                \
    X(PptGenericDateMCAtom)                                                                                           \
    X(PptDateTimeMCAtom)                                                                                              \
    X(PptRTFDateTimeMCAtom)                                                                                           \
    X(PptOEPlaceholderAtom)                                                                                           \
    X(PptOEShapeAtom)                                                                                                 \
    X(PptInteractiveInfoAtom)                                                                                         \
    X(PptExHyperlinkAtom)                                                                                             \
    X(PptExHyperlinkExtraAtom)                                                                                        \
    X(PptAnimationInfoAtom)                                                                                           \
    X(PptGRColorAtom)                                                                                                 \
    X(PptGPointAtom)                                                                                                  \
    X(PptGRatioAtom)                                                                                                  \
    X(PptRulerIndentAtom)                                                                                             \
    X(PptGRectAtom)                                                                                                   \
    X(PptGScalingAtom)                                                                                                \
    X(PptGLineAtom)                                                                                                   \
    X(PptCorePictAtom)                                                                                                \
    X(PptEmFormatAtom)                                                                                                \
    X(PptInt4ArrayAtom)                                                                                               \
    X(PptReviewAtom)                                                                                                  \
    X(PptEshClientAnchor)                                                                                             \
    X(PptExOleObjAtom)                                                                                                \
    X(PptExOleObj)                                                                                                    \
    X(PptExObjRefAtom)                                                                                                \
    X(PptExEmbedAtom)                                                                                                 \
    X(PptExLinkAtom)                                                                                                  \
    X(PptExControlAtom)                                                                                               \
    X(PptExMediaAtom)                                                                                                 \
    X(PptExCDAudioAtom)                                                                                               \
    X(PptExWaveAudioEmbeddedAtom)                                                                                     \
    X(PptExOleObjStg)                                                                                                 \
    X(PptSoundDataAtom)                                                                                               \
    X(PptFontEmbedDataAtom)                                                                                           \
    X(PptBinaryTagBlipAtom)                                                                                           \
    X(PptBPTMsoEnvelopeAtom)                                                                                          \
    X(PptBPTAnimHeaderAtom)                                                                                           \
    X(PptBPTAnimTextOptionsAtom)                                                                                      \
    X(PptBPTAnimTargetAtom)                                                                                           \
    X(PptBPTAnimDeliveryDescriptorAtom)                                                                               \
    X(PptBPTAnimChartOptionsAtom)                                                                                     \
    X(PptBPTAnimFilterAtom)                                                                                           \
    X(PptBPTAnimSetAttributeAtom)                                                                                     \
    X(PptBPTAnimTargetElementAtom)                                                                                    \
    X(PptBPTAnimPathAtom)                                                                                             \
    X(PptBPTAnimScaleAtom)                                                                                            \
    X(PptBPTAnimRotationAtom)                                                                                         \
    X(PptBPTAnimColorAtom)                                                                                            \
    X(PptBPTAnimAttributeAnimationAtom)                                                                               \
    X(PptBPTAnimKeyframeAtom)                                                                                         \
    X(PptBPTAnimAtom)                                                                                                 \
    X(PptBPTAnim61737Atom)                                                                                            \
    X(PptBPTAnimVariantAtom)                                                                                          \
    X(PptBPTUnknownAnimAtom)                                                                                          \
    X(PptBPTUnknownAtom)                                                                                              \
    X(PptBPT4017Atom)                                                                                                 \
    X(PptStyleTextPropertyAtom)                                                                                       \
    X(PptBaseTextPropertyAtom)                                                                                        \
    X(PptTxMasterStyleAtom)                                                                                           \
    X(PptTxCFStyleAtom)                                                                                               \
    X(PptTxPFStyleAtom)                                                                                               \
    X(PptTxSIStyleAtom)                                                                                               \
    X(PptTextSpecInfoAtom)                                                                                            \
    X(PptTextRulerAtom)                                                                                               \
    X(PptTxBulletStyleAtom)                                                                                           \
    X(PptMasterBulletStyleAtom)                                                                                       \
    X(PptCharFormatAtom)                                                                                              \
    X(PptParaFormatAtom)                                                                                              \
    X(PptBPTMacMasterCharStyleAtom)                                                                                   \
    X(PptBPTMacDefaultCharStyleAtom)                                                                                  \
    X(PptCurrentUserAtom)                                                                                             \
    X(PptUserEditAtom)                                                                                                \
    X(PptPersistPtrIncrAtom)

#define PPT_PARSER_VISIT(Class) bool visit(Class& record) override;
    PPT_PARSED_RECORDS(PPT_PARSER_VISIT)
#undef PPT_PARSER_VISIT
    // The list starts offset bytes into the body (0 from dispatch).
    bool visit(PptBPTMacCharStyleAtom& record, uint32_t offset) override;

    // The property sets, runs and styles inside the text records. Each
    // starts at the given stream offset, which must lie in the current
    // record's body, and answers the bytes it consumed (0: refused).
    //
    // A character set: masks, font style and the fields the high mask word
    // names, in the standard order, or with master true and standard false
    // in the master order (typeface, size, colour, position, old East-Asian,
    // ANSI, symbol).
    uint32_t visit(PptCharProperty& set, uint32_t offset, bool master, bool standard);
    // A paragraph set, reset first; last goes to its flag byte.
    uint32_t visit(PptParaProperty& set, uint32_t offset, bool unused, bool last);
    // A run: its count, refused when 0 or above the characters remaining.
    uint32_t visit(PptCharRun& run, uint32_t offset, int32_t remaining);
    uint32_t visit(PptParaRun& run, uint32_t offset, int32_t remaining, bool noProperties);
    // The bullet-style extension of a paragraph; the master form stops after
    // the character mask.
    uint32_t visit(PptBulletStyle& style, uint32_t offset, bool master);
    // A special-info set at the current position.
    uint32_t visit(PptSpecialInfo& info);
    // A flattened ATSU style and a Mac character style at the current
    // position; 0 when it does not fit or does not parse.
    uint32_t parse(PptMacAtsuStyle& style, uint32_t position, uint32_t length);
    uint32_t parse(PptBPTMacCharStyle& style, uint32_t position, uint32_t length);

private:
    // Moves to a stream offset inside the current body; false (and the
    // body's reads over) when it lies outside.
    bool seekInBody(uint64_t offset);
    uint32_t position();
    // A character set's fields in one of the three orders.
    void readCharFields(PptCharProperty& set, const uint16_t* order, uint32_t count, bool dropOthers);
    // Tab stops: an i16 count and that many stops, as far as the body holds.
    template <class Holder>
    void readTabs(Holder& holder);
    void readStyleRuns(PptStyleTextPropertyAtom& record, bool noParagraphProperties);
    // How many of the character runs read from the body offset at are cut
    // to the text's end or lie past it, when they end with the body (else
    // -1): total characters, a few runs past them.
    int charRunsPastText(uint32_t at, uint16_t total);
    // After a paragraph run cut to the text's end at at: the offset of the
    // character runs, past the paragraph runs stored wholly past the text
    // (kept with the record) where there are such.
    uint32_t skipParaRunsPastText(PptStyleTextPropertyAtom& record, uint32_t at, uint16_t total,
                                  bool noParagraphProperties);
    // ATSU reads: byte-swapped when the block is big-endian.
    bool getAtsu(uint32_t& out);
    bool getAtsu(uint16_t& out);
    // Bytes of the current body still unread (0 once a read fell short).
    uint32_t bytesLeft();
    // Reads one little-endian value when it fits in the body; otherwise
    // reads nothing, leaves the target alone and ends the body's reads.
    bool get(uint8_t& out);
    bool get(int8_t& out);
    bool get(uint16_t& out);
    bool get(int16_t& out);
    bool get(uint32_t& out);
    bool get(int32_t& out);
    bool get(float& out);
    // A value read into a wider field.
    template <class Read, class Field>
    bool getAs(Field& field)
    {
        Read v;
        if (!get(v))
            return false;
        field = static_cast<Field>(v);
        return true;
    }
    // The bytes left of the body, as far as the stream holds them.
    std::vector<unsigned char> getRest();
    // Keeps the bytes of the atom's body from at to its end as its rest:
    // bytes after a Mac style list's styles that are no style.
    void keepNoStyleBytes(PptAtom& r, uint64_t at);
    // Steps over at most the bytes left of the body.
    void skipKnown(EshRecord& record, uint32_t n);
    void skipUnknown(EshRecord& record, uint32_t n);
    // At most maxUnits UTF-16 units, up to and including the first 0; the
    // count read. The units are appended to out (the 0 too when keepZero).
    uint32_t readUnits(CsString& out, uint32_t maxUnits, bool keepZero);
    // A text body (UTF-16 text and CString records).
    void readText(EshRecord& record, CsString& text);

    const PptEshObjectFactory& m_factory;
    SsrwOOStream* m_stream;
    EshParserVisitor* m_esh;
    PptSkipVisitor* m_skip;
    EshHeader m_lastHeader;
    uint64_t m_end;  // the current body's end, within the stream
    bool m_short;    // a read did not fit: the body's reads are over
    bool m_bigEndian; // inside a big-endian ATSU block
};

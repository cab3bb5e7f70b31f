#pragma once
#include <cstdint>

#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshOptValues.h"
#include "formats/officeart/EshVisitor.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/containers/ChVector.h"

class EshHeader;
class EshRecord;
class EshObjectFactory;
class OcBinaryData;
class SsrwOOStream;

// Reads the payloads of OfficeArt records from a stream into their objects.
// The caller positions the parser on a record through its header (visit of
// an EshHeader), has the factory make the object, sets the header on it and
// lets the object accept the parser; the visit for the object's class reads
// the payload.
//
// Layout problems are logged, never thrown: every read is bounded by the
// record's end and the stream's end, counts and lengths from the payload are
// checked against the bytes left before anything is allocated, and every
// visit ends at the record's end (endRead), so a payload shorter or longer
// than its fields never shifts the following records. Stream failures
// (CsException from the stream) pass through.
class EshParserVisitor : public EshDataModelVisitor
{
public:
    EshParserVisitor(SsrwOOStream* stream, const EshObjectFactory& factory);
    ~EshParserVisitor() override;

    // Deletes the current client visitor and owns the new one (null allowed).
    // A client visitor is offered every record first.
    void takeClientVisitor(EshClientDataModelVisitor* client);

    // Reads the 8-byte header at the absolute position pos, or at the current
    // position when pos is -1; the header's offset becomes that position.
    bool visit(EshHeader& header, int32_t pos);

    // Moves to the record's first payload byte.
    void beginRead(EshRecord& record);
    // Moves to the record's end (offset + 8 + length); logs when the payload
    // was not read exactly. A negative length counts as 0.
    void endRead(EshRecord& record);
    // Reads count bytes into data, at most what the current record holds.
    void readData(OcBinaryData& data, uint32_t count);
    void parseBlipUid(EshBlip::UID& uid);

    // Decodes a 32-bit colour reference into a scratch colour, valid until the
    // next call.
    const EshColor& decodeColor(uint32_t value);
    // The same for the other operand encodings of property tables.
    const EshBlipFlags& decodeBlipFlags(uint32_t value);
    const EshFillMethod& decodeFillMethod(uint32_t value);
    const EshTableProperties& decodeTableProperties(uint32_t value);

    bool accept(EshVisitorVisitor& visitorVisitor) override;

    using EshDataModelVisitor::visit;
    bool visit(EshAtom& atom) override;
    bool visit(EshContainer& container) override;
    bool visit(EshAlignRule& atom) override;
    bool visit(EshArcRule& atom) override;
    bool visit(EshBitmapBlip& atom) override;
    bool visit(EshDibBlip& atom) override;
    bool visit(EshMetafileBlip& atom) override;
    bool visit(EshBSE& atom) override;
    bool visit(EshCalloutRule& atom) override;
    bool visit(EshColorMRU& atom) override;
    bool visit(EshConnectorRule& atom) override;
    bool visit(EshDeletedPspl& atom) override;
    bool visit(EshDg& atom) override;
    bool visit(EshDgg& atom) override;
    bool visit(EshOpt& atom) override;
    bool visit(EshRectAtom& atom) override;
    bool visit(EshRegroupItems& atom) override;
    bool visit(EshSelection& atom) override;
    bool visit(EshSp& atom) override;
    bool visit(EshSplitMenuColors& atom) override;
    bool visit(EshRawAtom& atom) override;
    bool visit(EshQuickTimeData& atom) override;

    // Log texts.
    static const char* const s_lengthMessage;
    static const char* const s_quickTimeMarkerMessage;
    static const char* const s_quickTimeLengthMessage;
    static const char* const s_embeddedBlipMessage;

private:
    EshParserVisitor(const EshParserVisitor&) = delete;
    EshParserVisitor& operator=(const EshParserVisitor&) = delete;

    uint64_t streamEnd();
    // Moves to an absolute position, never past the stream's end.
    void seekTo(uint64_t pos);
    // The record's end as its header states it (a negative length as 0).
    static uint64_t statedEnd(const EshRecord& record);
    uint32_t bytesLeft();
    // Typed reads inside the current record: false (and the record marked as
    // not matching its length) when the bytes are not there.
    bool readByte(uint8_t& out);
    bool readWord(uint16_t& out);
    bool readDword(uint32_t& out);
    bool readUid(EshBlip::UID& out);
    // count when the record holds count elements of size bytes, else the
    // number it holds (the record marked).
    uint32_t fitCount(uint64_t count, uint32_t size);
    void readColorList(class EshColorListAtom& atom);
    // Replaces list with count little-endian words, cut to what the record holds.
    void readDwordList(ChVector<uint32_t>& list, uint32_t count);
    void readBitmapBody(EshBlip& blip, EshBlip::Info& info, uint8_t& tag);
    bool readMetafileBlock(EshMetafileBlipInfo& info);
    void parseDibHeader(EshDibBlipInfo& info);
    // Whether a picture record that lies wholly before entryEnd starts at pos.
    bool blipStartsAt(uint64_t pos, uint64_t entryEnd);
    void readEmbeddedBlip(EshBSE& entry);
    // Keeps the table's body as read (with what the writer would make of
    // it now) so that an unchanged table is written back as it was.
    void keepAsRead(EshOpt& atom);
    // One complex property value of length bytes at start; answers where the
    // complex data goes on.
    uint64_t readComplexProperty(EshOpt& opt, uint32_t id, bool blipId, uint64_t start, uint32_t length,
                                 class EshPropValParserVisitor& values);

    ChAutoPtr<EshClientDataModelVisitor> m_client;
    SsrwOOStream* m_stream;
    EshBlipFlags m_blipFlags;
    EshFillMethod m_fillMethod;
    EshTableProperties m_tableProperties;
    EshColor m_color;
    const EshObjectFactory& m_factory;
    // Where the payload of the record being read ends: its stated end, cut
    // at the stream's end.
    uint64_t m_end;
    // Set when a record's content did not fit its length; endRead logs it.
    bool m_mismatch;
};

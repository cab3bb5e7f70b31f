#pragma once
#include <cstdint>
#include <vector>

#include "formats/officeart/EshVisitor.h"

class EshColor;
class EshHeader;
class OcBinaryData;
class SsrwOOStream;
struct EshBlipFlags;
struct EshFillMethod;
struct EshTableProperties;

// Writes OfficeArt records to a stream: the header, the body through the
// visit for the record's class, and the data length patched in afterwards
// from the bytes actually written. A client visitor, when installed, is
// offered every record first so that a format library writes its own
// records.
class EshRecordWriterVisitor : public EshDataModelVisitor
{
public:
    // The stream is not owned.
    explicit EshRecordWriterVisitor(SsrwOOStream* stream);
    ~EshRecordWriterVisitor() override;

    SsrwOOStream* getStream() const { return m_stream; }
    // Deletes the client visitor held so far and keeps this one (or none).
    void takeClientVisitor(EshClientDataModelVisitor* client);

    using EshDataModelVisitor::visit;
    // With a client visitor: false from it is false; when it moved the
    // stream it wrote the body. Otherwise this visitor's own visit runs.
    bool accept(EshVisitorVisitor& visitorVisitor) override;

    // The property table body: fixed entries, then the complex data. Sets
    // the table's instance to the number of entries. A table that keeps the
    // body it was read from and still encodes as it did when read is written
    // as that body, with the instance it was read with.
    bool visit(EshOpt& opt) override;
    // The body this writer makes of a table from its entries (the table's
    // instance is left as it was).
    static std::vector<unsigned char> encodeOpt(EshOpt& opt);
    // The bodies of the other atoms (written field for field as they are
    // read); the record instance of the regroup list and of the two colour
    // lists becomes their element count, and a blip store entry that holds
    // its picture gets that record's size and offset patched in.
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
    bool visit(EshRectAtom& atom) override;
    bool visit(EshRegroupItems& atom) override;
    bool visit(EshSelection& atom) override;
    bool visit(EshSp& atom) override;
    bool visit(EshSplitMenuColors& atom) override;
    bool visit(EshRawAtom& atom) override;
    bool visit(EshQuickTimeData& atom) override;

    // Writes the 8 header bytes at the header's offset.
    void writeHeader(const EshHeader& header);
    // Notes the position as the header's offset and writes the header as a
    // placeholder.
    void beginRecord(EshHeader& header);
    void beginContainer(EshHeader& header) { beginRecord(header); }
    // Sets the header's data length to what was written since its header,
    // rewrites the header and returns to the end.
    void endRecord(EshHeader& header);
    void endContainer(EshHeader& header) { endRecord(header); }
    // Writes one atom with a copy of its header; the instance is taken from
    // the atom after its body is written, and the atom's own header (offset,
    // length) stays as it was. Returns what the body writer answered.
    bool writeAtom(EshAtom& atom);
    // After an atom's fields: the bytes it kept after the fields it was read
    // with.
    void writeRest(const EshAtom& atom);
    // Writes the bytes of a binary block.
    void writeData(const OcBinaryData& data);
    // Writes n bytes; a stream that takes fewer throws CsException 1.
    void writeBytes(const void* data, uint32_t n);

    // The 32-bit record forms of the small property values.
    static uint32_t encodeColor(const EshColor& color);
    static uint32_t encodeBlipFlags(const EshBlipFlags& flags);
    static uint32_t encodeFillMethod(const EshFillMethod& method);
    static uint32_t encodeTableProperties(const EshTableProperties& properties);
    // Entries a property table writes: one per property that is neither
    // boolean nor without a type, and one per block holding booleans.
    static uint32_t countOptEntries(const EshOpt& opt);

protected:
    // One 6-byte property entry.
    void writeOptEntry(uint16_t id, bool blipId, bool complex, uint32_t operand);
    // The booleans of one block, written only when one of them is set.
    void writeOptFlagsEntry(uint32_t block, uint16_t useMask, uint16_t values);
    // The table's body made from its entries.
    void writeOptBody(EshOpt& opt);

private:
    void put8(uint32_t value);
    void put16(uint32_t value);
    void put32(uint32_t value);
    void writeColorList(class EshColorListAtom& atom);
    void writeMetafileBlock(const class EshMetafileBlipInfo& info);

    EshRecordWriterVisitor(const EshRecordWriterVisitor&) = delete;
    EshRecordWriterVisitor& operator=(const EshRecordWriterVisitor&) = delete;

    EshClientDataModelVisitor* m_clientVisitor;
    SsrwOOStream* m_stream;
};

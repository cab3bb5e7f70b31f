#pragma once
// The shared implementation of the binary document writers: copying what a
// writer does not model from the source file, the summary and custom
// properties, macro storages and the mail envelope. A format writer derives
// from OcBinaryWriter first and from its OcWriter interface second.
#include "formats/common/OcMacros.h"
#include "formats/common/OcSummaryHyperlinks.h"
#include "formats/storage/PropertySet.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

class CsString;
class OcBinaryData;
class OcBinaryReader;
class OcCustomProperties;
class OcHyperlink;
class OcMsoEnvelope;
class OcSmartTags;
class OcSummary;
class OcText;
class SsrwOORootStorage;
class SsrwOOStgInfo;
class SsrwOOStorage;
class SsrwOOStream;
struct tagChWinTime;

class OcBinaryWriter
{
public:
    OcBinaryWriter() : m_pScratch(nullptr), m_pChildren(nullptr) {}
    // Frees the scratch buffer.
    virtual ~OcBinaryWriter();

    // The order of these operations is part of the interface.
    virtual void start(FILE* file) = 0;
    virtual void finish() = 0;
    // The new file being written; null in the base.
    virtual SsrwOORootStorage* getRootStorage();

    // Smart tags are not written.
    void writeSmartTagsBinary(const OcSmartTags&) {}

    // ---- Copying what the writer does not model ----
    // n bytes in pieces of 4000; a short read is not repeated, and what was
    // read is what is written.
    void copyStream(SsrwOOStream& to, SsrwOOStream& from, uint32_t n);
    // Every child of from, recursively, with names, bytes and class ids (no
    // times, no state bits), then from's class id.
    void copyStorage(SsrwOOStorage& to, SsrwOOStorage& from);
    // Every child of the source's root storage whose name is not one of keep
    // (a null-terminated array of UTF-16 names, compared exactly) into this
    // writer's root storage. Top-level streams get no class id. Where the
    // source's document was read from its dual storage, that storage's
    // members take the place of the root's of the same names, and the
    // storage itself is left out.
    void copyUninteresting(const unsigned short** keep, OcBinaryReader& source);
    // The streams "?SummaryInformation" and "?DocumentSummaryInformation" of
    // from's root, whatever their first character.
    void copySummaryStreams(SsrwOORootStorage& to, SsrwOORootStorage& from);
    // For a document's save: the summary information the two copies above
    // carry over (and the one a writer makes for a new document) gets the
    // times of the save. Off by default: the copies are exact.
    void setStampSaveTimes(bool on) { m_stampSaveTimes = on; }
    bool stampsSaveTimes() const { return m_stampSaveTimes; }
    // For a save whose document holds hyperlinks: the document summary the
    // copies above carry over lists these in place of the list it held (a
    // list, and the document summary itself, made where the source has
    // none only when `add` is set). Not set by default: the copies are
    // exact.
    void setSummaryHyperlinks(const std::vector<OcSummaryHyperlink>& links, bool add);

    // ---- Summary information and custom properties ----
    void writeSummaryBinary(const OcSummary& summary);
    void writeCustomPropertiesBinary(const OcCustomProperties& properties);
    void writeShortProp(SsrwOOPropertyStreamType streamType, uint32_t id, int16_t value);
    void writeBoolProp(SsrwOOPropertyStreamType streamType, uint32_t id, bool value);
    void writeStringProp(SsrwOOPropertyStreamType streamType, uint32_t id, const OcText& text);
    void writeDateTimeProp(SsrwOOPropertyStreamType streamType, uint32_t id, const tagChWinTime& time);
    void writeBLOBProp(SsrwOOPropertyStreamType streamType, uint32_t id, const OcText& text);
    void writeClipboardProp(const OcBinaryData& data);
    void writeHyperlinksProp(const OcSummary& summary);

    // The hyperlink blob: sizes and element writers.
    static uint32_t getHyperlinksSizeInStream(const OcSummary& summary);
    static uint32_t getHyperlinkSizeInStream(const OcHyperlink& link);
    // Bytes of a string element after its type word.
    static uint32_t getStringPropValueSizeInsideHyperlink(const CsString& s);
    static void writeLongPropInsideHyperlink(unsigned char** cursor, int32_t value);
    static void writeStringPropInsideHyperlink(unsigned char** cursor, const CsString& s);

    // ---- Macro storages ----
    void writeMacrosBinary(const OcMacros& m, SsrwOOStorage* target);
    void writeMacroStorage(const OcMacros::OcStorage* node, SsrwOOStorage* target);

    // ---- Mail envelope ----
    void writeMsoEnvelope(const OcMsoEnvelope& envelope, SsrwOOStream* stream);

protected:
    unsigned char* m_pScratch;      // only while one operation runs
    SsrwOOStgInfo* m_pChildren;     // the children being copied by copyStorage
    bool m_stampSaveTimes = false;

private:
    // Copies n bytes of a summary stream: with the times of the save, or
    // with the hyperlink list, as the writer was asked.
    void copySummaryStream(SsrwOOStream& to, SsrwOOStream& from, SsrwOOStgInfo& info, uint32_t n);
    // The document summary of the hyperlink list, when the source had none
    // to copy.
    void writeMissingDocumentSummary();

    std::unique_ptr<std::vector<OcSummaryHyperlink>> m_summaryLinks;
    bool m_summaryLinksWritten = false;
    bool m_addSummaryLinks = false;

    // Every child of from not named in keep into this writer's root storage.
    void copyChildren(SsrwOOStorage& from, const unsigned short* const* keep);

    OcBinaryWriter(const OcBinaryWriter&) = delete;
    OcBinaryWriter& operator=(const OcBinaryWriter&) = delete;

    SsrwOORootStorage& root();
    // Frees the scratch buffer and clears the field.
    void freeScratch();
};

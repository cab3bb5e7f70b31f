#pragma once
// The shared implementation of the binary document readers: reading through
// a compound file, the summary and custom properties, macro storages, and
// OfficeArt work handed to the format's OfficeArt record reader. A format
// reader derives from OcBinaryReader first and from its OcReader interface
// second.
#include "formats/common/OcMacros.h"
#include "formats/storage/PropertySet.h"
#include "foundation/base/ChCharSet.h"

#include <cstdint>

class CsString;
class EshBSE;
class EshBinaryReader;
class EshContainer;
class EshObject;
class EshObjectFactory;
class EshRoot;
class OcBinaryData;
class OcCustomProperties;
class OcHyperlink;
class OcMark;
class OcSmartTags;
class OcSummary;
class OcText;
class SsrwOOPropVariant;
class SsrwOOPropertyStorage;
class SsrwOORootStorage;
class SsrwOOStorage;
class SsrwOOStream;
struct tagChWinTime;
template <class T> class ChVector;

class OcBinaryReader
{
public:
    OcBinaryReader() {}
    virtual ~OcBinaryReader();

    // The order of these operations is part of the interface. The OfficeArt
    // operations go to getEshReader(); a null mark throws 1004, and a reader
    // without an OfficeArt record reader throws 1003.
    virtual void mark(OcMark* mark) const;
    virtual void seek(const OcMark* mark);
    virtual void seek(const EshContainer& container, uint32_t index);
    virtual void seek(const EshRoot& root, uint32_t index);
    virtual void read(EshRoot& root);
    virtual void read(EshObject& object);
    // The open source file.
    virtual SsrwOORootStorage* getRootStorage() = 0;
    // A child storage that holds the property sets instead of the root; null
    // when there is none (the default).
    virtual const unsigned short* getDualStorageName();
    virtual EshObjectFactory* getEshObjectFactory() = 0;
    // The OfficeArt record reader working on the current stream.
    virtual EshBinaryReader* getEshReader() = 0;

    // Smart tags are neither read nor kept.
    void readSmartTags(OcSmartTags&) {}

    // Loads the picture a blip store entry keeps at its delay offset in
    // delayStream. Nothing without references, without a delay offset
    // (0xFFFFFFFF) or when the entry holds its picture already. No stream,
    // an offset past its end, or a place that holds no picture record (EMF,
    // WMF, PICT, JPEG, PNG or DIB) leaves the entry unchanged: only that
    // picture is lost. After a load the delay offset is 0xFFFFFFFF.
    void loadBlip(EshBSE& bse, SsrwOOStream* delayStream);

    // ---- Summary information and custom properties ----
    void readSummary(OcSummary& summary);
    void initializeCodePages(OcSummary& summary, CharacterEncodingEnums summaryCodePage,
                             CharacterEncodingEnums documentCodePage);
    // Without a user-defined section (no "DocumentSummaryInformation" stream)
    // nothing is read and the code page stays as it was.
    void readCustomProperties(OcCustomProperties& properties);
    // One property through a property storage (of the dual storage when there
    // is one). An absent property leaves the variant empty; an absent set
    // throws 13.
    void getPropertyValue(SsrwOOPropertyStreamType streamType, int32_t id, SsrwOOPropVariant& value);

    uint16_t parseChUINT2Prop(SsrwOOPropertyStreamType streamType, uint32_t id);
    bool parseBoolProp(SsrwOOPropertyStreamType streamType, uint32_t id);
    void parseDateTimeProp(SsrwOOPropertyStreamType streamType, uint32_t id, tagChWinTime& time);
    void parseStringProp(SsrwOOPropertyStreamType streamType, uint32_t id, OcText& text);
    // Never throws: a blob that cannot be read leaves the text as it was.
    void parseBLOBProp(SsrwOOPropertyStreamType streamType, uint32_t id, OcText& text);
    void parseClipboardProp(SsrwOOPropertyStreamType streamType, uint32_t id, OcBinaryData& data);
    // Replaces the hyperlink list by the links of the hyperlink blob; none
    // without a user-defined section.
    void parseHyperlinksProp(OcSummary& summary);

    // The hyperlink blob (element count, then six elements a link): appends
    // a new OcHyperlink for every whole link. Stops at the blob's end or at a
    // string count of 0; nothing is read past size bytes.
    static void parseHyperlinkBlob(const unsigned char* blob, uint32_t size, ChVector<OcHyperlink*>& out);
    // One element at *cursor, advancing it; false (cursor unchanged) when the
    // element does not fit before end or is not well formed.
    static bool parsePropTypeInsideHyperlink(const unsigned char** cursor, const unsigned char* end);
    static bool parseLongPropInsideHyperlink(const unsigned char** cursor, const unsigned char* end, int32_t& value);
    static bool parseStringPropInsideHyperlink(const unsigned char** cursor, const unsigned char* end,
                                               CsString& value);

    // ---- Macro storages ----
    // Replaces m's tree by a copy of everything below source.
    void readMacros(OcMacros& m, SsrwOOStorage* source);
    void readMacroStorage(OcMacros::OcStorage* node, SsrwOOStorage* source);

private:
    OcBinaryReader(const OcBinaryReader&) = delete;
    OcBinaryReader& operator=(const OcBinaryReader&) = delete;

    // The reader's OfficeArt record reader; 1003 when it has none.
    EshBinaryReader* eshReader() const;
    // The property storage of a stream type on the dual storage or the root,
    // with the child storage it was opened on (null for the root). Null when
    // the file has no such set.
    SsrwOOPropertyStorage* openPropertyStorage(SsrwOOPropertyStreamType streamType, SsrwOOStorage*& child);
};

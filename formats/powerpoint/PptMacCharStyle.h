#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/ChVector.h"

// Character styles of files saved on the Macintosh, in the flattened style
// format of the Mac text engine (layout controls, line information, style
// runs and a style list with attributes, font features and variations). The
// model only carries them from the file read to the file written. Lists hold
// their elements by value and copy them element by element, so a copy owns
// everything below it, attribute buffers included.

class PptAsAttributeInfo
{
public:
    PptAsAttributeInfo() : m_tag(0), m_size(0) {}
    PptAsAttributeInfo(const PptAsAttributeInfo&) = default;
    virtual ~PptAsAttributeInfo() = default;
    virtual PptAsAttributeInfo& operator=(const PptAsAttributeInfo& other);

    uint32_t m_tag;
    uint32_t m_size;
};

// An attribute with its value bytes.
class PptAsAttribute : public PptAsAttributeInfo
{
public:
    // The largest buffer the model makes (the reader checks sizes against
    // the record before it asks).
    enum : uint32_t { MaxBufferSize = 16u * 1024u * 1024u };

    PptAsAttribute() : m_buffer(nullptr), m_bufferLength(0) {}
    PptAsAttribute(const PptAsAttribute& other) : PptAsAttributeInfo(), m_buffer(nullptr), m_bufferLength(0)
    {
        *this = other;
    }
    ~PptAsAttribute() override;
    PptAsAttributeInfo& operator=(const PptAsAttributeInfo& other) override;
    virtual PptAsAttribute& operator=(const PptAsAttribute& other);

    // Frees the buffer; for n > 0 makes a new one of n zero bytes. Returns
    // it (null for 0). CsException 1004 above MaxBufferSize, buffer kept.
    unsigned char* setAttributeBufferSize(uint32_t n);
    unsigned char* getBuffer() const { return m_buffer; }
    uint32_t getBufferLength() const { return m_bufferLength; }

private:
    unsigned char* m_buffer;
    uint32_t m_bufferLength;
};

struct PptAsLineInfoData
{
    uint32_t m_length = 0;
    uint32_t m_value = 0;
};

struct PptAsStyleRunInfo
{
    uint32_t m_runLength = 0;
    uint32_t m_styleIndex = 0;
};

struct PptATSFlatDataStyleListFeatureData
{
    uint16_t m_featureType = 0;
    uint16_t m_featureSelector = 0;
};

struct PptATSFlatDataStyleListVariationData
{
    uint32_t m_axis = 0;
    int32_t m_value = 0;
};

class PptAsStyleListDataInfo : public ChAutoPointable
{
public:
    PptAsStyleListDataInfo() : m_attributes(10), m_features(10), m_variations(10) {}
    PptAsStyleListDataInfo(const PptAsStyleListDataInfo& other)
        : ChAutoPointable(), m_attributes(10), m_features(10), m_variations(10)
    {
        *this = other;
    }
    PptAsStyleListDataInfo& operator=(const PptAsStyleListDataInfo& other);

    ChVector<PptAsAttribute> m_attributes;
    ChVector<PptATSFlatDataStyleListFeatureData> m_features;
    ChVector<PptATSFlatDataStyleListVariationData> m_variations;
};

class PptMacAtsuStyle : public ChAutoPointable
{
public:
    PptMacAtsuStyle()
        : m_version(0), m_layoutValue(0), m_layoutControls(10), m_lineInfo(10), m_styleRuns(10), m_styleList(10),
          m_littleEndian(false)
    {
    }
    PptMacAtsuStyle& operator=(const PptMacAtsuStyle& other);

    uint32_t m_version; // of the flattened data, in host byte order
    uint32_t m_layoutValue;
    ChVector<PptAsAttributeInfo> m_layoutControls;
    ChVector<PptAsLineInfoData> m_lineInfo;
    ChVector<PptAsStyleRunInfo> m_styleRuns;
    ChVector<PptAsStyleListDataInfo> m_styleList;
    // The byte order the block was read in, which it is written in again
    // (Macs write it in their own order); a new block is big-endian.
    bool m_littleEndian;

private:
    PptMacAtsuStyle(const PptMacAtsuStyle&) = delete;
};

// One character style: an optional 32-bit value and an optional flattened
// style (bits 28 and 27 of the style's mask in the file). The mask's other
// bits are kept as read and written back.
class PptBPTMacCharStyle : public ChAutoPointable
{
public:
    PptBPTMacCharStyle() : m_hasValue(false), m_value(0), m_otherMaskBits(0), m_atsuStyle(nullptr) {}
    PptBPTMacCharStyle(const PptBPTMacCharStyle& other)
        : ChAutoPointable(), m_hasValue(false), m_value(0), m_otherMaskBits(0), m_atsuStyle(nullptr)
    {
        *this = other;
    }
    ~PptBPTMacCharStyle() override;
    // Has value, the other mask bits, the value when the source has one, and
    // the flattened style when the source has one (a source without keeps
    // this one's).
    PptBPTMacCharStyle& operator=(const PptBPTMacCharStyle& other);

    // The flattened style, made empty on first use; the style keeps it.
    PptMacAtsuStyle& getAtsuStyleRef();
    const PptMacAtsuStyle* getAtsuStyle() const { return m_atsuStyle; }

    bool m_hasValue;
    uint32_t m_value;
    uint32_t m_otherMaskBits; // the mask but bits 28 and 27

private:
    PptMacAtsuStyle* m_atsuStyle;
};

// A list of character styles (type 4121). Its visit also takes the offset in
// the body at which the list starts (0 here).
class PptBPTMacCharStyleAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x1019 };

    PptBPTMacCharStyleAtom();
    explicit PptBPTMacCharStyleAtom(const EshHeader& header);
    PptBPTMacCharStyleAtom(uint16_t type, uint8_t version);
    ~PptBPTMacCharStyleAtom() override;
    bool accept(EshVisitor& visitor) override;

    // Header, persist id and own copies of the source's styles in place of
    // this atom's.
    PptBPTMacCharStyleAtom& operator=(const PptBPTMacCharStyleAtom& other);

    // A new default style at the end; the atom owns it.
    PptBPTMacCharStyle& addNewStyle();
    // Deletes that very style object if the atom holds it.
    bool removeStyle(const PptBPTMacCharStyle& style);
    uint32_t getStyleCount() const { return m_styles.m_count; }
    // CsException 1005 past the end.
    PptBPTMacCharStyle& getStyle(uint32_t index) { return *m_styles.at(index); }

private:
    PptBPTMacCharStyleAtom(const PptBPTMacCharStyleAtom&) = delete;
    void deleteStyles();

    ChVector<PptBPTMacCharStyle*> m_styles;
};

// The master's list of character styles (type 4122): a 16-bit master value
// before the list in the file.
class PptBPTMacMasterCharStyleAtom : public PptBPTMacCharStyleAtom
{
public:
    enum : uint16_t { RecordType = 0x101A };

    PptBPTMacMasterCharStyleAtom() : PptBPTMacCharStyleAtom(RecordType, 0), m_masterValue(0) {}
    explicit PptBPTMacMasterCharStyleAtom(const EshHeader& header)
        : PptBPTMacCharStyleAtom(header), m_masterValue(0)
    {
    }
    bool accept(EshVisitor& visitor) override;

    PptBPTMacMasterCharStyleAtom& operator=(const PptBPTMacMasterCharStyleAtom& other)
    {
        PptBPTMacCharStyleAtom::operator=(other);
        m_masterValue = other.m_masterValue;
        return *this;
    }

    int16_t m_masterValue;
};

// The default character style (type 4124).
class PptBPTMacDefaultCharStyleAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x101C };

    PptBPTMacDefaultCharStyleAtom() : PptAtom(RecordType, 0) {}
    explicit PptBPTMacDefaultCharStyleAtom(const EshHeader& header) : PptAtom(header) {}
    bool accept(EshVisitor& visitor) override;

    PptBPTMacDefaultCharStyleAtom& operator=(const PptBPTMacDefaultCharStyleAtom& other)
    {
        PptAtom::operator=(other);
        m_style = other.m_style;
        return *this;
    }

    PptBPTMacCharStyle m_style;

private:
    PptBPTMacDefaultCharStyleAtom(const PptBPTMacDefaultCharStyleAtom&) = delete;
};

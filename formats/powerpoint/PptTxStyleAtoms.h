#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptCharProperty.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptTextSpecInfoAtom.h"
#include "foundation/containers/ChVector.h"

class PptBulletStyle;

// The master text style of one text type (type 4003; the instance is the
// text type): a paragraph and a character property set per indent level.
// The styles of centre body, centre title, half body and quarter body (5 to
// 8) are derived: their levels carry a level number in the file.
class PptTxMasterStyleAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FA3 };

    PptTxMasterStyleAtom();
    explicit PptTxMasterStyleAtom(const EshHeader& header);
    PptTxMasterStyleAtom(const PptTxMasterStyleAtom&) = delete;
    ~PptTxMasterStyleAtom() override;
    bool accept(EshVisitor& visitor) override;
    virtual PptTxMasterStyleAtom& operator=(const PptTxMasterStyleAtom& other);

    // Whether a record instance names a derived style.
    static bool isDerivedInstance(int16_t instance) { return instance >= 5 && instance <= 8; }

    // Deletes every level; level count 0, derived flag false.
    void reset();
    // Appends copies of both sets as the next level (the level count is the
    // caller's).
    void addLevel(const PptParaProperty& para, const PptCharProperty& chars);
    uint32_t getParaPropertyCount() const { return m_paraProperties.m_count; }
    uint32_t getCharPropertyCount() const { return m_charProperties.m_count; }
    // CsException 1005 for a level not below the count.
    PptParaProperty& getParaPropertyReference(int16_t level);
    PptCharProperty& getCharPropertyReference(int16_t level);

    uint16_t m_levelCount;
    bool m_derived;

private:
    ChVector<PptParaProperty*> m_paraProperties;
    ChVector<PptCharProperty*> m_charProperties;
};

// The default paragraph style (type 4005).
class PptTxPFStyleAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FA5 };

    PptTxPFStyleAtom() : PptAtom(RecordType, 0) {}
    explicit PptTxPFStyleAtom(const EshHeader& header) : PptAtom(header) {}
    PptTxPFStyleAtom(const PptTxPFStyleAtom&) = delete;
    bool accept(EshVisitor& visitor) override;
    PptTxPFStyleAtom& operator=(const PptTxPFStyleAtom& other);

    PptParaProperty m_properties;
};

// The default character style (type 4004).
class PptTxCFStyleAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FA4 };

    PptTxCFStyleAtom() : PptAtom(RecordType, 0) {}
    explicit PptTxCFStyleAtom(const EshHeader& header) : PptAtom(header) {}
    PptTxCFStyleAtom(const PptTxCFStyleAtom&) = delete;
    bool accept(EshVisitor& visitor) override;
    virtual PptTxCFStyleAtom& operator=(const PptTxCFStyleAtom& other);

    PptCharProperty m_properties;
};

// The default spelling and language information (type 4009).
class PptTxSIStyleAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FA9 };

    PptTxSIStyleAtom() : PptAtom(RecordType, 0) {}
    explicit PptTxSIStyleAtom(const EshHeader& header) : PptAtom(header) {}
    PptTxSIStyleAtom(const PptTxSIStyleAtom&) = delete;
    bool accept(EshVisitor& visitor) override;
    PptTxSIStyleAtom& operator=(const PptTxSIStyleAtom& other);

    PptSpecialInfo m_info;
};

// A list of bullet styles (type 4012), addressed by bullet-style index.
class PptTxBulletStyleAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FAC };

    PptTxBulletStyleAtom() : PptAtom(RecordType, 0), m_styles(10) {}
    explicit PptTxBulletStyleAtom(const EshHeader& header) : PptAtom(header), m_styles(10) {}
    PptTxBulletStyleAtom(const PptTxBulletStyleAtom&) = delete;
    ~PptTxBulletStyleAtom() override;
    bool accept(EshVisitor& visitor) override;
    virtual PptTxBulletStyleAtom& operator=(const PptTxBulletStyleAtom& other);

    uint32_t getBulletStyleCount() const { return m_styles.m_count; }
    // Null past the count.
    PptBulletStyle* getBulletStyle(uint32_t index) const;
    // CsException 1005 past the count.
    PptBulletStyle& getBulletStyleReference(uint32_t index);
    // Appends a copy of the style.
    void addBulletStyle(const PptBulletStyle& style);
    void clear();

private:
    ChVector<PptBulletStyle*> m_styles;
};

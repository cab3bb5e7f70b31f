#pragma once
// The mail envelope of a Word document sent as an e-mail message: sender,
// three recipient lists of typed properties, flag text, times, texts and
// attachments. Read by OcParser, written by OcRecordWriter: the record as
// it was read, or a fixed default for an envelope that was never read.
#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/CsString.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>
#include <vector>

class MR_1;
class MR_2;
class MR_3;
class MR_4;
class MR_5;
class MR_Ascii;
class MR_Blob;
class MR_Unicode;

class OcMailRecordVisitor
{
public:
    virtual ~OcMailRecordVisitor();
    // The order of these operations is part of the interface.
    virtual void visit(MR_4& r) = 0;
    virtual void visit(MR_5& r) = 0;
    virtual void visit(MR_3& r) = 0;
    virtual void visit(MR_Ascii& r) = 0;
    virtual void visit(MR_Unicode& r) = 0;
    virtual void visit(MR_Blob& r) = 0;
    virtual void visit(MR_1& r) = 0;
    virtual void visit(MR_2& r) = 0;
};

class OcConstMailRecordVisitor
{
public:
    virtual ~OcConstMailRecordVisitor();
    virtual void visit(const MR_4& r) = 0;
    virtual void visit(const MR_5& r) = 0;
    virtual void visit(const MR_3& r) = 0;
    virtual void visit(const MR_Ascii& r) = 0;
    virtual void visit(const MR_Unicode& r) = 0;
    virtual void visit(const MR_Blob& r) = 0;
    virtual void visit(const MR_1& r) = 0;
    virtual void visit(const MR_2& r) = 0;
};

// One typed property of a recipient.
class OcMailRecord : public ChAutoPointable
{
public:
    OcMailRecord() : m_type(0), m_id(0) {}
    ~OcMailRecord() override;
    virtual void accept(OcMailRecordVisitor* visitor) = 0;
    virtual void accept(OcConstMailRecordVisitor* visitor) const = 0;

    // A new record of the class for a type byte (type 2 with id 0x300B is
    // 8-bit text), or null for a type that makes none.
    static OcMailRecord* makeMailRecord(unsigned char type, unsigned short id);

    uint8_t m_type;
    uint16_t m_id;

private:
    OcMailRecord(const OcMailRecord&) = delete;
    OcMailRecord& operator=(const OcMailRecord&) = delete;
};

#define OC_MAIL_RECORD_ACCEPT                                                                        \
    void accept(OcMailRecordVisitor* visitor) override { visitor->visit(*this); }                  \
    void accept(OcConstMailRecordVisitor* visitor) const override { visitor->visit(*this); }

// Types 3 and 10: a signed 32-bit value.
class MR_1 : public OcMailRecord
{
public:
    OC_MAIL_RECORD_ACCEPT
    int32_t m_value = 0;
};

// Type 64: two 32-bit values.
class MR_2 : public OcMailRecord
{
public:
    OC_MAIL_RECORD_ACCEPT
    uint32_t m_value1 = 0;
    uint32_t m_value2 = 0;
};

// Type 11: a 16-bit value.
class MR_3 : public OcMailRecord
{
public:
    OC_MAIL_RECORD_ACCEPT
    uint16_t m_value = 0;
};

// Type 4: 12 bytes, then 16 bytes.
class MR_4 : public OcMailRecord
{
public:
    OC_MAIL_RECORD_ACCEPT
    unsigned char m_first[12] = {};
    unsigned char m_second[16] = {};
};

// Three 16-byte values and one byte; no type byte makes one.
class MR_5 : public OcMailRecord
{
public:
    OC_MAIL_RECORD_ACCEPT
    unsigned char m_values[3][16] = {};
    unsigned char m_byte = 0;
};

// Type 2 with id 0x300B: 8-bit text.
class MR_Ascii : public OcMailRecord
{
public:
    ~MR_Ascii() override;
    OC_MAIL_RECORD_ACCEPT
    char* m_pText = nullptr; // owned, zero-terminated
};

// Type 31: UTF-16 text.
class MR_Unicode : public OcMailRecord
{
public:
    ~MR_Unicode() override;
    OC_MAIL_RECORD_ACCEPT
    unsigned short* m_pText = nullptr; // owned, zero-terminated
};

// Type 2 with any other id: raw bytes.
class MR_Blob : public OcMailRecord
{
public:
    ~MR_Blob() override;
    OC_MAIL_RECORD_ACCEPT
    unsigned char* m_pData = nullptr; // owned
    uint16_t m_length = 0;
};

#undef OC_MAIL_RECORD_ACCEPT

// The properties describing one recipient, in file order; a null entry
// stands for a property of type 0. Owns its records.
class OcContact : public ChVector<OcMailRecord*>
{
public:
    OcContact() : ChVector<OcMailRecord*>(10) {}
    ~OcContact() override;
    // Deletes every record and empties the list.
    void clear();
};

// Owns its contacts.
class OcContactCollection : public ChVector<OcContact*>
{
public:
    OcContactCollection() : ChVector<OcContact*>(10) {}
    ~OcContactCollection() override;
    void addContact(OcContact* contact);
};

// The sender.
struct FromRecord
{
    uint16_t flags1 = 0;
    uint16_t flags2 = 0;
    unsigned char identifier[16] = {};
    CsString displayText;
    CsString secondText;
};

class OcMsoEnvelope : public ChAutoPointable
{
public:
    class Attachment : public ChAutoPointable
    {
    public:
        Attachment() : m_size(0), m_pData(nullptr) {}
        ~Attachment() override;
        CsString m_name;
        uint32_t m_size;
        unsigned char* m_pData; // owned, m_size bytes

    private:
        Attachment(const Attachment&) = delete;
        Attachment& operator=(const Attachment&) = delete;
    };

    // Dates are minutes since 1601-01-01 00:00; this one is 4501-01-01, no date.
    enum : uint32_t { NoDate = 1525252320u };

    OcMsoEnvelope();
    ~OcMsoEnvelope() override;

    // Appends a new, empty attachment and returns it.
    Attachment* addAttachment();
    // A new extra-data array of n bytes (the old one is freed).
    void reserveExtraData(uint32_t n);

    bool m_present;
    uint32_t m_headerValue;
    uint32_t m_thirdDate;
    uint32_t m_secondDate;
    uint32_t m_firstDate;
    CsString m_flagText;
    FromRecord m_sender;
    uint16_t m_shortValue1;
    uint16_t m_shortValue2;
    CsString m_text1;
    uint32_t m_intValue;
    CsString m_text2;
    CsString m_text3;
    OcContactCollection m_contacts1;
    OcContactCollection m_contacts2;
    OcContactCollection m_contacts3;
    CsString m_body; // the body's bytes, one unit each
    ChVector<Attachment*> m_attachments; // owned
    unsigned char* m_pExtraData; // owned
    uint32_t m_extraDataSize;
    // The whole record as read, when the stream held all of its bytes (a
    // damaged record too): what the writer writes back, since the fields
    // above do not describe every byte of it. Empty for an envelope that was
    // not read, or whose record the stream cut short.
    std::vector<unsigned char> m_record;

private:
    OcMsoEnvelope(const OcMsoEnvelope&) = delete;
    OcMsoEnvelope& operator=(const OcMsoEnvelope&) = delete;
};

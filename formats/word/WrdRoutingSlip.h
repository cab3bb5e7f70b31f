/*
 * Holds a routing slip as a list of owned recipients, each with an ordered list of owned mail
 * parameters that are either text or raw bytes. Parameters are reached through a common base with
 * a type number, which tells the code which cast is valid. Recipients are built separately and
 * then handed to a slip, which deletes them. Copying is allowed only by assignment or clone, both
 * of which duplicate the owned objects.
 */
#pragma once
// The routing slip of a document sent by mail from one person to the next:
// routing options, four texts and the recipients with their mail parameters.
#include "formats/storage/OcBinaryData.h"
#include "formats/word/WrdObject.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/CsString.h"

#include <cstdint>
#include <memory>
#include <vector>

class WrdRoutingRecipient : public WrdObject
{
public:
    struct Guid : public ChAutoPointable
    {
        // Zeroed by default, so a recipient without an identifier compares and writes predictably.
        unsigned char bytes[16] = {};
    };

    // getType returns 1 for text and 2 for binary, and the casts elsewhere rely on it. Joining
    // treats every type other than 1 as binary, so a further subclass would need its own branch
    // there.
    class MailParameter : public ChAutoPointable
    {
    public:
        ~MailParameter() override;
        virtual bool operator==(const MailParameter& other) const = 0;
        virtual int getType() const = 0;
        // Returns a new object of the same concrete type, which the caller owns.
        virtual MailParameter* copy() const = 0;
    };
    class MailParameterString : public MailParameter
    {
    public:
        explicit MailParameterString(const CsString& v) : value(v) {}
        bool operator==(const MailParameter& other) const override;
        int getType() const override { return 1; }
        MailParameter* copy() const override { return new MailParameterString(value); }
        CsString value;
    };
    class MailParameterBinary : public MailParameter
    {
    public:
        // Copies n bytes, so the caller's buffer need not outlive the call. A null pointer is
        // acceptable only with n equal to 0.
        MailParameterBinary(const unsigned char* p, uint32_t n) : bytes(p, p + n) {}
        bool operator==(const MailParameter& other) const override;
        int getType() const override { return 2; }
        MailParameter* copy() const override { return new MailParameterBinary(bytes.data(), bytes.size()); }
        std::vector<unsigned char> bytes;
    };

    WrdRoutingRecipient() {}
    ~WrdRoutingRecipient() override;
    WrdRoutingRecipient& operator=(const WrdRoutingRecipient& other);
    virtual WrdRoutingRecipient* clone() const;

    // All three overloads append and return the index of the new parameter.
    uint32_t addMailParameter(const CsString& text);
    uint32_t addMailParameter(const OcBinaryData& data);
    uint32_t addMailParameter(const unsigned char* bytes, uint32_t n);
    // The bytes of the parameter block as written.
    uint32_t getMailParameterByteCount() const;
    // Splits a stored parameter block into parameters (appended).
    void splitMailParameters(const unsigned char* block, uint32_t n);
    // The parameter block as written.
    std::vector<unsigned char> joinMailParameters() const;

    CsString name;
    Guid guid;
    bool fRecipientFlag1 = false;
    bool fHasExtra = false;
    // Selects the separator for splitting and where joining puts zero bytes, so changing it
    // between the two changes the block.
    bool fSlashSeparated = false;
    uint8_t extraByte1 = 0;
    uint8_t extraByte2 = 0;
    uint16_t extraWord = 0;
    // The order is the order of the bytes in the joined block.
    std::vector<std::unique_ptr<MailParameter>> parameters;

private:
    // A slip or recipient cannot be passed by value; use clone where a separate object is needed.
    WrdRoutingRecipient(const WrdRoutingRecipient&) = delete;
};

class WrdRoutingSlip : public WrdObject
{
public:
    WrdRoutingSlip() {}
    ~WrdRoutingSlip() override;
    WrdRoutingSlip& operator=(const WrdRoutingSlip& other);
    virtual WrdRoutingSlip* clone() const;

    // Deletes the recipients but leaves the texts, flags and header values as they are.
    void clear() { m_recipients.clear(); }
    // The slip takes ownership.
    void append(WrdRoutingRecipient* recipient) { m_recipients.emplace_back(recipient); }
    // 1005 past the end.
    WrdRoutingRecipient* getRoutingRecipient(unsigned short i) const;
    uint32_t getNumberOfRecipients() const { return static_cast<uint32_t>(m_recipients.size()); }

    CsString text1, text2, text3, text4;
    bool fHeaderFlag1 = false;
    bool fHeaderFlag2 = false;
    bool fHeaderFlag3 = false;
    bool fHeaderFlag7 = false;
    int32_t headerValue5 = 0;
    uint16_t headerValue6 = 0;

private:
    WrdRoutingSlip(const WrdRoutingSlip&) = delete;
    // Sole owner of the recipients, so a pointer given to append must come from new and must not
    // be appended twice.
    std::vector<std::unique_ptr<WrdRoutingRecipient>> m_recipients;
};

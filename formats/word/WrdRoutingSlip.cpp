/*
 * Copies routing slips and recipients in depth and converts a recipient's mail parameters to and
 * from one flat byte block. Splitting appends text or binary parameters to the recipient's list,
 * and joining walks that list in order to rebuild the block. Both depend on fSlashSeparated, which
 * has to be set before a block is split and stay the same until it is joined. Copying a slip
 * clones each recipient, which in turn copies each parameter, so no two objects share a parameter.
 */
#include "formats/word/WrdRoutingSlip.h"

#include "foundation/base/CsException.h"

WrdRoutingRecipient::MailParameter::~MailParameter() {}

bool WrdRoutingRecipient::MailParameterString::operator==(const MailParameter& other) const
{
    // The type is compared first because the cast is valid only for a string parameter; && stops
    // before it otherwise.
    return other.getType() == 1 && value == static_cast<const MailParameterString&>(other).value;
}

bool WrdRoutingRecipient::MailParameterBinary::operator==(const MailParameter& other) const
{
    return other.getType() == 2 && bytes == static_cast<const MailParameterBinary&>(other).bytes;
}

WrdRoutingRecipient::~WrdRoutingRecipient() {}

WrdRoutingRecipient& WrdRoutingRecipient::operator=(const WrdRoutingRecipient& o)
{
    // Without this test, assigning an object to itself would clear the very parameters about to be
    // copied.
    if (this == &o)
        return *this;
    name = o.name;
    guid = o.guid;
    fRecipientFlag1 = o.fRecipientFlag1;
    fHasExtra = o.fHasExtra;
    fSlashSeparated = o.fSlashSeparated;
    extraByte1 = o.extraByte1;
    extraByte2 = o.extraByte2;
    extraWord = o.extraWord;
    parameters.clear();
    for (const auto& p : o.parameters)
        parameters.emplace_back(p->copy());
    return *this;
}

// The copy constructor is deleted, so the copy is default-built and then assigned. The caller owns
// the result.
WrdRoutingRecipient* WrdRoutingRecipient::clone() const
{
    WrdRoutingRecipient* copy = new WrdRoutingRecipient();
    *copy = *this;
    return copy;
}

// Returns the index of the new parameter; duplicates are kept.
uint32_t WrdRoutingRecipient::addMailParameter(const CsString& text)
{
    parameters.emplace_back(new MailParameterString(text));
    return static_cast<uint32_t>(parameters.size() - 1);
}

uint32_t WrdRoutingRecipient::addMailParameter(const unsigned char* bytes, uint32_t n)
{
    parameters.emplace_back(new MailParameterBinary(bytes, n));
    return static_cast<uint32_t>(parameters.size() - 1);
}

uint32_t WrdRoutingRecipient::addMailParameter(const OcBinaryData& data)
{
    // A null buffer counts as length 0 whatever the stored length, which yields an empty binary
    // parameter.
    return addMailParameter(data.m_pBuffer, data.m_pBuffer ? data.m_length : 0);
}

uint32_t WrdRoutingRecipient::getMailParameterByteCount() const
{
    // Builds the whole block just to measure it, so the count cannot drift from what is written.
    return static_cast<uint32_t>(joinMailParameters().size());
}

std::vector<unsigned char> WrdRoutingRecipient::joinMailParameters() const
{
    // A zero byte after each text; slash-separated recipients carry their
    // "/" inside the texts and end only the last text with a zero.
    size_t lastText = parameters.size();
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i]->getType() == 1)
            lastText = i;
    std::vector<unsigned char> out;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i]->getType() == 1) {
            const CsString& text = static_cast<const MailParameterString&>(*parameters[i]).value;
            // Only the low byte of each character is kept, so characters above 0xFF do not
            // survive.
            for (uint32_t k = 0; k < text.m_ulCount; ++k)
                out.push_back(static_cast<unsigned char>(text.m_pBuffer[k] & 0xFF));
            if (!fSlashSeparated || i == lastText)
                out.push_back(0);
        } else {
            // Binary bytes go in as they are, with neither a length nor a closing zero.
            const std::vector<unsigned char>& b = static_cast<const MailParameterBinary&>(*parameters[i]).bytes;
            out.insert(out.end(), b.begin(), b.end());
        }
    }
    return out;
}

// A piece ends at a separator or at the last byte, and the byte that ends it is where the next one
// begins. With zeros, "A", 0, "B", 0 gives "A" and "B". With slashes, "A/B", 0 gives "A" and "/B",
// the slash staying in the text, so joining restores the same bytes.
void WrdRoutingRecipient::splitMailParameters(const unsigned char* block, uint32_t n)
{
    const unsigned char separator = fSlashSeparated ? '/' : 0;
    uint32_t j = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (!((block[i] == separator || i + 1 == n) && j < i))
            continue;
        if (!fSlashSeparated && j != 0)
            ++j; // the zero that began the piece is dropped
        // Dropping the zero can move j up to i, leaving an empty piece: "A", 0, 0 gives "A" and
        // then a binary parameter of no bytes. A piece that starts with a zero is stored as binary
        // too.
        if (j < n && j <= i && block[j] != 0) {
            CsString text;
            for (uint32_t k = j; k < i; ++k)
                text.append(static_cast<unsigned short>(block[k]));
            addMailParameter(text);
        } else {
            addMailParameter(block + (j < i ? j : i), j < i ? i - j : 0);
        }
        j = i;
    }
}

WrdRoutingSlip::~WrdRoutingSlip() {}

WrdRoutingSlip& WrdRoutingSlip::operator=(const WrdRoutingSlip& o)
{
    if (this == &o)
        return *this;
    text1 = o.text1;
    text2 = o.text2;
    text3 = o.text3;
    text4 = o.text4;
    fHeaderFlag1 = o.fHeaderFlag1;
    fHeaderFlag2 = o.fHeaderFlag2;
    fHeaderFlag3 = o.fHeaderFlag3;
    fHeaderFlag7 = o.fHeaderFlag7;
    headerValue5 = o.headerValue5;
    headerValue6 = o.headerValue6;
    m_recipients.clear();
    // Each recipient is cloned because the slip owns its recipients and cannot share them.
    for (const auto& r : o.m_recipients)
        m_recipients.emplace_back(r->clone());
    return *this;
}

WrdRoutingSlip* WrdRoutingSlip::clone() const
{
    WrdRoutingSlip* copy = new WrdRoutingSlip();
    *copy = *this;
    return copy;
}

WrdRoutingRecipient* WrdRoutingSlip::getRoutingRecipient(unsigned short i) const
{
    // The slip keeps ownership of the recipient returned; the pointer is valid until the list is
    // cleared or the slip is assigned to or destroyed.
    if (i >= m_recipients.size())
        throw CsException(1005);
    return m_recipients[i].get();
}

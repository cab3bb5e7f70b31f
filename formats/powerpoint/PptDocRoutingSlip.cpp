/*
 * Keeps the recipients as heap elements that the record owns through a list of raw pointers.
 * addRecipient creates them, the three getters reach them through recipient and its index check,
 * and the destructor deletes them.
 */
#include "formats/powerpoint/PptDocRoutingSlip.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"
#include "foundation/base/CsException.h"

PptDocRoutingSlip::PptDocRoutingSlip() : PptAtom(RecordType, 0), m_recipients(10)
{
    reset();
}

PptDocRoutingSlip::PptDocRoutingSlip(const EshHeader& header) : PptAtom(header), m_recipients(10)
{
    reset();
}

PptDocRoutingSlip::~PptDocRoutingSlip()
{
    for (uint32_t i = 0; i < m_recipients.m_count; ++i)
        delete m_recipients.at(i);
    // The list is destroyed after this body, so it is emptied first and keeps no pointers to
    // deleted elements.
    m_recipients.m_count = 0;
}

PPT_RECORD_ACCEPT(PptDocRoutingSlip)

PptDocRoutingSlip& PptDocRoutingSlip::operator=(const PptDocRoutingSlip&)
{
    throw CsException(1009);
}

void PptDocRoutingSlip::reset()
{
    m_value1 = 0;
    m_value2 = 0;
    m_value3 = 0;
    for (bool& f : m_flags)
        f = false;
}

void PptDocRoutingSlip::addRecipient(const CsString& text, int16_t number, uint8_t flags)
{
    // Until the list has taken the pointer nothing else owns the element, so it is deleted here if
    // push_back throws.
    RecipientElement* element = new RecipientElement(text, number, flags);
    try
    {
        m_recipients.push_back(element);
    }
    catch (...)
    {
        delete element;
        throw;
    }
}

const PptDocRoutingSlip::RecipientElement& PptDocRoutingSlip::recipient(int16_t index) const
{
    // A negative index turns into a huge one and fails the list's check.
    return *m_recipients.at(static_cast<uint32_t>(static_cast<int32_t>(index)));
}

CsString& PptDocRoutingSlip::getRecipientStringReference(int16_t index)
{
    // The elements are created non-const, so the cast is allowed and the caller may edit the text
    // in place.
    return const_cast<RecipientElement&>(recipient(index)).m_text;
}

uint8_t PptDocRoutingSlip::getRecipientFlags(int16_t index) const
{
    return recipient(index).m_flags;
}

int16_t PptDocRoutingSlip::getRecipientNumber(int16_t index) const
{
    return recipient(index).m_number;
}

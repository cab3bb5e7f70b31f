/*
 * Creates and frees the parts of a mail envelope. The envelope owns its attachments and extra
 * data, the collections own their contacts, and the contacts own their records, so deleting an
 * envelope releases the whole tree. A factory turns a type byte into the matching record class,
 * whose value is filled in afterwards through a visitor.
 */
#include "formats/common/OcMsoEnvelope.h"

OcMailRecordVisitor::~OcMailRecordVisitor() {}
OcConstMailRecordVisitor::~OcConstMailRecordVisitor() {}
OcMailRecord::~OcMailRecord() {}

MR_Ascii::~MR_Ascii()
{
    delete[] m_pText;
}

MR_Unicode::~MR_Unicode()
{
    delete[] m_pText;
}

MR_Blob::~MR_Blob()
{
    delete[] m_pData;
}

OcMailRecord* OcMailRecord::makeMailRecord(unsigned char type, unsigned short id)
{
    OcMailRecord* r = nullptr;
    switch (type)
    {
    case 2:
        if (id == 0x300B)
            r = new MR_Ascii();
        else
            r = new MR_Blob();
        break;
    case 3:
    case 10: r = new MR_1(); break;
    case 4: r = new MR_4(); break;
    case 11: r = new MR_3(); break;
    case 31: r = new MR_Unicode(); break;
    case 64: r = new MR_2(); break;
    default: return nullptr;
    }
    // Only the type is set here; the caller stores the id.
    r->m_type = type;
    return r;
}

OcContact::~OcContact()
{
    clear();
}

void OcContact::clear()
{
    for (uint32_t i = 0; i < m_count; ++i)
    {
        // Entries may be null, which delete accepts.
        delete m_vector[i];
        m_vector[i] = nullptr;
    }
    m_count = 0;
}

OcContactCollection::~OcContactCollection()
{
    for (uint32_t i = 0; i < m_count; ++i)
    {
        delete m_vector[i];
        m_vector[i] = nullptr;
    }
    m_count = 0;
}

void OcContactCollection::addContact(OcContact* contact)
{
    // Ownership passes only when the append succeeds; if it throws, the contact is still the
    // caller's to delete.
    push_back(contact);
}

OcMsoEnvelope::Attachment::~Attachment()
{
    delete[] m_pData;
}

OcMsoEnvelope::OcMsoEnvelope()
    : m_present(false), m_headerValue(0), m_thirdDate(NoDate), m_secondDate(NoDate), m_firstDate(NoDate),
      m_shortValue1(0), m_shortValue2(0), m_intValue(1), m_attachments(10), m_pExtraData(nullptr),
      m_extraDataSize(0)
{
}

OcMsoEnvelope::~OcMsoEnvelope()
{
    for (uint32_t i = 0; i < m_attachments.m_count; ++i)
    {
        delete m_attachments.m_vector[i];
        m_attachments.m_vector[i] = nullptr;
    }
    m_attachments.m_count = 0;
    delete[] m_pExtraData;
}

OcMsoEnvelope::Attachment* OcMsoEnvelope::addAttachment()
{
    Attachment* a = new Attachment();
    try
    {
        m_attachments.push_back(a);
    }
    catch (...)
    {
        // The list does not hold the attachment yet, so nothing else would free it.
        delete a;
        throw;
    }
    return a;
}

void OcMsoEnvelope::reserveExtraData(uint32_t n)
{
    delete[] m_pExtraData;
    // The fields are reset before allocating, so that a throw leaves no pointer to freed memory.
    m_pExtraData = nullptr;
    m_extraDataSize = 0;
    m_pExtraData = new unsigned char[n ? n : 1];
    m_extraDataSize = n;
}

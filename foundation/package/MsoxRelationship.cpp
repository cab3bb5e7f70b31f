#include "foundation/package/MsoxRelationship.h"

#include "foundation/engine/NumberText.h"

namespace ORX { namespace OfficeOpenXML {

namespace {

const unsigned short kIdPrefix[] = {'r', 'I', 'd'};

} // namespace

MsoxRelationship::MsoxRelationship(int32_t number, ORX::zvstring* type, ORX::zvstring* target,
                                   TargetMode_t mode)
    : m_number(number), m_id(nullptr), m_type(type), m_target(target), m_targetMode(mode)
{
    convertIdToString();
}

MsoxRelationship::MsoxRelationship(ORX::zvstring* id, ORX::zvstring* type, ORX::zvstring* target,
                                   TargetMode_t mode)
    : m_number(0), m_id(id), m_type(type), m_target(target), m_targetMode(mode)
{
    convertIdToInt();
}

MsoxRelationship::~MsoxRelationship()
{
    delete m_id;
    m_id = nullptr;
    delete m_target;
    delete m_type;
}

void MsoxRelationship::convertIdToInt()
{
    m_numericText.clear();
    if (m_id && m_id->size() > 3)
        m_numericText.assign(*m_id, 3, ORX::zvstring::npos);
    int32_t value = 0;
    uint32_t pos = 0;
    // No number there, or one outside the int range, leaves 0.
    m_number = ORX::ParseNumber(m_numericText, value, pos) ? value : 0;
}

void MsoxRelationship::convertIdToString()
{
    if (!m_id)
        m_id = new ORX::zvstring();
    m_id->assign(kIdPrefix, kIdPrefix + 3);
    ORX::AppendNumber(*m_id, m_number);
}

bool MsoxRelationship::hasCanonicalId() const
{
    if (!m_id)
        return false;
    ORX::zvstring canonical(kIdPrefix, kIdPrefix + 3);
    ORX::AppendNumber(canonical, m_number);
    return *m_id == canonical;
}

} } // namespace ORX::OfficeOpenXML

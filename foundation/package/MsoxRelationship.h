#pragma once
#include "foundation/engine/Smart_ptr.h"
#include "foundation/engine/zvstring.h"

#include <cstdint>

namespace ORX { namespace OfficeOpenXML {

// One relationship of a ".rels" part: its id ("rId" and a number), type URI,
// target and target mode. Shared through Smart_ptr; it owns its three strings.
class MsoxRelationship : public ORX::RefCount
{
public:
    enum TargetMode_t : int32_t
    {
        Internal = 0,
        External = 1,
    };

    // A new relationship: the id text is made from the number. The strings
    // are taken over.
    MsoxRelationship(int32_t number, ORX::zvstring* type, ORX::zvstring* target, TargetMode_t mode);
    // A relationship read from a part: the number is read from the id text.
    // The strings are taken over.
    MsoxRelationship(ORX::zvstring* id, ORX::zvstring* type, ORX::zvstring* target, TargetMode_t mode);
    ~MsoxRelationship();

    MsoxRelationship(const MsoxRelationship&) = delete;
    MsoxRelationship& operator=(const MsoxRelationship&) = delete;

    // The strings themselves, valid while the relationship lives.
    ORX::zvstring* getId() const { return m_id; }
    ORX::zvstring* getType() const { return m_type; }
    ORX::zvstring* getTarget() const { return m_target; }
    TargetMode_t getTargetMode() const { return m_targetMode; }

    // The numeric part of the id (12 for rId12; 0 when the id has none).
    int32_t getNumber() const { return m_number; }
    // True when the id is exactly "rId" followed by the "%d" text of the
    // number. Only such ids take part in numbering: "rId03" or "img3" must
    // neither raise a list's counter nor free the number 3 for reuse.
    bool hasCanonicalId() const;

    // Reads the number from the id: the first three characters are skipped,
    // whatever they are, then an int prefix is read ("rId7a" gives 7).
    void convertIdToInt();
    // Makes the id text "rId" + the number.
    void convertIdToString();

private:
    int32_t m_number;
    ORX::zvstring* m_id;
    ORX::zvstring* m_type;
    ORX::zvstring* m_target;
    TargetMode_t m_targetMode;
    ORX::zvstring m_numericText;  // the id after its first three characters, once parsed
};

typedef ORX::Smart_ptr<MsoxRelationship, ORX::sp_traits_normal<MsoxRelationship>> MsoxRelationshipPtr;

} } // namespace ORX::OfficeOpenXML

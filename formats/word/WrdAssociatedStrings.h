#pragma once
// The 18 strings associated with a document (template, title, author and
// so on), by their index in the associated-string table. Only the indices
// at which a string was set or read are present.
#include "formats/word/WrdObject.h"
#include "foundation/base/CsString.h"

#include <cstdint>
#include <map>

class WrdAssociatedStrings : public WrdObject
{
public:
    enum AssociatedStringIndexEnum : uint32_t
    {
        eAssocFileNext = 0,
        eAssocTemplate = 1,
        eAssocTitle = 2,
        eAssocSubject = 3,
        eAssocKeywords = 4,
        eAssocComments = 5,
        eAssocAuthor = 6,
        eAssocLastRevisedBy = 7,
        eAssocDataDocument = 8,
        eAssocHeaderDocument = 9,
        eAssocCriteria1 = 10,
        eAssocCriteria2 = 11,
        eAssocCriteria3 = 12,
        eAssocCriteria4 = 13,
        eAssocCriteria5 = 14,
        eAssocCriteria6 = 15,
        eAssocCriteria7 = 16,
        eAssocMax = 17,
    };
    static const uint32_t kCount = 18;

    WrdAssociatedStrings() {}
    ~WrdAssociatedStrings() override;
    // Keeps only the other's indices.
    WrdAssociatedStrings& operator=(const WrdAssociatedStrings& other);
    virtual WrdAssociatedStrings* clone() const;

    // The string at the index, or an empty one; never stores anything.
    const CsString& getString(AssociatedStringIndexEnum index) const;
    // The modifiable string at the index, stored empty first when absent.
    CsString& getStringReference(AssociatedStringIndexEnum index);
    bool hasString(AssociatedStringIndexEnum index) const { return m_strings.count(index) != 0; }

private:
    WrdAssociatedStrings(const WrdAssociatedStrings&) = delete;
    void clear();

    CsString m_empty;
    std::map<uint32_t, CsString*> m_strings;
};

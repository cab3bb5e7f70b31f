#pragma once
#include "formats/officeart/EshMark.h"
#include "foundation/base/ChAutoPointable.h"

// A saved position of a binary document reader: the OfficeArt reader's mark.
// The Excel, Word and PowerPoint readers derive their own marks from it.
class OcMark : public ChAutoPointable
{
public:
    OcMark() {}
    ~OcMark() override;

    EshMark m_eshMark;

private:
    OcMark(const OcMark&) = delete;
    OcMark& operator=(const OcMark&) = delete;
};

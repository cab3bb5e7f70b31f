#pragma once
#include <cstdint>
#include <vector>

#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshSp.h"
#include "foundation/geometry/CsRect.h"

// The meaningful records of one shape-like container, held by value: the
// primary property table (0xF00B), the tertiary property table (0xF122), the
// shape record and the bounds (for a child shape, its child anchor, with the
// form that anchor was read in and the bytes its record held after it, so
// that it is written as it was read).
class EshContentData
{
public:
    EshContentData();
    EshContentData(const EshContentData& other);

    // Assigns both tables, the shape record and the bounds with their form.
    EshContentData& operator=(const EshContentData& other);
    // Merges the other's primary table into this primary table and its
    // tertiary table into this tertiary table; entries held here win. The
    // shape record and the bounds stay.
    void merge(const EshContentData& other);

    EshOpt& getPrimary() { return m_primary; }
    const EshOpt& getPrimary() const { return m_primary; }
    EshOpt& getTertiary() { return m_tertiary; }
    const EshOpt& getTertiary() const { return m_tertiary; }
    EshSp& getSp() { return m_sp; }
    const EshSp& getSp() const { return m_sp; }
    CsRect<int32_t>& getBounds() { return m_bounds; }
    const CsRect<int32_t>& getBounds() const { return m_bounds; }
    EshRectForm getChildAnchorForm() const { return m_childAnchorForm; }
    void setChildAnchorForm(EshRectForm form) { m_childAnchorForm = form; }
    const std::vector<unsigned char>& getChildAnchorRest() const { return m_childAnchorRest; }
    void setChildAnchorRest(const std::vector<unsigned char>& rest) { m_childAnchorRest = rest; }

private:
    EshOpt m_primary;
    EshOpt m_tertiary;
    EshSp m_sp;
    CsRect<int32_t> m_bounds;
    EshRectForm m_childAnchorForm = EshRectForm::Unread;
    std::vector<unsigned char> m_childAnchorRest;
};

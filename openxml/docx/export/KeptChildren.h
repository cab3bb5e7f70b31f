#pragma once
// The kept XML of a properties element (w:pPr, w:rPr) merged with what the
// model writes: each kept child goes out at its place in the schema order of
// the element's children (one the binding does not know after the known one
// it followed), through the writer's unknown-element slots. A kept child of
// a value the model holds is written as read while the model still holds
// the value it gave (so "double" underline or theme colours survive), and
// left to the model's own element once the value changed.
#include "foundation/xml/WritingState.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ORX {
namespace SCEngine { class SC_KeptXml; }
namespace ZavOFilter {

class KeptChildren
{
public:
    // rows: the local names of the element's children in schema order
    // (null-terminated); modelled(local): whether the model writes that
    // child itself; same(local): whether the model still holds what the kept
    // child of that name gave.
    KeptChildren(const SCEngine::SC_KeptXml& kept, const char* const* rows,
                 const std::function<bool(unsigned int)>& modelled, const std::function<bool(unsigned int)>& same);

    // The next kept child to write after the row (-1: before the first),
    // null when none.
    const OfficeOpenXML::NamedNode* Next(int row);
    // Whether a kept child of that local name is written as read (the model
    // then writes none).
    bool Covers(unsigned int local) const;

private:
    std::vector<std::pair<int, const OfficeOpenXML::NamedNode*>> m_children;
    std::vector<unsigned int> m_covered;
    size_t m_at = 0;
};

// The children of w:pPr and w:rPr in schema order.
extern const char* const kParagraphPropertyRows[];
extern const char* const kRunPropertyRows[];

} // namespace ZavOFilter
} // namespace ORX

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
#include <memory>
#include <vector>

namespace ORX {
namespace SCEngine { class SC_KeptXml; }
namespace ZavOFilter {

// Where the kept children of one properties element go: each with the row
// it follows (-1: before the first), in writing order, and the local names
// of those written as read in place of the model's own element. The same
// for every element written from one interned property set, so made once.
struct KeptLayout
{
    std::vector<std::pair<int, const OfficeOpenXML::NamedNode*>> children;
    std::vector<unsigned int> covered;
};

class KeptChildren
{
public:
    // rows: the local names of the element's children in schema order
    // (null-terminated); modelled(local): whether the model writes that
    // child itself; same(local): whether the model still holds what the kept
    // child of that name gave.
    static std::shared_ptr<const KeptLayout> Layout(const SCEngine::SC_KeptXml& kept, const char* const* rows,
                                                    const std::function<bool(unsigned int)>& modelled,
                                                    const std::function<bool(unsigned int)>& same);
    // Writes the children as the layout places them (it is not changed).
    explicit KeptChildren(std::shared_ptr<const KeptLayout> layout) : m_layout(std::move(layout)) {}

    // The next kept child to write after the row (-1: before the first),
    // null when none.
    const OfficeOpenXML::NamedNode* Next(int row);
    // The first row from `row` on that has a kept child still to write
    // (GeneratorBase::NextUnknownRow).
    int NextRow(int row) const;
    // Whether a kept child of that local name is written as read (the model
    // then writes none).
    bool Covers(unsigned int local) const;

private:
    std::shared_ptr<const KeptLayout> m_layout;
    size_t m_at = 0;
};

// The children of w:pPr and w:rPr in schema order.
extern const char* const kParagraphPropertyRows[];
extern const char* const kRunPropertyRows[];

} // namespace ZavOFilter
} // namespace ORX

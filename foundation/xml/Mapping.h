#pragma once
#include "foundation/base/CsException.h"

// A fixed table of pairs (model value, schema value) by which a builder turns
// a value the parser delivers into the model's own numbering. The pairs are
// searched in table order; a schema value missing from the table throws
// CsException -1.
template <class E, class T>
class Mapping
{
public:
    struct Pair
    {
        E model;
        T schema;
    };
    template <unsigned N>
    explicit Mapping(const Pair (&pairs)[N]) : m_pairs(pairs), m_count(N)
    {
    }
    Mapping(const Pair* pairs, unsigned count) : m_pairs(pairs), m_count(count) {}

    E map(T schema) const
    {
        for (unsigned i = 0; i < m_count; ++i)
            if (m_pairs[i].schema == schema)
                return m_pairs[i].model;
        throw CsException(-1);
    }
    unsigned count() const { return m_count; }

private:
    const Pair* m_pairs;
    unsigned m_count;
};

#pragma once

// The comparator of every map: the key type's own less-than. Integer keys
// therefore compare with their own signedness; class keys supply operator<.
template <class K>
struct CsLess
{
    bool operator()(const K& a, const K& b) const { return a < b; }
};

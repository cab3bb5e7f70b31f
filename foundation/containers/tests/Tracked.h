#pragma once
#include <string>
#include <vector>

#include "foundation/base/ChAutoPointable.h"

// Instrumented element: counts constructions, assignments (from modifiable and
// from const sources separately) and destructions.
struct Counts
{
    int defaults = 0;
    int copies = 0;
    int assignsFromModifiable = 0;
    int assignsFromConst = 0;
    int destroys = 0;
};

struct Inst
{
    static Counts counts;
    static void reset() { counts = Counts(); }

    int value;

    Inst() : value(0) { ++counts.defaults; }
    Inst(int v) : value(v) { ++counts.defaults; }
    Inst(const Inst& o) : value(o.value) { ++counts.copies; }
    Inst& operator=(Inst& o)
    {
        value = o.value;
        ++counts.assignsFromModifiable;
        return *this;
    }
    Inst& operator=(const Inst& o)
    {
        value = o.value;
        ++counts.assignsFromConst;
        return *this;
    }
    ~Inst() { ++counts.destroys; }
    bool operator==(const Inst& o) const { return value == o.value; }
};

// Heap object that writes its name into a shared log when it dies, so tests can
// check what was deleted, in which order and how often.
struct Logged : ChAutoPointable
{
    Logged(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~Logged() override { m_log.push_back(m_name); }
    virtual Logged* clone() const { return new Logged(m_log, m_name + "'"); }

    std::vector<std::string>& m_log;
    std::string m_name;
};

struct LoggedDerived : Logged
{
    LoggedDerived(std::vector<std::string>& log, std::string name) : Logged(log, std::move(name)) {}
    ~LoggedDerived() override { m_log.push_back("derived " + m_name); }
    Logged* clone() const override { return new LoggedDerived(m_log, m_name + "'"); }
};

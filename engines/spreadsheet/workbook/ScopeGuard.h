#pragma once
// Guards that call a member function when their scope is left without having
// been dismissed, typically by an exception. Whatever that call throws is
// swallowed: a guard runs while another exception is already on its way.

namespace ORX {
namespace TB_Engine {

class ScopeGuardImplBase
{
public:
    void Dismiss() const { m_dismissed = true; }
    bool Dismissed() const { return m_dismissed; }

protected:
    ScopeGuardImplBase() : m_dismissed(false) {}
    ScopeGuardImplBase(const ScopeGuardImplBase&) = delete;
    ScopeGuardImplBase& operator=(const ScopeGuardImplBase&) = delete;

    // Runs the guard's call unless dismissed; exceptions stay inside.
    template <class Guard>
    static void SafeExecute(Guard& guard) noexcept
    {
        if (guard.m_dismissed)
            return;
        try
        {
            guard.Execute();
        }
        catch (...)
        {
        }
    }

    mutable bool m_dismissed;
};

// Keeps a reference where a guard stores its argument by value.
template <class T>
class RefHolder
{
public:
    explicit RefHolder(T& ref) : m_ref(ref) {}
    operator T&() const { return m_ref; }

private:
    T& m_ref;
};

template <class Obj, class MemFun>
class ObjScopeGuardImpl0 : public ScopeGuardImplBase
{
public:
    ObjScopeGuardImpl0(Obj& obj, MemFun memFun) : m_obj(obj), m_memFun(memFun) {}
    ~ObjScopeGuardImpl0() { SafeExecute(*this); }
    void Execute() { (m_obj.*m_memFun)(); }

private:
    Obj& m_obj;
    MemFun m_memFun;
};

template <class Obj, class MemFun, class P1>
class ObjScopeGuardImpl1 : public ScopeGuardImplBase
{
public:
    ObjScopeGuardImpl1(Obj& obj, MemFun memFun, P1 p1) : m_obj(obj), m_memFun(memFun), m_p1(p1) {}
    ~ObjScopeGuardImpl1() { SafeExecute(*this); }
    void Execute() { (m_obj.*m_memFun)(m_p1); }

private:
    Obj& m_obj;
    MemFun m_memFun;
    P1 m_p1;
};

} // namespace TB_Engine
} // namespace ORX

#pragma once
#include <boost/shared_ptr.hpp>

namespace ORX {
namespace PZ_Utils {

// Where a builder puts the object it made.
template <class T>
class Setter
{
public:
    virtual void Set(const boost::shared_ptr<T>& value) const = 0;

protected:
    ~Setter() {}
};

// A setter that stores into a shared pointer it refers to.
template <class T>
class SimpleSetterImpl : public Setter<T>
{
public:
    explicit SimpleSetterImpl(boost::shared_ptr<T>& target) : m_target(target) {}
    void Set(const boost::shared_ptr<T>& value) const override { m_target = value; }

private:
    boost::shared_ptr<T>& m_target;
};

} // namespace PZ_Utils
} // namespace ORX

#pragma once
#include <memory>
#include <type_traits>

#include <boost/shared_ptr.hpp>

namespace ORX {
namespace PZ_Utils {

struct Void
{
};

// A model object that copies itself deeply through its most derived class.
template <class T, class Base = Void>
class Clonable
{
public:
    virtual void Clone(std::unique_ptr<T>& out) const = 0;

    boost::shared_ptr<T> CloneSp() const
    {
        std::unique_ptr<T> copy;
        Clone(copy);
        return boost::shared_ptr<T>(copy.release());
    }
    std::unique_ptr<T> CloneAp() const
    {
        std::unique_ptr<T> copy;
        Clone(copy);
        return copy;
    }

protected:
    ~Clonable() {}
};

template <class U>
struct IsClonable : std::is_base_of<Clonable<U, Void>, U>
{
};

} // namespace PZ_Utils
} // namespace ORX

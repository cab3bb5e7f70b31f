#pragma once
#include <exception>
#include <string>

// The error of the application-layer zip classes: a name (the class family
// that raised it) and a reason, which is also what() answers.
class ApplicationException : public std::exception
{
public:
    ApplicationException(std::string name, std::string reason)
        : m_name(std::move(name)), m_reason(std::move(reason))
    {
    }
    const std::string& name() const { return m_name; }
    const std::string& reason() const { return m_reason; }
    const char* what() const noexcept override { return m_reason.c_str(); }

private:
    std::string m_name;
    std::string m_reason;
};

// Raises an ApplicationException named "MiniZipWrapper" with the reason.
[[noreturn]] void ThrowApplicationException(const std::string& reason);

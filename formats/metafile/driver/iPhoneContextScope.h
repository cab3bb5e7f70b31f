#pragma once
#include "platform/graphics/PgContext.h"

// Makes a drawing context the current one and saves its state for as long
// as the scope lasts; however the scope ends (a text layout may throw), the
// state is restored and the context current before it comes back.
class iPhoneContextScope
{
public:
    explicit iPhoneContextScope(pg::Context& context) : m_context(context)
    {
        pg::pushContext(&m_context);
        m_context.save();
    }
    ~iPhoneContextScope()
    {
        m_context.restore();
        pg::popContext();
    }
    iPhoneContextScope(const iPhoneContextScope&) = delete;
    iPhoneContextScope& operator=(const iPhoneContextScope&) = delete;

private:
    pg::Context& m_context;
};

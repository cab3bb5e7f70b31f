#pragma once
#include <cstdint>
#include <string>

#include "apps/shell/helpers/ZVErrors.h"

// An error of a mailing: the relay's codes in "ZV_MAILER" with the text the
// user is shown, or any other error carried as it came.
class MailError : public ZVError
{
public:
    static const char* const kDomain; // "ZV_MAILER"

    MailError() = default;
    MailError(const std::string& domain, int64_t code, std::optional<pf::Value::Dictionary> userInfo);
    // The domain, code and user information of any error.
    static MailError mailErrorFromError(const ZVError& error);
    // A relay error of that code and user information.
    static MailError relayError(int64_t code, std::optional<pf::Value::Dictionary> userInfo);

    // The relay's text for the code (the file manager's table); another
    // domain's error describes itself.
    std::u16string localizedDescription() const;
};

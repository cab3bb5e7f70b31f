#include "apps/mail/relay/MailError.h"

#include "apps/mail/relay/MailText.h"

#include <utility>

const char* const MailError::kDomain = "ZV_MAILER";

namespace {

std::u16string mailText(const std::u16string& english)
{
    return mail_text::localized(english);
}

std::u16string replacePlaceholder(std::u16string format, const std::u16string& value)
{
    const size_t at = format.find(u"%@");
    if (at != std::u16string::npos)
        format.replace(at, 2, value);
    return format;
}

// What the platform says of an error that has no text of its own.
std::u16string genericDescription(const ZVError& e)
{
    return mail_text::utf16("The operation couldn\xe2\x80\x99t be completed. (" + e.domain + " error " +
                                        std::to_string(e.code) + ".)");
}

} // namespace

MailError::MailError(const std::string& d, int64_t c, std::optional<pf::Value::Dictionary> info)
{
    domain = d;
    code = c;
    userInfo = std::move(info);
}

MailError MailError::mailErrorFromError(const ZVError& error)
{
    return MailError(error.domain, error.code, error.userInfo);
}

MailError MailError::relayError(int64_t c, std::optional<pf::Value::Dictionary> info)
{
    return MailError(kDomain, c, std::move(info));
}

std::u16string MailError::localizedDescription() const
{
    if (domain != kDomain)
    {
        if (userInfo)
        {
            auto it = userInfo->find(kLocalizedDescriptionKey);
            if (it != userInfo->end() && it->second.kind() == pf::Value::Kind::String)
                return it->second.string();
        }
        return genericDescription(*this);
    }
    switch (code)
    {
    case 1:
        return mailText(u"An unknown error occurred while trying to send an email attachment.");
    case 2:
        return mailText(u"Unable to send email because the mail server is temporarily unavailable.  Please try "
                        u"again later.");
    case 3:
        return mailText(u"Internet connection is unavailable. Please connect your device to Wi-Fi or carrier data "
                        u"network.");
    case 4:
        return mailText(u"Could not send email because the From address is invalid.");
    case 5:
        return mailText(u"Could not send email because one of the addresses provided is not valid.");
    case 6: {
        if (userInfo)
        {
            auto it = userInfo->find(u"Rejected Recipients");
            if (it != userInfo->end())
            {
                std::u16string names;
                for (const auto& entry : it->second.dictionary())
                {
                    if (!names.empty())
                        names += u", ";
                    names += entry.first;
                }
                return replacePlaceholder(mailText(u"Message could not be sent to the following recipients: %@."),
                                          names);
            }
        }
        return mailText(u"Message could not be sent to any recipients.");
    }
    default:
        break;
    }
    if (!userInfo)
        return genericDescription(*this);
    auto it = userInfo->find(u"ctext");
    return it == userInfo->end() ? std::u16string() : it->second.string();
}

/*
 * Checks the text a mail error shows: a table sends relay codes with different user info through
 * relayError, and a second test checks that errors of other domains keep their own domain, code
 * and description.
 */
#include "apps/mail/relay/MailError.h"
#include "apps/mail/relay/MailText.h"

#include <gtest/gtest.h>

namespace {

// An empty list gives a dictionary that is present but empty, which differs from std::nullopt in
// the table below.
pf::Value::Dictionary info(std::initializer_list<std::pair<const std::u16string, pf::Value>> entries)
{
    return pf::Value::Dictionary(entries);
}

} // namespace

TEST(MailErrorTest, DescriptionsByCode)
{
    struct Case
    {
        int64_t code;
        std::optional<pf::Value::Dictionary> userInfo;
        const char* description;
    };
    // The addresses are the keys; the message joins the keys and shows nothing of the values 1 and
    // 2.
    const pf::Value rejected(pf::Value::Dictionary{{u"a@x.org", pf::Value(1)}, {u"b@y.org", pf::Value(2)}});
    // Code 6 appears with and without the recipients entry, and "ctext" must show for code 7 but
    // not for code 4. Code 9 has no text of its own and falls back to domain and number. The
    // escaped bytes are a UTF-8 typographic apostrophe; the hex escape ends at the "t" because
    // that is no hex digit.
    const Case cases[] = {
        {1, std::nullopt, "An unknown error occurred while trying to send an email attachment."},
        {2, std::nullopt,
         "Unable to send email because the mail server is temporarily unavailable.  Please try again later."},
        {3, std::nullopt,
         "Internet connection is unavailable. Please connect your device to Wi-Fi or carrier data network."},
        {4, info({{u"ctext", pf::Value(u"ignored")}}), "Could not send email because the From address is invalid."},
        {5, std::nullopt, "Could not send email because one of the addresses provided is not valid."},
        {6, info({{u"Rejected Recipients", rejected}}),
         "Message could not be sent to the following recipients: a@x.org, b@y.org."},
        {6, info({}), "Message could not be sent to any recipients."},
        {7, info({{u"ctext", pf::Value(u"Relay says no")}}), "Relay says no"},
        {0, info({}), ""},
        {9, std::nullopt, "The operation couldn\xe2\x80\x99t be completed. (ZV_MAILER error 9.)"},
    };
    for (const Case& c : cases)
    {
        const MailError e = MailError::relayError(c.code, c.userInfo);
        EXPECT_EQ("ZV_MAILER", e.domain);
        EXPECT_EQ(c.description, mail_text::utf8(e.localizedDescription())) << c.code;
    }
}

TEST(MailErrorTest, OtherDomainsDescribeThemselves)
{
    ZVError other = ZVError::errorWithDomain("PfURLErrorDomain", -1004, std::u16string(u"Could not connect"),
                                             std::nullopt);
    const MailError e = MailError::mailErrorFromError(other);
    EXPECT_EQ("PfURLErrorDomain", e.domain);
    EXPECT_EQ(-1004, e.code);
    EXPECT_EQ(u"Could not connect", e.localizedDescription());
    // The relay's table applies to its own domain only.
    const MailError three = MailError::mailErrorFromError(ZVError{"Other", 3, std::nullopt});
    // In the relay's domain code 3 means a missing Internet connection; under "Other", without
    // user info, it must give the general sentence.
    EXPECT_EQ("The operation couldn\xe2\x80\x99t be completed. (Other error 3.)",
              mail_text::utf8(three.localizedDescription()));
}

#pragma once
// A progress dialog for the tests of the screens' progress objects: it
// records the values and the status texts shown on it, each checked to
// come on the main thread.
#include "apps/shell/navigation/ProgressAlertController.h"
#include "platform/runtime/PfRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class RecordingProgressDialog : public pf::Object, public ProgressDialogProtocol
{
public:
    std::vector<double> values;
    std::vector<std::u16string> messages;
    bool isShowing() const override { return true; }
    void setIsIndeterminate(bool) override {}
    bool isIndeterminate() const override { return false; }
    void setStatusMessage(const std::u16string& m) override
    {
        EXPECT_TRUE(pf::RunLoop::isMainThread());
        messages.push_back(m);
    }
    std::u16string statusMessage() override { return messages.empty() ? u"" : messages.back(); }
    void setPercentComplete(double v) override
    {
        EXPECT_TRUE(pf::RunLoop::isMainThread());
        values.push_back(v);
    }
    double percentComplete() override { return values.empty() ? 0 : values.back(); }
    void setCancelDelegate(const pf::Ref<pf::Object>&) override {}
    pf::Ref<pf::Object> cancelDelegate() const override { return nullptr; }
    void setCancelSelector(ProgressCancelSelector) override {}
    const ProgressCancelSelector& cancelSelector() const override { return m_selector; }
    void dismiss() override {}
    void show() override {}

private:
    ProgressCancelSelector m_selector;
};

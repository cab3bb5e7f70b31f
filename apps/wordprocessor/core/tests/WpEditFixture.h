#pragma once
// A document bound to a controller and a laid-out word view, the way the
// screen binds one, for the controller and clipboard tests; the test holds
// the work-thread lock throughout.
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/testsupport/LayoutWordView.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/runtime/PfThread.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace wp_edit_fixture {

// A word-processor document around a model made by the tests.
class HeldDocument : public ORX::SC_App::ScribentDocument
{
public:
    explicit HeldDocument(std::unique_ptr<ORX::SCEngine::Scribent_DOM> dom) { m_dom = std::move(dom); }
};

class WpEdit : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        setenv("ZELVANE_HOME", zvtest::makeTempDir("zv-wpedit-home").c_str(), 1);
    }

    void open(const zvwp::DocumentBuilder& builder)
    {
        close();
        doc.reset(new HeldDocument(builder.Build()));
        controller.reset(new ORX::SC_App::ScribentController());
        controller->SetWorkThreadLock(&lock);
        held.reset(new ORX::SC_App::ScribentWorkLock(lock));
        view.reset(new ORX::SC_App::LayoutWordView(*controller, dom()));
        controller->SetContainer(view.get());
        controller->SetDocument(doc.get());
        view->UpdateDrawState();
        view->takeMessages();
    }
    void open(const std::string& paragraphText) { open(zvwp::DocumentBuilder().Paragraph(paragraphText)); }

    void close()
    {
        if (controller)
            controller->Reset();
        view.reset();
        controller.reset();
        held.reset();
        doc.reset();
    }
    void TearDown() override
    {
        if (doc)
        {
            EXPECT_EQ("", zvwp::CheckInvariants(dom()));
        }
        close();
    }

    ORX::SCEngine::Scribent_DOM& dom() { return *doc->GetDom(); }
    std::string text() { return zvwp::StoryText(dom().MainTextStory()); }
    std::string runs() { return zvwp::DescribeRuns(dom()); }
    // Selects as the user does: the view selects, then brings its state up
    // to date.
    void select(uint32_t anchor, uint32_t cursor)
    {
        view->setSelectedRange(ORX::SCEngine::SC_CursorRange(anchor, cursor));
        view->updateUIState();
    }
    ORX::SCEngine::SC_CursorRange selection() { return view->SelectedRange(); }

    pf::RecursiveLock lock;
    std::unique_ptr<HeldDocument> doc;
    std::unique_ptr<ORX::SC_App::ScribentController> controller;
    std::unique_ptr<ORX::SC_App::ScribentWorkLock> held;
    std::unique_ptr<ORX::SC_App::LayoutWordView> view;
};

} // namespace wp_edit_fixture

/*
 * Checks where exceptions go when a handler called by the event loop throws. They end up in the
 * application's OnException if one is set, otherwise in an error box, while a silent abort reaches
 * neither. Calls made directly from code are not guarded and throw to their caller. The fixture
 * records both outlets, so a test can also show that one of them stayed unused.
 */
#include "platform/ui/Guard.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

#include "platform/ui/Application.h"
#include "platform/ui/ApplicationEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageAnswerer.h"
#include "platform/ui/Timer.h"

namespace {

using ui::TModalResult;

// A form with an application events component that records what reaches it.
class GuardTest : public testing::Test {
  protected:
    GuardTest() : form("GuardForm"), events(&form, "ApplicationEvents1") {
        events.OnException = [this](const std::exception& e) { logged.push_back(e.what()); };
    }

    // Runs `handler` from a timer through the event loop.
    void FireTimer(std::function<void()> handler) {
        // The handler captures locals by reference, so the wait for its run has to end before this
        // function returns.
        ui::TTimer timer(&form, "timer", 10, false);
        int runs = 0;
        timer.OnTimer = [&] {
            // The timer is stopped and the run counted before the handler is called, because a
            // throwing handler would skip anything placed after it. Otherwise the timer would fire
            // again and the wait would not end.
            timer.SetEnabled(false);
            ++runs;
            handler();
        };
        timer.SetEnabled(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 2000));
    }

    // Declared first, so the boxes are being answered before the form exists and until after it is
    // destroyed.
    ui::MessageAnswerer boxes;
    ui::TForm form;
    ui::TApplicationEvents events;
    std::vector<std::string> logged;
};

TEST_F(GuardTest, AnExceptionInATimerHandlerReachesTheApplicationHandler) {
    FireTimer([] { throw std::runtime_error("falha no passo"); });
    EXPECT_EQ(logged, (std::vector<std::string>{"falha no passo"}));
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(GuardTest, TheSilentAbortLeavesNoTrace) {
    FireTimer([] { ui::Abort(); });
    EXPECT_TRUE(logged.empty());
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(GuardTest, AnExceptionOfAnyTypeIsHandled) {
    // An int is no std::exception and carries no text, so a fixed message stands in for it.
    FireTimer([] { throw 42; });
    EXPECT_EQ(logged, (std::vector<std::string>{"Unknown exception"}));
}

TEST_F(GuardTest, WithoutAnApplicationHandlerTheErrorIsShownInABox) {
    events.OnException = nullptr;
    ui::Application().SetTitle("Quorvane");
    FireTimer([] { throw std::runtime_error("arquivo em uso"); });
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, "arquivo em uso");
    EXPECT_EQ(boxes.Requests()[0].caption, "Quorvane");
    EXPECT_EQ(boxes.Requests()[0].icon, ui::TMsgIcon::Error);
}

TEST_F(GuardTest, AUserClickIsGuardedButClickFromCodeRaisesToTheCaller) {
    ui::TButton button(&form, "BitBtn2", "Atualizar");
    button.OnClick = [] { throw std::runtime_error("clicado"); };
    form.Show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(logged, (std::vector<std::string>{"clicado"}));
    // The same handler throws to the caller here, and the log keeps its single entry from the
    // mouse click.
    EXPECT_THROW(button.Click(), std::runtime_error);
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(GuardTest, AFailingCloseHandlerKeepsTheFormOpen) {
    form.Show();
    form.OnClose = [](ui::TCloseAction&) { throw std::runtime_error("nao fecha"); };
    // The failing handler cancels the close, and the exception is logged instead of leaving
    // close().
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(logged, (std::vector<std::string>{"nao fecha"}));
    form.OnClose = nullptr;
    form.close();
    EXPECT_FALSE(form.isVisible());
}

TEST(OneShotTimer, TheHandlerThatDisablesItselfRunsOncePerEnabling) {
    ui::TTimer timer(nullptr, "timerinicio", 5, false);
    int runs = 0;
    timer.OnTimer = [&] {
        timer.SetEnabled(false);
        ++runs;
    };
    // Ten times the interval passes without a run, since the timer was created disabled.
    QTest::qWait(50);
    EXPECT_EQ(runs, 0);
    timer.SetEnabled(true);
    QTest::qWait(100);
    // The wait spans twenty intervals of 5 ms, so a timer still running after its first shot would
    // count more than one.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(timer.Enabled());
    timer.SetEnabled(true);
    QTest::qWait(100);
    EXPECT_EQ(runs, 2);
}

TEST(MessageSeam, AnswersInOrderThenWithTheDefaultButton) {
    ui::MessageAnswerer boxes;
    // Only one answer is queued for two questions, so the second falls back to the default button,
    // No.
    boxes.Queue(TModalResult::Yes);
    const auto ask = [] {
        return ui::MessageBox("Cancelar?", "Resposta Requerida", ui::TMsgButtons::YesNo,
                              ui::TMsgIcon::Question, TModalResult::No);
    };
    EXPECT_EQ(ask(), TModalResult::Yes);
    EXPECT_EQ(ask(), TModalResult::No);
    ui::Application().SetTitle("Quorvane");
    ui::ShowMessage(std::string("Abortado."));
    // Two questions and one ShowMessage make three requests; the last was given no caption and
    // takes the application title.
    ASSERT_EQ(boxes.Requests().size(), 3u);
    EXPECT_EQ(boxes.Requests()[0].caption, "Resposta Requerida");
    EXPECT_EQ(boxes.Requests()[2].caption, "Quorvane");
    EXPECT_EQ(boxes.Texts().last(), "Abortado.");
}

}  // namespace

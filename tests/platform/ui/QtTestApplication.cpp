// Linked into every test of windows: one QApplication for the whole test
// program, offscreen unless the environment chose another platform. A box
// that no test expected fails the test instead of waiting for a click that
// never comes; tests that expect boxes install a ui::MessageAnswerer.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

namespace {

class QtTestApplication : public testing::Environment {
  public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        // The application took the user's formats; tests expect the times of
        // the C locale unless they choose another (testsupport::TimeLocale).
        std::setlocale(LC_TIME, "C");
        ui::SetMessageHandler([](const ui::TMessageRequest& request) {
            ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
            return request.defaultButton;
        });
    }
    void TearDown() override {
        ui::Application().DestroyForms();
        ui::SetMessageHandler(nullptr);
        app_.reset();
    }

  private:
    int argc_ = 1;
    char name_[8] = "qvtests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new QtTestApplication);

}  // namespace

// main() of every test program of forms: an offscreen widget application and the checks that
// every scripted answer was used and no dialog went unanswered.
#include "tests/support/testsupport_ui.h"
#include "core/formkit/refusedkeys.h"
#include <QApplication>
#include <gtest/gtest.h>

namespace {
class ScriptListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { TestSupport::resetScripts(); }
};
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    TestSupport::installDialogScripts();
    RefusedKeys::install();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScriptListener);
    return RUN_ALL_TESTS();
}

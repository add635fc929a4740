// main() of test programs that paint without widgets (report engine): a GUI application and the checks that
// every scripted answer was used and no dialog went unanswered.
#include "tests/support/testsupport.h"
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {
class ScriptListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { TestSupport::resetScripts(); }
};
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScriptListener);
    return RUN_ALL_TESTS();
}

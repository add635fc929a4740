// main() of every test program without forms: a core application and the checks that
// every scripted answer was used and no dialog went unanswered.
#include "tests/support/testsupport.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {
class ScriptListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { TestSupport::resetScripts(); }
};
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScriptListener);
    return RUN_ALL_TESTS();
}

// The whole-document discount dialog, opened as its callers open it and driven by keys.
#include "backoffice/sales/p_bdzk.h"
#include "core/formkit/modal.h"
#include "tests/support/testsupport_ui.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using TestSupport::answerNextDialogOf;
using TestSupport::shownTexts;

namespace {
// The dialog on screen and active, as a modal run leaves it (its F5 is a window shortcut).
void onScreen(QDialog *d)
{
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
}

enum class Confirm { Enter, F5, Button };

struct Outcome {
    int result = QDialog::Rejected;
    Currency rate;
    QString text;
};

// Opens the dialog through Modal::exec, replaces the box's text by typing `typed`
// and confirms it the given way.
Outcome run(const QString &typed, Confirm how)
{
    TF_bdzk d;
    answerNextDialogOf<TF_bdzk>([&](TF_bdzk *f) {
        onScreen(f);
        QTest::keyClick(f->AdvEdit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f->AdvEdit1, Qt::Key_Delete);
        QTest::keyClicks(f->AdvEdit1, typed);
        switch (how) {
        case Confirm::Enter: QTest::keyClick(f->AdvEdit1, Qt::Key_Return); break;
        case Confirm::F5: QTest::keyClick(f->AdvEdit1, Qt::Key_F5); break;
        case Confirm::Button: QTest::mouseClick(f->Button1, Qt::LeftButton); break;
        }
        return f->result();
    });
    Outcome o;
    o.result = Modal::exec(&d);
    o.rate = d.Rate();
    o.text = d.AdvEdit1->text();
    return o;
}
}

TEST(DiscountDialog, StartsAtFullPriceAndEscCancels)
{
    TF_bdzk d;
    EXPECT_EQ(d.AdvEdit1->text(), QStringLiteral("1.000"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("设置本单折扣"));
    answerNextDialogOf<TF_bdzk>([](TF_bdzk *f) {
        onScreen(f);
        QTest::keyClicks(f->AdvEdit1, QStringLiteral("0.5"));
        QTest::keyClick(f->AdvEdit1, Qt::Key_Escape);
        return f->result();
    });
    EXPECT_EQ(Modal::exec(&d), QDialog::Rejected);
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST(DiscountDialog, RatesOutsideZeroToOneAreRefusedWithEveryWayOfConfirming)
{
    struct Case {
        const char *typed;
        Confirm how;
        bool accepted;
        const char *rate;      // what the caller reads
        const char *message;   // shown on confirming, or empty
    };
    const Case cases[] = {
        {"0.9", Confirm::Enter, true, "0.9", ""},
        {"0.9", Confirm::F5, true, "0.9", ""},
        {"1", Confirm::Button, true, "1", ""},
        {"0", Confirm::Enter, true, "0", ""},
        {"", Confirm::Enter, true, "1", ""},          // empty is full price, never empty text
        {"0.125", Confirm::F5, true, "0.125", ""},
        {"1.2", Confirm::Enter, false, "1", "折扣率不能大于1！"},
        {"1.2", Confirm::F5, false, "1", "折扣率不能大于1！"},
        {"1.2", Confirm::Button, false, "1", "折扣率不能大于1！"},
        {"-0.1", Confirm::Enter, false, "0", "折扣率不能小于0！"},
        {"-", Confirm::F5, false, "1", "请输入正确的折扣率！"},
    };
    for (const Case &c : cases) {
        TestSupport::resetScripts();
        SCOPED_TRACE(std::string(c.typed) + " confirmed " + std::to_string(int(c.how)));
        const Outcome o = run(QString::fromUtf8(c.typed), c.how);
        EXPECT_EQ(o.result == QDialog::Accepted, c.accepted);
        EXPECT_EQ(o.rate, *Currency::parse(QString::fromUtf8(c.rate)));
        const QStringList expected = *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
        EXPECT_EQ(shownTexts(), expected);
        if (!c.accepted) EXPECT_EQ(o.text, QString::fromUtf8(c.typed)); // the typed rate stays for mending
    }
}

TEST(DiscountDialog, EachKeyOverATooHighRateRepeatsTheMessageAndStillApplies)
{
    TF_bdzk d;
    answerNextDialogOf<TF_bdzk>([](TF_bdzk *f) {
        onScreen(f);
        QTest::keyClick(f->AdvEdit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f->AdvEdit1, QStringLiteral("1.5"));
        EXPECT_TRUE(shownTexts().isEmpty());
        QTest::keyClick(f->AdvEdit1, Qt::Key_Backspace); // over 1.5: the message, then "1."
        QTest::keyClick(f->AdvEdit1, Qt::Key_0);
        EXPECT_EQ(f->AdvEdit1->text(), QStringLiteral("1.0"));
        EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("折扣率不能大于1！")});
        QTest::keyClick(f->AdvEdit1, Qt::Key_Return);
        return f->result();
    });
    EXPECT_EQ(Modal::exec(&d), QDialog::Accepted);
    EXPECT_EQ(d.Rate(), Currency(1));
}

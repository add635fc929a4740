// The document-kit protocol end to end through the test document form: pick, hold,
// open the held document taking part of it, post that part, and the rest stays held.
#include "backoffice/documents/p_hint.h"
#include "backoffice/documents/p_opentempsheet.h"
#include "backoffice/documents/p_opentempsp.h"
#include "backoffice/documents/p_selectspck.h"
#include "backoffice/documents/p_sl.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "tests/support/postingfixture.h"
#include "tests/backoffice/documents/testdocumentform.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {
class DocumentFormTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        PostingFixture::ensureSchema();
        Globals::CurrentUserName = QStringLiteral("admin");
        PostingFixture::addGoods({QStringLiteral("00001"), QStringLiteral("可乐")});
        PostingFixture::addCustomer(QStringLiteral("K1"), QStringLiteral("李四"));
        DMx::ExeSQL(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB) values ('主仓库', '00001', 100, 2)"));
        DMx::ExeSQL(QStringLiteral("update PartBasic set P_RetailPrice = 5, P_StopUse = 0, P_NameShort = ''"));
    }
    static void answerHint(bool hold)
    {
        TestSupport::answerNextDialogOf<TF_Hint>([hold](TF_Hint *h) {
            (hold ? h->RadioButton1 : h->RadioButton2)->setChecked(true);
            QTest::keyClick(h, Qt::Key_F5);
            return h->result();
        });
    }
};
}

// On the focused OK button, Up chooses holding and Down posting, unless posting is not
// allowed; the focus stays on OK.
TEST_F(DocumentFormTest, HintChoiceByUpAndDownOnItsButtons)
{
    for (const bool canPost : {true, false}) {
        TF_Hint::Setup s;
        s.canPost = canPost;
        TF_Hint h(s);
        h.show();
        QApplication::setActiveWindow(&h);
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(h.Button1));
        QTest::keyClick(h.Button1, Qt::Key_Up);
        EXPECT_EQ(h.choice(), TF_Hint::Choice::Hold);
        QTest::keyClick(h.Button1, Qt::Key_Down);
        EXPECT_EQ(h.choice(), canPost ? TF_Hint::Choice::Post : TF_Hint::Choice::Hold) << canPost;
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(h.Button1));
    }
}

TEST_F(DocumentFormTest, PickHoldOpenPartAndPost)
{
    TestDocumentForm f(TestDocumentForm::Kind::Sale);
    f.partnerId = QStringLiteral("K1");
    f.partnerName = QStringLiteral("李四");
    f.show();
    TestSupport::answerNextDialogOf<TF_SelectSPck>([](TF_SelectSPck *p) {
        TestSupport::answerNextDialogOf<TF_sl>([](TF_sl *d) {
            d->AdvEdit3->setText(QStringLiteral("10"));
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        p->AdvEdit1->setText(QStringLiteral("可乐"));
        QTest::keyClick(p->AdvEdit1, Qt::Key_Return);
        QTest::keyClick(p, Qt::Key_F5);
        return p->result();
    });
    QTest::keyClick(&f, Qt::Key_F3);
    ASSERT_EQ(f.lines->rowCount(), 1) << TestSupport::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(f.lines->totals().amount, Currency(50));

    answerHint(true);
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(f.lines->rowCount(), 0);
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select id from TempSheet limit 1"));
    const QString heldId = q.Fields(0).AsString();
    ASSERT_TRUE(heldId.startsWith(QStringLiteral("T-")));

    // open it through "打开单据", taking 4 of the 10
    TestSupport::answerNextDialogOf<TF_OpenTempSheet>([heldId](TF_OpenTempSheet *s) {
        EXPECT_TRUE(s->currentGrid()->locate(QStringLiteral("id"), heldId));
        TestSupport::answerNextDialogOf<TF_OpenTempSP>([](TF_OpenTempSP *d) {
            d->DBGridEh7->item(0, TF_OpenTempSP::Quantity)->setText(QStringLiteral("4"));
            QCoreApplication::processEvents();
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        QTest::keyClick(s, Qt::Key_F3);
        return s->result();
    });
    QTest::keyClick(&f, Qt::Key_F6);
    ASSERT_EQ(f.heldId, heldId);
    EXPECT_EQ(f.lines->line(0).sl, Currency(4));
    answerHint(false);
    QTest::keyClick(&f, Qt::Key_F5);
    ASSERT_FALSE(f.lastPosted.isEmpty());
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("00001"), QStringLiteral("主仓库")), Currency(96));
    // the held sale stays open with the 6 not taken
    DMx::OpenSQL(q, QStringLiteral("select sl, SaveZT from TempSheet where id = :v0"), {heldId});
    EXPECT_EQ(q.Fields(0).AsCurrency(), Currency(6));
    EXPECT_EQ(q.Fields(1).AsInteger(), 0);
}

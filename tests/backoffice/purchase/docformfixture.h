#pragma once
// A document-form test: the posting schema, one goods item in pieces and cartons of
// 12 (barcodes 6901 and 6902), a default supplier, a handler and a payment method,
// and the form docked in its tab the way the main window opens it.
#include "backoffice/documents/docformbase.h"
#include "core/lines/doclinesmodel.h"
#include "backoffice/documents/p_hint.h"
#include "backoffice/documents/p_sl.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

class DocFormTest : public PostingFixture::BooksChecked<TestSupport::DbTest> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        PostingFixture::ensureSchema();
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::CurrentUserId = QStringLiteral("01");
        Globals::UserWareList = {QStringLiteral("主仓库"), QStringLiteral("二号仓")};
        PostingFixture::Goods g{QStringLiteral("00001"), QStringLiteral("可乐")};
        g.auxUnit = QStringLiteral("箱");
        g.unitConnec = 12;
        PostingFixture::addGoods(g);
        PostingFixture::addGoods({QStringLiteral("00002"), QStringLiteral("雪碧")});
        exec("update PartBasic set P_Tm='6901', P_Tm1='6902', Lately_PurchasePrice=10, P_StopUse=0 where P_ID='00001'");
        exec("update PartBasic set P_Tm='6903', Lately_PurchasePrice=4, P_StopUse=0 where P_ID='00002'");
        PostingFixture::addSupplier(QStringLiteral("S1"), QStringLiteral("恒信商行"));
        exec("update ProvideBasic set mr=1 where Provide_id='S1'");
        PostingFixture::addSettlement(QStringLiteral("现金"), Currency());
        exec("insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) values ('001', '张三', 0)");
        pages = std::make_unique<QTabWidget>();
        pages->addTab(new QWidget, QStringLiteral("首页"));
        host = std::make_unique<FormHost>(pages.get());
    }
    void TearDown() override
    {
        host.reset();
        pages.reset();
        BooksChecked::TearDown();
    }
    static void exec(const char *sql, const QVariantList &params = {}) { DMx::ExeSQL(QString::fromUtf8(sql), params); }
    static Currency scalar(const char *sql) { return PostingFixture::scalar(QString::fromUtf8(sql)); }

    // Opens form class `cls` under `name` in its tab; handler and payment chosen.
    template <typename F> F *open(const QString &name, const QString &cls)
    {
        auto *f = qobject_cast<F *>(host->OpenInTab(name, [cls] { return FunctionRegistry::create(cls); }));
        pages->show();
        f->AdvComboBox1->setCurrentText(QStringLiteral("主仓库"));
        f->AdvComboBox2->setCurrentText(QStringLiteral("张三"));
        f->AdvComboBox3->setCurrentText(QStringLiteral("现金"));
        return f;
    }
    // The main window hands the keys of a docked form to its key handler.
    static void press(TDocFormBase *f, int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        f->FormKeyDown(&e);
    }
    static void scan(TDocFormBase *f, const QString &code)
    {
        press(f, Qt::Key_F2);
        QTest::keyClicks(f->AdvEdit16, code);
        QTest::keyClick(f->AdvEdit16, Qt::Key_Return);
    }
    // Answers the save prompt: hold or post.
    static void answerHint(bool hold, bool *postEnabled = nullptr)
    {
        TestSupport::answerNextDialogOf<TF_Hint>([hold, postEnabled](TF_Hint *h) {
            if (postEnabled) *postEnabled = h->RadioButton2->isEnabled();
            (hold ? h->RadioButton1 : h->RadioButton2)->setChecked(true);
            QTest::keyClick(h, Qt::Key_F5);
            return h->result();
        });
    }
    // Answers the line dialog with a price and a quantity (empty: unchanged).
    static void answerLine(const QString &price, const QString &quantity, bool *priceEnabled = nullptr)
    {
        TestSupport::answerNextDialogOf<TF_sl>([=](TF_sl *d) {
            if (priceEnabled) *priceEnabled = d->AdvEdit2->isEnabled();
            if (!price.isEmpty()) d->AdvEdit2->setText(price);
            if (!quantity.isEmpty()) d->AdvEdit3->setText(quantity);
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
    }
    // Types `text` into cell (row, field) of the lines grid.
    static void typeCell(TDocFormBase *f, int row, const QString &field, const QString &text)
    {
        auto *g = f->DBGridEh1;
        const QModelIndex src = g->model()->index(row, g->model()->columnOf(field));
        g->model()->setData(src, text, Qt::EditRole);
        QCoreApplication::processEvents();
    }
    // stock = Σ movements; supplier balance = Σ (due - paid - discount) of its heads
    void expectInvariants()
    {
        for (const char *goods : {"00001", "00002"})
            EXPECT_EQ(PostingFixture::stockOf(QString::fromLatin1(goods), QStringLiteral("主仓库")),
                      PostingFixture::movementSum(QString::fromLatin1(goods), QStringLiteral("主仓库")))
                << goods;
        EXPECT_EQ(scalar("select Provide_Money from ProvideBasic where Provide_id='S1'"),
                  scalar("select coalesce(sum(YF_je - SF_je - YH_je), 0) from PJ_RK where Provide_id='S1'"));
        EXPECT_EQ(PostingFixture::badLayers(), 0);
    }
    std::unique_ptr<QTabWidget> pages;
    std::unique_ptr<FormHost> host;
};

// The stock count, opening, alarm and expiry forms opened from the main window and
// worked by keys against a fresh account set: every dialog of the count sheet, the
// posting with its right and question, the close question, the opening entry with its
// shelf-life date, the alarm's held receipt taken over and posted by the receipt form,
// and the expiry list with its remembered day count.
#include "core/lines/doclinesmodel.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/documents/p_opentempsheet.h"
#include "backoffice/documents/p_opentempsp.h"
#include "backoffice/documents/p_hint.h"
#include "backoffice/documents/p_selectsp1.h"
#include "backoffice/main/unit1.h"
#include "backoffice/masterdata/p_yxq.h"
#include "backoffice/purchase/p_p_purchase.h"
#include "backoffice/stock/p_kc_bj.h"
#include "backoffice/stock/p_kc_bjdj.h"
#include "backoffice/stock/p_kc_bjsl.h"
#include "backoffice/stock/p_kc_yxq.h"
#include "backoffice/stock/p_kcpd.h"
#include "backoffice/stock/p_kcpd_in.h"
#include "backoffice/stock/p_kcpd_kpdd.h"
#include "backoffice/stock/p_openpd.h"
#include "backoffice/stock/p_partbegin.h"
#include "backoffice/stock/p_partbeginadd.h"
#include "backoffice/stock/p_pdnew.h"
#include "core/base/globals.h"
#include "core/base/settingsfiles.h"
#include "core/admin/rights.h"
#include "core/formkit/kvform.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "core/posting/documentposting.h"
#include "tests/support/adminfixture.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/sheetfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

using namespace AdminFixture;
using TestSupport::answerNextDialog;
using TestSupport::answerNextDialogOf;
using TestSupport::answerNextQuestion;
using TestSupport::wasShown;

namespace {
const QString W1 = QStringLiteral("主仓库");

class StockCountFormsTest : public PostingFixture::BooksChecked<AdminTest> {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        PostingFixture::ensureSchema();
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::UserWareList = {W1, QStringLiteral("二号库")};
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
        PostingFixture::addSettlement(QStringLiteral("现金"), Currency());
        PostingFixture::addSupplier(QStringLiteral("S1"), QStringLiteral("恒信商行"));
        PostingFixture::Goods a{QStringLiteral("A1"), QStringLiteral("可乐"), PostingFixture::Average};
        a.auxUnit = QStringLiteral("箱");
        a.unitConnec = 12;
        PostingFixture::addGoods(a);
        PostingFixture::addGoods({QStringLiteral("F1"), QStringLiteral("牛奶"), PostingFixture::Fifo});
        exec(QStringLiteral("update PartBasic set P_Tm = P_ID || '-tm', P_StopUse = 0, Kc_SP = 0, Lately_PurchasePrice = 3"));
        exec(QStringLiteral("insert into WareBasic (id, W_Name) values ('1', '主仓库'), ('2', '二号库')"));
        exec(QStringLiteral("insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) values ('001', '张三', 0)"));
        SettingsFiles::sysSetup().WriteBool(QStringLiteral("F_Remind"), QStringLiteral("CheckBox1"), false);
        window = std::make_unique<TForm1>();
        ASSERT_TRUE(window->AfterLogin());
        window->resize(1366, 768);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        if (window) {
            answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
            window->close();
            window.reset();
        }
        BooksChecked::TearDown();
    }
    void receive(const QString &goods, int sl, int dj)
    {
        Posting::Document d;
        d.warehouse = W1;
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("恒信商行");
        d.lines = {{goods, Currency(sl), Currency(dj), Currency(1), false}};
        d.due = Currency(sl * dj);
        Posting::postPurchase(d);
    }
    static void key(QWidget *w, int k)
    {
        QWidget *f = QApplication::focusWidget();
        QTest::keyClick(f && f->window() == w->window() ? f : w, Qt::Key(k));
    }
    static void type(QWidget *w, const QString &text)
    {
        w->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(w)) e->selectAll();
        QTest::keyClicks(w, text);
        QTest::keyClick(w, Qt::Key_Return);
    }
    template <typename F> F *openTab(const char *function)
    {
        auto *f = qobject_cast<F *>(window->OpenFunction(QLatin1String(function)));
        if (f) QApplication::setActiveWindow(window.get());
        return f;
    }
    static Currency num(const QString &sql) { return Currency::fromVariant(value(sql)); }
    // F2, then the first or second entry of the drop-down menu by keys.
    static void newSheet(TF_KcPd *f, bool filled)
    {
        key(f, Qt::Key_F2);
        ASSERT_TRUE(f->NewMenu->isVisible());
        if (filled) QTest::keyClick(f->NewMenu, Qt::Key_Down);
        QTest::keyClick(f->NewMenu, Qt::Key_Return);
    }
    void answerEmptySheet(const QString &ware)
    {
        answerNextDialogOf<TF_kcpd_kpdd>([ware](TF_kcpd_kpdd *d) {
            d->AdvComboBox1->setCurrentText(ware);
            d->AdvComboBox1->setFocus();
            QTest::keyClick(d->AdvComboBox1, Qt::Key_Return);
            return d->result();
        });
    }
    // Types `text` into the 盘点数量 cell of `row` as a clerk does and confirms with
    // Enter: opened by a double click (Typing::DoubleClick, the old text selected), or
    // by typing straight onto the current cell (Typing::Over). F2 is the form's 新建.
    enum class Typing { DoubleClick, Over };
    void typeCounted(TF_KcPd *f, int row, Typing how, const QString &text)
    {
        // the main window takes the mouse again after a menu (the offscreen platform
        // keeps the closed menu's window as the focus window)
        window->windowHandle()->requestActivate();
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(window.get());
        TKvGrid *g = f->DBGridEh1;
        const QModelIndex i = g->proxy()->mapFromSource(g->model()->index(row, g->model()->columnOf(QStringLiteral("PD_SL"))));
        g->view()->setFocus();
        g->view()->setCurrentIndex(i);
        QString rest = text;
        if (how == Typing::DoubleClick) {
            QCoreApplication::processEvents();
            const QPoint at = g->view()->visualRect(i).center();
            QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, {}, at);
        } else {
            ASSERT_FALSE(text.isEmpty());
            QTest::keyClicks(g->view(), text.left(1)); // the first key opens the editor
            rest = text.mid(1);
        }
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, g->view()) << "the cell took no typing";
        if (how == Typing::DoubleClick) {
            if (auto *e = qobject_cast<QLineEdit *>(editor)) e->selectAll();
            if (text.isEmpty()) QTest::keyClick(editor, Qt::Key_Backspace);
        }
        QTest::keyClicks(editor, rest);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    std::unique_ptr<TForm1> window;
};
} // namespace

namespace {
// The field captions an import dialog shows beside its column choices.
QStringList fieldLabels(QDialog *d)
{
    QStringList out;
    auto *grid = d->findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
    if (!grid) return out;
    for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, 0)->text();
    return out;
}
}

TEST_F(StockCountFormsTest, CountBarcodeSavePostByKeys)
{
    receive(QStringLiteral("A1"), 10, 5);
    auto *f = openTab<TF_KcPd>("F_KcPd");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("库存盘点"));
    // nothing open: each command says so
    key(f, Qt::Key_F7);
    EXPECT_TRUE(wasShown(QStringLiteral("盘点仓库不能为空，请先新建盘点单！")));
    answerEmptySheet(W1);
    newSheet(f, false);
    EXPECT_EQ(f->Label2->text(), W1);
    EXPECT_TRUE(f->Label6->text().startsWith(QStringLiteral("PD")));
    EXPECT_EQ(f->AdvEdit12->text(), QStringLiteral("所有类型"));
    // two Enter presses: the stock is proposed, then the count taken
    type(f->AdvEdit2, QStringLiteral("nothing"));
    EXPECT_TRUE(wasShown(QStringLiteral("商品不存在，请重新输入！")));
    type(f->AdvEdit2, QStringLiteral("A1-tm"));
    EXPECT_EQ(f->AdvEdit3->value(), Currency(10));
    type(f->AdvEdit3, QStringLiteral("8"));
    type(f->AdvEdit2, QStringLiteral("A1-tm"));
    type(f->AdvEdit3, QStringLiteral("7")); // 覆盖: the last count
    ASSERT_EQ(f->DBGridEh1->rowCount(), 1);
    EXPECT_EQ(num(QStringLiteral("select PD_SL from StockPD")), Currency(7));
    f->RadioButton2->setChecked(true);
    type(f->AdvEdit2, QStringLiteral("A1-tm"));
    type(f->AdvEdit3, QStringLiteral("2")); // 累加
    EXPECT_EQ(num(QStringLiteral("select PD_SL from StockPD")), Currency(9));
    EXPECT_EQ(f->AdvEdit2->text(), QString());
    // the count typed into the grid; a negative one is refused
    typeCounted(f, 0, Typing::DoubleClick, QStringLiteral("-1"));
    EXPECT_TRUE(wasShown(QStringLiteral("盘点数量不能小于0！")));
    EXPECT_EQ(num(QStringLiteral("select PD_SL from StockPD")), Currency(9));
    typeCounted(f, 0, Typing::Over, QStringLiteral("6"));
    EXPECT_EQ(num(QStringLiteral("select PD_SL from StockPD")), Currency(6));
    EXPECT_EQ(f->DBGridEh1->columnSum(f->DBGridEh1->model()->columnOf(QStringLiteral("yk_je"))), Currency(-20));
    // posting needs a handler, then the question
    key(f, Qt::Key_F7);
    EXPECT_TRUE(wasShown(QStringLiteral("请选择经办人！")));
    f->AdvComboBox2->setCurrentText(QStringLiteral("张三"));
    answerNextQuestion(Msg::No, QStringLiteral("是否确认要修正库存?"));
    key(f, Qt::Key_F7);
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("A1"), W1), Currency(10));
    answerNextQuestion(Msg::Yes, QStringLiteral("是否确认要修正库存?"));
    key(f, Qt::Key_F7);
    EXPECT_TRUE(wasShown(QStringLiteral("修正库存完成！")));
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("A1"), W1), Currency(6));
    EXPECT_EQ(f->Label6->text(), QString());
    EXPECT_EQ(f->DBGridEh1->rowCount(), 0);
    // the history page lists the posted line
    f->PageControl1->setCurrentIndex(1);
    f->BitBtn1->click();
    EXPECT_EQ(f->DBGridEh2->rowCount(), 1);
}

// A value typed into 盘点数量 is written to that line, the cell opened by a double
// click or by typing onto it (an empty value is 0); the sums follow and the same
// line stays current. No other column takes typing.
TEST_F(StockCountFormsTest, CountTypedIntoTheGridIsWrittenToItsLine)
{
    receive(QStringLiteral("A1"), 10, 5);
    receive(QStringLiteral("F1"), 4, 2);
    auto *f = openTab<TF_KcPd>("F_KcPd");
    ASSERT_NE(f, nullptr);
    answerEmptySheet(W1);
    newSheet(f, false);
    type(f->AdvEdit2, QStringLiteral("A1-tm"));
    type(f->AdvEdit3, QStringLiteral("8"));
    type(f->AdvEdit2, QStringLiteral("F1-tm"));
    type(f->AdvEdit3, QStringLiteral("4"));
    ASSERT_EQ(f->DBGridEh1->rowCount(), 2);
    auto counted = [](const QString &goods) {
        return num(QStringLiteral("select PD_SL from StockPD where P_ID = '%1'").arg(goods));
    };
    const struct {
        Typing how;
        int row;
        const char *text;
        const char *goods;
        int expected;
    } cases[] = {{Typing::DoubleClick, 0, "10", "A1", 10},
                 {Typing::Over, 1, "3", "F1", 3},
                 {Typing::DoubleClick, 1, "", "F1", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        typeCounted(f, c.row, c.how, QString::fromLatin1(c.text));
        EXPECT_EQ(counted(QString::fromLatin1(c.goods)), Currency(c.expected));
        EXPECT_EQ(f->DBGridEh1->currentRow(), c.row);
        EXPECT_EQ(Currency::fromVariant(f->DBGridEh1->model()->value(c.row, QStringLiteral("PD_SL"))), Currency(c.expected));
    }
    // the footer sums follow the typed counts: 10 - 10 and 0 - 4 at 2.00
    EXPECT_EQ(f->DBGridEh1->columnSum(f->DBGridEh1->model()->columnOf(QStringLiteral("yk_je"))), Currency(-8));
    // the other columns take no typing
    TKvGrid *g = f->DBGridEh1;
    g->view()->setFocus();
    g->view()->setCurrentIndex(g->proxy()->mapFromSource(g->model()->index(0, g->model()->columnOf(QStringLiteral("Part_CB")))));
    QTest::keyClicks(g->view(), QStringLiteral("7"));
    EXPECT_EQ(QApplication::focusWidget(), g->view());
    EXPECT_EQ(num(QStringLiteral("select Part_CB from StockPD where P_ID = 'A1'")), Currency(5));
}

TEST_F(StockCountFormsTest, PostingNeedsItsRightAndClosingAsksToSave)
{
    receive(QStringLiteral("A1"), 10, 5);
    auto *f = openTab<TF_KcPd>("F_KcPd");
    answerEmptySheet(W1);
    newSheet(f, false);
    type(f->AdvEdit2, QStringLiteral("A1-tm"));
    type(f->AdvEdit3, QStringLiteral("4"));
    Globals::UserRights[Rights::Kc][4] = u'0';
    Globals::CurrentUserName = QStringLiteral("clerk");
    bool refused = false;
    answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) { refused = true; return int(QDialog::Accepted); });
    key(f, Qt::Key_F7);
    EXPECT_TRUE(refused);
    Globals::CurrentUserName = QStringLiteral("admin");
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("A1"), W1), Currency(10));
    // closing: Cancel keeps the form, Yes without a handler keeps it with the message
    answerNextQuestion(Msg::Cancel, QStringLiteral("有商品正在盘点是否保存数据?"));
    key(f, Qt::Key_Escape);
    ASSERT_NE(window->findChild<TF_KcPd *>(), nullptr);
    answerNextQuestion(Msg::Yes, QStringLiteral("有商品正在盘点是否保存数据?"));
    key(f, Qt::Key_Escape);
    EXPECT_TRUE(wasShown(QStringLiteral("请选择经办人！")));
    ASSERT_NE(window->findChild<TF_KcPd *>(), nullptr);
    // No drops the unsaved lines
    answerNextQuestion(Msg::No, QStringLiteral("有商品正在盘点是否保存数据?"));
    key(f, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("select count(*) from StockPD")), 0);
}

TEST_F(StockCountFormsTest, SheetsFromStockPickerWorkbookAndTheOpenDialog)
{
    receive(QStringLiteral("A1"), 10, 5);
    receive(QStringLiteral("F1"), 4, 2);
    auto *f = openTab<TF_KcPd>("F_KcPd");
    // 带商品盘点单: the stock rows with more than 5
    answerNextDialogOf<TF_PdNew>([](TF_PdNew *d) {
        EXPECT_FALSE(d->AdvEdit2->isEnabled());
        d->CheckBox1->setChecked(true);
        d->AdvComboBox3->setCurrentText(QStringLiteral(">"));
        d->AdvEdit2->setValue(Currency(5));
        QTest::keyClick(d->AdvComboBox1, Qt::Key_Return);
        QTest::keyClick(d->AdvEdit1, Qt::Key_Return);
        QTest::keyClick(d->Button1, Qt::Key_Return);
        return d->result();
    });
    newSheet(f, true);
    ASSERT_EQ(f->DBGridEh1->rowCount(), 1);
    // the filled sheet's lines take the keys: arrows and typed counts reach the grid
    EXPECT_EQ(QApplication::focusWidget(), f->DBGridEh1->view());
    EXPECT_TRUE(f->AdvEdit12->text().contains(QStringLiteral("库存数量>5.00")));
    // F5: the picker's chosen line joins the sheet
    const QString number = f->Label6->text();
    answerNextDialogOf<TF_SelectSP1>([&](TF_SelectSP1 *p) {
        EXPECT_EQ(p->windowTitle(), QStringLiteral("选择商品 当前仓库(主仓库)"));
        EXPECT_EQ(p->Tag, 4);
        WorkTables::stage(WorkTables::Side::Stock, number, QStringLiteral("admin"),
                          {QStringLiteral("F1"), Currency(2), Currency(3), Currency(1), {}, QStringLiteral("个"),
                           QStringLiteral("F1-tm"), {}, Currency(4)});
        p->SpeedButton7Click();
        return p->result();
    });
    key(f, Qt::Key_F5);
    ASSERT_EQ(f->DBGridEh1->rowCount(), 2);
    // F4: workbook lines into the open sheet, its warehouse fixed
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pd.xlsx"));
    SheetFixture::writeWorkbook(path, {{"商品编码", "数量"}, {"A1-tm", 1.0}, {"X9", 2.0}});
    answerNextDialogOf<TF_KcPd_in>([&](TF_KcPd_in *d) {
        EXPECT_FALSE(d->AdvComboBox1->isEnabled());
        EXPECT_EQ(fieldLabels(d), (QStringList{QStringLiteral("商品编码或条码："), QStringLiteral("盘点数量对应字段：")}));
        d->OpenFile(path);
        EXPECT_EQ(d->binding(0), 0);
        EXPECT_EQ(d->binding(1), 1);
        d->Button1Click();
        EXPECT_TRUE(d->log()->toPlainText().contains(QStringLiteral("没有该商品")));
        d->Button3Click();
        return d->result();
    });
    key(f, Qt::Key_F4);
    ASSERT_EQ(f->DBGridEh1->rowCount(), 3);
    // saved, then opened again with its handler
    f->AdvComboBox2->setCurrentText(QStringLiteral("张三"));
    key(f, Qt::Key_F6);
    EXPECT_EQ(f->Label6->text(), QString());
    answerNextDialogOf<TF_OpenPD>([&](TF_OpenPD *d) {
        EXPECT_EQ(d->DBGridEh1->rowCount(), 1);
        d->DBGridEh1->view()->setFocus();
        QTest::keyClick(d->DBGridEh1->view(), Qt::Key_Return);
        return d->result();
    });
    f->AdvComboBox2->setCurrentIndex(-1);
    key(f, Qt::Key_F3);
    EXPECT_EQ(f->Label6->text(), number);
    EXPECT_EQ(f->AdvComboBox2->currentText(), QStringLiteral("张三"));
    EXPECT_EQ(f->DBGridEh1->rowCount(), 3);
    // deleted from the open dialog
    answerNextDialogOf<TF_OpenPD>([&](TF_OpenPD *d) {
        answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该单据?"));
        QTest::keyClick(d, Qt::Key_F3);
        EXPECT_EQ(d->DBGridEh1->rowCount(), 0);
        return int(QDialog::Rejected);
    });
    key(f, Qt::Key_F3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from StockPD")), 0);
    key(f, Qt::Key_F8); // void: the header cleared
    EXPECT_EQ(f->Label6->text(), QString());
}

TEST_F(StockCountFormsTest, OpeningEntryByKeysWithTheShelfLifeDate)
{
    exec(QStringLiteral("update PartBasic set P_Useful_Life = 2 where P_ID = 'F1'"));
    bool worked = false;
    answerNextDialogOf<TKvFormDialog>([&](TKvFormDialog *d) {
        auto *f = qobject_cast<TF_PartBegin *>(d->form());
        EXPECT_EQ(f->windowTitle(), QStringLiteral("商品期初建账"));
        EXPECT_TRUE(f->DBGridEh1->locate(QStringLiteral("P_ID"), QStringLiteral("F1")));
        answerNextDialogOf<TF_PartBeginAdd>([](TF_PartBeginAdd *a) {
            type(a->AdvEdit1, QStringLiteral("2.5"));
            type(a->AdvEdit2, QStringLiteral("4"));
            EXPECT_EQ(a->AdvEdit3->value(), Currency(10));
            type(a->AdvEdit3, QStringLiteral("25")); // leaving the total sets the cost
            EXPECT_EQ(a->AdvEdit2->value(), Currency(10));
            answerNextDialogOf<TF_Yxq>([](TF_Yxq *y) {
                y->DateTimePicker1->setDate(QDate(2024, 2, 28));
                EXPECT_EQ(y->Label11->text(), QStringLiteral("2024-03-01"));
                return int(QDialog::Accepted);
            });
            QTest::keyClick(a->Button1, Qt::Key_Return);
            return a->result();
        });
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_EQ(Currency::fromVariant(f->DBGridEh1->currentValue(QStringLiteral("Part_SL"))), Currency::fromString(u"2.5"));
        // the workbook import names its fields as the opening entry does
        answerNextDialog([](QDialog *imp) {
            EXPECT_EQ(fieldLabels(imp), (QStringList{QStringLiteral("商品编码或条码："), QStringLiteral("期初数量对应字段："),
                                                     QStringLiteral("期初成本对应字段：")}));
            return int(QDialog::Rejected);
        });
        f->findChild<QAbstractButton *>(QStringLiteral("SpeedButton2"))->click();
        worked = true;
        return int(QDialog::Rejected);
    });
    window->OpenFunction(QStringLiteral("F_PartBegin"));
    EXPECT_TRUE(worked);
    EXPECT_EQ(value(QStringLiteral("select Useful_Life from StockChange where P_ID = 'F1'")).toString(), QStringLiteral("2024-03-01"));
    EXPECT_EQ(num(QStringLiteral("select Part_CB from Stock where P_ID = 'F1'")), Currency(10));
}

TEST_F(StockCountFormsTest, AlarmHeldReceiptIsTakenOverAndPosted)
{
    receive(QStringLiteral("A1"), 5, 4);
    exec(QStringLiteral("update PartBasic set P_StockDown = 20 where P_ID = 'A1'"));
    auto *f = openTab<TF_KC_BJ>("F_KC_BJ");
    ASSERT_EQ(f->DBGridEh1->rowCount(), 1);
    f->DBGridEh1->setCurrentRow(0);
    answerNextDialogOf<TF_KC_BJSL>([](TF_KC_BJSL *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("修改库存下限"));
        type(d->AdvEdit1, QStringLiteral("12"));
        return d->result();
    });
    key(f, Qt::Key_F4);
    EXPECT_EQ(num(QStringLiteral("select P_StockDown from PartBasic where P_ID = 'A1'")), Currency(12));
    // the held documents take the rows on screen: a search typed but not run and
    // stock received since the list was shown change nothing
    f->AdvEdit1->setFocus();
    QTest::keyClicks(f->AdvEdit1, QStringLiteral("X9"));
    receive(QStringLiteral("A1"), 3, 4);
    answerNextDialogOf<TF_KC_BJDJ>([](TF_KC_BJDJ *d) { return int(QDialog::Accepted); });
    key(f, Qt::Key_F5);
    EXPECT_TRUE(wasShown(QStringLiteral("保存的进货单号为：[RK")));
    EXPECT_EQ(num(QStringLiteral("select sl from TempSheet where zt = 2 and P_ID = 'A1'")), Currency(7));
    // the line is priced at the goods' latest purchase price, as the list read it
    EXPECT_EQ(num(QStringLiteral("select dj from TempSheet where zt = 2 and P_ID = 'A1'")), Currency(4));
    const QString held = value(QStringLiteral("select id from TempSheet where zt = 2")).toString();

    auto *r = openTab<TF_P_Purchase>("F_P_Purchase");
    ASSERT_NE(r, nullptr);
    answerNextDialogOf<TF_OpenTempSheet>([&](TF_OpenTempSheet *d) {
        EXPECT_TRUE(d->currentGrid()->locate(QStringLiteral("id"), held));
        answerNextDialogOf<TF_OpenTempSP>([](TF_OpenTempSP *sp) {
            QTest::keyClick(sp, Qt::Key_F5);
            return sp->result();
        });
        d->SpeedButton2Click();
        return d->result();
    });
    key(r, Qt::Key_F4);
    ASSERT_EQ(r->lines()->rowCount(), 1) << TestSupport::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(r->lines()->line(0).sl, Currency(7));
    r->AdvComboBox1->setCurrentText(W1);
    r->SelectPartner(QStringLiteral("S1"));
    r->AdvComboBox2->setCurrentText(QStringLiteral("张三"));
    r->AdvComboBox3->setCurrentText(QStringLiteral("现金"));
    answerNextDialogOf<TF_Hint>([](TF_Hint *h) {
        h->RadioButton2->setChecked(true);
        QTest::keyClick(h, Qt::Key_F5);
        return h->result();
    });
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    r->FormKeyDown(&f5);
    // 5 at first, 3 received after the list was shown, 7 bought
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("A1"), W1), Currency(15)) << TestSupport::shownTexts().join(u'|').toStdString();
}

TEST_F(StockCountFormsTest, ExpiryListRemembersItsDays)
{
    checkBooks = false; // batches with their expiry dates written into the journal by hand
    const QString soon = QDate::currentDate().addDays(5).toString(QStringLiteral("yyyy-MM-dd"));
    const QString past = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    exec(QStringLiteral("insert into StockChange (id, Zt, P_ID, Sl, Unit_SL, t_sl, Date_Time, W_Name, Useful_Life, Chain_ID)"
                        " values ('RK1', 2, 'A1', 3, 3, 3, '2024-01-01 10:00:00', '主仓库', :v0, ''),"
                        " ('QC1', 1, 'F1', 2, 2, 2, '2024-01-01 10:00:00', '主仓库', :v1, '')"),
         {soon, past});
    auto *f = openTab<TF_KC_Yxq>("F_KC_Yxq");
    EXPECT_EQ(f->grid()->rowCount(), 0); // nothing until asked
    f->AdvEdit1->setValue(7);
    QTest::keyClick(f->AdvEdit1, Qt::Key_Return);
    EXPECT_EQ(f->grid()->rowCount(), 1);
    f->RadioButton2->setChecked(true);
    ASSERT_EQ(f->grid()->rowCount(), 1);
    EXPECT_EQ(f->grid()->currentValue(QStringLiteral("id")).toString(), QStringLiteral("QC1"));
    EXPECT_EQ(SettingsFiles::sysSetup().ReadInteger(QStringLiteral("F_KC_Yxq"), QStringLiteral("AdvEdit1"), 0), 7);
}

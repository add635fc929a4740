// Keys of the forms as the main window opens them (docked in a tab, or in the
// dialog frame of a modal function): Return in any condition field runs the query
// once, as "查询" does, and never reaches a default button of the frame as well;
// Ctrl+End in a paged list reaches the last row of the whole list.
#include "backoffice/main/unit1.h"
#include "core/base/inifile.h"
#include "core/db/exesql.h"
#include "core/formkit/formkeys.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/queryform.h"
#include "tests/support/testsupport_ui.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QPushButton>
#include <QTest>

namespace {
class FormKeysTest : public TestSupport::AdminTest {
protected:
    // The main window after the login, on a 1366x768 screen, without the reminder window.
    bool start(TForm1 &w)
    {
        IniFile::inHome(QStringLiteral("SysSetup.ini")).WriteBool(QStringLiteral("F_Remind"), QStringLiteral("CheckBox1"), false);
        if (!w.AfterLogin()) return false;
        w.resize(1366, 738);
        w.show();
        QApplication::setActiveWindow(&w);
        return true;
    }
};

// Counts the loads of a form's result grids (each run of the query loads them anew).
class LoadCounter {
public:
    explicit LoadCounter(QWidget *form)
    {
        for (TKvGrid *g : form->findChildren<TKvGrid *>())
            if (g->objectName() != QLatin1String("DBGridEh9")) // the partner list loads while one types
                QObject::connect(g->model(), &QAbstractItemModel::modelReset, g, [this] { ++m_loads; });
    }
    int take() { return std::exchange(m_loads, 0); }
private:
    int m_loads = 0;
};

// The visible condition fields of a form, outside its grids.
QList<QWidget *> conditionFields(QWidget *form)
{
    QList<QWidget *> out;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (FormKeys::fieldOf(w) != w || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        bool inGrid = false;
        for (QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget())
            if (qobject_cast<TKvGrid *>(p) || qobject_cast<QAbstractItemView *>(p)) inGrid = true;
        if (!inGrid) out << w;
    }
    return out;
}

// Return in every condition field of `form` and on 查询: the query runs exactly as
// often as a click of 查询 runs it, unless the field's Return opened a choice (the
// focus then went on to it); `defaultClicks` counts the presses of the frame's
// default button, which must stay at 0.
void checkReturnRunsTheQueryOnce(QWidget *form, const std::function<void()> &query, QPushButton *queryButton, const int *defaultClicks)
{
    LoadCounter loads(form);
    query();
    const int perQuery = loads.take();
    ASSERT_GT(perQuery, 0) << form->objectName().toStdString();
    const QList<QWidget *> fields = conditionFields(form);
    EXPECT_GE(fields.size(), 2) << form->objectName().toStdString();
    int ran = 0;
    for (QWidget *field : fields) {
        if (!field->isVisible()) continue; // a choice made before may have hidden it
        field->setFocus(Qt::TabFocusReason);
        QWidget *focus = form->window()->focusWidget();
        ASSERT_TRUE(focus == field || field->isAncestorOf(focus)) << field->objectName().toStdString();
        QTest::keyClick(focus, Qt::Key_Return);
        const int n = loads.take();
        const bool choiceOpened = form->window()->focusWidget() != focus;
        if (choiceOpened) EXPECT_EQ(n, 0) << field->objectName().toStdString();
        else EXPECT_EQ(n, perQuery) << form->objectName().toStdString() << " " << field->objectName().toStdString();
        ran += n ? 1 : 0;
        if (choiceOpened) QTest::keyClick(form->window()->focusWidget(), Qt::Key_Escape);
    }
    EXPECT_GT(ran, 0);
    queryButton->setFocus(Qt::TabFocusReason);
    if (queryButton->isVisible()) {
        QTest::keyClick(queryButton, Qt::Key_Return);
        EXPECT_EQ(loads.take(), perQuery) << form->objectName().toStdString() << " 查询";
    }
    EXPECT_EQ(*defaultClicks, 0) << form->objectName().toStdString();
    // a list with its pop-up open keeps Return for choosing: the choice alone runs the query
    for (QWidget *field : fields) {
        auto *box = qobject_cast<QComboBox *>(field);
        if (!box || box->isEditable() || box->count() < 2 || !box->isVisible()) continue;
        box->setFocus();
        box->showPopup();
        ASSERT_TRUE(FormKeys::popupOpen(box));
        QTest::keyClick(box->view(), Qt::Key_Return);
        EXPECT_FALSE(FormKeys::popupOpen(box));
        EXPECT_LE(loads.take(), perQuery) << box->objectName().toStdString();
        break;
    }
}
}

TEST_F(FormKeysTest, ReturnInAnyConditionRunsTheQueryOnceDockedOrInTheDialogFrame)
{
    TForm1 w;
    ASSERT_TRUE(start(w));
    // document queries, summaries and analyses, stock queries, docked in their tabs
    for (const char *name : {"F_P_RKTH", "F_S_XS_TH", "F_KC_ChangeCX", "F_s_xshz", "F_P_cghz", "F_p_jjfx", "F_s_khxsfx",
                             "F_kc_kcfbqk", "F_KC_MX", "F_POS_xscx"}) {
        SCOPED_TRACE(name);
        auto *form = qobject_cast<TKvQueryForm *>(w.OpenFunction(QLatin1String(name)));
        ASSERT_NE(form, nullptr);
        QApplication::processEvents();
        const int none = 0;
        checkReturnRunsTheQueryOnce(form, [form] { form->BitBtn1Click(); }, form->BitBtn1, &none);
        form->close();
    }
    // the rankings and the payment and receipt analyses: the query of the page shown
    for (const char *name : {"F_S_XSPH", "F_FK", "F_SK"}) {
        SCOPED_TRACE(name);
        QWidget *form = w.OpenFunction(QLatin1String(name));
        ASSERT_NE(form, nullptr);
        auto *query = form->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
        ASSERT_NE(query, nullptr);
        const int none = 0;
        checkReturnRunsTheQueryOnce(form, [query] { query->click(); }, query, &none);
        form->close();
    }
    // the repair queries and the money records run modally in the dialog frame; a
    // default button placed in the frame must not act on a Return that ran the query
    for (const char *name : {"F_wx_cx", "F_wx_QuotationsCX", "F_Money_Out"}) {
        SCOPED_TRACE(name);
        bool seen = false;
        TestSupport::answerNextDialog([&](QDialog *d) {
            seen = true;
            auto *form = d->findChild<TKvQueryForm *>();
            EXPECT_NE(form, nullptr);
            if (!form) return int(QDialog::Rejected);
            int clicks = 0;
            auto *stand = new QPushButton(QStringLiteral("确定"), d);
            d->layout()->addWidget(stand);
            stand->setDefault(true);
            QObject::connect(stand, &QPushButton::clicked, d, [&clicks] { ++clicks; });
            d->show();
            QApplication::setActiveWindow(d);
            QApplication::processEvents();
            checkReturnRunsTheQueryOnce(form, [form] { form->BitBtn1Click(); }, form->BitBtn1, &clicks);
            return int(QDialog::Rejected);
        });
        w.OpenFunction(QLatin1String(name));
        EXPECT_TRUE(seen);
    }
}

// Ctrl+End in the paged list of a form goes to the last row of the whole list (the
// pages not read yet read first), Ctrl+Home back to the first; the goods list and the
// slow-moving goods query, docked as the main window opens them.
TEST_F(FormKeysTest, CtrlEndInAPagedListOfAFormReachesTheLastRowOfTheWholeList)
{
    DMx::ExeSQL(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_Unit, P_StopUse) select lpad(g::text, 5, '0'), '商品' || g, '个', 0"
                                        " from generate_series(1, 650) g"));
    DMx::ExeSQL(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB) select '总仓', P_ID, 1, 1 from PartBasic"));
    TForm1 w;
    ASSERT_TRUE(start(w));
    struct Case { const char *function, *refresh, *grid; };
    const Case cases[] = {{"F_Part", "Refresh()", "DBGridEh1"}, {"F_s_zxsptj", "BitBtn1Click()", "DBGridEh1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.function);
        QWidget *form = w.OpenFunction(QLatin1String(c.function));
        ASSERT_NE(form, nullptr);
        QMetaObject::invokeMethod(form, QByteArray(c.refresh).chopped(2).constData());
        auto *grid = form->findChild<TKvGrid *>(QLatin1String(c.grid));
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->model()->isPaged());
        QApplication::processEvents();
        ASSERT_LT(grid->model()->rowCount(), 650); // only the first pages are read
        grid->view()->setFocus();
        QTest::keyClick(grid->view(), Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !grid->isReadingToEnd(); }));
        EXPECT_EQ(grid->model()->rowCount(), 650);
        EXPECT_EQ(grid->currentValue(QStringLiteral("P_ID")).toString(), QStringLiteral("00650"));
        QTest::keyClick(grid->view(), Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(grid->currentValue(QStringLiteral("P_ID")).toString(), QStringLiteral("00001"));
        form->close();
    }
}

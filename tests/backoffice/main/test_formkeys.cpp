// Keys of the forms as the main window opens them (docked in a tab, or in the
// dialog frame of a modal function): Return in any condition field runs the query
// once, as "查询" does, and never reaches a default button of the frame as well;
// Ctrl+End in a paged list reaches the last row of the whole list; an opened form
// has the keys at once; Esc closes the innermost open thing first.
#include "backoffice/main/unit1.h"
#include "core/base/inifile.h"
#include "core/db/exesql.h"
#include "core/formkit/formkeys.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/partnerpanel.h"
#include "core/formkit/queryform.h"
#include "tests/support/testsupport_ui.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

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

// Opens function `name` of `w`, which runs its form modally in the dialog frame, and
// calls `check` on the form with the frame shown and active (`setup` on the frame first).
void inDialogFrame(TForm1 &w, const char *name, const std::function<void(TKvQueryForm *)> &check,
                   const std::function<void(QDialog *)> &setup = {})
{
    bool seen = false;
    TestSupport::answerNextDialog([&](QDialog *d) {
        seen = true;
        auto *form = d->findChild<TKvQueryForm *>();
        EXPECT_NE(form, nullptr);
        if (!form) return int(QDialog::Rejected);
        if (setup) setup(d);
        d->show();
        QApplication::setActiveWindow(d);
        QApplication::processEvents();
        check(form);
        return int(QDialog::Rejected);
    });
    w.OpenFunction(QLatin1String(name));
    EXPECT_TRUE(seen);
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
        int clicks = 0;
        inDialogFrame(
            w, name, [&](TKvQueryForm *form) { checkReturnRunsTheQueryOnce(form, [form] { form->BitBtn1Click(); }, form->BitBtn1, &clicks); },
            [&](QDialog *d) {
                auto *stand = new QPushButton(QStringLiteral("确定"), d);
                d->layout()->addWidget(stand);
                stand->setDefault(true);
                QObject::connect(stand, &QPushButton::clicked, d, [&clicks] { ++clicks; });
            });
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

namespace {
// The input field the keys go to now (a combo or date box for the edit inside it).
QWidget *focusField() { return FormKeys::fieldOf(QApplication::focusWidget()); }

// The keys are in `form`, on the field named `start` (by default its first condition
// field): a Return there runs the query.
void checkKeysStartInTheFirstField(QWidget *form, const char *start)
{
    QWidget *first = start ? form->findChild<QWidget *>(QLatin1String(start)) : FormKeys::firstField(form);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(focusField(), first) << QApplication::focusWidget()->objectName().toStdString() << " instead of "
                                   << first->objectName().toStdString();
    // Return runs the query, or opens the choice of that field (the focus goes on to
    // it), which Esc closes again
    LoadCounter loads(form);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    if (focusField() == first) {
        EXPECT_GT(loads.take(), 0);
        return;
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(focusField(), first);
}
}

// A query form opened from the main window (menu, hub, or the navigation column
// holding the focus) has the keys at once, on its first condition field, docked or
// in its dialog frame; its tab shown again gets them back.
TEST_F(FormKeysTest, AnOpenedQueryFormHasTheKeysOnItsFirstConditionField)
{
    TForm1 w;
    ASSERT_TRUE(start(w));
    auto *nav = w.findChild<QToolButton *>(QStringLiteral("AdvShapeButton10"));
    ASSERT_NE(nav, nullptr);
    // the month analyses start in 商品类型 (their first condition), whose Return opens the class panel
    struct Case { const char *function, *start; };
    const Case docked[] = {{"F_p_jhyfx", "splx"}, {"F_s_xsyfx", "splx"}, {"F_P_RKTH", "DateTimePicker1"}, {"F_s_xshz", "DateTimePicker1"},
                           {"F_KC_MX", nullptr}, {"F_POS_xscx", nullptr}};
    for (const Case &c : docked) {
        const char *name = c.function, *start = c.start;
        SCOPED_TRACE(name);
        nav->setFocus(Qt::OtherFocusReason);
        QWidget *form = w.OpenFunction(QLatin1String(name));
        ASSERT_NE(form, nullptr);
        QApplication::processEvents();
        checkKeysStartInTheFirstField(form, start);
        // to the start page and the navigation column, then back to the form's tab
        const int tab = w.pages()->currentIndex();
        w.pages()->setCurrentIndex(0);
        nav->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), nav);
        w.pages()->setCurrentIndex(tab);
        QApplication::processEvents();
        checkKeysStartInTheFirstField(form, start);
        form->close();
    }
    // the repair query starts in its search edit, as it chooses itself
    const Case modal[] = {{"F_wx_cx", "AdvEdit1"}, {"F_Money_Out", nullptr}};
    for (const Case &c : modal) {
        const char *name = c.function, *start = c.start;
        SCOPED_TRACE(name);
        nav->setFocus(Qt::OtherFocusReason);
        inDialogFrame(w, name, [start](TKvQueryForm *form) { checkKeysStartInTheFirstField(form, start); });
    }
}

// Esc closes only the innermost open thing, one press per level: the partner list
// panel or the goods class panel (the focus in its edit or in its list), a pop-up
// list; with nothing open it closes the form.
TEST_F(FormKeysTest, EscClosesTheOpenPanelOrPopupFirstAndThenTheForm)
{
    TForm1 w;
    ASSERT_TRUE(start(w));
    enum Open { PartnerFocusInEdit, PartnerFocusInList, ClassPanel, ComboPopup };
    struct Case { const char *function; Open open; };
    const Case cases[] = {{"F_p_jhyfx", PartnerFocusInEdit}, {"F_p_jhyfx", PartnerFocusInList}, {"F_s_xsyfx", PartnerFocusInEdit},
                          {"F_s_xsyfx", ClassPanel}, {"F_P_RKTH", PartnerFocusInEdit}, {"F_P_RKTH", PartnerFocusInList},
                          {"F_s_xshz", ComboPopup}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.function << " " << int(c.open));
        QPointer<QWidget> form = w.OpenFunction(QLatin1String(c.function));
        ASSERT_NE(form, nullptr);
        QApplication::processEvents();
        auto *partner = form->findChild<TKvPartnerPanel *>();
        QWidget *opened = nullptr;
        QWidget *focusAfter = nullptr;
        switch (c.open) {
        case PartnerFocusInEdit:
        case PartnerFocusInList:
            ASSERT_NE(partner, nullptr);
            partner->edit()->setFocus();
            partner->search(QString());
            partner->showPanel();
            if (c.open == PartnerFocusInList) partner->list()->view()->setFocus();
            opened = partner;
            focusAfter = partner->edit();
            break;
        case ClassPanel: {
            auto *button = form->findChild<QLineEdit *>(QStringLiteral("splx"));
            ASSERT_NE(button, nullptr);
            emit button->returnPressed(); // the class edit opens the class panel
            for (QWidget *p : form->findChildren<QWidget *>(QStringLiteral("Panel2")))
                if (p->inherits("TKvClassPanel")) opened = p;
            focusAfter = button;
            break;
        }
        case ComboPopup:
            for (auto *box : form->findChildren<QComboBox *>())
                if (box->isVisible() && !box->isEditable() && box->count() > 1 && !opened) {
                    box->setFocus();
                    box->showPopup();
                    opened = box->view();
                    focusAfter = box;
                }
            break;
        }
        ASSERT_NE(opened, nullptr);
        ASSERT_TRUE(opened->isVisible());
        QWidget *focus = c.open == ComboPopup ? opened : QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Escape);
        QApplication::processEvents();
        QApplication::setActiveWindow(&w); // the offscreen screen gives no window back the keys after a pop-up
        EXPECT_FALSE(opened->isVisible());
        ASSERT_TRUE(form && form->isVisible()) << "the form closed with the panel";
        if (focusAfter) EXPECT_EQ(focusField(), focusAfter);
        // nothing open any more: Esc closes the form
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(!form || !form->isVisible());
        if (form) form->close();
    }
}

// Every registered form fits a 1024x768 screen under the main window's style: a dialog
// needs at most 728 pixels below its title bar and 1024 across, a form docked in a tab
// at most the tab's 1016 pixels across. (A form whose rows need more is squeezed, and
// its controls overlap.)
TEST_F(FormKeysTest, EveryFormFitsA1024By768Screen)
{
    TForm1 w;
    ASSERT_TRUE(start(w));
    w.resize(1024, 738);
    QStringList asked;
    QTimer closer; // a form that asks something while it opens
    QObject::connect(&closer, &QTimer::timeout, [&asked] {
        if (auto *m = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            asked << m->windowTitle();
            m->reject();
        }
    });
    closer.start(200);
    QStringList faults;
    for (const QString &name : FunctionRegistry::registered()) {
        std::unique_ptr<QWidget> f(FunctionRegistry::create(name, &w));
        if (!f) continue;
        const bool dialog = qobject_cast<QDialog *>(f.get());
        if (!dialog) f->setFixedWidth(1016);
        f->show();
        QApplication::processEvents();
        const QSize need = f->layout() ? f->layout()->minimumSize() : f->minimumSize();
        if (dialog && (need.height() > 728 || need.width() > 1024))
            faults << QStringLiteral("%1 needs %2x%3").arg(name).arg(need.width()).arg(need.height());
        if (!dialog && need.width() > 1016) faults << QStringLiteral("%1 needs %2 across").arg(name).arg(need.width());
        f->close();
    }
    EXPECT_EQ(faults.join(QStringLiteral("; ")).toStdString(), "");
    EXPECT_EQ(asked.join(QStringLiteral("; ")).toStdString(), "");
}

// The administration functions open from the main window as their forms say:
// list forms shown modally run inside a dialog frame, the operator list in a tab.
#include "backoffice/main/programstart.h"
#include "backoffice/main/unit1.h"
#include "core/base/globals.h"
#include "core/base/korvexhome.h"
#include "core/db/myadoquery.h"
#include "core/formkit/editordialog.h"
#include "core/formkit/kvform.h"
#include "core/formkit/listform.h"
#include "tests/support/testsupport_ui.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTableView>
#include <QTabWidget>

namespace {
class AdminOpening : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("admin");
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
    }
    void TearDown() override
    {
        Globals::CurrentUserName.clear();
        DbTest::TearDown();
    }
};
}

TEST_F(AdminOpening, EveryAdministrationFormOpens)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    struct Case { const char *function; const char *formClass; };
    const Case modal[] = {
        {"F_Set_WareHouse", "TF_Set_WareHouse"}, {"F_Chain", "TF_Chain"}, {"F_Set_Settlement", "TF_Set_Settlement"},
        {"F_Set_Parameter", "TF_Set_Parameter"}, {"F_ChangePassword", "TF_ChangePassword"},
        {"F_Company", "TF_Company"}, {"F_Log", "TF_Log"},
    };
    for (const Case &c : modal) {
        QString shown;
        TestSupport::answerNextDialog([&](QDialog *d) {
            auto *frame = qobject_cast<TKvFormDialog *>(d);
            shown = QString::fromLatin1(frame ? frame->form()->metaObject()->className() : d->metaObject()->className());
            return int(QDialog::Rejected);
        });
        w.OpenFunction(QString::fromLatin1(c.function));
        EXPECT_EQ(shown, QString::fromLatin1(c.formClass)) << c.function;
    }
    QWidget *users = w.OpenFunction(QStringLiteral("F_Set_Use"));
    ASSERT_NE(users, nullptr);
    EXPECT_STREQ(users->metaObject()->className(), "TF_Set_Use");
    EXPECT_EQ(w.pages()->count(), 2); // the first page and the operator list
}

namespace {
// A key as the user types it: to the focused control of the window.
void typeKey(QWidget *window, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *f = QApplication::focusWidget();
    QTest::keyClick(f && f->window() == window ? f : window, k, mods);
}
int count(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.OpenQuery();
    return q.Fields(0).AsInteger();
}
}

// A list form shown modally closes with its frame: Esc and the exit button end the
// whole dialog, never leaving an empty frame behind.
TEST_F(AdminOpening, ModalListFormsCloseWithTheirFrame)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    for (const char *function : {"F_Set_WareHouse", "F_Set_Settlement", "F_Chain"}) {
        for (bool byKey : {true, false}) {
            bool closed = false;
            TestSupport::answerNextDialog([&](QDialog *d) {
                d->show();
                QApplication::setActiveWindow(d);
                auto *frame = qobject_cast<TKvFormDialog *>(d);
                EXPECT_NE(frame, nullptr);
                if (!frame) return int(QDialog::Rejected);
                auto *list = qobject_cast<TKvListForm *>(frame->form());
                if (byKey) QTest::keyClick(list->grid()->view(), Qt::Key_Escape);
                else list->button(TKvListForm::CmdClose)->click();
                closed = !d->isVisible();
                return d->result();
            });
            w.OpenFunction(QString::fromLatin1(function));
            EXPECT_TRUE(closed) << function << (byKey ? " Esc" : " exit button");
        }
    }
}

// In the docked operator list a function key acts once; an edited or added record is
// current afterwards, and after a delete the row below the deleted one.
TEST_F(AdminOpening, DockedListKeysActOnceAndKeepTheRecord)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    w.resize(1024, 768);
    w.show();
    QApplication::setActiveWindow(&w);
    auto *users = qobject_cast<TKvListForm *>(w.OpenFunction(QStringLiteral("F_Set_Use")));
    ASSERT_NE(users, nullptr);
    users->grid()->view()->setFocus();

    // F2 opens the add dialog once (a second opening would be an unanswered dialog);
    // it opens with the focus in its first field; the saved operator is current
    auto addOperator = [&](const QString &name) {
        TestSupport::answerNextDialog([&](QDialog *d) {
            auto *e = qobject_cast<TKvEditorDialog *>(d);
            EXPECT_NE(e, nullptr);
            if (!e) return int(QDialog::Rejected);
            e->show();
            QApplication::setActiveWindow(e);
            auto *first = e->findChild<QLineEdit *>(QStringLiteral("AdvEdit1"));
            EXPECT_EQ(QApplication::focusWidget(), first);
            QTest::keyClicks(QApplication::focusWidget(), name);
            e->CheckBox3->setChecked(false);
            return e->Button1Click() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        typeKey(&w, Qt::Key_F2);
    };
    addOperator(QStringLiteral("zhang"));
    addOperator(QStringLiteral("li"));
    addOperator(QStringLiteral("wang"));
    EXPECT_EQ(users->grid()->currentValue(QStringLiteral("U_Name")).toString(), QStringLiteral("wang"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Users")), 4);

    // edit li: renamed, still current
    ASSERT_TRUE(users->grid()->locate(QStringLiteral("U_Name"), QStringLiteral("li")));
    TestSupport::answerNextDialog([&](QDialog *d) {
        auto *e = qobject_cast<TKvEditorDialog *>(d);
        if (!e) return int(QDialog::Rejected);
        auto *name = e->findChild<QLineEdit *>(QStringLiteral("AdvEdit1"));
        name->setText(QStringLiteral("李四二"));
        return e->Button1Click() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    typeKey(&w, Qt::Key_F3);
    EXPECT_EQ(users->grid()->currentValue(QStringLiteral("U_Name")).toString(), QStringLiteral("李四二"));

    // F4 then Yes deletes once; the row below becomes current; Esc closes only the
    // question, never a second delete
    const int row = users->grid()->view()->currentIndex().row();
    const QString below = users->grid()->model()->value(users->grid()->sourceRow(row + 1),
                                                        users->grid()->model()->columnOf(QStringLiteral("U_Name"))).toString();
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该操作员?"));
    typeKey(&w, Qt::Key_F4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Users")), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Users where U_Name='李四二'")), 0);
    EXPECT_EQ(users->grid()->currentValue(QStringLiteral("U_Name")).toString(), below);

    // Shift+F2 reaches the docked form (which binds no Shift key): nothing opens
    typeKey(&w, Qt::Key_F2, Qt::ShiftModifier);
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
    w.close();
}

// The parameters dialog saves on F5 as its button says.
TEST_F(AdminOpening, ParametersSaveOnF5)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    TestSupport::answerNextDialog([&](QDialog *d) {
        d->show();
        QApplication::setActiveWindow(d);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_F5);
        return int(QDialog::Accepted);
    });
    w.OpenFunction(QStringLiteral("F_Set_Parameter"));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("保存成功！")));
}

// Qt's own texts and the locale are Chinese whatever LANG says; window titles carry
// no suffix; controls that start something missing say what is missing.
TEST_F(AdminOpening, ChineseTextsPlainTitlesAndMissingThingsNamed)
{
    qputenv("LANG", "en_US.UTF-8");
    ProgramStart::applyChineseLocale(*qApp);
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Copy"), QStringLiteral("复制(&C)"));

    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    EXPECT_TRUE(QGuiApplication::applicationDisplayName() == QCoreApplication::applicationName()
                || QGuiApplication::applicationDisplayName().isEmpty());
    // the counter program is built beside this one: "前台POS" would start it
    EXPECT_TRUE(QFile::exists(KorvexHome::programDir() + QStringLiteral("/KVCs_POS")));
    w.OpenHelp();
    w.OpenVendorPage();
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("没有找到帮助文件")));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("没有设置官方网站的地址")));
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
    w.close();
}

// The branch list's popup menu offers its commands.
TEST_F(AdminOpening, BranchPopupMenuOffersTheCommands)
{
    TestSupport::answerNextDialog([&](QDialog *d) {
        auto *frame = qobject_cast<TKvFormDialog *>(d);
        auto *list = frame ? qobject_cast<TKvListForm *>(frame->form()) : nullptr;
        EXPECT_NE(list, nullptr);
        if (!list) return int(QDialog::Rejected);
        QStringList names;
        for (QAction *a : list->popupMenu()->actions()) names << a->objectName() + u'=' + a->text();
        for (const char *n : {"N9=添加", "N10=修改", "N11=删除", "N15=导    出", "N16=打    印"})
            EXPECT_TRUE(names.contains(QString::fromUtf8(n))) << n;
        return int(QDialog::Rejected);
    });
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    w.OpenFunction(QStringLiteral("F_Chain"));
}

// A text field takes at most what its column holds: typing past it adds nothing, and
// what is saved is what the field shows (operator names and branch codes hold 50
// characters, warehouse names 100, the company's postal code 50).
TEST_F(AdminOpening, TextFieldsTakeAtMostTheirColumn)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    w.show();
    QApplication::setActiveWindow(&w);
    const QString tooLong = QString(30, QChar(0x5F20)) + QString(90, u'x'); // 120 characters
    // typed key by key, as an input method hands Chinese characters over
    auto typeText = [](QWidget *to, const QString &text) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(to, &press);
        }
    };

    // types into the editor's first field and saves; returns what the field took
    auto typeAndSave = [&, typeText](QDialog *d, const char *field) {
        auto *e = qobject_cast<TKvEditorDialog *>(d);
        EXPECT_NE(e, nullptr);
        if (!e) return QString();
        e->show();
        QApplication::setActiveWindow(e);
        auto *edit = e->findChild<QLineEdit *>(QLatin1String(field));
        edit->setFocus();
        edit->clear();
        typeText(edit, tooLong);
        e->CheckBox3->setChecked(false);
        EXPECT_TRUE(e->Button1Click());
        return edit->text();
    };
    struct Case { const char *function; const char *field; int length; QString saved; };
    const QList<Case> modal{
        {"F_Chain", "AdvEdit1", 50, QStringLiteral("select Chain_id from Chain where Chain_Name = 'x'")},
        {"F_Set_WareHouse", "AdvEdit1", 100, QStringLiteral("select W_Name from WareBasic order by id desc limit 1")},
    };
    for (const Case &c : modal) {
        QString typed;
        TestSupport::answerNextDialog([&](QDialog *d) {
            d->show();
            QApplication::setActiveWindow(d);
            auto *frame = qobject_cast<TKvFormDialog *>(d);
            EXPECT_NE(frame, nullptr);
            if (!frame) return int(QDialog::Rejected);
            auto *list = qobject_cast<TKvListForm *>(frame->form());
            TestSupport::answerNextDialog([&](QDialog *editor) {
                if (QLatin1String(c.function) == QLatin1String("F_Chain"))
                    editor->findChild<QLineEdit *>(QStringLiteral("AdvEdit2"))->setText(QStringLiteral("x"));
                typed = typeAndSave(editor, c.field);
                return editor->result();
            });
            list->grid()->view()->setFocus();
            QTest::keyClick(list->grid()->view(), Qt::Key_F2);
            return int(QDialog::Rejected);
        });
        w.OpenFunction(QString::fromLatin1(c.function));
        EXPECT_EQ(typed.size(), c.length) << c.function;
        EXPECT_EQ(typed, tooLong.left(c.length)) << c.function;
        TMyADOQuery q;
        q.SQL.Add(c.saved);
        q.OpenQuery();
        EXPECT_EQ(q.Fields(0).AsString(), tooLong.left(c.length)) << c.function;
    }

    // the docked operator list
    auto *users = qobject_cast<TKvListForm *>(w.OpenFunction(QStringLiteral("F_Set_Use")));
    ASSERT_NE(users, nullptr);
    users->grid()->view()->setFocus();
    QString typed;
    TestSupport::answerNextDialog([&](QDialog *d) {
        typed = typeAndSave(d, "AdvEdit1");
        return d->result();
    });
    typeKey(&w, Qt::Key_F2);
    EXPECT_EQ(typed, tooLong.left(50));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Users where U_Name = '%1'").arg(tooLong.left(50))), 1);

    // the company dialog, which is no list editor
    TestSupport::answerNextDialog([&](QDialog *d) {
        auto *postal = d->findChild<QLineEdit *>(QStringLiteral("AdvEdit3"));
        typeText(postal, tooLong);
        typed = postal->text();
        return int(QDialog::Rejected);
    });
    w.OpenFunction(QStringLiteral("F_Company"));
    EXPECT_EQ(typed, tooLong.left(50));
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
    w.close();
}

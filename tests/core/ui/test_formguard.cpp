// How every form shows a refusal or a server error: the one message, then the focus on
// the refusal's field.
#include "core/base/engineerror.h"
#include "core/base/refusal.h"
#include "core/db/dberror.h"
#include "core/formkit/formguard.h"
#include "tests/support/testsupport.h"
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <gtest/gtest.h>

namespace {
struct Probe : QWidget {
    Probe()
    {
        auto *v = new QVBoxLayout(this);
        for (QLineEdit **e : {&AdvEdit1, &AdvEdit2}) {
            *e = new QLineEdit(this);
            v->addWidget(*e);
        }
        AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
        AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
        DBGridEh1 = new QTableView(this);
        DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
        v->addWidget(DBGridEh1);
    }
    QLineEdit *AdvEdit1, *AdvEdit2;
    QTableView *DBGridEh1;
};
}

TEST(FormGuard, RefusalShownOnceFocusOnItsFieldServerErrorUnderItsCaption)
{
    Probe form;
    form.show();
    QApplication::setActiveWindow(&form);
    const FormGuard::FocusMap quantityToGrid{{EngineError::fieldName(EngineError::Field::Quantity), form.DBGridEh1}};
    const FormGuard::FocusMap secondToGrid{{QStringLiteral("AdvEdit2"), form.DBGridEh1}};
    struct Case {
        const char *name;
        FormGuard::FocusMap focusMap;
        std::function<void()> work;
        bool ranThrough;
        Msg::Icon icon;
        QString caption;
        QString text;       // empty: nothing is shown
        const char *focus;  // the widget that has the focus afterwards
        bool toSecond = false; // the run names AdvEdit2 for a refusal without a widget
        bool asFailure = false; // refusals and any other failure as errors under "保存失败"
    } cases[] = {
        {"runs through", quantityToGrid, [] {}, true, Msg::Icon::Information, {}, {}, "AdvEdit1"},
        {"refusal on a named field", quantityToGrid,
         [] { throw Refusal(QStringLiteral("该员工姓名已经存在，请重新输入！"), QStringLiteral("AdvEdit2")); }, false,
         Msg::Icon::Information, QStringLiteral("系统信息"), QStringLiteral("该员工姓名已经存在，请重新输入！"), "AdvEdit2"},
        {"engine refusal on a mapped field", quantityToGrid, [] { throw Refusal(EngineError::Code::QuantityNotPositive); }, false,
         Msg::Icon::Information, QStringLiteral("系统信息"), QStringLiteral("数量必须大于0！"), "DBGridEh1"},
        {"the map wins over a child of the same name", secondToGrid,
         [] { throw Refusal(QStringLiteral("编号已经存在"), QStringLiteral("AdvEdit2")); }, false, Msg::Icon::Information,
         QStringLiteral("系统信息"), QStringLiteral("编号已经存在"), "DBGridEh1"},
        {"refusal without a field", quantityToGrid, [] { throw Refusal(EngineError::Code::HeldTakenOver); }, false, Msg::Icon::Information,
         QStringLiteral("系统信息"), QStringLiteral("该单据已经被调用，不能再保存！"), "AdvEdit1"},
        {"refusal on a field the form lacks", quantityToGrid, [] { throw Refusal(QStringLiteral("不能删除"), QStringLiteral("AdvEdit9")); },
         false, Msg::Icon::Information, QStringLiteral("系统信息"), QStringLiteral("不能删除"), "AdvEdit1"},
        {"server error", quantityToGrid, [] { throw DbError(QStringLiteral("relation \"nosuchtable\" does not exist"), QStringLiteral("42P01")); },
         false, Msg::Icon::Error, QStringLiteral("保存失败"), QStringLiteral("relation \"nosuchtable\" does not exist"),
         "AdvEdit1"},
        // a run that names where a refusal without a widget of its own goes
        {"refusal without a field, to the named widget", quantityToGrid, [] { throw Refusal(EngineError::Code::MoneyItemExists, QStringLiteral("费用")); },
         false, Msg::Icon::Information, QStringLiteral("系统信息"), QStringLiteral("费用名称已经存在，请重新输入！"), "AdvEdit2",
         true},
        {"refusal on a field the form lacks, to the named widget", quantityToGrid,
         [] { throw Refusal(QStringLiteral("不能删除"), QStringLiteral("AdvEdit9")); }, false, Msg::Icon::Information,
         QStringLiteral("系统信息"), QStringLiteral("不能删除"), "AdvEdit2", true},
        {"its field's widget wins over the named widget", quantityToGrid, [] { throw Refusal(EngineError::Code::QuantityNotPositive); },
         false, Msg::Icon::Information, QStringLiteral("系统信息"), QStringLiteral("数量必须大于0！"), "DBGridEh1", true},
        {"a server error leaves the named widget alone", quantityToGrid,
         [] { throw DbError(QStringLiteral("connection lost"), QString()); }, false, Msg::Icon::Error, QStringLiteral("保存失败"),
         QStringLiteral("connection lost"), "AdvEdit1", true},
        // a run that reports a refused save as a failure, and any other failure of its work
        {"a refusal shown as a failure", quantityToGrid, [] { throw Refusal(EngineError::Code::QuantityNotPositive); }, false,
         Msg::Icon::Error, QStringLiteral("保存失败"), QStringLiteral("数量必须大于0！"), "DBGridEh1", false, true},
        {"any other failure when asked", quantityToGrid, [] { throw std::runtime_error("无法读取图片：logo.bmp"); }, false,
         Msg::Icon::Error, QStringLiteral("保存失败"), QStringLiteral("无法读取图片：logo.bmp"), "AdvEdit1", true, true},
    };
    for (const Case &c : cases) {
        TestSupport::resetScripts();
        form.AdvEdit1->setFocus();
        FormGuard::Options options;
        options.errorCaption = QStringLiteral("保存失败");
        options.focus = c.focusMap;
        if (c.toSecond) options.refusalFocus = form.AdvEdit2;
        if (c.asFailure) {
            options.refusalCaption = QStringLiteral("保存失败");
            options.refusalIcon = Msg::Icon::Error;
            options.anyFailure = true;
        }
        EXPECT_EQ(FormGuard::run(&form, c.work, options), c.ranThrough) << c.name;
        const auto &shown = TestSupport::shownMessages();
        ASSERT_EQ(shown.size(), c.text.isEmpty() ? 0 : 1) << c.name;
        if (!c.text.isEmpty()) {
            EXPECT_EQ(shown[0].request.text, c.text) << c.name;
            EXPECT_EQ(shown[0].request.caption, c.caption) << c.name;
            EXPECT_EQ(shown[0].request.icon, c.icon) << c.name;
        }
        ASSERT_TRUE(QApplication::focusWidget()) << c.name;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus)) << c.name;
    }
    // a failure of another kind is no business of a run that did not ask for it
    TestSupport::resetScripts();
    EXPECT_THROW(FormGuard::run(&form, [] { throw std::runtime_error("device"); }), std::runtime_error);
    EXPECT_TRUE(TestSupport::shownMessages().isEmpty());
}

// A database function's own state becomes its engine refusal; a taken key or a text too
// long only where the caller says what it means; any other state stays a failure.
TEST(FormGuard, ServerStatesThatRefuse)
{
    const EngineError::KnownStates known{Refusal(QStringLiteral("商品编码已经存在，请重新输入！"), QStringLiteral("AdvEdit1")),
                                         Refusal(QStringLiteral("名称太长"), QStringLiteral("AdvEdit2"))};
    struct Case {
        const char *state;
        QString serverText;
        bool withKnown;
        bool refuses;
        QString text, field;
    } cases[] = {
        {"KV002", QStringLiteral("ERROR:  大米\nCONTEXT:  PL/pgSQL function"), false, true,
         QStringLiteral("[大米]库存数量小于销售数量。"), QStringLiteral("Quantity")},
        {"KV011", QStringLiteral("ERROR:  KV011"), true, true, QStringLiteral("请选择换出仓库！"), QStringLiteral("Warehouse")},
        {"23505", QStringLiteral("duplicate key value"), true, true, QStringLiteral("商品编码已经存在，请重新输入！"), QStringLiteral("AdvEdit1")},
        {"23505", QStringLiteral("duplicate key value"), false, false, {}, {}},
        {"22001", QStringLiteral("value too long"), true, true, QStringLiteral("名称太长"), QStringLiteral("AdvEdit2")},
        {"22001", QStringLiteral("value too long"), false, false, {}, {}},
        {"42P01", QStringLiteral("no such table"), true, false, {}, {}},
        {"", QStringLiteral("connection lost"), true, false, {}, {}},
    };
    for (const Case &c : cases) {
        const auto r = EngineError::refusalFor(QString::fromLatin1(c.state), c.serverText,
                                               c.withKnown ? known : EngineError::KnownStates{});
        ASSERT_EQ(r.has_value(), c.refuses) << c.state;
        if (!r) continue;
        EXPECT_EQ(r->message(), c.text) << c.state;
        EXPECT_EQ(r->field(), c.field) << c.state;
    }
}

#pragma once
// What the tests of the two order forms share: the form opened docked in its tab as
// the hub page opens it, keys handed to it as the main window does, barcode entry,
// typing into a line cell, an operator with rights denied, and small queries.
#include "core/lines/doclinesmodel.h"
#include "backoffice/documents/orderform.h"
#include "core/admin/rights.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/p_popedom.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace OrderFormFixture {

inline Currency money(const QString &sql, const QVariantList &params = {})
{
    TMyADOQuery q;
    DMx::OpenSQL(q, sql, params);
    return q.Eof() ? Currency() : q.Fields(0).AsCurrency();
}

inline int count(const QString &sql, const QVariantList &params = {})
{
    TMyADOQuery q;
    DMx::OpenSQL(q, sql, params);
    return q.Fields(0).AsInteger();
}

class OrderFormTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        PostingFixture::ensureSchema();
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::CurrentUserId = QStringLiteral("01");
        Globals::UserWareList = {QStringLiteral("主仓库"), QStringLiteral("二仓")};
        pages = std::make_unique<QTabWidget>();
        pages->addTab(new QWidget, QStringLiteral("首页"));
        host = std::make_unique<FormHost>(pages.get());
    }
    void TearDown() override
    {
        host.reset();
        pages.reset();
        DbTest::TearDown();
    }
    // Opens the form docked in its tab, as its hub page does.
    template <typename T> T *openForm(const QString &name, const QString &cls)
    {
        auto *f = qobject_cast<T *>(host->OpenInTab(name, [cls] { return FunctionRegistry::create(cls); }));
        pages->show();
        return f;
    }
    static void press(TOrderForm *f, int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        f->FormKeyDown(&e);
    }
    // Esc on the form, answering the close question when lines are left.
    static void close(TOrderForm *f)
    {
        if (f->Lines->rowCount() > 0) TestSupport::answerNextQuestion(Msg::Yes);
        press(f, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void scan(TOrderForm *f, const QString &code)
    {
        press(f, Qt::Key_F2);
        f->AdvEdit16->setText(code);
        QTest::keyClick(f->AdvEdit16, Qt::Key_Return);
    }
    // Scans the goods, chooses the first warehouse and handler and saves without
    // printing; returns the number saved.
    static QString saveOrder(TOrderForm *f, const QString &barcode)
    {
        f->AdvComboBox1->setCurrentIndex(0);
        scan(f, barcode);
        f->AdvComboBox2->setCurrentIndex(0);
        f->CheckBox2->setChecked(false);
        const QString id = f->Number;
        press(f, Qt::Key_F5);
        return id;
    }
    static int column(TKvGrid *g, const char *field) { return g->model()->columnOf(QString::fromLatin1(field)); }
    static void typeCell(TKvGrid *g, int row, const char *field, const QString &text)
    {
        TestSupport::typeCell(g, row, QLatin1String(field), text);
    }
    // A clerk holding every right of every module but the positions `denied` of `module`.
    static void setRights(int module, const QList<int> &denied)
    {
        Globals::CurrentUserName = QStringLiteral("clerk");
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(40, u'1');
        for (int n : denied) Globals::UserRights[size_t(module)][n - 1] = u'0';
    }
    // Queues the no-right box; `*shown` tells whether it came.
    static void expectNoRight(bool *shown)
    {
        *shown = false;
        TestSupport::answerNextDialogOf<TF_Popedom>([shown](TF_Popedom *) { *shown = true; return int(QDialog::Accepted); });
    }
    static QString today(const char *format = "yyyyMMdd") { return QDate::currentDate().toString(QString::fromLatin1(format)); }

    std::unique_ptr<QTabWidget> pages;
    std::unique_ptr<FormHost> host;
};
}

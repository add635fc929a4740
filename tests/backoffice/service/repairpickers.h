#pragma once
// The pickers of the repair documents answered as their own keys work them, for the
// tests of the repair order and the quotation.
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/documents/p_selectspck.h"
#include "backoffice/masterdata/p_selectkh.h"
#include "backoffice/service/p_selectitems.h"
#include "backoffice/service/repairdocbase.h"
#include "core/formkit/kvgrid.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace RepairPickers {
// The customer typed into "客户名称：" and chosen by Enter in the customer picker.
inline void chooseCustomer(TRepairDocBase *form, const QString &typed)
{
    form->AdvEdit1->setFocus();
    form->AdvEdit1->setText(typed);
    TestSupport::answerNextDialogOf<TF_SelectKh>(
        [](TF_SelectKh *k) { return k->grid()->rowCount() > 0 ? QDialog::Accepted : QDialog::Rejected; });
    QTest::keyClick(form->AdvEdit1, Qt::Key_Return);
}
// The next goods picker stages the goods and saves, as its own keys do; `title` is the
// picker's expected caption.
inline void answerGoods(const QString &title, const QString &goods, int sl, int dj)
{
    TestSupport::answerNextDialogOf<TF_SelectSPck>([title, goods, sl, dj](TF_SelectSPck *p) {
        EXPECT_EQ(p->windowTitle(), title);
        WorkTables::StagedLine s;
        s.goods = goods;
        s.sl = sl;
        s.dj = dj;
        WorkTables::stage(WorkTables::Side::Repair, p->SheetId, QStringLiteral("admin"), s);
        p->SpeedButton7Click();
        return p->result();
    });
}
// The next item picker: search by text, Space chooses, the panel takes the hours by
// keys, F5 saves.
inline void answerItems(const QString &search, const QString &hours)
{
    TestSupport::answerNextDialogOf<TF_SelectItems>([search, hours](TF_SelectItems *p) {
        p->show();
        QApplication::setActiveWindow(p);
        p->AdvEdit1->setFocus();
        QTest::keyClicks(p->AdvEdit1, search);
        QTest::keyClick(p->AdvEdit1, Qt::Key_Return);
        QTest::keyClick(p->AdvEdit1, Qt::Key_Space);
        EXPECT_TRUE(p->Panel1->isVisible());
        if (!qEnvironmentVariableIsEmpty("KORVEX_SHOTS")) p->grab().save(qEnvironmentVariable("KORVEX_SHOTS") + QStringLiteral("/selectitems.png"));
        p->AdvEdit2->selectAll();
        QTest::keyClicks(p->AdvEdit2, hours);
        QTest::keyClick(p->AdvEdit2, Qt::Key_Return);
        QTest::keyClick(p->AdvEdit3, Qt::Key_Return);
        QTest::keyClick(p, Qt::Key_F5);
        return p->result();
    });
}
}

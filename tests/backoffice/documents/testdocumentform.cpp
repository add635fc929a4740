#include "tests/backoffice/documents/testdocumentform.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/documents/p_cbj.h"
#include "backoffice/documents/p_hint.h"
#include "backoffice/documents/p_opentempsheet.h"
#include "backoffice/documents/p_selectsp.h"
#include "backoffice/documents/p_selectspck.h"
#include "core/base/codes.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/modal.h"
#include "core/posting/documentposting.h"
#include "core/posting/numbering.h"
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

TestDocumentForm::TestDocumentForm(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    lines = new DocLinesModel(this);
    grid = new QTableView(this);
    grid->setModel(lines);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(grid);
    newDocument();
}

void TestDocumentForm::newDocument()
{
    if (!number.isEmpty()) WorkTables::newDocument(number);
    const bool purchase = m_kind == Kind::Purchase;
    number = Numbering::NextSequenceNumber(purchase ? QStringLiteral("RK") : QStringLiteral("CK"), purchase ? 2 : 4,
                                           QDate::currentDate(), Globals::CurrentUserName, QStringLiteral("01"));
    WorkTables::newDocument(number);
    heldId.clear();
    orderId.clear();
    lines->load(number);
}

void TestDocumentForm::pick()
{
    std::unique_ptr<TF_SelectSPBase> p;
    if (m_kind == Kind::Purchase) p = std::make_unique<TF_SelectSP>(this);
    else p = std::make_unique<TF_SelectSPck>(this);
    p->SheetId = number;
    p->PartnerId = partnerId;
    p->WareName = m_kind == Kind::Sale ? warehouse : QString();
    p->SpeedButton6Click();
    if (Modal::exec(p.get()) == QDialog::Accepted) lines->load(number);
}

bool TestDocumentForm::save()
{
    lines->load(number);
    const Currency due = lines->totals().amount;
    const auto choice = TF_Hint::ask({due, due, {}, {}, {}, true, true}, this);
    if (!choice) return false;
    const int heldKind = m_kind == Kind::Purchase ? Codes::HeldKind::PurchaseReceipt : Codes::HeldKind::Sale;
    try {
        if (*choice == TF_Hint::Choice::Hold) {
            WorkTables::HeldHead h;
            h.kind = heldKind;
            h.warehouse = warehouse, h.partnerId = partnerId, h.partnerName = partnerName;
            h.date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            h.chainId = Globals::CurrentChainId;
            WorkTables::hold(number, h, heldId, orderId);
        } else {
            // every question before the transaction: the costs of goods without stock
            QMap<QString, Currency> costs;
            if (!TF_Cbj::askAll(WorkTables::linesNeedingCost(number, warehouse, false), m_kind == Kind::Purchase, costs, this))
                return false;
            Posting::Document d;
            d.number = number;
            d.warehouse = warehouse;
            d.partnerId = partnerId, d.partnerName = partnerName;
            d.operatorName = Globals::CurrentUserName;
            d.chainId = Globals::CurrentChainId;
            d.due = due, d.paid = due;
            d.heldId = heldId;
            d.orderId = orderId;
            d.typedCosts = costs;
            lastPosted = m_kind == Kind::Purchase ? Posting::postPurchase(d) : Posting::postSale(d);
        }
    } catch (const Refusal &e) {
        Msg::error(e.message(), QStringLiteral("保存失败"));
        return false;
    } catch (const DbError &e) {
        Msg::error(e.message(), QStringLiteral("保存失败"));
        return false;
    }
    newDocument();
    return true;
}

bool TestDocumentForm::open()
{
    const int kind = m_kind == Kind::Purchase ? Codes::HeldKind::PurchaseReceipt : Codes::HeldKind::Sale;
    const auto o = TF_OpenTempSheet::choose(kind, this);
    if (!o || !TF_OpenTempSheet::takeOver(*o, number)) return false;
    if (o->page == TF_OpenTempSheet::HeldPage) heldId = o->id;
    else orderId = o->id;
    if (!o->head.warehouse.isEmpty()) warehouse = o->head.warehouse;
    partnerId = o->head.partnerId, partnerName = o->head.partnerName;
    lines->load(number);
    return true;
}

void TestDocumentForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F3) pick();
    else if (e->key() == Qt::Key_F5) save();
    else if (e->key() == Qt::Key_F6) open();
    else QWidget::keyPressEvent(e);
}

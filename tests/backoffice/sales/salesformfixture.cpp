#include "tests/backoffice/sales/salesformfixture.h"
#include "core/admin/rights.h"
#include "core/admin/sysparams.h"
#include "core/base/globals.h"
#include "core/formkit/functionregistry.h"
#include "core/posting/documentposting.h"
#include "core/reportui/documentprinter.h"
#include "tests/support/postingfixture.h"
#include <QApplication>

using namespace AdminFixture;

void SalesFormTest::SetUp()
{
    AdminTest::SetUp();
    PostingFixture::ensureSchema();
    for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
    Globals::UserWareList = {Warehouse};
    Globals::CurrentChainId.clear();
    Globals::SysFkc = false;
    Globals::SysCK_TS = false;
    Globals::SysP_MinimumPrice_TS = false;
    Globals::SysSet_xscb = false;
    Globals::SysSMS_Tx = false;
    Globals::SmsKhxf = false;

    PostingFixture::addSettlement(Payment, Currency());
    exec(QStringLiteral("insert into PersonnelBasic(Personnel_id,Personnel_Name,Personnel_Stop) values('001',:v0,0)"), {Handler});
    PostingFixture::addCustomer(QStringLiteral("C1"), QStringLiteral("客户一"));
    PostingFixture::addCustomer(QStringLiteral("C3"), QStringLiteral("客户三"));
    exec(QStringLiteral("update CustomerBasic set mr=1 where C_ID='C1'"));
    exec(QStringLiteral("update CustomerBasic set mrsj=2, xszk=0.95, C_Tel='13800000003' where C_ID='C3'"));

    PostingFixture::Goods a{QStringLiteral("A"), QStringLiteral("商品A")};
    PostingFixture::Goods b{QStringLiteral("B"), QStringLiteral("商品B")};
    PostingFixture::Goods m{QStringLiteral("M"), QStringLiteral("商品M")};
    m.auxUnit = QStringLiteral("箱");
    m.unitConnec = 12;
    m.minimumPrice = Currency(9);
    for (const auto &g : {a, b, m}) PostingFixture::addGoods(g);
    exec(QStringLiteral("update PartBasic set P_StopUse=0, P_NameShort=''"));
    exec(QStringLiteral("update PartBasic set P_RetailPrice=10, P_TradePrice2=8, P_Tm='6900001' where P_ID='A'"));
    exec(QStringLiteral("update PartBasic set P_RetailPrice=15, P_TradePrice2=15, P_Tm='6900002' where P_ID='B'"));
    exec(QStringLiteral("update PartBasic set P_RetailPrice=10, P_Tm='6900003', P_Tm1='6900013' where P_ID='M'"));

    // opening stock through a purchase receipt, so stock and movements agree
    PostingFixture::addSupplier(QStringLiteral("S1"), QStringLiteral("供货商一"));
    Posting::Document d;
    d.warehouse = Warehouse;
    d.partnerId = QStringLiteral("S1");
    d.partnerName = QStringLiteral("供货商一");
    d.operatorName = Globals::CurrentUserName;
    d.operatorCode = Globals::CurrentUserId;
    d.lines = {{QStringLiteral("A"), Currency(20), Currency(5)},
               {QStringLiteral("B"), Currency(20), Currency(5)},
               {QStringLiteral("M"), Currency(120), Currency::fromString(u"8.40")}};
    for (const auto &l : d.lines) d.due += l.sl * l.dj;
    d.paid = d.due;
    Posting::postPurchase(d);

    // nothing prints on a printer here; the print test captures what is printed
    DocumentPrinter::setDefaultSink([](const Report::Template &, const Report::ReportData &) {});
    pages.addTab(new QWidget, QStringLiteral("首页")); // the start page, never closed
    pages.resize(1366, 700);
    pages.show();
    QApplication::setActiveWindow(&pages);
}

void SalesFormTest::TearDown()
{
    while (pages.count() > 0) delete pages.widget(0); // the forms go with their pages, before the database
    DocumentPrinter::setDefaultSink({});
    for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)].clear();
    BooksChecked::TearDown();
}

void SalesFormTest::denySale(int n) { Globals::UserRights[Rights::Sale][n - 1] = u'0'; }

QWidget *SalesFormTest::openTab(const QString &formName, const QString &formClass)
{
    return host.OpenInTab(formName, [&] { return FunctionRegistry::create(formClass); });
}

namespace SalesFixture {
Currency money(const QString &sql, const QVariantList &params) { return Currency::fromVariant(value(sql, params)); }
QString text(const QString &sql, const QVariantList &params) { return value(sql, params).toString(); }
}

#include "core/report/documentkinds.h"
#include "core/reportui/documentprinter.h"
#include "core/db/myadoquery.h"
#include "core/report/reportlayout.h"
#include "core/report/reportpaint.h"
#include "core/reportui/reportpreview.h"
#include "tests/core/report/pdftext.h"
#include "tests/support/cupsqueue.h"
#include "tests/support/outsidereader.h"
#include "tests/support/testsupport_ui.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {
const QString kPartner = QStringLiteral("O'Brien \"[单号]\" 商行");

void exec(const QString &sql, const QVariantList &params = {})
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    for (int i = 0; i < params.size(); ++i) q.setParam(i, params.at(i));
    q.ExecQuery();
}

class PrintTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The templates of this source tree, in the data folder where printing looks first.
        const QString src = qEnvironmentVariable("KORVEX_SOURCE_DIR") + QStringLiteral("/report");
        const QString dst = home->path() + QStringLiteral("/report");
        QDir().mkpath(dst);
        for (const QString &f : QDir(src).entryList(QDir::Files)) QFile::copy(src + u'/' + f, dst + u'/' + f);

        exec(QStringLiteral("update Company set C_Name='恒信百货', C_Address='文三路188号', C_Tel='0571-8888'"));
        exec(QStringLiteral("insert into PartBasic (P_ID,P_Name,P_Unit,P_Tm,P_Type,P_Brand) values "
                            "('00001','矿泉水','瓶','6901','550ml','农夫'),('00002','方便面','袋','6902','红烧','康师傅')"));
        exec(QStringLiteral("insert into ProvideBasic (Provide_id,Provide_Name,Provide_Linkman,Provide_Tel,Provide_Address,Provide_Money) "
                            "values ('S1',:v0,'王五','0571-1','供方路1号',-50)"), {kPartner});
        exec(QStringLiteral("insert into CustomerBasic (C_ID,C_Name,C_Linkman,C_Tel,C_Address,C_Money) "
                            "values ('C1',:v0,'张三','138','客户路2号',0)"), {kPartner});
        exec(QStringLiteral("insert into RepairBasic (R_ID,R_Name) values ('R1','更换机油')"));
    }
    // Two goods lines of document `id` with movement kind `zt` in `table`.
    void lines(const QString &table, const QString &id, int zt, int sign, const QString &ztsm = {}, int wx = 0)
    {
        for (int i = 0; i < 2; ++i)
            exec(QStringLiteral("insert into %1 (id,Zt,Ztsm,P_ID,Dj,Sl,dzl,T_P_Unit,T_P_Tm,bz,Date_Time,W_Name,Personnel_Name,U_Name,wx_zt) "
                                "values (:v0,:v1,:v2,:v3,:v4,:v5,0.9,'箱',:v6,:v7,'2024-05-18 10:00:00','总仓','李娜','admin',:v8)").arg(table),
                 {id, zt, ztsm, i ? QStringLiteral("00002") : QStringLiteral("00001"), i ? QStringLiteral("3.5") : QStringLiteral("2"),
                  QString::number(sign * (i ? 4 : 10)), i ? QStringLiteral("6902") : QStringLiteral("6901"),
                  QStringLiteral("行备注%1").arg(i + 1), wx});
    }
    QString pdfOf(DocumentPrinter::Kind k, const QString &no, Report::ReportData *dataOut = nullptr, QString *laidOut = nullptr)
    {
        Report::Template t;
        Report::ReportData d;
        QString err;
        EXPECT_TRUE(DocumentPrinter::Prepare(k, no, &t, &d, &err)) << err.toStdString();
        if (dataOut) *dataOut = d;
        const QString pdf = home->path() + QStringLiteral("/%1.pdf").arg(DocumentPrinter::OperationName(k));
        const Report::Document doc = Report::layout(t, d);
        if (laidOut)
            for (int p = 0; p < doc.pageCount(); ++p) *laidOut += doc.pageTexts(p).join(u'\n');
        EXPECT_TRUE(Report::renderPdf(doc, pdf, &err)) << err.toStdString();
        return PdfText::squeezed(PdfText::read(pdf));
    }
};
}

TEST_F(PrintTest, EveryOperationPrintsItsVariablesAndLineValues)
{
    // Purchase receipt and return, sale and sales return, their red-struck copies.
    exec(QStringLiteral("insert into PJ_RK (id,Date_Time,Provide_id,Provide_Name,W_Name,InvoiceNO,YF_je,SF_je,YH_je,yfk_je,Personnel_Name,Settlement,bz,U_Name,Dj_zt,SF) values "
                        "('RK1','2024-05-18 10:00:00','S1',:v0,'总仓','FP001',34,20,1,0,'李娜','现金','头备注','admin',1,0),"
                        "('CT1','2024-05-18 10:00:00','S1',:v0,'总仓','FP002',-100,-60,0,0,'李娜','现金','退货','admin',2,0),"
                        "('FK1','2024-05-18 10:00:00','S1',:v0,'','',0,0,0,0,'李娜','银行','付货款','admin',3,88.5)"), {kPartner});
    exec(QStringLiteral("insert into PJ_CK (id,Date_Time,C_id,C_Name,W_Name,InvoiceNO,YS_je,SS_je,YH_je,yfk_je,Personnel_Name,Settlement,bz,U_Name,Dj_zt,SS,CarNO,CType,Linkman,Tel,JC_Date_Time,Other_je) values "
                        "('CK1','2024-05-18 10:00:00','C1',:v0,'总仓','FP003',30.6,30,0.6,12.5,'李娜','现金','销售','admin',1,0,null,null,null,null,null,null),"
                        "('XT1','2024-05-18 10:00:00','C1',:v0,'总仓','FP004',-30.6,-30,0,0,'李娜','现金','退回','admin',2,0,null,null,null,null,null,null),"
                        "('SK1','2024-05-18 10:00:00','C1',:v0,'','',0,0,0,0,'李娜','现金','收欠款','admin',3,1050.25,null,null,null,null,null,null),"
                        "('WX1','2024-05-18 10:00:00','C1',:v0,'总仓','',120,100,5,0,'李娜','现金','保养','admin',4,0,'浙A12345','大众朗逸','赵六','139','2024-05-19',15)"), {kPartner});
    exec(QStringLiteral("insert into Del_pj (id,Date_Time,dw_id,dw_Name,W_Name,InvoiceNO,YS_je,SS_je,YH_je,yfk_je,Personnel_Name,Settlement,bz,U_Name,dj_zt,CarNO,CType,Linkman,Tel,JC_Date_Time,Other_je) values "
                        "('RK2','2024-05-18 10:00:00','S1',:v0,'总仓','',34,20,1,3,'李娜','现金','冲红','admin',1,null,null,null,null,null,null),"
                        "('CT2','2024-05-18 10:00:00','S1',:v0,'总仓','',-34,-20,-1,0,'李娜','现金','冲红','admin',2,null,null,null,null,null,null),"
                        "('CK2','2024-05-18 10:00:00','C1',:v0,'总仓','',30.6,30,0.6,0,'李娜','现金','冲红','admin',1,null,null,null,null,null,null),"
                        "('XT2','2024-05-18 10:00:00','C1',:v0,'总仓','',-30.6,-30,0,0,'李娜','现金','冲红','admin',2,null,null,null,null,null,null),"
                        "('WX2','2024-05-18 10:00:00','C1',:v0,'总仓','',120,100,5,0,'李娜','现金','冲红','admin',4,'浙A12345','大众朗逸','赵六','139','2024-05-19',15)"), {kPartner});
    lines(QStringLiteral("StockChange"), QStringLiteral("RK1"), 2, 1);
    lines(QStringLiteral("StockChange"), QStringLiteral("CT1"), 3, -1);
    lines(QStringLiteral("StockChange"), QStringLiteral("CK1"), 4, -1);
    lines(QStringLiteral("StockChange"), QStringLiteral("XT1"), 5, 1);
    lines(QStringLiteral("StockChange"), QStringLiteral("WX1"), 6, -1);
    exec(QStringLiteral("insert into StockChange (id,Zt,P_ID,Dj,Sl,ze,bz,wx_zt,Personnel_Name_wx) values ('WX1',6,'R1',50,2,100,'工时备注',1,'钱七')"));
    lines(QStringLiteral("StockChange"), QStringLiteral("DB1"), 7, -1, QStringLiteral("调拔出库"));
    exec(QStringLiteral("insert into StockChange (id,Zt,Ztsm,P_ID,Dj,Sl,W_Name) values ('DB1',8,'调拔入库','00001',2,10,'二号仓')"));
    lines(QStringLiteral("StockChange"), QStringLiteral("BS1"), 9, -1);
    lines(QStringLiteral("StockChange"), QStringLiteral("BY1"), 10, 1);
    lines(QStringLiteral("Del_StockChange"), QStringLiteral("RK2"), 2, 1);
    lines(QStringLiteral("Del_StockChange"), QStringLiteral("CT2"), 3, -1);
    lines(QStringLiteral("Del_StockChange"), QStringLiteral("CK2"), 4, -1);
    lines(QStringLiteral("Del_StockChange"), QStringLiteral("XT2"), 5, 1);
    lines(QStringLiteral("Del_StockChange"), QStringLiteral("WX2"), 6, -1);
    exec(QStringLiteral("insert into Del_StockChange (id,Zt,P_ID,Dj,Sl,ze,bz,wx_zt,Personnel_Name_wx) values ('WX2',6,'R1',50,2,100,'工时备注',1,'钱七')"));
    lines(QStringLiteral("Del_StockChange"), QStringLiteral("DB2"), 7, -1, QStringLiteral("调拔出库"));
    exec(QStringLiteral("insert into Del_StockChange (id,Zt,Ztsm,P_ID,Dj,Sl,W_Name) values ('DB2',8,'调拔入库','00001',2,10,'二号仓')"));
    lines(QStringLiteral("Del_StockChange"), QStringLiteral("BS2"), 9, -1);
    lines(QStringLiteral("Del_StockChange"), QStringLiteral("BY2"), 10, 1);
    exec(QStringLiteral("insert into Quotations (id,P_ID,P_Name,P_Unit,dj,sl,zje,bz,Replace_ZT,WX_ZT,Personnel_Name,Date_Time,C_ID,C_Name,C_Type,C_Linkman,C_Tel,CarNO,Fault,pj_je,wx_je,Other_je) values "
                        "('GJ1','00001','机油滤芯','个',30,0.355,10.65,'配件备注',1,0,'李娜','2024-05-18 10:00:00','C1',:v0,'朗逸','赵六','139','浙A12345','异响',30,50,40),"
                        "('GJ1','R1','检查底盘','',50,1,50,'工时备注',0,1,'李娜','2024-05-18 10:00:00','C1',:v0,'朗逸','赵六','139','浙A12345','异响',30,50,40)"), {kPartner});

    const struct { DocumentPrinter::Kind kind; const char *no; QStringList lineValues; } cases[] = {
        {DocumentPrinter::RK, "RK1", {"矿泉水", "方便面", "6901", "550ml", "农夫", "行备注1", "20.00", "14.00"}},
        {DocumentPrinter::TH, "CT1", {"矿泉水", "20.00", "14.00"}},
        {DocumentPrinter::XS, "CK1", {"矿泉水", "0.90", "18.00", "12.60", "行备注2"}},
        {DocumentPrinter::XSTH, "XT1", {"矿泉水", "0.90", "18.00", "12.60"}},
        {DocumentPrinter::WXD, "WX1", {"矿泉水", "更换机油", "钱七", "工时备注", "100.00"}},
        // quantities print with up to three decimals, so quantity times price is the amount
        {DocumentPrinter::GJD, "GJ1", {"机油滤芯", "检查底盘", "配件备注", "30.00", "0.355", "10.65", "50.00"}},
        {DocumentPrinter::DBD, "DB1", {"矿泉水", "方便面", "20.00"}},
        {DocumentPrinter::BSD, "BS1", {"矿泉水", "20.00", "14.00"}},
        {DocumentPrinter::BYD, "BY1", {"矿泉水", "20.00", "14.00"}},
        {DocumentPrinter::SKD, "SK1", {}},
        {DocumentPrinter::FKD, "FK1", {}},
        {DocumentPrinter::RK_HC, "RK2", {"矿泉水", "20.00"}},
        {DocumentPrinter::TH_HC, "CT2", {"矿泉水", "20.00"}},
        {DocumentPrinter::XS_HC, "CK2", {"矿泉水", "18.00", "12.60"}},
        {DocumentPrinter::XSTH_HC, "XT2", {"矿泉水", "18.00", "12.60"}},
        {DocumentPrinter::WXD_HC, "WX2", {"矿泉水", "更换机油", "钱七"}},
        {DocumentPrinter::DBD_HC, "DB2", {"矿泉水", "20.00"}},
        {DocumentPrinter::BSD_HC, "BS2", {"矿泉水", "20.00"}},
        {DocumentPrinter::BYD_HC, "BY2", {"矿泉水", "20.00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(DocumentPrinter::OperationName(c.kind).toStdString());
        Report::ReportData d;
        QString laidOut;
        const QString text = pdfOf(c.kind, QString::fromUtf8(c.no), &d, &laidOut);
        // Every variable the operation sets appears on the page with its value.
        for (const DocumentKinds::Var &v : DocumentKinds::kind(c.kind).vars) {
            const QString value = d.variables.value(QString::fromUtf8(v.name));
            if (value.isEmpty()) continue;
            EXPECT_TRUE(laidOut.contains(value)) << v.name << " = " << value.toStdString();
            EXPECT_TRUE(text.contains(PdfText::squeezed(value))) << v.name << " = " << value.toStdString();
        }
        for (const QString &lv : c.lineValues)
            EXPECT_TRUE(text.contains(lv)) << lv.toStdString();
        if (c.kind == DocumentPrinter::GJD || c.kind == DocumentPrinter::WXD) // both bands keyed by line
            EXPECT_GE(d.datasets.value(QStringLiteral("lines2")).column(QStringLiteral("Auto_ID")), 0);
        if (c.kind == DocumentPrinter::GJD)
            EXPECT_GE(d.datasets.value(QStringLiteral("lines")).column(QStringLiteral("Auto_ID")), 0);
    }
}

TEST_F(PrintTest, VariableValuesFollowTheDocumentAndPartner)
{
    exec(QStringLiteral("insert into PJ_RK (id,Date_Time,Provide_id,Provide_Name,YF_je,SF_je,YH_je,yfk_je,Dj_zt) values "
                        "('RK1','2024-05-18 10:00:00','S1','x',34,20,1,12.5,1),('CT1','2024-05-18','S1','x',-100,-60,0,0,2),"
                        "('CT2','2024-05-18','S1','x',100,0,0,0,2)"));
    exec(QStringLiteral("insert into PJ_CK (id,Date_Time,C_id,C_Name,YS_je,SS_je,YH_je,yfk_je,Dj_zt) values "
                        "('LS1','2024-05-18','散客','零售客户',10,10,0,0,1),('XT9','2024-05-18','GONE','已删客户',-5,-5,0,0,2)"));
    exec(QStringLiteral("insert into Quotations (id,P_ID,dj,sl,WX_ZT,C_Name,pj_je,wx_je,Other_je) values ('GJ1','00001',1,1,0,'客户',0,0,120)"));
    // a labour-only quotation: its labour rows carry no parts or labour totals
    exec(QStringLiteral("insert into Quotations (id,P_ID,dj,sl,zje,WX_ZT,C_Name,Other_je) values"
                        " ('GJ2','R1',25,2,50,1,'客户',0), ('GJ3','R1',25,1,25,1,'客户',5)"));
    exec(QStringLiteral("insert into StockChange (id,Zt,Ztsm,P_ID,W_Name) values ('DB1',8,'调拔入库','00001','收仓'),('DB1',7,'调拔出库','00001','发仓')"));
    Report::Template t;
    Report::ReportData d;
    QString err;
    auto var = [&](DocumentPrinter::Kind k, const char *no, const char *name) {
        EXPECT_TRUE(DocumentPrinter::Prepare(k, QString::fromUtf8(no), &t, &d, &err)) << err.toStdString();
        return d.variables.value(QString::fromUtf8(name));
    };
    EXPECT_EQ(var(DocumentPrinter::RK, "RK1", "供货商欠款"), QStringLiteral("我方预付：50.00"));
    EXPECT_EQ(var(DocumentPrinter::RK, "RK1", "预付款扣除"), QStringLiteral("预付款扣除：12.50"));
    EXPECT_EQ(var(DocumentPrinter::RK, "RK1", "欠款金额"), QStringLiteral("0.50"));
    EXPECT_EQ(var(DocumentPrinter::RK, "RK1", "单位名称"), QStringLiteral("恒信百货"));
    EXPECT_EQ(var(DocumentPrinter::FKD, "RK1", "付款单位"), QStringLiteral("恒信百货"));
    EXPECT_EQ(var(DocumentPrinter::TH, "CT1", "应收金额"), QStringLiteral("100.00"));
    EXPECT_EQ(var(DocumentPrinter::TH, "CT2", "应收金额"), QStringLiteral("-100.00"));
    exec(QStringLiteral("update ProvideBasic set Provide_Money=0"));
    EXPECT_EQ(var(DocumentPrinter::RK, "RK1", "供货商欠款"), QStringLiteral("我方欠款：0.00"));
    // A counter sale whose customer is unknown still prints its head; a return of a
    // deleted customer prints an empty head with amounts of 0.00.
    EXPECT_EQ(var(DocumentPrinter::XS, "LS1", "客户"), QStringLiteral("零售客户"));
    EXPECT_EQ(var(DocumentPrinter::XS, "LS1", "预付款扣除"), QString());
    EXPECT_EQ(var(DocumentPrinter::XSTH, "XT9", "客户"), QString());
    EXPECT_EQ(var(DocumentPrinter::XSTH, "XT9", "应付金额"), QStringLiteral("0.00"));
    EXPECT_EQ(var(DocumentPrinter::GJD, "GJ1", "其它费用"), QStringLiteral("120"));
    EXPECT_EQ(var(DocumentPrinter::GJD, "GJ1", "费用大写"), QStringLiteral("壹佰贰拾元整"));
    // the printed total is the quotation's: parts, labour and other fees
    EXPECT_EQ(var(DocumentPrinter::GJD, "GJ2", "费用大写"), QStringLiteral("伍拾元整"));
    EXPECT_EQ(var(DocumentPrinter::GJD, "GJ2", "费用小写"), QStringLiteral("50"));
    EXPECT_EQ(var(DocumentPrinter::GJD, "GJ3", "费用小写"), QStringLiteral("30"));
    EXPECT_EQ(var(DocumentPrinter::DBD, "DB1", "收货仓库"), QStringLiteral("收仓"));
    EXPECT_EQ(var(DocumentPrinter::DBD, "DB1", "发货仓库"), QStringLiteral("发仓"));
}

TEST_F(PrintTest, ASalesReturnAndItsRedStruckCopyPrintTheSameDiscountedTotal)
{
    exec(QStringLiteral("insert into PJ_CK (id,C_id,C_Name,Dj_zt) values ('XT1','C1','c',2)"));
    exec(QStringLiteral("insert into Del_pj (id,dw_id,dw_Name,dj_zt) values ('XT1','C1','c',2)"));
    lines(QStringLiteral("StockChange"), QStringLiteral("XT1"), 5, 1);
    lines(QStringLiteral("Del_StockChange"), QStringLiteral("XT1"), 5, 1);
    Report::Template t;
    Report::ReportData plain, red;
    QString err;
    ASSERT_TRUE(DocumentPrinter::Prepare(DocumentPrinter::XSTH, QStringLiteral("XT1"), &t, &plain, &err));
    ASSERT_TRUE(DocumentPrinter::Prepare(DocumentPrinter::XSTH_HC, QStringLiteral("XT1"), &t, &red, &err));
    const Report::DataSet a = plain.datasets.value(QStringLiteral("lines")), b = red.datasets.value(QStringLiteral("lines"));
    ASSERT_EQ(a.rowCount(), 2);
    for (int r = 0; r < 2; ++r) EXPECT_EQ(Report::formatValue(a.value(r, QStringLiteral("zje")), QStringLiteral("0.00")),
                                          Report::formatValue(b.value(r, QStringLiteral("zje")), QStringLiteral("0.00")));
    EXPECT_EQ(Report::formatValue(a.value(0, QStringLiteral("zje")), QStringLiteral("0.00")), QStringLiteral("-18.00"));
}

TEST_F(PrintTest, AMissingTemplateIsNamedAndNothingPrints)
{
    QFile::remove(home->path() + QStringLiteral("/report/xsd.xml"));
    const QString besideProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/report/xsd.xml");
    const bool hidden = QFile::exists(besideProgram) && QFile::rename(besideProgram, besideProgram + QStringLiteral(".off"));
    DocumentPrinter p;
    bool shown = false;
    p.setSink([&](const Report::Template &, const Report::ReportData &) { shown = true; });
    p.PrintRK(QStringLiteral("RK1")); // loads its own template
    EXPECT_TRUE(shown);
    shown = false;
    p.PrintXS(QStringLiteral("CK1"));
    if (hidden) QFile::rename(besideProgram + QStringLiteral(".off"), besideProgram);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("xsd.xml")));
}

TEST_F(PrintTest, ThePreviewIsTitledWithTheDocumentAndExports)
{
    exec(QStringLiteral("insert into PJ_CK (id,C_id,C_Name,YS_je,Dj_zt) values ('CK1','C1',:v0,42,1)"), {kPartner});
    lines(QStringLiteral("StockChange"), QStringLiteral("CK1"), 4, -1);
    exec(QStringLiteral("update StockChange set T_P_Tm='6901234567892' where T_P_Tm='6901'"));
    const QString pdf = home->path() + QStringLiteral("/out.pdf");
    const QString xlsx = home->path() + QStringLiteral("/out.xlsx");
    TestSupport::answerNextDialogOf<TF_ReportPreview>([&](TF_ReportPreview *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("销售单")); // the caption of the document
        EXPECT_EQ(dlg->document().pageCount(), 1);
        EXPECT_TRUE(dlg->findNext(QStringLiteral("矿泉水")));
        EXPECT_FALSE(dlg->findNext(QStringLiteral("不存在的字")));
        EXPECT_TRUE(dlg->exportPdf(pdf));
        EXPECT_TRUE(dlg->exportXlsx(xlsx));
        dlg->applyPageLayout(241, 140, 8, 6, 8, 6);
        EXPECT_GE(dlg->document().pageCount(), 1);
        return int(QDialog::Rejected);
    });
    DocumentPrinter p;
    p.PrintXS(QStringLiteral("CK1"));
    const QString text = PdfText::squeezed(PdfText::read(pdf));
    EXPECT_TRUE(text.contains(PdfText::squeezed(kPartner))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("肆拾贰元整")));
    // a spreadsheet reads the goods number and barcode as text, the quantity and
    // the amount as numbers
    QString error;
    const auto cells = OutsideReader::workbookCells(xlsx, &error);
    ASSERT_FALSE(cells.isEmpty()) << error.toStdString();
    QHash<QString, QString> typeOf;
    QString all;
    int figures = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        typeOf.insert(it->value, it->type);
        all += it.key() + u'=' + it->value + u'(' + it->type + QStringLiteral(") ");
        if (it->type == u"int" || it->type == u"float") ++figures;
    }
    EXPECT_EQ(typeOf.value(QStringLiteral("00001")), QStringLiteral("str")) << all.toStdString();
    EXPECT_EQ(typeOf.value(QStringLiteral("6901234567892")), QStringLiteral("str")) << all.toStdString();
    EXPECT_EQ(typeOf.value(QStringLiteral("6902")), QStringLiteral("str"));
    EXPECT_GE(figures, 4) << all.toStdString(); // quantities, prices and amounts of the two lines
}

// A document printed straight to the printer is found in the print queue by its
// number and title, on the template's paper.
TEST_F(PrintTest, ThePrintJobIsNamedAfterTheDocument)
{
    CupsQueue queue;
    ASSERT_TRUE(queue.ok()) << queue.error().toStdString();
    exec(QStringLiteral("insert into PJ_CK (id,C_id,C_Name,YS_je,Dj_zt) values ('CK1','C1',:v0,42,1)"), {kPartner});
    lines(QStringLiteral("StockChange"), QStringLiteral("CK1"), 4, -1);
    DocumentPrinter p;
    p.setDirect(true);
    p.PrintXS(QStringLiteral("CK1"));
    EXPECT_EQ(queue.jobNames(), QStringList{QStringLiteral("CK1 销售单")});
    // what the printer gets is a PDF whose text reads as printed
    const QString text = PdfText::squeezed(PdfText::read(queue.jobFile(1)));
    EXPECT_TRUE(text.contains(QStringLiteral("矿泉水"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("金额")));
    EXPECT_TRUE(text.contains(QStringLiteral("单号：CK1")));
}

TEST(PrintChoice, CallersChooseTheOperationByKindOrNumber)
{
    using P = DocumentPrinter;
    const struct { int zt; const char *plain; const char *red; } byZt[] = {
        {1, "PrintRK", "PrintRK_HC"}, {2, "PrintRK", "PrintRK_HC"}, {3, "PrintTH", "PrintTH_HC"}, {4, "PrintXS", "PrintXS_HC"},
        {5, "PrintXSTH", "PrintXSTH_HC"}, {6, "PrintWXD", "PrintWXD_HC"}, {7, "PrintDBD", "PrintDBD_HC"},
        {8, "PrintDBD", "PrintDBD_HC"}, {9, "PrintBSD", "PrintBSD_HC"}, {10, "PrintBYD", "PrintBYD_HC"}};
    for (const auto &c : byZt) {
        EXPECT_EQ(P::OperationName(*P::ByMovementKind(c.zt)), QString::fromUtf8(c.plain));
        EXPECT_EQ(P::OperationName(*P::ByMovementKind(c.zt, true)), QString::fromUtf8(c.red));
    }
    for (int zt : {11, 12, 13, 14}) EXPECT_FALSE(P::ByMovementKind(zt));
    EXPECT_EQ(*P::BySalesDocKind(1), P::XS);
    EXPECT_EQ(*P::BySalesDocKind(2), P::XSTH);
    EXPECT_EQ(*P::BySalesDocKind(3), P::SKD);
    EXPECT_EQ(*P::BySalesDocKind(4), P::WXD);
    EXPECT_EQ(*P::ByPurchaseDocKind(1), P::RK);
    EXPECT_EQ(*P::ByPurchaseDocKind(2), P::TH);
    EXPECT_EQ(*P::ByPurchaseDocKind(3), P::FKD);
    const struct { const char *no; P::Kind k; } byNo[] = {{"RK20240518", P::RK}, {"CT2024", P::TH}, {"CK2024", P::XS},
                                                          {"XT2024", P::XSTH}, {"WX2024", P::WXD}, {"BS2024", P::BSD}, {"BY2024", P::BYD}};
    for (const auto &c : byNo) EXPECT_EQ(*P::ByNumberPrefix(QString::fromUtf8(c.no)), c.k) << c.no;
    EXPECT_FALSE(P::ByNumberPrefix(QStringLiteral("SK2024")));
    for (int k = 0; k < P::KindCount; ++k) EXPECT_EQ(int(DocumentKinds::kind(P::Kind(k)).kind), k);
}

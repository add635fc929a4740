// The main window's tool bar, first page (navigation column and hub pages), menus
// and status bar.
#include "backoffice/main/functions.h"
#include "backoffice/main/hubframe.h"
#include "backoffice/main/p_reportbb.h"
#include "backoffice/main/p_often.h"
#include "backoffice/main/unit1.h"
#include "core/base/datetext.h"
#include "core/formkit/formhost.h"
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

namespace {
struct Tool { const char *name, *caption, *glyph; QColor color; const char *hint, *description; };
const QColor kBlue(0x2f, 0x80, 0xed), kGreen(0x27, 0xae, 0x60), kOrange(0xf3, 0x9c, 0x12), kRed(0xe7, 0x4c, 0x3c),
    kPurple(0x8e, 0x44, 0xad), kTeal(0x16, 0xa0, 0x85), kSteel(0x34, 0x6d, 0x9c), kPink(0xd6, 0x33, 0x84);
}

void TForm1::buildToolBar()
{
    AdvPanel1 = new QWidget(this);
    AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    AdvPanel1->setAttribute(Qt::WA_StyledBackground);
    AdvPanel1->setFixedHeight(106);
    auto *h = new QHBoxLayout(AdvPanel1);
    h->setContentsMargins(16, 6, 16, 6);
    h->setSpacing(2);
    auto *titles = new QVBoxLayout;
    auto *t1 = new QLabel(QStringLiteral("超市管理系统"), AdvPanel1);
    t1->setObjectName(QStringLiteral("AppTitle"));
    auto *t2 = new QLabel(QStringLiteral("进货 · 销售 · 库存 · 会员 · 钱流"), AdvPanel1);
    t2->setObjectName(QStringLiteral("AppSubtitle"));
    titles->addStretch();
    titles->addWidget(t1);
    titles->addWidget(t2);
    titles->addStretch();
    h->addLayout(titles);
    h->addSpacing(12);
    const Tool tools[] = {
        {"AdvShapeButton2", "客户管理", "客", kBlue, "快捷键是F2", "客户管理。"},
        {"AdvShapeButton3", "库存状况", "库", kGreen, "快捷键是F3", "查看当前库存数量、库存分布情况、进销存变动情况。"},
        {"AdvShapeButton4", "营业报表", "表", kOrange, "快捷键是F4", "查看当前的日报表、月报表。"},
        {"AdvShapeButton6", "提醒查询", "醒", kPurple, "快捷键是F6", "查看客户还款、会员生日、其它情况的提醒。"},
        {"AdvShapeButton7", "换班操作", "班", kTeal, "快捷键是F7", "更换其它的操作员。"},
        {"AdvShapeButton8", "官方网站", "网", kSteel, "", ""},
        {"AdvShapeButton17", "官方网站", "网", kSteel, "", ""},
        {"AdvShapeButton18", "短信群发", "信", kPink, "", ""},
        {"AdvPOS", "前台POS", "POS", kSteel, "", "打开前台POS端。"},
        {"AdvShapeButton5", "退出系统", "退", kRed, "快捷键是Esc", "退出本系统。"},
    };
    for (const Tool &t : tools) {
        auto *b = new QToolButton(AdvPanel1);
        b->setObjectName(QLatin1String(t.name));
        const QString key = QString::fromUtf8(t.hint).remove(QStringLiteral("快捷键是"));
        b->setText(QString::fromUtf8(t.caption) + (key.isEmpty() ? QString() : QStringLiteral("(%1)").arg(key)));
        b->setIcon(THubFrame::tileIcon(QString::fromUtf8(t.glyph), t.color, 48));
        b->setIconSize(QSize(44, 44));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFocusPolicy(Qt::NoFocus);
        // wide enough for its caption, so no caption is cut at 1024 pixels
        b->setMinimumWidth(qMax(72, b->fontMetrics().horizontalAdvance(b->text()) + 16));
        if (*t.hint) {
            b->setProperty("Tag", 98);
            b->setToolTip(QStringLiteral("<b>系统提示</b><br>%1<br>%2").arg(QString::fromUtf8(t.description), QString::fromUtf8(t.hint)));
        } else if (*t.description) {
            b->setToolTip(QStringLiteral("<b>系统提示</b><br>%1").arg(QString::fromUtf8(t.description)));
        }
        m_toolButtons.insert(b->objectName(), b);
        if (b->objectName() == QLatin1String("AdvShapeButton5")) h->addStretch(1);
        h->addWidget(b);
    }
    m_toolButtons[QStringLiteral("AdvShapeButton17")]->hide();
    // F3 and F4 open their functions; F2 presses the setup hub's customers button; SMS the menu item.
    bind(m_toolButtons[QStringLiteral("AdvShapeButton3")], QStringLiteral("F_KC_Stock"));
    bind(m_toolButtons[QStringLiteral("AdvShapeButton4")], QStringLiteral("F_yybb"));
    bind(m_toolButtons[QStringLiteral("AdvShapeButton6")], QStringLiteral("F_Remind"));
    bind(m_toolButtons[QStringLiteral("AdvShapeButton18")], QStringLiteral("F_SMS"));
    connect(m_toolButtons[QStringLiteral("AdvShapeButton7")], &QToolButton::clicked, this, &TForm1::AdvShapeButton7Click);
    connect(m_toolButtons[QStringLiteral("AdvShapeButton8")], &QToolButton::clicked, this, &TForm1::OpenVendorPage);
    connect(m_toolButtons[QStringLiteral("AdvShapeButton17")], &QToolButton::clicked, this, &TForm1::OpenVendorPage);
    connect(m_toolButtons[QStringLiteral("AdvPOS")], &QToolButton::clicked, this, &TForm1::StartPOS);
    connect(m_toolButtons[QStringLiteral("AdvShapeButton5")], &QToolButton::clicked, this, &TForm1::close);
}

void TForm1::buildFirstPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("AdvTabSheet1"));
    auto *h = new QHBoxLayout(page);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    AdvPanel2 = new QWidget(page);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    AdvPanel2->setAttribute(Qt::WA_StyledBackground);
    AdvPanel2->setFixedWidth(112);
    auto *nav = new QVBoxLayout(AdvPanel2);
    nav->setContentsMargins(8, 8, 8, 8);
    nav->setSpacing(4);
    Frames = new QStackedWidget(page);
    Frames->setObjectName(QStringLiteral("Frames"));
    h->addWidget(AdvPanel2);
    h->addWidget(Frames, 1);
    m_nav = new QButtonGroup(this);
    m_nav->setExclusive(true);
    int shortcuts = 0;

    auto addFrame = [&](auto *f, const char *navName, const char *navCaption, const char *glyph, QColor color, bool visible) {
        Frames->addWidget(f);
        auto *b = new QToolButton(AdvPanel2);
        b->setObjectName(QLatin1String(navName));
        b->setText(QString::fromUtf8(navCaption));
        b->setIcon(THubFrame::tileIcon(QString::fromUtf8(glyph), color, 40));
        // eight buttons with their captions must fit the column of a 768-pixel screen
        b->setIconSize(QSize(28, 28));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        b->setCheckable(true);
        // reached by Tab, moved through with the arrow keys (the group brings each hub up
        // as the focus arrives) and by its Ctrl+digit
        b->setFocusPolicy(Qt::StrongFocus);
        b->setMinimumWidth(94);
        b->setVisible(visible);
        if (visible) {
            const QString key = QStringLiteral("Ctrl+%1").arg(++shortcuts);
            b->setShortcut(QKeySequence(key));
            b->setToolTip(QStringLiteral("%1（快捷键是%2）").arg(b->text(), key));
        }
        m_nav->addButton(b);
        m_navButtons.insert(b->objectName(), b);
        nav->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, f] { Frames->setCurrentWidget(f); });
        return f;
    };

    // A button or link that clicks another button (a tool button, or one of a hub that
    // may be built later): it takes over the target's handler, and its availability
    // follows the target's.
    QList<std::tuple<QToolButton *, QString, QString>> presses;
    auto pressesLater = [&](QToolButton *b, const char *frameName, const char *button) {
        presses << std::make_tuple(b, QLatin1String(frameName), QLatin1String(button));
    };
    auto links = [&](THubFrame *f, std::initializer_list<std::pair<const char *, const char *>> list) {
        for (const auto &[name, caption] : list) f->addLink(QLatin1String(name), QString::fromUtf8(caption));
    };

    // purchasing: the flow from receipt to payment, then orders and the basic data
    auto *pur = addFrame(new THubFrame(QStringLiteral("F_Purchase1"), QStringLiteral("采购管理"),
                                       QStringLiteral("从供货商进货、退货，查询进退货单据，管理供货商往来账"), Frames),
                         "AdvShapeButton10", "采购管理", "采", kBlue, true);
    bind(pur->addButton(QStringLiteral("AdvShapeButton1"), QStringLiteral("采购入库"), QStringLiteral("进"), kBlue), QStringLiteral("F_P_Purchase"));
    pressesLater(pur->addButton(QStringLiteral("AdvShapeButton10"), QStringLiteral("库存查询"), QStringLiteral("库"), kGreen), "", "AdvShapeButton3");
    bind(pur->addButton(QStringLiteral("AdvShapeButton2"), QStringLiteral("采购退货"), QStringLiteral("退"), kOrange), QStringLiteral("F_P_TH"));
    pur->newRow();
    bind(pur->addButton(QStringLiteral("AdvShapeButton3"), QStringLiteral("进退货查询"), QStringLiteral("查"), kTeal), QStringLiteral("F_P_RKTH"));
    bind(pur->addButton(QStringLiteral("AdvShapeButton4"), QStringLiteral("付款分析"), QStringLiteral("付"), kPurple), QStringLiteral("F_FK"));
    pur->newRow();
    bind(pur->addButton(QStringLiteral("AdvShapeButton9"), QStringLiteral("采购订单"), QStringLiteral("订"), kSteel), QStringLiteral("F_p_DD"));
    pressesLater(pur->addButton(QStringLiteral("AdvShapeButton6"), QStringLiteral("商品设置"), QStringLiteral("商"), kBlue), "F_Setup1", "AdvShapeButton1");
    pressesLater(pur->addButton(QStringLiteral("AdvShapeButton7"), QStringLiteral("供货商设置"), QStringLiteral("供"), kGreen), "F_Setup1", "AdvShapeButton3");
    pressesLater(pur->addButton(QStringLiteral("AdvShapeButton8"), QStringLiteral("员工设置"), QStringLiteral("员"), kPurple), "F_Setup1", "AdvShapeButton6");
    links(pur, {{"Label1", "采购汇总报表"}, {"Label2", "供货商商品销售查询"}, {"Label3", "采购或退货查询"}, {"Label5", "供货商事件跟踪"},
                {"Label6", "商品进价分析"}, {"Label7", "商品进货月分析"}, {"Label4", "供货商往来账务"}, {"Label8", "经营历程"}});
    bind(pur->button(QStringLiteral("Label1")), QStringLiteral("F_P_cghz"));
    bind(pur->button(QStringLiteral("Label2")), QStringLiteral("F_p_ghsspxs"));
    pressesLater(pur->button(QStringLiteral("Label3")), "F_Purchase1", "AdvShapeButton3");
    bind(pur->button(QStringLiteral("Label5")), QStringLiteral("F_p_ghssjgz"));
    bind(pur->button(QStringLiteral("Label6")), QStringLiteral("F_p_jjfx"));
    bind(pur->button(QStringLiteral("Label7")), QStringLiteral("F_p_jhyfx"));
    pressesLater(pur->button(QStringLiteral("Label4")), "F_Purchase1", "AdvShapeButton4");
    bind(pur->button(QStringLiteral("Label8")), QStringLiteral("Fzhcx"));

    // sales: sale, exchange, queries and money, then orders, promotions and the basic data
    auto *sale = addFrame(new THubFrame(QStringLiteral("F_Sale1"), QStringLiteral("销售管理"),
                                        QStringLiteral("商品销售、退货、换货和订单，收款与销售查询"), Frames),
                          "AdvShapeButton11", "销售管理", "销", kGreen, true);
    bind(sale->addButton(QStringLiteral("AdvShapeButton1"), QStringLiteral("商品销售"), QStringLiteral("销"), kGreen), QStringLiteral("F_S_XS"));
    pressesLater(sale->addButton(QStringLiteral("AdvShapeButton12"), QStringLiteral("库存查询"), QStringLiteral("库"), kGreen), "", "AdvShapeButton3");
    bind(sale->addButton(QStringLiteral("AdvShapeButton2"), QStringLiteral("销售退货"), QStringLiteral("退"), kOrange), QStringLiteral("F_S_XSTH"));
    sale->newRow();
    bind(sale->addButton(QStringLiteral("AdvShapeButton5"), QStringLiteral("销售换货"), QStringLiteral("换"), kTeal), QStringLiteral("F_S_HH"));
    sale->newRow();
    bind(sale->addButton(QStringLiteral("AdvShapeButton3"), QStringLiteral("销售查询"), QStringLiteral("查"), kBlue), QStringLiteral("F_S_XS_TH"));
    bind(sale->addButton(QStringLiteral("AdvShapeButton4"), QStringLiteral("收款分析"), QStringLiteral("收"), kPurple), QStringLiteral("F_SK"));
    sale->newRow();
    bind(sale->addButton(QStringLiteral("AdvShapeButton11"), QStringLiteral("销售订单"), QStringLiteral("订"), kSteel), QStringLiteral("F_S_DD"));
    bind(sale->addButton(QStringLiteral("AdvShapeButton7"), QStringLiteral("促销方案"), QStringLiteral("促"), kPink), QStringLiteral("F_cxfa"));
    pressesLater(sale->addButton(QStringLiteral("AdvShapeButton8"), QStringLiteral("商品设置"), QStringLiteral("商"), kBlue), "F_Setup1", "AdvShapeButton1");
    pressesLater(sale->addButton(QStringLiteral("AdvShapeButton9"), QStringLiteral("客户设置"), QStringLiteral("客"), kOrange), "F_Setup1", "AdvShapeButton4");
    links(sale, {{"Label12", "销售汇总报表"}, {"Label1", "商品销售跟踪分析"}, {"Label3", "会员销售跟踪分析"}, {"Label2", "客户销售跟踪分析"},
                 {"Label5", "客户销售能力分析"}, {"Label6", "员工销售能力和提成"}, {"Label4", "客户事件跟踪"}, {"Label8", "滞销商品查询"},
                 {"Label9", "销售日报"}, {"Label10", "销售月报"}, {"Label11", "商品销售月分析"}, {"Label7", "经营历程"},
                 {"Label13", "前台POS销售查询"}});
    const std::pair<const char *, const char *> saleReports[] = {
        {"Label12", "F_s_xshz"}, {"Label1", "F_spxsfx"}, {"Label2", "F_s_khxsfx"}, {"Label5", "F_s_khxfnl"}, {"Label6", "F_s_ygxsfx"},
        {"Label4", "F_s_khsjgz"}, {"Label8", "F_s_zxsptj"}, {"Label9", "F_s_xsrb"}, {"Label10", "F_s_xsyb"}, {"Label11", "F_s_xsyfx"},
        {"Label7", "Fzhcx"}, {"Label13", "F_POS_xscx"}};
    for (const auto &[label, function] : saleReports) bind(sale->button(QLatin1String(label)), QLatin1String(function));
    pressesLater(sale->button(QStringLiteral("Label3")), "F_hygl1", "Label9"); // through the member hub

    // stock
    auto *kc = addFrame(new THubFrame(QStringLiteral("F_KC1"), QStringLiteral("库存管理"),
                                      QStringLiteral("调拨、报损报溢、盘点、拆分捆绑，库存报警和有效期"), Frames),
                        "AdvShapeButton13", "库存管理", "库", kOrange, true);
    bind(kc->addButton(QStringLiteral("AdvShapeButton1"), QStringLiteral("库存调拔"), QStringLiteral("调"), kBlue), QStringLiteral("F_KC_Change"));
    bind(kc->addButton(QStringLiteral("AdvShapeButton2"), QStringLiteral("商品报损"), QStringLiteral("损"), kRed), QStringLiteral("F_Bsd"));
    bind(kc->addButton(QStringLiteral("AdvShapeButton3"), QStringLiteral("商品报溢"), QStringLiteral("溢"), kGreen), QStringLiteral("F_Byd"));
    bind(kc->addButton(QStringLiteral("AdvShapeButton4"), QStringLiteral("库存盘点"), QStringLiteral("盘"), kTeal), QStringLiteral("F_KcPd"));
    bind(kc->addButton(QStringLiteral("AdvShapeButton5"), QStringLiteral("拆分商品"), QStringLiteral("拆"), kOrange), QStringLiteral("F_KC_Cf"));
    bind(kc->addButton(QStringLiteral("AdvShapeButton6"), QStringLiteral("捆绑商品"), QStringLiteral("捆"), kPurple), QStringLiteral("F_KC_Kb"));
    bind(kc->addButton(QStringLiteral("AdvShapeButton8"), QStringLiteral("调拔查询"), QStringLiteral("查"), kSteel), QStringLiteral("F_KC_ChangeCX"));
    bind(kc->addButton(QStringLiteral("AdvShapeButton9"), QStringLiteral("报损报溢查询"), QStringLiteral("询"), kSteel), QStringLiteral("F_BsByCX"));
    bind(kc->addButton(QStringLiteral("AdvShapeButton10"), QStringLiteral("库存报警"), QStringLiteral("警"), kRed), QStringLiteral("F_KC_BJ"));
    bind(kc->addButton(QStringLiteral("AdvShapeButton11"), QStringLiteral("有效期查询"), QStringLiteral("期"), kPink), QStringLiteral("F_KC_Yxq"));
    pressesLater(kc->addButton(QStringLiteral("AdvShapeButton7"), QStringLiteral("库存查询"), QStringLiteral("库"), kGreen), "", "AdvShapeButton3");
    links(kc, {{"Label7", "库存综合查询"}, {"Label4", "商品变动情况"}, {"Label5", "库存分布情况"}, {"Label6", "进销存变动情况"}});
    pressesLater(kc->button(QStringLiteral("Label7")), "", "AdvShapeButton3");
    bind(kc->button(QStringLiteral("Label4")), QStringLiteral("F_KC_MX"));      // as the menu entry KC_MX
    bind(kc->button(QStringLiteral("Label5")), QStringLiteral("F_kc_kcfbqk"));  // as kc_kcfbqk
    bind(kc->button(QStringLiteral("Label6")), QStringLiteral("F_kc_jxcbdqk")); // as kc_jxcbdqk

    // members
    auto *hy = addFrame(new THubFrame(QStringLiteral("F_hygl1"), QStringLiteral("会员管理"),
                                      QStringLiteral("会员资料、会员类型、储值卡、积分和积分方案"), Frames),
                        "Advhy", "会员管理", "会", kPink, true);
    bind(hy->addButton(QStringLiteral("Button1"), QStringLiteral("会员信息"), QStringLiteral("会"), kPink), QStringLiteral("F_Member"));
    bind(hy->addButton(QStringLiteral("Button2"), QStringLiteral("会员类型"), QStringLiteral("类"), kBlue), QStringLiteral("F_member_hylx"));
    bind(hy->addButton(QStringLiteral("Button3"), QStringLiteral("储值卡管理"), QStringLiteral("储"), kGreen), QStringLiteral("F_member_hycz"));
    bind(hy->addButton(QStringLiteral("Button4"), QStringLiteral("积分管理"), QStringLiteral("积"), kOrange), QStringLiteral("F_member_hyjf"));
    bind(hy->addButton(QStringLiteral("Button5"), QStringLiteral("积分方案"), QStringLiteral("案"), kPurple), QStringLiteral("F_member_jffa"));
    bind(hy->addButton(QStringLiteral("Button6"), QStringLiteral("会员IC卡设置"), QStringLiteral("卡"), kTeal), QStringLiteral("F_ic"));
    // the links open a new stored-value or points view on its journal tab; a view
    // already open keeps the tab it shows
    auto onJournalTab = [this](QToolButton *b, const QString &function) {
        connect(b, &QToolButton::clicked, this, [this, function] {
            const bool open = FormHost::FindForm(function);
            QWidget *w = OpenFunction(function);
            if (w && !open)
                if (auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("AdvPageControl1"))) tabs->setCurrentIndex(1);
        });
        m_bound << qMakePair(b, function);
    };
    onJournalTab(hy->addLink(QStringLiteral("Label6"), QStringLiteral("会员储值统计")), QStringLiteral("F_member_hycz"));
    onJournalTab(hy->addLink(QStringLiteral("Label7"), QStringLiteral("会员积分查询")), QStringLiteral("F_member_hyjf"));
    bind(hy->addLink(QStringLiteral("Label9"), QStringLiteral("会员销售跟踪分析")), QStringLiteral("F_hygztj"));
    bind(hy->addLink(QStringLiteral("Label8"), QStringLiteral("会员消费统计")), QStringLiteral("F_MemberXF"));

    // repair: quotation, repair order, repair queries, customer receipts, stored quotations
    auto *wx = addFrame(new THubFrame(QStringLiteral("F_wx1"), QStringLiteral("维修服务"),
                                      QStringLiteral("估价单、维修单、维修查询和收款账务"), Frames),
                        "AdvWX", "维修服务", "修", kOrange, true);
    bind(wx->addButton(QStringLiteral("AdvPanel1"), QStringLiteral("估价单"), QStringLiteral("估"), kBlue), QStringLiteral("F_wx_Quotations"));
    bind(wx->addButton(QStringLiteral("AdvPanel2"), QStringLiteral("维修单"), QStringLiteral("修"), kOrange), QStringLiteral("F_wx_wxd"));
    bind(wx->addButton(QStringLiteral("AdvPanel3"), QStringLiteral("维修单查询"), QStringLiteral("查"), kTeal), QStringLiteral("F_wx_cx"));
    wx->newRow();
    bind(wx->addButton(QStringLiteral("AdvPanel4"), QStringLiteral("收款账务"), QStringLiteral("收"), kPurple), QStringLiteral("F_wx_SK"));
    bind(wx->addButton(QStringLiteral("AdvSmoothLabel110"), QStringLiteral("估价单查询"), QStringLiteral("询"), kSteel),
         QStringLiteral("F_wx_QuotationsCX"));

    // money
    auto *money = addFrame(new THubFrame(QStringLiteral("F_Money1"), QStringLiteral("钱流管理"),
                                         QStringLiteral("费用支出、其它收入、现金银行和经营情况"), Frames),
                           "AdvShapeButton14", "钱流管理", "钱", kTeal, true);
    bind(money->addButton(QStringLiteral("AdvShapeButton1"), QStringLiteral("费用支出"), QStringLiteral("支"), kRed), QStringLiteral("F_Money_Out"));
    bind(money->addButton(QStringLiteral("AdvShapeButton2"), QStringLiteral("其它收入"), QStringLiteral("收"), kGreen), QStringLiteral("F_Money_In"));
    bind(money->addButton(QStringLiteral("AdvShapeButton3"), QStringLiteral("现金银行"), QStringLiteral("银"), kBlue), QStringLiteral("F_Money_Yh"));
    bind(money->addButton(QStringLiteral("AdvShapeButton4"), QStringLiteral("经营情况表"), QStringLiteral("营"), kOrange), QStringLiteral("F_Money_Jyqk"));

    // settings
    auto *setup = addFrame(new THubFrame(QStringLiteral("F_Setup1"), QStringLiteral("基本设置"),
                                         QStringLiteral("商品、供货商、客户、仓库、员工和操作员等基础资料"), Frames),
                           "AdvShapeButton15", "基本设置", "设", kSteel, true);
    bind(setup->addButton(QStringLiteral("AdvShapeButton1"), QStringLiteral("商品设置"), QStringLiteral("商"), kBlue), QStringLiteral("F_Part"));
    bind(setup->addButton(QStringLiteral("AdvShapeButton3"), QStringLiteral("供货商设置"), QStringLiteral("供"), kGreen), QStringLiteral("F_Set_Provide"));
    bind(setup->addButton(QStringLiteral("AdvShapeButton4"), QStringLiteral("客户设置"), QStringLiteral("客"), kOrange), QStringLiteral("F_Set_Customer"));
    bind(setup->addButton(QStringLiteral("AdvShapeButton5"), QStringLiteral("仓库设置"), QStringLiteral("仓"), kTeal), QStringLiteral("F_Set_WareHouse"));
    bind(setup->addButton(QStringLiteral("AdvShapeButton6"), QStringLiteral("员工设置"), QStringLiteral("员"), kPurple), QStringLiteral("F_Set_Personnel"));
    bind(setup->addButton(QStringLiteral("AdvShapeButton7"), QStringLiteral("操作员设置"), QStringLiteral("操"), kRed), QStringLiteral("F_Set_Use"));
    bind(setup->addButton(QStringLiteral("AdvShapeButton8"), QStringLiteral("其它设置"), QStringLiteral("他"), kSteel), QStringLiteral("F_Set_Other"));
    auto *hiddenMember = setup->addButton(QStringLiteral("AdvShapeButton2"), QStringLiteral("会员设置"), QStringLiteral("会"), kPink);
    hiddenMember->hide();

    // the tool bar's 客户管理 (F2) presses the setup hub's customers button
    pressesLater(m_toolButtons.value(QStringLiteral("AdvShapeButton2")), "F_Setup1", "AdvShapeButton4");

    for (const auto &[b, frameName, button] : presses) {
        // the page is not in the window yet: look the hub up among the frames
        QToolButton *target = frameName.isEmpty() ? m_toolButtons.value(button)
                                                  : Frames->findChild<THubFrame *>(frameName)->button(button);
        connect(b, &QToolButton::clicked, target, &QToolButton::click);
        b->setProperty("kvPresses", QVariant::fromValue<QObject *>(target));
    }

    // hubs reached only through the start page's shortcuts and hidden buttons
    m_often = addFrame(new TF_Often(Frames), "AdvShapeButton9", "常用功能", "常", kBlue, false);
    buildReportCentre(addFrame(new TF_ReportBB(Frames), "AdvShapeButton12", "报表中心", "报", kOrange, true));
    nav->addStretch(1);

    AdvPageControl1->addTab(page, QStringLiteral("功能导航窗口"));
}

QAction *TForm1::pressItem(QMenu *menu, const QString &name, const QString &caption, QToolButton *button)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    if (button) {
        connect(a, &QAction::triggered, button, &QToolButton::click);
        m_pressItems << qMakePair(a, button);
    } else {
        a->setEnabled(false);
    }
    return a;
}

QAction *TForm1::functionItem(QMenu *menu, const QString &name, const QString &caption, const QString &function)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, function] { OpenFunction(function); });
    m_functionItems << qMakePair(a, function);
    return a;
}

void TForm1::bind(QToolButton *b, const QString &function)
{
    connect(b, &QToolButton::clicked, this, [this, function] { OpenFunction(function); });
    m_bound << qMakePair(b, function);
}

// The report centre's links, group by group: each clicks a menu item, a hub's button
// or a tool button of this window, looked up when clicked.
void TForm1::buildReportCentre(TF_ReportBB *page)
{
    auto item = [this](const char *name) { return [this, name]() -> QObject * { return menuItem(QLatin1String(name)); }; };
    auto hub = [this](const char *frameName, const char *button) {
        return [this, frameName, button]() -> QObject * { return hubButton(QLatin1String(frameName), QLatin1String(button)); };
    };
    auto tool = [this](const char *button) { return [this, button]() -> QObject * { return m_toolButtons.value(QLatin1String(button)); }; };
    page->addGroup(QStringLiteral("采购报表"), 0);
    page->addLink(QStringLiteral("采购汇总报表"), item("P_cghz"));
    page->addLink(QStringLiteral("供货商商品销售查询"), item("p_ghsspxs"));
    page->addLink(QStringLiteral("采购或退货查询"), hub("F_Purchase1", "AdvShapeButton3"));
    page->addLink(QStringLiteral("供货商事件跟踪"), item("p_ghssjgz"));
    page->addLink(QStringLiteral("商品进价分析"), item("p_jjfx"));
    page->addLink(QStringLiteral("商品进货月分析"), item("p_jhyfx"));
    page->addLink(QStringLiteral("供货商往来账务"), hub("F_Purchase1", "AdvShapeButton4"));
    page->addGroup(QStringLiteral("销售报表"), 1);
    page->addLink(QStringLiteral("销售汇总报表"), item("s_xshz"));
    page->addLink(QStringLiteral("商品销售跟踪分析"), item("spxsfx"));
    page->addLink(QStringLiteral("会员销售跟踪分析"), item("N75"));
    page->addLink(QStringLiteral("客户销售跟踪分析"), item("s_khxsfx"));
    page->addLink(QStringLiteral("客户销售能力分析"), item("s_khxfnl"));
    page->addLink(QStringLiteral("员工销售能力和提成"), item("s_ygxsfx"));
    page->addLink(QStringLiteral("客户事件跟踪"), item("s_khsjgz"));
    page->addLink(QStringLiteral("滞销商品查询"), item("s_zxsptj"));
    page->addLink(QStringLiteral("销售日报"), item("s_xsrb"));
    page->addLink(QStringLiteral("销售月报"), item("s_xsyb"));
    page->addLink(QStringLiteral("商品销售月分析"), item("s_xsyfx"));
    page->addGroup(QStringLiteral("库存报表"), 2);
    page->addLink(QStringLiteral("库存报警"), item("N39"));
    page->addLink(QStringLiteral("库存调拨查询"), item("N37"));
    page->addLink(QStringLiteral("报损报溢查询"), item("N38"));
    page->addLink(QStringLiteral("有效期查询"), item("N40"));
    page->addLink(QStringLiteral("库存分布情况"), item("kc_kcfbqk"));
    page->addLink(QStringLiteral("进销存变动情况"), item("kc_jxcbdqk"));
    page->addLink(QStringLiteral("商品变动情况"), item("KC_MX"));
    page->addLink(QStringLiteral("库存综合查询"), tool("AdvShapeButton3"));
    page->addGroup(QStringLiteral("经营报表"), 3);
    page->addLink(QStringLiteral("营业报表"), tool("AdvShapeButton4"));
    page->addLink(QStringLiteral("经营历程"), item("N45"));
    page->addLink(QStringLiteral("经营情况表"), hub("F_Money1", "AdvShapeButton4"));
}

void TForm1::refreshAvailability()
{
    for (const auto &[b, f] : m_bound) b->setEnabled(KvFunctions::available(f));
    m_toolButtons[QStringLiteral("AdvShapeButton2")]->setEnabled(KvFunctions::available(QStringLiteral("F_Set_Customer")));
    m_toolButtons[QStringLiteral("AdvShapeButton7")]->setEnabled(KvFunctions::available(QStringLiteral("F_jb")));
    for (QToolButton *l : findChildren<QToolButton *>())
        if (auto *target = qobject_cast<QToolButton *>(l->property("kvPresses").value<QObject *>())) l->setEnabled(target->isEnabled());
    for (const auto &[a, b] : m_pressItems)
        if (a) a->setEnabled(b->isEnabled());
    for (const auto &[a, f] : m_functionItems) a->setEnabled(KvFunctions::available(f));
    if (auto *centre = findChild<TF_ReportBB *>()) centre->refresh();
}

void TForm1::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto menu = [&](const char *name, const char *caption) {
        QMenu *m = bar->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    auto press = [&](QMenu *m, const char *name, const char *caption, const char *frameName, const char *button) {
        return pressItem(m, QLatin1String(name), QString::fromUtf8(caption), hubButton(QLatin1String(frameName), QLatin1String(button)));
    };
    auto fn = [&](QMenu *m, const char *name, const char *caption, const char *function) {
        return functionItem(m, QLatin1String(name), QString::fromUtf8(caption), QLatin1String(function));
    };

    QMenu *n9 = menu("N9", "商品进货");
    press(n9, "N66", "采购订单", "F_Purchase1", "AdvShapeButton9");
    press(n9, "N19", "采购进货", "F_Purchase1", "AdvShapeButton1");
    press(n9, "N20", "采购退货", "F_Purchase1", "AdvShapeButton2");
    n9->addSeparator();
    press(n9, "N22", "采购单据查询", "F_Purchase1", "AdvShapeButton3");
    press(n9, "N23", "供货商往来账", "F_Purchase1", "AdvShapeButton4");
    fn(n9, "P_cghz", "采购汇总报表", "F_P_cghz");
    fn(n9, "p_ghsspxs", "供货商商品销售查询", "F_p_ghsspxs");
    fn(n9, "p_ghssjgz", "供货商事件跟踪", "F_p_ghssjgz");
    fn(n9, "p_jjfx", "商品进价分析", "F_p_jjfx");
    fn(n9, "p_jhyfx", "商品进货月分析", "F_p_jhyfx");

    QMenu *n13 = menu("N13", "商品销售");
    press(n13, "N67", "销售订单", "F_Sale1", "AdvShapeButton11");
    press(n13, "N24", "商品销售", "F_Sale1", "AdvShapeButton1");
    press(n13, "N25", "销售退货", "F_Sale1", "AdvShapeButton2");
    press(n13, "N65", "销售换货", "F_Sale1", "AdvShapeButton5");
    n13->addSeparator();
    press(n13, "N27", "销售单据查询", "F_Sale1", "AdvShapeButton3");
    press(n13, "N28", "客户往来账", "F_Sale1", "AdvShapeButton4");
    fn(n13, "s_xshz", "销售汇总报表", "F_s_xshz");
    fn(n13, "spxsfx", "商品销售跟踪分析", "F_spxsfx");
    fn(n13, "s_khxsfx", "客户销售跟踪分析", "F_s_khxsfx");
    fn(n13, "s_khxfnl", "客户消费能力排行", "F_s_khxfnl");
    fn(n13, "s_zxsptj", "滞销商品查询", "F_s_zxsptj");
    fn(n13, "s_ygxsfx", "员工销售能力和提成", "F_s_ygxsfx");
    fn(n13, "ygtctj", "员工提成统计", "F_ygtctj");
    fn(n13, "s_khsjgz", "客户事件跟踪", "F_s_khsjgz");
    fn(n13, "s_xsrb", "销售日报", "F_s_xsrb");
    fn(n13, "s_xsyb", "销售月报", "F_s_xsyb");
    fn(n13, "s_xsyfx", "商品销售月分析", "F_s_xsyfx");
    fn(n13, "N45", "经营历程", "Fzhcx");
    n13->addSeparator();
    fn(n13, "POS1", "前台POS销售查询", "F_POS_xscx");

    QMenu *n14 = menu("N14", "库存管理");
    press(n14, "N29", "库存调拨", "F_KC1", "AdvShapeButton1");
    press(n14, "N30", "库存盘点", "F_KC1", "AdvShapeButton4");
    press(n14, "N31", "库存报损", "F_KC1", "AdvShapeButton2");
    press(n14, "N32", "库存报溢", "F_KC1", "AdvShapeButton3");
    press(n14, "N33", "拆分商品", "F_KC1", "AdvShapeButton5");
    press(n14, "N34", "捆绑商品", "F_KC1", "AdvShapeButton6");
    n14->addSeparator();
    pressItem(n14, QStringLiteral("N36"), QStringLiteral("库存综合查询"), m_toolButtons[QStringLiteral("AdvShapeButton3")]);
    press(n14, "N37", "库存调拨查询", "F_KC1", "AdvShapeButton8");
    press(n14, "N38", "报损报溢查询", "F_KC1", "AdvShapeButton9");
    press(n14, "N39", "库存报警", "F_KC1", "AdvShapeButton10");
    press(n14, "N40", "有效期查询", "F_KC1", "AdvShapeButton11");
    fn(n14, "kc_kcfbqk", "库存分布情况", "F_kc_kcfbqk");
    fn(n14, "kc_jxcbdqk", "进销存变动情况", "F_kc_jxcbdqk");
    fn(n14, "KC_MX", "商品变动情况", "F_KC_MX");

    QMenu *n15 = menu("N15", "会员管理");
    press(n15, "N41", "会员类型设置", "F_hygl1", "Button2");
    press(n15, "N42", "会员基本信息", "F_hygl1", "Button1");
    press(n15, "N43", "会员储值卡管理", "F_hygl1", "Button3");
    press(n15, "N44", "会员积分管理", "F_hygl1", "Button4");
    press(n15, "N48", "会员积分方案", "F_hygl1", "Button5");
    n15->addSeparator();
    press(n15, "N47", "会员销售跟踪分析", "F_hygl1", "Label9");
    press(n15, "N49", "会员消费统计", "F_hygl1", "Label8");
    press(n15, "N50", "会员储值统计", "F_hygl1", "Button3");
    press(n15, "N75", "会员积分查询", "F_hygl1", "Button4");

    QMenu *n16 = menu("N16", "钱流管理");
    press(n16, "N52", "费用支出", "F_Money1", "AdvShapeButton1");
    press(n16, "N53", "其它收入", "F_Money1", "AdvShapeButton2");
    press(n16, "N54", "现金银行", "F_Money1", "AdvShapeButton3");
    press(n16, "N55", "经营情况表", "F_Money1", "AdvShapeButton4");

    // the repair hub's functions, as the other hubs have theirs
    QMenu *wx = menu("WX1", "维修服务");
    press(wx, "WX2", "估价单", "F_wx1", "AdvPanel1");
    press(wx, "WX3", "维修单", "F_wx1", "AdvPanel2");
    wx->addSeparator();
    press(wx, "WX4", "维修单查询", "F_wx1", "AdvPanel3");
    press(wx, "WX5", "估价单查询", "F_wx1", "AdvSmoothLabel110");
    press(wx, "WX6", "收款账务", "F_wx1", "AdvPanel4");

    QMenu *n17 = menu("N17", "基本设置");
    press(n17, "N56", "商品设置", "F_Setup1", "AdvShapeButton1");
    press(n17, "MenuItem1", "供货商设置", "F_Setup1", "AdvShapeButton3");
    press(n17, "MenuItem2", "客户设置", "F_Setup1", "AdvShapeButton4");
    press(n17, "MenuItem4", "仓库设置", "F_Setup1", "AdvShapeButton5");
    press(n17, "MenuItem5", "员工设置", "F_Setup1", "AdvShapeButton6");
    press(n17, "MenuItem6", "操作员设置", "F_Setup1", "AdvShapeButton7");
    fn(n17, "MenuItem7", "分店设置", "F_Chain");
    fn(n17, "MenuItem8", "付款方式设置", "F_Set_Settlement");
    fn(n17, "MenuItem9", "期初建账", "F_PartBegin");
    fn(n17, "MenuItem10", "参数设置", "F_Set_Parameter");
    fn(n17, "N64", "商品调价", "F_Sptj"); // shown: no other entry reaches the bulk price grid
    fn(n17, "N68", "条码秤设置", "F_tmc");
    press(n17, "N71", "促销方案", "F_Sale1", "AdvShapeButton7");

    QMenu *n18 = menu("N18", "其它操作");
    // the start page (favourites and recently used functions) has no button of its own in
    // the navigation column: this entry and Ctrl+0 bring it up
    QAction *often = n18->addAction(QStringLiteral("常用功能"));
    often->setObjectName(QStringLiteral("N76"));
    often->setShortcut(QKeySequence(QStringLiteral("Ctrl+0")));
    connect(often, &QAction::triggered, this, &TForm1::ShowStartPage);
    n18->addSeparator();
    fn(n18, "MenuItem11", "数据备份", "F_Bf");
    fn(n18, "N57", "数据恢复", "F_Restore");
    fn(n18, "N58", "报表设计", "F_Report");
    fn(n18, "N59", "修改密码", "F_ChangePassword");
    fn(n18, "N60", "本单位信息", "F_Company");
    fn(n18, "N61", "查看日志", "F_Log");
    fn(n18, "N62", "系统初始化", "F_Set_Initialization");
    fn(n18, "N63", "升级数据库", "F_SET_UpdateDB");
    fn(n18, "N69", "条码打印", "F_Set_BarCode");
    fn(n18, "N70", "日结", "F_rj")->setVisible(false);
    fn(n18, "N72", "账套管理", "F_Set_Account");
    fn(n18, "N73", "连接数据库", "F_LinkData");
    fn(n18, "N74", "短信群发", "F_SMS");
    fn(n18, "IC1", "会员IC卡设置", "F_ic");
    QAction *n77 = n18->addAction(QStringLiteral("移动客户端上传"));
    n77->setObjectName(QStringLiteral("N77"));
    connect(n77, &QAction::triggered, this, [this] { StartUploadProgram(false); });
    QAction *n78 = n18->addAction(QStringLiteral("软件帮助"));
    n78->setObjectName(QStringLiteral("N78"));
    connect(n78, &QAction::triggered, this, &TForm1::OpenHelp);
}

void TForm1::buildStatusBar()
{
    QStatusBar *sb = statusBar();
    sb->setObjectName(QStringLiteral("RzStatusBar1"));
    RzClockStatus1 = new QLabel(this);
    RzClockStatus1->setObjectName(QStringLiteral("RzClockStatus1"));
    RzStatusPane1 = new QLabel(QStringLiteral("当前操作员："), this);
    RzStatusPane1->setObjectName(QStringLiteral("RzStatusPane1"));
    RzStatusPane2 = new QLabel(QStringLiteral("当前账套："), this);
    RzStatusPane2->setObjectName(QStringLiteral("RzStatusPane2"));
    RzStatusPane3 = new QLabel(QStringLiteral("F2客户管理 F3-库存状况 F4-营业报表 F6-提醒查询 F7-换班操作"), this);
    RzStatusPane3->setObjectName(QStringLiteral("RzStatusPane3"));
    Label1 = new QLabel(QStringLiteral("点击更换账套"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCursor(Qt::PointingHandCursor);
    sb->addWidget(RzStatusPane1);
    sb->addWidget(RzStatusPane2);
    sb->addWidget(Label1);
    sb->addWidget(RzStatusPane3, 1);
    sb->addPermanentWidget(RzClockStatus1);
    auto *clock = new QTimer(this);
    auto tick = [this] { RzClockStatus1->setText(DateText::now()); };
    connect(clock, &QTimer::timeout, this, tick);
    tick();
    clock->start(1000);
}

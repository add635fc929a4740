// The report centre: every link does what its menu item or button does: the rights
// test, the recently-used entry, a tab (brought forward when open) or a dialog; a link
// whose form is not built is disabled.
#include "backoffice/main/functions.h"
#include "backoffice/main/p_reportbb.h"
#include "backoffice/main/unit1.h"
#include "core/admin/rights.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvform.h"
#include "core/formkit/p_popedom.h"
#include "tests/support/testsupport_ui.h"
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {
class TF_ReportProbe : public TKvForm {
public:
    explicit TF_ReportProbe(QWidget *parent = nullptr) : TKvForm(parent) { setCaption(QStringLiteral("报表")); }
};

int count(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.OpenQuery();
    return q.Fields(0).AsInteger();
}

// Link caption -> the function its target opens.
const QPair<const char *, const char *> kLinks[] = {
    {"采购汇总报表", "F_P_cghz"}, {"供货商商品销售查询", "F_p_ghsspxs"}, {"采购或退货查询", "F_P_RKTH"},
    {"供货商事件跟踪", "F_p_ghssjgz"}, {"商品进价分析", "F_p_jjfx"}, {"商品进货月分析", "F_p_jhyfx"}, {"供货商往来账务", "F_FK"},
    {"销售汇总报表", "F_s_xshz"}, {"商品销售跟踪分析", "F_spxsfx"}, {"会员销售跟踪分析", "F_member_hyjf"},
    {"客户销售跟踪分析", "F_s_khxsfx"}, {"客户销售能力分析", "F_s_khxfnl"}, {"员工销售能力和提成", "F_s_ygxsfx"},
    {"客户事件跟踪", "F_s_khsjgz"}, {"滞销商品查询", "F_s_zxsptj"}, {"销售日报", "F_s_xsrb"}, {"销售月报", "F_s_xsyb"},
    {"商品销售月分析", "F_s_xsyfx"}, {"库存报警", "F_KC_BJ"}, {"库存调拨查询", "F_KC_ChangeCX"}, {"报损报溢查询", "F_BsByCX"},
    {"有效期查询", "F_KC_Yxq"}, {"库存分布情况", "F_kc_kcfbqk"}, {"进销存变动情况", "F_kc_jxcbdqk"}, {"商品变动情况", "F_KC_MX"},
    {"库存综合查询", "F_KC_Stock"}, {"营业报表", "F_yybb"}, {"经营历程", "Fzhcx"}, {"经营情况表", "F_Money_Jyqk"},
};

class ReportCentreTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("admin");
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
    }
    void TearDown() override
    {
        for (const QString &c : m_added) FunctionRegistry::remove(c);
        Globals::CurrentUserName.clear();
        DbTest::TearDown();
    }
    QStringList m_added;
};
} // namespace

TEST_F(ReportCentreTest, EveryLinkDoesWhatItsTargetDoes)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    w.resize(1366, 768);
    w.show();
    auto *centre = w.findChild<TF_ReportBB *>(QStringLiteral("F_ReportBB1"));
    ASSERT_NE(centre, nullptr);
    w.findChild<QToolButton *>(QStringLiteral("AdvShapeButton12"))->click();
    EXPECT_EQ(w.Frames->currentWidget(), centre);

    // forms not built yet: their links are disabled
    for (const auto &[caption, function] : kLinks) {
        const KvFunction *f = KvFunctions::find(QLatin1String(function));
        ASSERT_NE(f, nullptr) << function;
        if (FunctionRegistry::has(QLatin1String(f->formClass))) continue;
        EXPECT_FALSE(centre->link(QString::fromUtf8(caption))->isEnabled()) << caption;
        FunctionRegistry::add(QLatin1String(f->formClass), [](QWidget *p) -> QWidget * { return new TF_ReportProbe(p); });
        m_added << QLatin1String(f->formClass);
    }
    w.refreshAvailability();

    for (const auto &[caption, function] : kLinks) {
        const KvFunction *f = KvFunctions::find(QLatin1String(function));
        QPushButton *link = centre->link(QString::fromUtf8(caption));
        ASSERT_TRUE(link && link->isEnabled()) << caption;
        const QString name = QLatin1String(function);
        const int tabs = w.pages()->count();
        // an operator without the right: the no-right box and no form (admin holds every right)
        if (f->rightK > 0) {
            Globals::CurrentUserName = QStringLiteral("clerk");
            QString &rights = Globals::UserRights[size_t(f->rightK)];
            const QString kept = rights;
            rights[f->rightN - 1] = u'0';
            bool refused = false;
            TestSupport::answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) { refused = true; return int(QDialog::Accepted); });
            link->click();
            rights = kept;
            Globals::CurrentUserName = QStringLiteral("admin");
            EXPECT_TRUE(refused) << caption;
            EXPECT_FALSE(FormHost::FindForm(name)) << caption;
            EXPECT_EQ(w.pages()->count(), tabs) << caption;
        }
        const QString rec = f->recForm ? QStringLiteral("select count(*) from Often where Form='%1' and Sender='%2' and Caption='%3' and zt=2")
                                             .arg(QLatin1String(f->recForm), QLatin1String(f->recSender), QString::fromUtf8(f->recCaption))
                                       : QString();
        const int recorded = rec.isEmpty() ? 0 : count(rec);
        if (f->modal) {
            bool shown = false;
            TestSupport::answerNextDialog([&](QDialog *d) {
                auto *frame = qobject_cast<TKvFormDialog *>(d);
                shown = frame && dynamic_cast<TF_ReportProbe *>(frame->form());
                return int(QDialog::Rejected);
            });
            link->click();
            EXPECT_TRUE(shown) << caption;
            EXPECT_EQ(w.pages()->count(), tabs) << caption;
        } else {
            link->click();
            EXPECT_TRUE(FormHost::FindForm(name)) << caption;
            EXPECT_EQ(w.pages()->count(), tabs + 1) << caption;
            // clicked again while open: the tab comes forward, no second form
            w.pages()->setCurrentIndex(0);
            link->click();
            EXPECT_EQ(w.pages()->count(), tabs + 1) << caption;
            EXPECT_EQ(w.host()->activeForm(), FormHost::formNamed(name)) << caption;
        }
        if (!rec.isEmpty()) {
            EXPECT_GT(count(rec), recorded) << caption;
        }
    }
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
    w.close();
}

#include "backoffice/members/p_m_typebasic.h"
#include "core/formkit/formguard.h"
#include "backoffice/members/engine/memberstore.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/formkit/adminformkit.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TF_M_TypeBasic::TF_M_TypeBasic(QWidget *parent) : TKvEditorDialog(parent)
{
    setFormName(QStringLiteral("F_M_TypeBasic"));
    setWindowTitle(QStringLiteral("添加会员类型"));
    setContinueBoxAvailable(false);
    Button1->setText(QStringLiteral("保存"));
    Button2->setText(QStringLiteral("退出"));
    AdvEdit1 = new QLineEdit(body());
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    bindColumn(AdvEdit1, QStringLiteral("Member_Type"), QStringLiteral("M_T_Name"));
    AdvEdit2 = new TDecimalEdit(2, body());
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setText(QStringLiteral("1.00"));
    AdvEdit3 = new TMoneyEdit(body());
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    AdvEdit4 = new TMoneyEdit(body());
    AdvEdit4->setObjectName(QStringLiteral("AdvEdit4"));
    AdvEdit5 = new TMoneyEdit(body());
    AdvEdit5->setObjectName(QStringLiteral("AdvEdit5"));
    for (TMoneyEdit *e : {AdvEdit3, AdvEdit4, AdvEdit5}) e->setText(QStringLiteral("0.00"));
    addField(QStringLiteral("类型名称："), AdvEdit1);
    addField(QStringLiteral("折 扣 率："), AdvEdit2);
    auto *range = new QWidget(body());
    auto *h = new QHBoxLayout(range);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(AdvEdit3);
    h->addWidget(new QLabel(QStringLiteral("至"), range));
    h->addWidget(AdvEdit4);
    addField(QStringLiteral("升级区间："), range);
    auto *perPoint = new QWidget(body());
    auto *h2 = new QHBoxLayout(perPoint);
    h2->setContentsMargins(0, 0, 0, 0);
    h2->addWidget(AdvEdit5);
    h2->addWidget(new QLabel(QStringLiteral("元积一分"), perPoint));
    addField(QStringLiteral("该类型会员消费"), perPoint);
    auto *note = new QLabel(QStringLiteral("升级区间是会员的消费金额达到该区间时自动\n升级为该类型，在会员信息中必须选中“该会员\n"
                                           "根据消费金额自动升级”选项。"),
                            body());
    note->setObjectName(QStringLiteral("Label6"));
    fields()->addRow(note);
    setEnterSaves(AdvEdit5);
    addCheck(AdvEdit1, QStringLiteral("会员类型不能为空！"), [this] { return !AdvEdit1->text().trimmed().isEmpty(); });
    addCheck(AdvEdit2, QStringLiteral("折扣率应该大于0小于1，请重新输入！"), [this] {
        const Currency d = AdvEdit2->value();
        return d >= Currency() && d <= Currency::fromInt(1);
    });
    addCheck(AdvEdit3, QStringLiteral("升级区间上限不能大于下限，请重新输入！"), [this] { return AdvEdit4->value() >= AdvEdit3->value(); });
}

void TF_M_TypeBasic::LoadType(int id)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select M_T_Name,Dzl,M_T_Jf,sx,xx from Member_Type where id=:v0"));
    q.setParam(0, id);
    q.OpenQuery();
    if (q.IsEmpty()) return;
    setWindowTitle(QStringLiteral("修改会员类型"));
    setEditing(true);
    TypeId = id;
    OldName = q.Fields(0).AsString();
    AdvEdit1->setText(OldName);
    AdvEdit2->setValue(q.Fields(1).AsCurrency());
    AdvEdit5->setValue(q.Fields(2).AsCurrency());
    AdvEdit3->setValue(q.Fields(3).AsCurrency());
    AdvEdit4->setValue(q.Fields(4).AsCurrency());
}

void TF_M_TypeBasic::SaveData()
{
    Members::MemberType t;
    t.id = TypeId;
    t.name = AdvEdit1->text();
    t.dzl = AdvEdit2->value();
    t.perPoint = AdvEdit5->value();
    t.from = AdvEdit3->value();
    t.to = AdvEdit4->value();
    Members::Store().SaveType(t);
    m_saved = t.name.trimmed();
}

namespace MemberTypes {

void setColumns(TKvGrid *grid)
{
    grid->setColumns({{QStringLiteral("M_T_Name"), QStringLiteral("会员类型名称"), KvGridColumn::Text, 140},
                      KvGridColumn(QStringLiteral("Dzl"), QStringLiteral("折扣率"), KvGridColumn::Quantity, 70).withDecimals(2),
                      KvGridColumn(QStringLiteral("M_T_Jf"), QStringLiteral("多少元积一分"), KvGridColumn::Money, 100),
                      KvGridColumn(QStringLiteral("xx"), QStringLiteral("会员升级下限(元)"), KvGridColumn::Money, 120),
                      KvGridColumn(QStringLiteral("sx"), QStringLiteral("会员升级上限(元)"), KvGridColumn::Money, 120),
                      {QStringLiteral("sjbz"), QStringLiteral("升级区间"), KvGridColumn::Text, 240},
                      KvGridColumn(QStringLiteral("id"), QStringLiteral("id"), KvGridColumn::Integer, 40).hidden()});
}

void load(TKvGrid *grid)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select id,M_T_Name,Dzl,M_T_Jf,sx,xx,sjbz from Member_Type order by id"));
    q.OpenQuery();
    grid->model()->load(q);
}

QString add(QWidget *parent)
{
    TF_M_TypeBasic d(parent);
    if (Modal::exec(&d) != QDialog::Accepted) return {};
    return d.SavedName();
}

QString edit(QWidget *parent, TKvGrid *grid)
{
    if (grid->currentRow() < 0) return {};
    TF_M_TypeBasic d(parent);
    d.LoadType(grid->currentValue(QStringLiteral("id")).toInt());
    if (Modal::exec(&d) != QDialog::Accepted) return {};
    return d.SavedName();
}

bool remove(QWidget *parent, TKvGrid *grid)
{
    if (grid->currentRow() < 0) return false;
    const int id = grid->currentValue(QStringLiteral("id")).toInt();
    const QString name = grid->currentValue(QStringLiteral("M_T_Name")).toString();
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select exists(select 1 from Member where M_Type=:v0)"));
    q.setParam(0, name);
    q.OpenQuery();
    if (q.Fields(0).AsBoolean()) {
        Msg::information(QStringLiteral("该类型已经有会员在使用，不能删除！"));
        return false;
    }
    if (!Msg::question(QStringLiteral("是否要删除该会员类型?"))) return false;
    return FormGuard::run(parent, [&] { Members::Store().DeleteType(id); });
}

QStringList names()
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select M_T_Name from Member_Type order by id"));
    q.OpenQuery();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}
}

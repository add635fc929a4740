#include "backoffice/masterdata/p_set_provide.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/p_set_provideadd.h"
#include "backoffice/masterdata/partnerforms.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include <QPushButton>

KORVEX_REGISTER_FORM(TF_Set_Provide)

TF_Set_Provide::TF_Set_Provide(QWidget *parent) : TKvListForm(parent)
{
    setObjectName(QStringLiteral("F_Set_Provide"));
    setCaption(QStringLiteral("供货商设置"));
    setShowDisabledText(QStringLiteral("显示禁用供货商"));
    setKeyField(QStringLiteral("Provide_id"));
    PartnerForms::setUpPartnerList(this, QStringLiteral("供货商"));
    SpeedButton6 = PartnerForms::addToolButton(this, "SpeedButton6", QStringLiteral("查询"));
    connect(SpeedButton6, &QPushButton::clicked, this, &TF_Set_Provide::Refresh);
    grid()->setColumns({{QStringLiteral("Provide_id"), QStringLiteral("供货商编号"), KvGridColumn::Text, 90},
                        {QStringLiteral("Provide_Name"), QStringLiteral("供货商名称"), KvGridColumn::Text, 180},
                        {QStringLiteral("Provide_Linkman"), QStringLiteral("联系人"), KvGridColumn::Text, 80},
                        {QStringLiteral("Provide_Tel"), QStringLiteral("联系电话"), KvGridColumn::Text, 110},
                        {QStringLiteral("Provide_Address"), QStringLiteral("联系地址"), KvGridColumn::Text, 180},
                        {QStringLiteral("mr"), QStringLiteral("默认供货商"), KvGridColumn::Check, 70},
                        {QStringLiteral("Provide_Stop"), QStringLiteral("是否禁用"), KvGridColumn::Check, 60},
                        {QStringLiteral("Provide_BZ"), QStringLiteral("备注"), KvGridColumn::Text, 120}});
    Refresh();
}

void TF_Set_Provide::Refresh()
{
    FormGuard::run(this, [&] {
        PartnerForms::showPartners(grid(), PartnerStore::suppliers().Search(searchText(), showDisabled()));
    });
}

void TF_Set_Provide::Add()
{
    TF_Set_ProvideAdd d(this);
    PartnerForms::runEditor(this, d, [&d] { return d.savedCode(); });
}

void TF_Set_Provide::Edit()
{
    const auto row = PartnerStore::suppliers().Find(grid()->currentValue(QStringLiteral("Provide_id")).toString());
    if (!row) return;
    TF_Set_ProvideAdd d(this);
    d.LoadRow(*row);
    PartnerForms::runEditor(this, d, [&d] { return d.savedCode(); });
}

void TF_Set_Provide::Delete()
{
    const QString code = grid()->currentValue(QStringLiteral("Provide_id")).toString();
    const PartnerStore store = PartnerStore::suppliers();
    deleteCurrent(QStringLiteral("是否要删除该供货商信息吗?"), [&] { store.CheckDeletable(code); }, [&] { store.Delete(code); });
}

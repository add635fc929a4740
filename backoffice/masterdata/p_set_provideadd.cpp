#include "backoffice/masterdata/p_set_provideadd.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/moneyedit.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>

KORVEX_REGISTER_FORM(TF_Set_ProvideAdd)

TF_Set_ProvideAdd::TF_Set_ProvideAdd(QWidget *parent) : TPartnerEditor(PartnerStore::suppliers(), parent)
{
    setFormName(QStringLiteral("F_Set_ProvideAdd"));
    setWindowTitle(QStringLiteral("添加供货商"));
    addField(QStringLiteral("供货商编号："), AdvEdit1);
    addField(QStringLiteral("供货商名称："), AdvEdit2);
    addField(QStringLiteral("联系人："), AdvEdit3);
    addField(QStringLiteral("联系电话："), AdvEdit4);
    addField(QStringLiteral("联系地址："), AdvEdit5);
    addField(QStringLiteral("期初欠款："), AdvEdit6);
    addField(QStringLiteral("备    注："), AdvEdit7);
    addCheckRow();
    chainFocus({AdvEdit1, AdvEdit2, AdvEdit3, AdvEdit4, AdvEdit5, AdvEdit6, AdvEdit7});
    setEnterSaves(AdvEdit7);
    resize(420, 330);
}

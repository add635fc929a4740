#include "backoffice/masterdata/p_m_input_new.h"
#include "backoffice/masterdata/engine/goodsimport.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/formkit/functionregistry.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TF_M_Input_new::TF_M_Input_new(QWidget *parent)
    : TKvSheetImportDialog(QStringLiteral("导入商品信息"), GoodsImport::Captions(), GoodsImport::Code, parent)
{
    setObjectName(QStringLiteral("F_M_Input_new"));
    codeMissingText = GoodsImport::NoCodeText;
    auto *row = new QHBoxLayout;
    Label3 = new QLabel(QStringLiteral("存放仓库："));
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(Globals::UserWareList);
    ComboBox1->setCurrentIndex(-1);
    row->addWidget(Label3);
    row->addWidget(ComboBox1, 1);
    extraArea()->addLayout(row);
    BindingChanged(GoodsImport::Quantity);
}

void TF_M_Input_new::BindingChanged(int field)
{
    if (field != GoodsImport::Quantity || !ComboBox1) return;
    const bool bound = binding(GoodsImport::Quantity) >= 0;
    Label3->setVisible(bound);
    ComboBox1->setVisible(bound);
}

bool TF_M_Input_new::CheckImport()
{
    if (binding(GoodsImport::Quantity) >= 0 && ComboBox1->currentText().isEmpty()) {
        Msg::information(GoodsImport::NoWareText, QStringLiteral("系统信息"));
        ComboBox1->setFocus();
        return false;
    }
    return true;
}

SheetImport::Outcome TF_M_Input_new::RunImport(const SheetData &sheet, const QList<int> &mapping,
                                               const SheetImport::LogFn &log, const SheetImport::ProgressFn &progress)
{
    return GoodsImport::Run(sheet, mapping, ComboBox1->currentText(), log, progress);
}

KORVEX_REGISTER_FORM(TF_M_Input_new)

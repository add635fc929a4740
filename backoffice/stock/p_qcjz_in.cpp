#include "backoffice/stock/p_qcjz_in.h"
#include "backoffice/stock/engine/openingentry.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TF_Qcjz_in::TF_Qcjz_in(const QString &warehouse, QWidget *parent)
    : TKvSheetImportDialog(QStringLiteral("导入期初商品数量"), OpeningEntry::ImportCaptions(), OpeningEntry::ImportCode, parent)
{
    setObjectName(QStringLiteral("F_Qcjz_in"));
    codeMissingText = QStringLiteral("请选商品编码对应字段！");
    setFieldLabels({QStringLiteral("商品编码或条码："), QStringLiteral("期初数量对应字段："), QStringLiteral("期初成本对应字段：")});
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("选择导入仓库："), this));
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvComboBox1->addItems(Globals::UserWareList);
    AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(warehouse));
    row->addWidget(AdvComboBox1, 1);
    extraArea()->addLayout(row);
}

bool TF_Qcjz_in::CheckImport()
{
    if (AdvComboBox1->currentIndex() < 0 || AdvComboBox1->currentText().isEmpty()) {
        Msg::information(QStringLiteral("请选择盘点仓库！"));
        AdvComboBox1->setFocus();
        return false;
    }
    if (binding(OpeningEntry::ImportQuantity) < 0) {
        Msg::information(QStringLiteral("请选择盘点数量对应字段！"));
        return false;
    }
    return true;
}

SheetImport::Outcome TF_Qcjz_in::RunImport(const SheetData &sheet, const QList<int> &mapping, const SheetImport::LogFn &log,
                                           const SheetImport::ProgressFn &progress)
{
    return OpeningEntry::Import(AdvComboBox1->currentText(), sheet, mapping, log, progress);
}

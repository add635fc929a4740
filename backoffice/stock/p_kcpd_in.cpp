#include "backoffice/stock/p_kcpd_in.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TF_KcPd_in::TF_KcPd_in(const StockCount::Sheet &open, QWidget *parent)
    : TKvSheetImportDialog(QStringLiteral("导入商品"), StockCount::ImportCaptions(), StockCount::ImportCode, parent), Sheet(open)
{
    setObjectName(QStringLiteral("F_KcPd_in"));
    codeMissingText = QStringLiteral("请选商品编码对应字段！");
    setFieldLabels({QStringLiteral("商品编码或条码："), QStringLiteral("盘点数量对应字段：")});
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("选择盘点仓库："), this));
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    if (!open.number.isEmpty()) {
        AdvComboBox1->addItem(open.warehouse);
        AdvComboBox1->setCurrentIndex(0);
        AdvComboBox1->setEnabled(false);
    } else {
        AdvComboBox1->addItems(Globals::UserWareList);
        AdvComboBox1->setCurrentIndex(-1);
    }
    row->addWidget(AdvComboBox1, 1);
    extraArea()->addLayout(row);
}

bool TF_KcPd_in::CheckImport()
{
    if (AdvComboBox1->currentIndex() < 0 || AdvComboBox1->currentText().isEmpty()) {
        Msg::information(QStringLiteral("请选择盘点仓库！"));
        if (AdvComboBox1->isEnabled()) AdvComboBox1->setFocus();
        return false;
    }
    if (binding(StockCount::ImportQuantity) < 0) {
        Msg::information(QStringLiteral("请选择盘点数量对应字段！"));
        return false;
    }
    return true;
}

SheetImport::Outcome TF_KcPd_in::RunImport(const SheetData &sheet, const QList<int> &mapping, const SheetImport::LogFn &log,
                                           const SheetImport::ProgressFn &progress)
{
    if (AdvComboBox1->isEnabled()) {
        // no sheet open: the lines start a new one
        Sheet.warehouse = AdvComboBox1->currentText();
        Sheet.date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        Sheet.number = StockCount::NewNumber();
        Sheet.scope = StockCount::AllTypesText;
        Sheet.note.clear();
        Sheet.handler.clear();
    }
    Sheet.operatorName = Globals::CurrentUserName;
    Sheet.chainId = Globals::CurrentChainId.isNull() ? QStringLiteral("") : Globals::CurrentChainId;
    Imported = true;
    return StockCount::Import(Sheet, sheet, mapping, log, progress);
}

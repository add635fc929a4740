#pragma once
// "估价单查询": the stored quotations by date, customer (code, name or car number) and
// handler. "查看单据" previews a quotation again; "生成维修单" copies every row of the
// chosen quotation into a new repair order, which opens at once (the quotation stays
// listed); "删除单据" and the grid menu delete the chosen quotation, every listed one
// (one statement each) or all. Shown modally from the repair hub.
#include "core/formkit/queryform.h"

class QComboBox;
class QMenu;

class TF_wx_QuotationsCX : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_wx_QuotationsCX(QWidget *parent = nullptr);

    QComboBox *AdvComboBox1;    // 客户名称：
    QComboBox *AdvComboBox2;    // 经办人：
    QToolButton *SpeedButton5;  // 删除单据
    QMenu *PopupMenu3;          // the three deletes

public slots:
    void MakeRepairOrder();     // 生成维修单
    void DeleteCurrent();       // 删除当前选中的估价单
    void DeleteListed();        // 删除当前查询到的估价单
    void DeleteAll();           // 删除所有的估价单

protected:
    void Query() override;
    void OpenDocument() override;
    void FormKeyDown(QKeyEvent *e) override;
};

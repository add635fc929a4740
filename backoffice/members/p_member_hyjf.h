#pragma once
// "会员积分管理": the usable members with their points (add and deduct behind the
// points right) and the points journal of a period.
#include "core/formkit/kvform.h"

class QPushButton;
class QTabWidget;
class TJournalPanel;
class TMemberListPanel;

class TF_member_hyjf : public TKvForm {
    Q_OBJECT
public:
    explicit TF_member_hyjf(QWidget *parent = nullptr);
    QTabWidget *AdvPageControl1;
    TMemberListPanel *List;
    TJournalPanel *Journal;
    QPushButton *Button1, *Button6, *Button2, *Button3, *Button4, *Button5; // 积分增加, 积分减少, 导出, 打印, 设置显示列, 退出
protected:
    void FormClose() override;
};

#pragma once
// "会员储值管理": the usable members with their stored value (top-up behind the
// stored-value right) and the stored-value journal of a period.
#include "core/formkit/kvform.h"

class QPushButton;
class QTabWidget;
class TJournalPanel;
class TMemberListPanel;

class TF_member_hycz : public TKvForm {
    Q_OBJECT
public:
    explicit TF_member_hycz(QWidget *parent = nullptr);
    QTabWidget *AdvPageControl1;
    TMemberListPanel *List;
    TJournalPanel *Journal;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5; // 会员储值, 导出, 打印, 设置显示列, 退出
protected:
    void FormClose() override;
};

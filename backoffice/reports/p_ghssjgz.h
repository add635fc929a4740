#pragma once
// (TF_s_khsjgz shares this unit: the two forms are one design.)
// The supplier and customer event tracking (供货商事件跟踪 TF_p_ghssjgz, 客户事件跟踪
// TF_s_khsjgz): one form for both sides. The heads of a period newest first, a page of
// rows at a time with footers over the whole result; the event type list and the
// partner edit (suppliers, trimmed search / customers, untrimmed search) re-run the
// query. F4, "查看单据" or a double click shows the document printed by its kind.
#include "backoffice/reports/engine/partnertracking.h"
#include "core/formkit/queryform.h"

class QComboBox;
class QLineEdit;
class TKvPartnerPanel;

class TEventTrackingForm : public TKvQueryForm {
    Q_OBJECT
public:
    TEventTrackingForm(EventTracking::Side side, QWidget *parent = nullptr);
    EventTracking::Filter filter() const;

    QComboBox *AdvComboBox1; // 事件类型
    QLineEdit *AdvEditBtn2;  // partner name
    TKvPartnerPanel *Panel8;

protected:
    void Query() override;
    void OpenDocument() override;

private:
    EventTracking::Side m_side;
};

class TF_p_ghssjgz : public TEventTrackingForm {
    Q_OBJECT
public:
    explicit TF_p_ghssjgz(QWidget *parent = nullptr);
};

class TF_s_khsjgz : public TEventTrackingForm {
    Q_OBJECT
public:
    explicit TF_s_khsjgz(QWidget *parent = nullptr);
};

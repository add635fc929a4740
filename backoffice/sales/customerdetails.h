#pragma once
// The customer details of the sale and return forms: a panel, hidden until asked for,
// that the form lays over its second header row, showing the customer's type,
// salesperson and remark; and the drop-down behind "显示详细信息" (and "单据设置") with
// "客户详细信息" (shows the panel) and "客户账务信息" (the customer's receivables,
// right 6 of U_Sale).
#include <QFrame>
#include <functional>

class QLineEdit;
class QMenu;
class QPushButton;
struct PartnerRow;

class TCustomerDetails : public QFrame {
    Q_OBJECT
public:
    // `customerName` gives the name the form shows, for the receivables ledger.
    TCustomerDetails(std::function<QString()> customerName, QWidget *parent = nullptr);
    // Fills the fields from the customer, or clears them (nullptr).
    void setCustomer(const PartnerRow *c);

    QLineEdit *AdvEdit14; // 客户类型
    QLineEdit *AdvEdit13; // 业务员
    QLineEdit *AdvEdit17; // 备注
    QPushButton *HideButton; // 隐藏详细信息
    QMenu *PopupMenu2;    // 客户详细信息 / 客户账务信息

public slots:
    void ShowDetails();   // 客户详细信息
    void ShowAccounts();  // 客户账务信息

private:
    std::function<QString()> m_customerName;
};

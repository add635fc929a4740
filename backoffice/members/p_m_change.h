#pragma once
// "会员换卡": the member keeps the account under the number of a new card; the
// member's journals and counter receipts follow the number.
#include "core/base/currency.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_M_Change : public QDialog {
    Q_OBJECT
public:
    explicit TF_M_Change(QWidget *parent = nullptr);
    void setMember(const QString &id, const QString &name, Currency money, int points);
    QString newId() const { return m_newId; }
    QLabel *Label5, *Label6, *Label7, *Label8, *Label10;
    QLineEdit *Edit1, *Edit2;
    QPushButton *Button1, *Button2;
public slots:
    void Button1Click();
private:
    QString m_oldId, m_newId;
};

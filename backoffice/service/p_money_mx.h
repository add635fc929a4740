#pragma once
// "经营情况明细" (TF_Money_Mx): the rows of one line of the profit statement in one
// month, with the month and the line's label above them. F2 exports, F3 prints, F4
// (or a double click) shows a purchase, purchase return, sale, sales return, repair,
// loss or overflow document printed; other rows show nothing. Shown modally by the
// statement.
#include "core/formkit/queryform.h"

class QLabel;

class TF_Money_Mx : public TKvQueryForm {
    Q_OBJECT
public:
    TF_Money_Mx(int line, const QString &month, QWidget *parent = nullptr);
    QLabel *Label2; // the month
    QLabel *Label4; // the line's label
    QString printTitle() const override { return QStringLiteral("经营情况明细"); }
    QStringList printHeadingLines() const override;
    // The print operation for a document number, by its first two characters: "RK",
    // "CT", "CK", "XT", "WX", "BS", "BY"; none for any other number.
    static bool viewable(const QString &number);

protected:
    void Query() override;
    void OpenDocument() override;

private:
    int m_line;
    QString m_month;
};

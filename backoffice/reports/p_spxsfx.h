#pragma once
// 商品销售跟踪分析 (TF_spxsfx, Name "F_spxsfx"): goods with stock whose last sale came
// more than N days after their last purchase from a supplier (or never), or goods
// never sold after purchase; one row per goods item and supplier, read a page at a
// time. Print title "商品销售分析".
#include "core/formkit/queryform.h"

class QLineEdit;
class QRadioButton;

class TF_spxsfx : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_spxsfx(QWidget *parent = nullptr);

    QRadioButton *RadioButton1, *RadioButton2;
    QLineEdit *AdvEdit2; // days

    QString printTitle() const override { return QStringLiteral("商品销售分析"); }

protected:
    void Query() override;
};

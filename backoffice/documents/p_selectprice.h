#pragma once
// "选择价格": the named prices of one goods in a two-column list ("价格类型" |
// "价格"); the operator picks one. The first price is selected on opening; a double
// click on any cell or on the titles, or "确定", takes the price selected at that
// moment; "取消" or Esc cancels.
//
//   if (auto i = TF_SelectPrice::choose(DocLines::namedPrices(side, prices, last), this)) use(prices[*i].price);
#include "core/lines/docline.h"
#include <QDialog>
#include <optional>

class QTableWidget;
class QPushButton;

class TF_SelectPrice : public QDialog {
    Q_OBJECT
public:
    explicit TF_SelectPrice(const QList<DocLines::NamedPrice> &prices, QWidget *parent = nullptr);
    // The index of the chosen price in the list given.
    int chosen() const;
    static std::optional<int> choose(const QList<DocLines::NamedPrice> &prices, QWidget *parent = nullptr);

    QTableWidget *AdvStringGrid1;
    QPushButton *SpeedButton1, *SpeedButton2;
protected:
    void keyPressEvent(QKeyEvent *e) override;
};

#pragma once
// "输入商品数量": quantity, unit, price, discount rate and note of one document line,
// with the running line total. Shows what the caller puts in, returns what the
// operator chose; it never writes to the database.
//
//   TF_sl::Setup s;  s.code = ...; s.price = proposed; s.quantity = 1; ...
//   if (auto r = TF_sl::ask(s, this)) writeLine(r->price, r->quantity, r->unit, r->unitRow, r->rate, r->note);
//
// Keys: Enter moves unit -> price (when enabled) -> quantity -> rate (when shown and
// enabled) -> note -> save; F5 saves; Esc cancels. A rate above 1 is refused with
// "折扣率不能大于1！" and the focus goes back to the rate.
#include "core/lines/docline.h"
#include <QDialog>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TDecimalEdit;

class TF_sl : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QString code, name, spec, model;     // the four goods labels
        Currency price;                      // proposed price (rounded to the money decimals)
        Currency quantity = Currency(1);
        Currency rate = Currency(1);
        bool showRate = false;               // sales side
        QString note;
        Currency mainUnitPrice, auxUnitPrice; // put into the price when the unit row is chosen
        QString mainUnit, auxUnit, auxUnitNote; // no auxiliary row when auxUnit is empty
        int unitRow = 0;                     // the line's current unit row
        QString priceLabel = QStringLiteral("进价：");
        QList<DocLines::NamedPrice> otherPrices; // the "选择其它价格" menu
        bool otherPricesButton = true;
        bool priceEnabled = true, rateEnabled = true;
    };
    struct Result {
        Currency price, quantity, rate;
        QString note;
        QString unit;   // the chosen unit's name
        int unitRow = 0; // 0 main unit (barcode P_Tm), 1 auxiliary unit (P_Tm1)
    };

    explicit TF_sl(const Setup &setup, QWidget *parent = nullptr);
    Result line() const;
    // Shows the dialog modally; the result after save, nothing after cancel.
    static std::optional<Result> ask(const Setup &setup, QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QLabel *Label2, *Label4, *Label6, *Label8, *PriceLabel;
    QComboBox *ColumnComboBox1;
    TDecimalEdit *AdvEdit2; // price
    QToolButton *SpeedButton10;
    QMenu *PopupMenu1;
    TDecimalEdit *AdvEdit3; // quantity
    TDecimalEdit *AdvEdit1; // discount rate
    QLineEdit *AdvEdit4;    // total (read-only)
    QLineEdit *AdvEdit5;    // note
    QPushButton *Button1, *Button2;

public slots:
    void AdvEdit2Change();
    void ColumnComboBox1Change(int row);
    void SpeedButton10Click();
    void Button1Click();
    void Button2Click();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    Setup m_setup;
};

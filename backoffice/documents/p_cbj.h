#pragma once
// "输入成本价": the cost of a goods item that has no stock row yet in the warehouse,
// asked before a posting begins (never while it holds locks). The caller lists the
// goods that need one (WorkTables::linesNeedingCost), asks for each and passes the
// typed costs to the posting; Cancel means nothing is posted.
//
//   QMap<QString, Currency> costs;
//   if (!TF_Cbj::askAll(WorkTables::linesNeedingCost(no, ware, false), proposeBasePrice, costs, this)) return;
#include "backoffice/documents/engine/worktables.h"
#include <QDialog>
#include <QMap>
#include <optional>

class QLabel;
class QPushButton;
class TMoneyEdit;

class TF_Cbj : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QString code, name, unit, modelAndSpec;
        Currency proposed;
    };
    explicit TF_Cbj(const Setup &setup, QWidget *parent = nullptr);
    Currency cost() const;
    static std::optional<Currency> ask(const Setup &setup, QWidget *parent = nullptr);
    // Asks the cost of each goods in turn, proposing its base price when
    // `proposeBasePrice` (purchase receipt) and 0 otherwise. False when the operator
    // cancels any of them; `costs` then holds nothing to post with.
    static bool askAll(const QList<WorkTables::CostNeed> &needs, bool proposeBasePrice, QMap<QString, Currency> &costs,
                       QWidget *parent = nullptr);

    QLabel *Label2, *Label4, *Label6, *Label8, *Label9;
    TMoneyEdit *AdvEdit2;
    QPushButton *Button1, *Button2;
protected:
    void keyPressEvent(QKeyEvent *e) override;
};

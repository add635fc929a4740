#pragma once
// The two actions the sales and purchase queries (TF_S_XS_TH, TF_P_RKTH) offer on the
// current row of their documents tab: "反结账" (un-settle: the document goes back to a
// held document) and "删除单据" (delete), carried out by the reversal (ReversalUi) unless
// another action is set (tests).
//
// The form's button first tests the operation's right (sales: U_Sale 19 un-settle,
// 21 delete; purchase: U_Purchase 16 and 17; TF_Popedom on refusal), does nothing on
// an empty documents list, then calls the action with the current head; when the
// action returns true the documents list is read again.
#include "core/base/currency.h"
#include <QString>
#include <functional>

class QWidget;

namespace PostedActions {
enum class Side { Sales, Purchase };
enum class Operation { Unsettle, Delete };

// The current head of the documents tab, as the list shows it (values of its last query).
struct PostedDocument {
    QString id;        // document number (head column id)
    QString partnerId; // C_id (sales) or Provide_id (purchase)
    QString partner;   // C_Name or Provide_Name
    QString dateTime;  // Date_Time
    QString warehouse; // W_Name
    int djZt = 0;      // head kind: 1 sale or purchase receipt, 2 return
    Currency amount;   // amount due: YS_je (sales) or YF_je (purchase)
};

// True when the document was changed (the list is then read again).
using Action = std::function<bool(QWidget *parent, const PostedDocument &doc)>;

// Replaces the action (an empty one puts the reversal's back).
void setAction(Side side, Operation op, Action action);
// The action set for `side` and `op`; empty when none is set.
const Action &action(Side side, Operation op);
// The right position guarding `op` on `side` and its rights string (Rights::Module).
int rightModule(Side side);
int rightPosition(Side side, Operation op);
}

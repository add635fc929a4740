#include "backoffice/reports/postedactions.h"
#include "backoffice/reports/reversaldialogs.h"
#include "core/admin/rights.h"

namespace PostedActions {
namespace {
Action &slot(Side side, Operation op)
{
    // the reversal's un-settling and deleting unless another action is set
    static Action actions[2][2] = {
        {ReversalUi::QueryAction(Side::Sales, Operation::Unsettle), ReversalUi::QueryAction(Side::Sales, Operation::Delete)},
        {ReversalUi::QueryAction(Side::Purchase, Operation::Unsettle), ReversalUi::QueryAction(Side::Purchase, Operation::Delete)}};
    return actions[side == Side::Sales ? 0 : 1][op == Operation::Unsettle ? 0 : 1];
}
} // namespace

void setAction(Side side, Operation op, Action a) { slot(side, op) = a ? std::move(a) : ReversalUi::QueryAction(side, op); }
const Action &action(Side side, Operation op) { return slot(side, op); }

int rightModule(Side side) { return side == Side::Sales ? Rights::Sale : Rights::Purchase; }

int rightPosition(Side side, Operation op)
{
    if (side == Side::Sales) return op == Operation::Unsettle ? 19 : 21;
    return op == Operation::Unsettle ? 16 : 17;
}
}

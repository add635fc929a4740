#pragma once
// The table of printable document kinds: template, line queries, head query and
// the variables filled from the head row.
#include "core/report/documentprint.h"
#include <QList>

namespace DocumentKinds {

// How a variable's text is made from its column.
enum class Rule {
    Field,           // the column's text
    Number,          // a number as the database renders it: 120.0000 -> 120
    Amount,          // "0.00"
    NegAmount,       // "0.00" of the negated value (returns)
    Capital,         // Chinese capital numerals of the column's text
    Yuan,            // "￥" + "0.00"
    SupplierBalance, // "我方欠款：" / "我方预付：" line of ProvideBasic.Provide_Money
    CustomerBalance, // "客户欠款：" / "客户预付：" line of CustomerBasic.C_Money
    Prepay,          // "预付款扣除：" + amount when not zero, else empty
    Empty,           // always empty
    CompanyName,     // the company's name
    SecondHead       // the column of the second head query (transfers: issuing warehouse)
};

struct Var {
    const char *name;
    Rule rule;
    const char *column;
};

struct Kind {
    DocumentPrint::Kind kind;
    const char *operation;  // PrintRK ...
    const char *templ;      // template name in report/
    const char *lines;      // line set 1 ("lines"), or nullptr
    const char *lines2;     // line set 2 ("lines2"), or nullptr
    const char *head;       // head query; nullptr: the first line row is the head
    const char *head2;      // second head query, or nullptr
    bool companyBlock;
    QList<Var> vars;
};

const Kind &kind(DocumentPrint::Kind k);
}

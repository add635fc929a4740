#pragma once
// The one way other report forms open the sales query (TF_S_XS_TH) modally on its
// lines tab with a goods text, a partner or a handler and a date range preset.
#include <QString>

class QWidget;

namespace SalesQueryLink {
struct Preset {
    QString goods;   // goods name or code text, as the lines filter takes it
    QString partner; // customer name, exact
    QString handler; // handler name, exact
    QString from;    // yyyy-MM-dd
    QString to;      // yyyy-MM-dd
};
// Opens the sales query modally over `parent`, already queried.
void open(QWidget *parent, const Preset &preset);
}

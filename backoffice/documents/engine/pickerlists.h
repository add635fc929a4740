#pragma once
// The lists of the goods pickers, read page by page (after the last code shown, at
// most `limit` rows; a null `after` starts at the first): the goods list of each
// side, the partner page (goods one partner bought or sold, with the latest date) and
// the history page of one goods. Typed texts and class codes are bound values.
#include "core/lines/docline.h"
#include <QStringList>
#include <QVariant>

class TMyADOQuery;

namespace PickerLists {

struct GoodsQuery {
    DocLines::Side side = DocLines::Side::Purchase;
    QString text;            // search text (trimmed), empty = all
    QStringList classes;     // class codes, empty = all
    QString warehouse;       // stock and sales side; sales side without: every goods in use
    bool hideZeroStock = false;
};
// The goods list of the side, one page.
void openGoodsPage(TMyADOQuery &q, const GoodsQuery &g, const QVariant &after, int limit);

// Goods in use that the partner bought (kind 2) or was sold (kind 4), with the latest
// date of such a line as `rq`; goods of a class that no longer exists are left out.
// The stock-side page adds Part_SL 0.
void openPartnerPage(TMyADOQuery &q, const QString &partnerId, int kind, const QString &text, const QStringList &classes,
                     const QVariant &after, int limit);

// One goods' journal lines of the given kinds, newest first (at most `limit`).
void openGoodsHistory(TMyADOQuery &q, const QString &goods, const QList<int> &kinds, int limit);
// The stock rows of one goods in every warehouse: warehouse, quantity, cost, value.
void openGoodsStock(TMyADOQuery &q, const QString &goods);
}

// The lines of a posting that depend on each other or on a taking, next to those that
// do not, posted the way each document kind posts them: the exact journal rows of the
// document, every Stock row, every first-in first-out layer's remainder and the
// document's takings, and the refusal (state and goods) where a line is refused.
#include "core/db/myadoquery.h"
#include "core/posting/documentposting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"
#include <functional>
#include <optional>

using namespace PostingFixture;
using namespace Posting;

namespace {
const QString W = QStringLiteral("主仓库");
const QString W2 = QStringLiteral("二号库");

// A case: the postings before it, then the posting whose books are compared (its
// number returned), or the refusal it meets ("state message").
struct Case {
    const char *name;
    std::function<QString()> post;
    const char *books;
};
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class LinePosting : public PostingFixture::BooksTest, public ::testing::WithParamInterface<Case> {
public:
    static QList<Case> cases();

protected:
    LinePosting() : BooksTest(Currency(1000)) {}
    void SetUp() override
    {
        BooksTest::SetUp();
        const auto add = [](const char *id, const char *name, const QString &costing, const char *aux = "", int connec = 0,
                            int kc = 0, int tc = 0, Currency tcMoney = {}) {
            Goods g;
            g.id = QString::fromLatin1(id);
            g.name = QString::fromUtf8(name);
            g.costing = costing;
            g.auxUnit = QString::fromUtf8(aux);
            g.unitConnec = connec;
            g.kcSp = kc;
            g.tc = tc;
            g.tcMoney = tcMoney;
            addGoods(g);
        };
        add("F1", "先进", Fifo);
        add("F2", "先进箱", Fifo, "箱", 12);
        add("A1", "平均", Average);
        add("A2", "平均箱", Average, "箱", 10);
        add("M1", "手工", Manual);
        add("K1", "不管库存", Average, "", 0, 1);
        // commission: per unit (the back office counts the line's unit, the counter base
        // units), and a percentage of the gross profit
        add("T1", "按件提成", Average, "箱", 10, 0, 1, Currency::fromString(u"0.5"));
        add("T3", "毛利提成", Fifo, "", 0, 0, 3, Currency(10));
    }
    // a line at full price; `cost` the cost typed for manual-cost goods
    static Line line(const char *goods, Currency sl, Currency dj, bool aux = false, std::optional<Currency> cost = {})
    {
        Line l;
        l.goods = QString::fromLatin1(goods);
        l.sl = sl;
        l.dj = dj;
        l.auxUnit = aux;
        l.cost = cost;
        return l;
    }
    static QString receive(const QList<Line> &lines, const QString &warehouse = W)
    {
        Document d = supplierDocument();
        d.warehouse = warehouse;
        d.lines = lines;
        return postPurchase(d);
    }
    static Document sale(const QList<Line> &lines)
    {
        Document d = customerDocument();
        d.lines = lines;
        return d;
    }
    // The document's journal rows in order, then the Stock rows and the layers (by goods,
    // warehouse and its place among them, with their remainders) of the goods it moved,
    // and what the document took from which layer.
    static QString books(const QString &no)
    {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral(
            "with l as (select Auto_ID, P_ID, W_Name, t_sl, Layer_Spent,"
            "                  row_number() over (partition by P_ID, W_Name order by Auto_ID) as n"
            "             from StockChange where Zt in (1, 2, 5, 8, 10, 12, 13) or (Zt = 4 and Unit_SL < 0))"
            " select concat_ws(E'\\n',"
            "  (select string_agg(concat_ws(' ', 'J', Zt, Ztsm, P_ID, W_Name, trim_scale(Dj), trim_scale(Sl), trim_scale(Cb),"
            "                               coalesce(trim_scale(CB_JE)::text, '-'), trim_scale(KC_sl), coalesce(T_P_Unit, '-'),"
            "                               coalesce(nullif(Useful_Life, ''), '-'), trim_scale(t_sl), trim_scale(Unit_SL),"
            "                               trim_scale(tcje), trim_scale(dzl), coalesce(trim_scale(Layer_JE)::text, '-')),"
            "                     E'\\n' order by Auto_ID) from StockChange where id = :v0),"
            "  (select string_agg(concat_ws(' ', 'S', P_ID, W_Name, trim_scale(Part_SL), trim_scale(Part_CB), trim_scale(Part_ZJE)),"
            "                     E'\\n' order by P_ID, W_Name) from Stock where P_ID in (select P_ID from StockChange where id = :v0)),"
            "  (select string_agg(concat_ws(' ', 'L', P_ID, W_Name, n, trim_scale(t_sl), coalesce(Layer_Spent, false)),"
            "                     E'\\n' order by P_ID, W_Name, n) from l where P_ID in (select P_ID from StockChange where id = :v0)),"
            "  (select string_agg(concat_ws(' ', 'U', l.P_ID, l.W_Name, l.n, trim_scale(u.SL)), E'\\n' order by u.Auto_ID)"
            "     from StockLayerUse u join l on l.Auto_ID = u.Layer_ID where u.id = :v0))"));
        q.setParam(0, no);
        q.OpenQuery();
        return q.Fields(0).AsString();
    }
};
}

// Goods on several lines, first-in first-out lines walking their layers, an exchange's
// two lists, returns at their sale's cost, manual costs, commission, auxiliary units,
// goods kept without stock, stock below 0 refilled, and where two refusals meet.
QList<Case> LinePosting::cases()
{
    const auto stockUp = [] {
        receive({line("F1", 5, 10), line("A1", 3, 10), line("F2", 1, 120, true), line("A2", 2, 33, true),
                 line("T1", 30, 7), line("T3", 4, 6)});
        receive({line("F1", 10, Currency::fromString(u"12.3")), line("A1", 4, 11)});
    };
    // a sale of these lines with negative stock allowed, so its lines meet their own refusals
    const auto saleBelowStock = [=](const QList<Line> &lines) {
        return [=] {
            stockUp();
            Document d = sale(lines);
            d.allowNegative = true;
            return postSale(d);
        };
    };
    return {
        {"GoodsOnTwoLinesEmptyingTheRowOrWalkingLayers",
         [=] {
             stockUp();
             return postSale(sale({line("A1", 2, 20), line("F1", 4, 20), line("A1", 5, 20), line("F1", 4, 20),
                                   line("A2", 1, 50, true), line("T3", 1, 9)}));
         },
         "J 4 商品销售 A1 主仓库 20 2 10.5715 21.1429 5 个 - 2 2 0 1 -\n"
         "J 4 商品销售 F1 主仓库 20 4 10 40 11 个 - 4 4 0 1 -\n"
         "J 4 商品销售 A1 主仓库 20 5 10.5714 52.8571 0 个 - 5 5 0 1 -\n"
         "J 4 商品销售 F1 主仓库 20 4 11.725 46.9 7 个 - 4 4 0 1 -\n"
         "J 4 商品销售 A2 主仓库 50 1 33 33 10 箱 - 10 10 0 1 -\n"
         "J 4 商品销售 T3 主仓库 9 1 6 6 3 个 - 1 1 0.3 1 -\n"
         "S A1 主仓库 0 10.5714 0\n"
         "S A2 主仓库 10 3.3 33\n"
         "S F1 主仓库 7 12.3 86.1\n"
         "S T3 主仓库 3 6 18\n"
         "L A1 主仓库 1 3 f\n"
         "L A1 主仓库 2 4 f\n"
         "L A2 主仓库 1 20 f\n"
         "L F1 主仓库 1 0 t\n"
         "L F1 主仓库 2 7 f\n"
         "L T3 主仓库 1 3 f\n"
         "U T3 主仓库 1 1\n"
         "U F1 主仓库 1 4\n"
         "U F1 主仓库 1 1\n"
         "U F1 主仓库 2 3"},
        {"OneLineEmptyingItsRow",
         [=] {
             stockUp();
             return postSale(sale({line("A1", 7, 20), line("F1", 15, 20)}));
         },
         "J 4 商品销售 A1 主仓库 20 7 10.5714 74 0 个 - 7 7 0 1 -\n"
         "J 4 商品销售 F1 主仓库 20 15 11.5333 173 0 个 - 15 15 0 1 -\n"
         "S A1 主仓库 0 10.5714 0\n"
         "S F1 主仓库 0 12.3 0\n"
         "L A1 主仓库 1 3 f\n"
         "L A1 主仓库 2 4 f\n"
         "L F1 主仓库 1 0 t\n"
         "L F1 主仓库 2 0 t\n"
         "U F1 主仓库 1 5\n"
         "U F1 主仓库 2 10"},
        {"AuxiliaryUnitsOnTwoLines",
         [=] {
             stockUp();
             return postSale(sale({line("F2", 5, 15), line("F2", Currency::fromString(u"0.5"), 150, true),
                                   line("A2", Currency::fromString(u"0.3"), 40, true)}));
         },
         "J 4 商品销售 F2 主仓库 15 5 10 50 7 个 - 5 5 0 1 -\n"
         "J 4 商品销售 F2 主仓库 150 0.5 120 60 1 箱 - 6 6 0 1 -\n"
         "J 4 商品销售 A2 主仓库 40 0.3 33 9.9 17 箱 - 3 3 0 1 -\n"
         "S A2 主仓库 17 3.3 56.1\n"
         "S F2 主仓库 1 10 10\n"
         "L A2 主仓库 1 20 f\n"
         "L F2 主仓库 1 1 f\n"
         "U F2 主仓库 1 5\n"
         "U F2 主仓库 1 6"},
        {"ExchangeWithGoodsOnBothLists",
         [=] {
             stockUp();
             Document d = sale({line("F1", -2, 20), line("A1", -1, 20), line("F1", 3, 20), line("A1", 2, 20),
                                line("T3", 1, 9)});
             d.returnWarehouse = W;
             d.handler = QStringLiteral("张三");
             return postExchange(d);
         },
         "J 4 销售换货退回 F1 主仓库 20 -2 12.3 -24.6 17 个 - 2 -2 0 1 -\n"
         "J 4 销售换货退回 A1 主仓库 20 -1 10.5714 -10.5714 8 个 - 1 -1 0 1 -\n"
         "J 4 销售换货换出 F1 主仓库 20 3 10 30 14 个 - 3 3 0 1 -\n"
         "J 4 销售换货换出 A1 主仓库 20 2 10.5715 21.1429 6 个 - 2 2 0 1 -\n"
         "J 4 销售换货换出 T3 主仓库 9 1 6 6 3 个 - 1 1 0.3 1 -\n"
         "S A1 主仓库 6 10.5714 63.4285\n"
         "S F1 主仓库 14 12.3 167.6\n"
         "S T3 主仓库 3 6 18\n"
         "L A1 主仓库 1 3 f\n"
         "L A1 主仓库 2 4 f\n"
         "L A1 主仓库 3 1 f\n"
         "L F1 主仓库 1 2 f\n"
         "L F1 主仓库 2 10 f\n"
         "L F1 主仓库 3 2 f\n"
         "L T3 主仓库 1 3 f\n"
         "U T3 主仓库 1 1\n"
         "U F1 主仓库 1 3"},
        {"ExchangeIntoAnotherWarehouse",
         [=] {
             stockUp();
             Document d = sale({line("F1", -2, 20), line("A1", 1, 20), line("F1", 1, 20)});
             d.returnWarehouse = W2;
             return postExchange(d);
         },
         "J 4 销售换货退回 F1 二号库 20 -2 20 -40 2 个 - 2 -2 0 1 -\n"
         "J 4 销售换货换出 A1 主仓库 20 1 10.5714 10.5714 6 个 - 1 1 0 1 -\n"
         "J 4 销售换货换出 F1 主仓库 20 1 10 10 14 个 - 1 1 0 1 -\n"
         "S A1 主仓库 6 10.5714 63.4286\n"
         "S F1 主仓库 14 12.3 163\n"
         "S F1 二号库 2 20 40\n"
         "L A1 主仓库 1 3 f\n"
         "L A1 主仓库 2 4 f\n"
         "L F1 主仓库 1 4 f\n"
         "L F1 主仓库 2 10 f\n"
         "L F1 二号库 1 2 f\n"
         "U F1 主仓库 1 1"},
        {"ReturnOfAPostedSale",
         [=] {
             stockUp();
             const QString sold = postSale(sale({line("F1", 7, 20), line("A1", 2, 20)}));
             Document d = sale({line("F1", 4, 20), line("A1", 1, 20), line("F2", 1, 15)});
             d.sourceId = sold;
             return postSalesReturn(d);
         },
         "J 5 销售退货 F1 主仓库 20 -4 10.6572 -42.6286 12 个 - 4 -4 0 1 -\n"
         "J 5 销售退货 A1 主仓库 20 -1 10.5714 -10.5714 6 个 - 1 -1 0 1 -\n"
         "J 5 销售退货 F2 主仓库 15 -1 10 -10 13 个 - 1 -1 0 1 -\n"
         "S A1 主仓库 6 10.5714 63.4285\n"
         "S F1 主仓库 12 12.3 141.0286\n"
         "S F2 主仓库 13 10 130\n"
         "L A1 主仓库 1 3 f\n"
         "L A1 主仓库 2 4 f\n"
         "L A1 主仓库 3 1 f\n"
         "L F1 主仓库 1 0 t\n"
         "L F1 主仓库 2 8 f\n"
         "L F1 主仓库 3 4 f\n"
         "L F2 主仓库 1 12 f\n"
         "L F2 主仓库 2 1 f"},
        {"ManualCostGoodsNewToTheWarehouse",
         [=] {
             stockUp();
             receive({line("M1", 4, 8, false, Currency(7))});
             Document d = sale({line("M1", 1, 20, false, Currency(6)), line("M1", 2, 20), line("A1", 1, 20)});
             d.warehouse = W2;
             d.allowNegative = true;
             postSale(d);
             Document r = sale({line("M1", 1, 20, false, Currency(5))});
             r.warehouse = QStringLiteral("三号库");
             return postSalesReturn(r);
         },
         "J 5 销售退货 M1 三号库 20 -1 5 -5 1 个 - 1 -1 0 1 -\n"
         "S M1 三号库 1 5 5\n"
         "S M1 主仓库 4 7 28\n"
         "S M1 二号库 -3 6 -18\n"
         "L M1 三号库 1 1 f\n"
         "L M1 主仓库 1 4 f"},
        {"CommissionInTheBackOffice",
         [=] {
             stockUp();
             Document d = sale({line("T1", 2, 90, true), line("T3", 2, 9), line("T1", 1, 9)});
             d.handler = QStringLiteral("张三");
             return postSale(d);
         },
         "J 4 商品销售 T1 主仓库 90 2 70 140 10 箱 - 20 20 1 1 -\n"
         "J 4 商品销售 T3 主仓库 9 2 6 12 2 个 - 2 2 0.6 1 -\n"
         "J 4 商品销售 T1 主仓库 9 1 7 7 9 个 - 1 1 0.5 1 -\n"
         "S T1 主仓库 9 7 63\n"
         "S T3 主仓库 2 6 12\n"
         "L T1 主仓库 1 30 f\n"
         "L T3 主仓库 1 2 f\n"
         "U T3 主仓库 1 2"},
        {"CommissionAtTheCounterWithGoodsTakenBack",
         [=] {
             stockUp();
             Document d;
             d.handler = QStringLiteral("张三");
             d.lines = {line("T1", 2, 90, true), line("T3", 1, 9), line("F1", -1, 20), line("A1", -2, 20), line("K1", 1, 5)};
             return postCounterSale(d);
         },
         "J 4 POS销售 T1 主仓库 90 2 70 140 10 箱 - 20 20 10 1 -\n"
         "J 4 POS销售 T3 主仓库 9 1 6 6 3 个 - 1 1 0.3 1 -\n"
         "J 4 POS销售 F1 主仓库 20 -1 12.3 -12.3 16 个 - 1 -1 0 1 -\n"
         "J 4 POS销售 A1 主仓库 20 -2 10.5714 -21.1428 9 个 - 2 -2 0 1 -\n"
         "J 4 POS销售 K1 主仓库 5 1 0 0 -1 个 - 1 1 0 1 -\n"
         "S A1 主仓库 9 10.5714 95.1428\n"
         "S F1 主仓库 16 12.3 185.3\n"
         "S T1 主仓库 10 7 70\n"
         "S T3 主仓库 3 6 18\n"
         "L A1 主仓库 1 3 f\n"
         "L A1 主仓库 2 4 f\n"
         "L A1 主仓库 3 2 f\n"
         "L F1 主仓库 1 5 f\n"
         "L F1 主仓库 2 10 f\n"
         "L F1 主仓库 3 1 f\n"
         "L T1 主仓库 1 30 f\n"
         "L T3 主仓库 1 3 f\n"
         "U T3 主仓库 1 1"},
        {"GoodsKeptWithoutStock",
         [=] {
             stockUp();
             receive({line("K1", 3, 2)});
             return postSale(sale({line("K1", 2, 5), line("A1", 1, 20), line("K1", 1, 5)}));
         },
         "J 4 商品销售 K1 主仓库 5 2 0 0 -2 个 - 2 2 0 1 -\n"
         "J 4 商品销售 A1 主仓库 20 1 10.5714 10.5714 6 个 - 1 1 0 1 -\n"
         "J 4 商品销售 K1 主仓库 5 1 0 0 -1 个 - 1 1 0 1 -\n"
         "S A1 主仓库 6 10.5714 63.4286\n"
         "S K1 主仓库 3 2 6\n"
         "L A1 主仓库 1 3 f\n"
         "L A1 主仓库 2 4 f\n"
         "L K1 主仓库 1 3 f"},
        {"StockBelowZeroRefilled",
         [=] {
             stockUp();
             CounterReceipt r = cashReceipt(1, QStringLiteral("2026-01-01"), 100, {line("F1", 18, 5), line("F1", -1, 5)});
             r.linesInCall = true;
             postCounterReceipt(r);
             receive({line("F1", 2, 11)});
             return postSalesReturn(sale({line("F1", 3, 20), line("A1", 1, 20)}));
         },
         "J 5 销售退货 F1 主仓库 20 -3 11 -33 3 个 - 3 -3 0 1 -\n"
         "J 5 销售退货 A1 主仓库 20 -1 10.5714 -10.5714 8 个 - 1 -1 0 1 -\n"
         "S A1 主仓库 8 10.5714 84.5714\n"
         "S F1 主仓库 3 11 33\n"
         "L A1 主仓库 1 3 f\n"
         "L A1 主仓库 2 4 f\n"
         "L A1 主仓库 3 1 f\n"
         "L F1 主仓库 1 0 t\n"
         "L F1 主仓库 2 0 t\n"
         "L F1 主仓库 3 0 t\n"
         "L F1 主仓库 4 0 t\n"
         "L F1 主仓库 5 3 f"},
        {"PurchaseReturnNamingItsReceipt",
         [=] {
             stockUp();
             const QString second = receive({line("F1", 3, 13), line("A1", 2, 12)});
             Document d = supplierDocument();
             d.lines = {line("F1", 4, 13), line("A1", 1, 12)};
             d.sourceId = second;
             return postPurchaseReturn(d);
         },
         "J 3 商品退货 F1 主仓库 13 -4 12.25 -49 14 个 - 4 -4 0 1 -\n"
         "J 3 商品退货 A1 主仓库 12 -1 10.8889 -10.8889 8 个 - 1 -1 0 1 -\n"
         "S A1 主仓库 8 10.8889 87.1111\n"
         "S F1 主仓库 14 13 163\n"
         "L A1 主仓库 1 3 f\n"
         "L A1 主仓库 2 4 f\n"
         "L A1 主仓库 3 2 f\n"
         "L F1 主仓库 1 4 f\n"
         "L F1 主仓库 2 10 f\n"
         "L F1 主仓库 3 0 t\n"
         "U F1 主仓库 3 3\n"
         "U F1 主仓库 1 1"},
        {"GoodsTakenBackIntoStockBelowZero",
         [=] {
             stockUp();
             Document s = sale({line("A1", 9, 20)});
             s.allowNegative = true;
             postSale(s);
             Document d;
             d.lines = {line("F1", 1, 20), line("A1", -1, 20)};
             return postCounterSale(d);
         },
         "J 4 POS销售 F1 主仓库 20 1 10 10 14 个 - 1 1 0 1 -\n"
         "J 4 POS销售 A1 主仓库 20 -1 10.5714 -10.5714 -1 个 - 1 -1 0 1 -\n"
         "S A1 主仓库 -1 10.5714 -10.5714\n"
         "S F1 主仓库 14 12.3 163\n"
         "L A1 主仓库 1 3 f\n"
         "L A1 主仓库 2 4 f\n"
         "L A1 主仓库 3 1 f\n"
         "L F1 主仓库 1 4 f\n"
         "L F1 主仓库 2 10 f\n"
         "U F1 主仓库 1 1"},
        {"ExchangeTakingBackIntoAWarehouseBelowZero",
         [=] {
             stockUp();
             Document s = sale({line("A1", 8, 20)});
             s.allowNegative = true;
             postSale(s);
             s.warehouse = W2;
             s.lines = {line("A1", 1, 20)};
             postSale(s);
             Document d = sale({line("A1", -1, 20), line("F1", 1, 20)});
             d.returnWarehouse = W2;
             return postExchange(d);
         },
         "J 4 销售换货退回 A1 二号库 20 -1 11 -11 0 个 - 1 -1 0 1 -\n"
         "J 4 销售换货换出 F1 主仓库 20 1 10 10 14 个 - 1 1 0 1 -\n"
         "S A1 主仓库 -1 10.5714 -10.5714\n"
         "S A1 二号库 0 11 0\n"
         "S F1 主仓库 14 12.3 163\n"
         "L A1 主仓库 1 3 f\n"
         "L A1 主仓库 2 4 f\n"
         "L A1 二号库 1 1 f\n"
         "L F1 主仓库 1 4 f\n"
         "L F1 主仓库 2 10 f\n"
         "U F1 主仓库 1 1"},
        {"ManualCostRefusedBeforeGoodsOnTwoLines",
         saleBelowStock({line("M1", 1, 20), line("F1", 9, 20), line("F1", 9, 20)}),
         "12 [手工]使用的是手工指定法，请输入成本价。"},
        {"ManualCostRefusedAfterGoodsOnTwoLines",
         saleBelowStock({line("F1", 3, 20), line("F1", 9, 20), line("A1", 1, 20), line("M1", 1, 20)}),
         "12 [手工]使用的是手工指定法，请输入成本价。"},
        {"GoodsOnTwoLinesRefusedBeforeManualCost",
         saleBelowStock({line("F1", 9, 20), line("F1", 9, 20), line("M1", 1, 20)}),
         "3 [先进]使用的是先进先出法，库存数量小于销售数量不能继续操作。"},
    };
}

TEST_P(LinePosting, LinesPostAsOneByOne)
{
    QString got;
    try {
        got = books(GetParam().post());
    } catch (const Refusal &r) {
        got = QStringLiteral("%1 %2").arg(int(r.code())).arg(r.message());
    }
    EXPECT_EQ(got.toStdString(), std::string(GetParam().books));
}

INSTANTIATE_TEST_SUITE_P(Cases, LinePosting, ::testing::ValuesIn(LinePosting::cases()),
                         [](const ::testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

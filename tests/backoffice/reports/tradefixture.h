#pragma once
// A small shop's March 2024 for the purchase and sales reports:
//   classes 01 饮料 > 0101 碳酸饮料, 02 日用品; goods A1 可乐 (个, carton 箱 = 12 个,
//   class 0101), B1 毛巾 (class 02), C1 散货 (class 99, no class row);
//   RK1 03-01 宏达 (S1): A1 1 箱 @120, A1 3 个 @10, B1 5 @8, C1 2 @5
//   CT1 03-02 宏达: A1 −2 个 @10 (return)
//   RK2 03-03 远方 (S2): B1 10 @8 at 90 %
//   QC1 03-01 opening stock: B1 4 @6 (no discount rate written)
//   XS1 03-04 客户甲 (K1), 张三, admin: A1 1 箱 @150 at 80 % (cost 110), A1 2 个 @15 (cost 10 each)
//   XT1 03-05 客户甲, 张三, admin: A1 −1 个 @15 (cost 10), return
//   LS1 03-05 no partner, no handler, operator pos1: B1 3 @10 (cost 8 each)
//   WX1 03-05 repair bill of 500 with a part A1 1 个 (kind 6); SK1 03-05 a receipt of 80
//   XS2 2024-02-10 客户甲, 李四: B1 1 @20 (cost 8)
// Heads: XS1 YS 150 SS 140 YH 5 (cash 100, stored value 40); XT1 YS −15 SS −15 (cash);
// LS1 YS 30 SS 30 (cash 10, stored value 20); XS2 YS 20 SS 20 (cash).
#include "core/db/exesql.h"
#include "tests/support/postingfixture.h"

namespace TradeFixture {
inline void exec(const QString &sql, const QVariantList &v = {}) { DMx::ExeSQL(sql, v); }

// One journal line: Unit_SL is sl × units (units: 12 for a carton of A1).
inline void line(const char *id, int zt, const char *at, const char *goods, const char *unit, double dj, double sl, double units,
                 double dzl, double cb, const char *partnerId, const char *partner, const char *handler, const char *op,
                 const char *w = "主仓库")
{
    exec(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Unit_SL, Cb, CB_JE, dzl, Date_Time, U_Name, W_Name, DW_ID,"
                        " DW_Name, Personnel_Name, T_P_Unit, wx_zt, Chain_ID) values (:v0, :v1, '', :v2, :v3, :v4, :v5, :v6,"
                        " round(:v6::numeric * :v4::numeric, 4), :v7, :v8, :v9, :v10, :v11, :v12, :v13, :v14, 0, '')"),
         {QLatin1String(id), zt, QLatin1String(goods), dj, sl, sl * units, cb, dzl, QLatin1String(at), QLatin1String(op),
          QString::fromUtf8(w), QLatin1String(partnerId), QString::fromUtf8(partner), QString::fromUtf8(handler),
          QString::fromUtf8(unit)});
}

inline void head(const char *id, int djzt, const char *at, double ys, double ss, double yh, double xj, double czk, const char *op)
{
    exec(QStringLiteral("insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, yfk_je, FK_Xj, FK_Czk, FK_Xyk,"
                        " FK_Djq, FK_JF, Dj_zt, U_Name) values (:v0, :v1, '', '', '主仓库', :v2, :v3, :v4, 0, :v5, :v6, 0, 0, 0, :v7, :v8)"),
         {QLatin1String(id), QLatin1String(at), ys, ss, yh, xj, czk, djzt, QLatin1String(op)});
}

inline void build()
{
    PostingFixture::ensureSchema();
    exec(QStringLiteral("delete from Part_Class"));
    exec(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName) values ('0', '00000001', '所有类型'),"
                        " ('00000001', '01', '饮料'), ('01', '0101', '碳酸饮料'), ('00000001', '02', '日用品')"));
    PostingFixture::Goods a;
    a.id = QStringLiteral("A1");
    a.name = QStringLiteral("可乐");
    a.auxUnit = QStringLiteral("箱");
    a.unitConnec = 12;
    PostingFixture::addGoods(a);
    PostingFixture::Goods b;
    b.id = QStringLiteral("B1");
    b.name = QStringLiteral("毛巾");
    PostingFixture::addGoods(b);
    PostingFixture::Goods c;
    c.id = QStringLiteral("C1");
    c.name = QStringLiteral("散货");
    PostingFixture::addGoods(c);
    exec(QStringLiteral("update PartBasic set P_Specifications = case P_ID when 'A1' then '0101' when 'B1' then '02' else '99' end,"
                        " P_Type = P_ID || '规格', P_NameShort = lower(P_ID), P_Tm = '690' || P_ID"));
    exec(QStringLiteral("insert into ProvideBasic (Provide_id, Provide_Name, Provide_NameShort, Provide_Tel, Provide_Stop) values"
                        " ('S1', '宏达', 'HD', '1', 0), ('S2', '远方', 'YF', '2', 0)"));
    exec(QStringLiteral("insert into CustomerBasic (C_ID, C_Name, C_NameShort, C_Tel, C_Stop) values ('K1', '客户甲', 'KHJ', '3', 0)"));
    exec(QStringLiteral("insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) values ('001', '张三', 0), ('002', '李四', 0)"));
    exec(QStringLiteral("insert into Users (U_Name, id) select 'pos1', '02' where not exists (select 1 from Users where U_Name = 'pos1')"));

    line("RK1", 2, "2024-03-01 09:00:00", "A1", "箱", 120, 1, 12, 1, 0, "S1", "宏达", "张三", "admin");
    line("RK1", 2, "2024-03-01 09:00:00", "A1", "个", 10, 3, 1, 1, 0, "S1", "宏达", "张三", "admin");
    line("RK1", 2, "2024-03-01 09:00:00", "B1", "个", 8, 5, 1, 1, 0, "S1", "宏达", "张三", "admin");
    line("RK1", 2, "2024-03-01 09:00:00", "C1", "个", 5, 2, 1, 1, 0, "S1", "宏达", "张三", "admin");
    line("CT1", 3, "2024-03-02 10:00:00", "A1", "个", 10, -2, 1, 1, 0, "S1", "宏达", "张三", "admin");
    line("RK2", 2, "2024-03-03 11:00:00", "B1", "个", 8, 10, 1, 0.9, 0, "S2", "远方", "李四", "admin", "二号库");
    line("QC1", 1, "2024-03-01 08:00:00", "B1", "个", 6, 4, 1, 1, 0, "", "", "", "admin");
    exec(QStringLiteral("update StockChange set dzl = null where id = 'QC1'"));
    line("XS1", 4, "2024-03-04 10:00:00", "A1", "箱", 150, 1, 12, 0.8, 110, "K1", "客户甲", "张三", "admin");
    line("XS1", 4, "2024-03-04 10:00:00", "A1", "个", 15, 2, 1, 1, 10, "K1", "客户甲", "张三", "admin");
    line("XT1", 5, "2024-03-05 10:00:00", "A1", "个", 15, -1, 1, 1, 10, "K1", "客户甲", "张三", "admin");
    line("LS1", 4, "2024-03-05 23:59:59", "B1", "个", 10, 3, 1, 1, 8, "", "", "", "pos1");
    line("WX1", 6, "2024-03-05 12:00:00", "A1", "个", 20, 1, 1, 1, 10, "K1", "客户甲", "张三", "admin");
    line("XS2", 4, "2024-02-10 10:00:00", "B1", "个", 20, 1, 1, 1, 8, "K1", "客户甲", "李四", "admin");
    head("XS1", 1, "2024-03-04 10:00:00", 150, 140, 5, 100, 40, "admin");
    head("XT1", 2, "2024-03-05 10:00:00", -15, -15, 0, -15, 0, "admin");
    head("LS1", 1, "2024-03-05 23:59:59", 30, 30, 0, 10, 20, "pos1");
    head("WX1", 4, "2024-03-05 12:00:00", 500, 500, 0, 500, 0, "admin");
    head("SK1", 3, "2024-03-05 13:00:00", 0, 80, 0, 80, 0, "admin");
    head("XS2", 1, "2024-02-10 10:00:00", 20, 20, 0, 20, 0, "admin");
}
}

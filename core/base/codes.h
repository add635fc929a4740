#pragma once
// The code values stored in the account-set tables. Both programs, the stored
// procedures and every report filter on them, so they are named once here; the
// SQL under core/sql uses the same numbers and texts (comments there name these
// constants). Texts are the exact stored values.
#include <QStringView>
#include <initializer_list>

namespace Codes {

// ---------------------------------------------------------------------------
// Stock movement kinds: StockChange.Zt, with the text kept in Ztsm.
namespace StockKind {
inline constexpr int Opening = 1;        // in
inline constexpr int Purchase = 2;       // in
inline constexpr int PurchaseReturn = 3; // out
inline constexpr int Sale = 4;           // out (also exchange legs and counter sales)
inline constexpr int SaleReturn = 5;     // in
inline constexpr int Repair = 6;         // out (parts and labour)
inline constexpr int TransferOut = 7;    // out
inline constexpr int TransferIn = 8;     // in
inline constexpr int Loss = 9;           // out
inline constexpr int Overflow = 10;      // in
inline constexpr int SplitOut = 11;      // out: the split goods leave
inline constexpr int SplitIn = 12;       // in: the parts arrive
inline constexpr int BundleIn = 13;      // in: the bundle arrives
inline constexpr int BundleOut = 14;     // out: the parts leave

// True for the kinds that add to stock.
constexpr bool isInbound(int zt)
{
    return zt == Opening || zt == Purchase || zt == SaleReturn || zt == TransferIn || zt == Overflow || zt == SplitIn
           || zt == BundleIn;
}
constexpr bool isOutbound(int zt) { return zt >= Opening && zt <= BundleOut && !isInbound(zt); }

// Kinds whose rows with t_sl > 0 are open first-in first-out layers for the
// back office's costing; so are the kind-4 rows with a negative quantity (goods an
// exchange took back), costed at their Cb like a sales return.
inline constexpr std::initializer_list<int> FifoLayerKinds = {Opening, Purchase, SaleReturn, TransferIn, Overflow, SplitIn,
                                                             BundleIn};
// The narrower set taken by p_UpdataStock and the counter program.
inline constexpr std::initializer_list<int> CounterFifoLayerKinds = {Opening, Purchase, SaleReturn};
constexpr bool isFifoLayerKind(int zt)
{
    for (int k : FifoLayerKinds)
        if (k == zt) return true;
    return false;
}
} // namespace StockKind

// StockChange.Ztsm texts.
namespace Ztsm {
inline constexpr QStringView Opening = u"期初建账";
inline constexpr QStringView Purchase = u"商品进货";
inline constexpr QStringView PurchaseReturn = u"商品退货";
inline constexpr QStringView Sale = u"商品销售";
inline constexpr QStringView ExchangeBack = u"销售换货退回"; // kind 4, negative quantity
inline constexpr QStringView ExchangeOut = u"销售换货换出";  // kind 4, positive quantity
inline constexpr QStringView PosSale = u"POS销售";
inline constexpr QStringView SaleReturn = u"销售退货";
inline constexpr QStringView RepairPart = u"维修销售";  // kind 6, wx_zt 0
inline constexpr QStringView RepairLabour = u"维修项目"; // kind 6, wx_zt 1
inline constexpr QStringView TransferOut = u"调拔出库";
inline constexpr QStringView TransferIn = u"调拔入库";
inline constexpr QStringView Loss = u"商品报损";
inline constexpr QStringView CountLoss = u"盘点报损";
inline constexpr QStringView Overflow = u"商品报溢";
inline constexpr QStringView CountOverflow = u"盘点报溢";
inline constexpr QStringView SplitOut = u"拆分减少";
inline constexpr QStringView SplitIn = u"拆分增加";
inline constexpr QStringView BundleIn = u"捆绑增加";
inline constexpr QStringView BundleOut = u"捆绑减少";
} // namespace Ztsm

// ---------------------------------------------------------------------------
// Purchase document kinds: PJ_RK.Dj_zt and GhsFk.zt.
namespace RkKind {
inline constexpr int Receipt = 1;  // "RK"
inline constexpr int Return = 2;   // "CT"
inline constexpr int Payment = 3;  // "FK"; also the opening payable of a new supplier
} // namespace RkKind

// Sales document kinds: PJ_CK.Dj_zt and KhFk.zt.
namespace CkKind {
inline constexpr int Sale = 1;    // "CK", exchange "HH", counter sale "LS"
inline constexpr int Return = 2;  // "XT"
inline constexpr int Receipt = 3; // "SK"; also the opening receivable of a new customer
inline constexpr int Repair = 4;  // "WX"
} // namespace CkKind

// PJ_RK.TH_Zt and PJ_CK.TH_Zt.
namespace ThZt {
inline constexpr int Normal = 0;
inline constexpr int Returned = 1; // a return document was made from this document
} // namespace ThZt

// Document number prefixes.
namespace Prefix {
inline constexpr QStringView PurchaseReceipt = u"RK";
inline constexpr QStringView PurchaseReturn = u"CT";
inline constexpr QStringView Payment = u"FK";
inline constexpr QStringView Sale = u"CK";
inline constexpr QStringView Exchange = u"HH";
inline constexpr QStringView CounterSale = u"LS";
inline constexpr QStringView SaleReturn = u"XT";
inline constexpr QStringView Receipt = u"SK";
inline constexpr QStringView Repair = u"WX";
inline constexpr QStringView PurchaseOrder = u"CD";
inline constexpr QStringView SalesOrder = u"XD";
} // namespace Prefix

// ---------------------------------------------------------------------------
// Held documents and orders: TempSheet.zt and T_OpenTempSP.zt.
namespace HeldKind {
inline constexpr int PurchaseReceipt = 2;
inline constexpr int PurchaseReturn = 3;
inline constexpr int Sale = 4;
inline constexpr int SaleReturn = 5;
inline constexpr int Repair = 6;
inline constexpr int PurchaseOrder = 22; // "CD"
inline constexpr int SalesOrder = 44;    // "XD"
} // namespace HeldKind

// TempSheet.SaveZT.
namespace SaveZt {
inline constexpr int Open = 0;
inline constexpr int TakenOver = 1;
} // namespace SaveZt

// Often.zt.
namespace OftenKind {
inline constexpr int Favourite = 1; // chosen by the user
inline constexpr int Recent = 2;    // recently used
inline constexpr int MaxFavourites = 21;
inline constexpr int KeptRecent = 20;
} // namespace OftenKind

// CfKb.ZT.
namespace RecipeKind {
inline constexpr int Split = 1;
inline constexpr int Bundle = 2;
} // namespace RecipeKind

// Fy_Sr.zt and Fy_Sr_jl.zt.
namespace FySrKind {
inline constexpr int Expense = 0; // taken from the account
inline constexpr int Income = 1;  // added to the account
} // namespace FySrKind

// wx_zt / WX_ZT of StockChange, T_Table, TempSheet, T_OpenTempSP, Quotations.
namespace RepairLine {
inline constexpr int Part = 0;
inline constexpr int Labour = 1;
} // namespace RepairLine

// PartBasic.tc: commission of a line.
namespace CommissionMode {
inline constexpr int None = 0;
inline constexpr int PerUnit = 1;       // base quantity x Tc_Money
inline constexpr int PercentAmount = 2; // line amount x Tc_Money / 100
inline constexpr int PercentProfit = 3; // (line amount - cost x quantity) x Tc_Money / 100
} // namespace CommissionMode

// CustomerBasic.mrsj: default price of a customer.
namespace CustomerPrice {
inline constexpr int Retail = 0;
inline constexpr int Trade1 = 1;
inline constexpr int Trade2 = 2;
inline constexpr int Trade3 = 3;
inline constexpr int LastPrice = 4; // from khxsje
inline constexpr QStringView Texts[] = {u"零售价", u"批发价格1", u"批发价格2", u"批发价格3", u"最近售价"};
} // namespace CustomerPrice

// Member_JF.jf_zt and jf_Double_zt.
namespace PointsMode {
inline constexpr int ByAmount = 0;
inline constexpr int ByMemberType = 1;
inline constexpr int ByGoodsClass = 2;
} // namespace PointsMode
namespace DoublePoints {
inline constexpr int DateRange = 1;
inline constexpr int Weekdays = 2;
} // namespace DoublePoints

// Member.M_State and Member.BirState.
namespace MemberState {
inline constexpr int Active = 0;
inline constexpr int Disabled = 1;
} // namespace MemberState
namespace BirthCalendar {
inline constexpr int Solar = 0; // "公历"
inline constexpr int Lunar = 1; // "农历"
} // namespace BirthCalendar

// Flags are smallint 0/1.
namespace Flag {
inline constexpr int Off = 0;
inline constexpr int On = 1;
} // namespace Flag

// ---------------------------------------------------------------------------
// Costing methods: PartBasic.P_Costing texts and Stock.Part_Costing positions.
namespace Costing {
inline constexpr QStringView WeightedAverage = u"加权平均法";
inline constexpr QStringView Fifo = u"先进先出法";
inline constexpr QStringView Manual = u"手工指定法";
inline constexpr int WeightedAveragePos = 0;
inline constexpr int FifoPos = 1;
inline constexpr int ManualPos = 2;
} // namespace Costing

// PartBasic.P_Useful_Life_zt: unit in which the shelf life was entered.
namespace ShelfLifeUnit {
inline constexpr int None = 0;
inline constexpr int Days = 1;
inline constexpr int Months = 2;
inline constexpr int Years = 3;
inline constexpr QStringView Texts[] = {u"无", u"按天", u"按月", u"按年"};
inline constexpr int DaysPerMonth = 30;
inline constexpr int DaysPerYear = 365;
} // namespace ShelfLifeUnit

// Fixed rows.
namespace Fixed {
inline constexpr QStringView HeadStoreId = u"01";
inline constexpr QStringView HeadStoreName = u"总店";
inline constexpr QStringView AdminName = u"admin";
inline constexpr QStringView AdminCode = u"01";
inline constexpr QStringView TreeRoot = u"00000001";
inline constexpr QStringView TreeRootParent = u"0";
inline constexpr QStringView PartClassRootName = u"所有类型";
inline constexpr QStringView CustomerTypeRootName = u"所有客户";
inline constexpr int GoodsCodeDigits = 5;         // Sys_Setup.SPidws
inline constexpr QStringView ScaleBarcodePrefix = u"99"; // first tmc.tm_bs
} // namespace Fixed

} // namespace Codes

#include "core/report/documentkinds.h"
#include <array>

namespace DocumentKinds {
namespace {
using R = Rule;
using K = DocumentPrint::Kind;

// ---- line queries (every one takes the document number as :v0)
#define GOODS_FROM(T) " from " T " s join PartBasic p on s.P_ID=p.P_ID where s.id=:v0"

const char *RK_LINES = "select s.P_ID,p.P_Name,s.dj,s.sl,kv_LineAmount(s.dj,s.sl) as zje,p.P_Unit,p.P_tm,s.T_P_Unit,s.T_P_Tm,p.P_Type,p.P_Brand,s.bz"
                       GOODS_FROM("StockChange") " order by s.Auto_ID";
const char *TH_LINES = "select s.P_ID,p.P_Name,s.dj,-s.sl as sl,kv_LineAmount(s.dj,-s.sl) as zje,p.P_Unit,p.P_tm,s.T_P_Unit,s.T_P_Tm,p.P_Type,p.P_Brand,s.bz"
                       GOODS_FROM("StockChange") " order by s.Auto_ID";
const char *XS_LINES = "select s.P_ID,p.P_Name,s.dj,s.sl,s.dzl,kv_LineAmount(s.dj,s.sl,s.dzl) as zje,p.P_Unit,p.P_tm,s.T_P_Unit,s.T_P_Tm,p.P_Type,p.P_Brand,s.bz"
                       GOODS_FROM("StockChange") " order by s.Auto_ID";
// The return's line total includes the discount rate, as its red-struck copy does.
const char *XSTH_LINES = "select s.P_ID,p.P_Name,s.dj,-s.sl as sl,kv_LineAmount(s.dj,-s.sl,s.dzl) as zje,p.P_Unit,p.P_tm,s.T_P_Unit,s.T_P_Tm,s.dzl,p.P_Type,p.P_Brand,s.bz"
                         GOODS_FROM("StockChange") " order by s.Auto_ID";
const char *WXD_PARTS = "select s.P_ID,p.P_Name,s.dj,s.sl,kv_LineAmount(s.dj,s.sl) as zje,p.P_Unit,p.P_tm,s.bz"
                        GOODS_FROM("StockChange") " and s.wx_zt=0 order by s.Auto_ID";
const char *WXD_LABOUR = "select s.Auto_ID,s.P_ID,r.R_Name,s.dj,s.sl,s.ze,s.bz,s.Personnel_Name_wx as Personnel_Name"
                         " from StockChange s join RepairBasic r on s.P_ID=r.R_ID where s.id=:v0 and s.wx_zt=1 order by s.Auto_ID";
const char *GJD_PARTS = "select Auto_ID,P_ID,P_Name,P_Unit,dj,sl,kv_LineAmount(dj,sl) as zje,bz,Replace_ZT from Quotations"
                        " where id=:v0 and wx_zt=0 order by Auto_ID";
const char *GJD_LABOUR = "select Auto_ID,P_ID,P_Name as R_Name,dj,sl,zje as ze,bz from Quotations"
                         " where id=:v0 and wx_zt=1 order by Auto_ID";
// A transfer's lines are its out rows: the in rows of first-in first-out goods are one
// per layer carried across, in base units at the layers' costs.
const char *DBD_LINES = "select s.P_ID,p.P_Name,s.dj,abs(s.sl) as sl,kv_LineAmount(s.dj,abs(s.sl)) as zje,p.P_Unit,p.P_tm,s.T_P_Unit,s.T_P_Tm,s.bz,"
                        "p.P_Type,p.P_Brand" GOODS_FROM("StockChange") " and s.ztsm='调拔出库' order by s.Auto_ID";
const char *BSD_LINES = "select s.P_ID,p.P_Name,s.dj,abs(s.sl) as sl,kv_LineAmount(s.dj,abs(s.sl)) as zje,s.T_P_Unit,s.T_P_Tm,s.id,s.ztsm,s.Date_Time,"
                        "s.W_Name,s.Personnel_Name,p.P_Unit,p.P_tm,s.bz,s.u_name,p.P_Type,p.P_Brand"
                        GOODS_FROM("StockChange") " and s.zt=9 order by s.Auto_ID";
const char *BYD_LINES = "select s.P_ID,p.P_Name,s.dj,abs(s.sl) as sl,kv_LineAmount(s.dj,abs(s.sl)) as zje,s.T_P_Unit,s.T_P_Tm,s.id,s.ztsm,s.Date_Time,"
                        "s.W_Name,s.Personnel_Name,p.P_Unit,p.P_tm,s.bz,s.u_name,p.P_Type,p.P_Brand"
                        GOODS_FROM("StockChange") " and s.zt=10 order by s.Auto_ID";

// red-struck copies: the archived lines, without the line note where the originals had none
const char *RK_HC_LINES = "select s.P_ID,p.P_Name,s.dj,s.sl,kv_LineAmount(s.dj,s.sl) as zje,p.P_Unit,p.P_tm,s.T_P_Unit,s.T_P_Tm,p.P_Type,p.P_Brand"
                          GOODS_FROM("Del_StockChange");
const char *TH_HC_LINES = "select s.P_ID,p.P_Name,s.dj,-s.sl as sl,kv_LineAmount(s.dj,-s.sl) as zje,p.P_Unit,p.P_tm,s.T_P_Unit,s.T_P_Tm,p.P_Type,p.P_Brand"
                          GOODS_FROM("Del_StockChange");
const char *XS_HC_LINES = "select s.P_ID,p.P_Name,s.dj,s.sl,kv_LineAmount(s.dj,s.sl,s.dzl) as zje,p.P_Unit,p.P_tm,s.T_P_Unit,s.T_P_Tm,s.dzl,p.P_Type,p.P_Brand"
                          GOODS_FROM("Del_StockChange");
const char *XSTH_HC_LINES = "select s.P_ID,p.P_Name,s.dj,-s.sl as sl,kv_LineAmount(s.dj,-s.sl,s.dzl) as zje,p.P_Unit,p.P_tm,s.T_P_Unit,s.T_P_Tm,s.dzl,p.P_Type,p.P_Brand"
                            GOODS_FROM("Del_StockChange");
const char *WXD_HC_PARTS = "select s.P_ID,p.P_Name,s.dj,s.sl,kv_LineAmount(s.dj,s.sl) as zje,p.P_Unit,p.P_tm,s.bz"
                           GOODS_FROM("Del_StockChange") " and s.wx_zt=0";
const char *WXD_HC_LABOUR = "select s.P_ID,r.R_Name,s.dj,s.sl,s.ze,s.bz,s.Personnel_Name_wx as Personnel_Name"
                            " from Del_StockChange s join RepairBasic r on s.P_ID=r.R_ID where s.id=:v0 and s.wx_zt=1";
const char *DBD_HC_LINES = "select s.P_ID,p.P_Name,s.dj,abs(s.sl) as sl,kv_LineAmount(s.dj,abs(s.sl)) as zje,p.P_Unit,p.P_tm,s.T_P_Unit,s.T_P_Tm,"
                           "p.P_Type,p.P_Brand" GOODS_FROM("Del_StockChange") " and s.ztsm='调拔出库'";
const char *BSD_HC_LINES = "select s.P_ID,p.P_Name,s.dj,abs(s.sl) as sl,kv_LineAmount(s.dj,abs(s.sl)) as zje,s.T_P_Unit,s.T_P_Tm,s.id,s.ztsm,s.Date_Time,"
                           "s.W_Name,s.Personnel_Name,p.P_Unit,p.P_tm,s.u_name,p.P_Type,p.P_Brand"
                           GOODS_FROM("Del_StockChange") " and s.zt=9";
const char *BYD_HC_LINES = "select s.P_ID,p.P_Name,s.dj,abs(s.sl) as sl,kv_LineAmount(s.dj,abs(s.sl)) as zje,s.T_P_Unit,s.T_P_Tm,s.id,s.ztsm,s.Date_Time,"
                           "s.W_Name,s.Personnel_Name,p.P_Unit,p.P_tm,s.u_name,p.P_Type,p.P_Brand"
                           GOODS_FROM("Del_StockChange") " and s.zt=10";

// ---- head queries
const char *RK_HEAD = "select j.id,j.Date_Time,j.Provide_id,j.Provide_Name,j.W_Name,j.InvoiceNO,j.YF_je,b.Provide_Address,"
                      "j.SF_je,j.YH_je,j.yfk_je,coalesce(j.YF_je,0)-coalesce(j.SF_je,0)-coalesce(j.YH_je,0)-coalesce(j.yfk_je,0) as qk,"
                      "j.Personnel_Name,j.Settlement,j.bz,b.Provide_Linkman,b.Provide_Tel,j.u_name,b.Provide_Money"
                      " from PJ_RK j join ProvideBasic b on j.Provide_id=b.Provide_id where j.id=:v0";
const char *TH_HEAD = "select j.id,j.Date_Time,j.Provide_id,j.Provide_Name,j.W_Name,j.InvoiceNO,j.YF_je,b.Provide_Address,"
                      "j.SF_je,j.YH_je,coalesce(j.YF_je,0)-coalesce(j.SF_je,0)-coalesce(j.YH_je,0) as qk,"
                      "j.Personnel_Name,j.Settlement,j.bz,b.Provide_Linkman,b.Provide_Tel,j.u_name,b.Provide_Money"
                      " from PJ_RK j join ProvideBasic b on j.Provide_id=b.Provide_id where j.id=:v0";
#define CK_QK "coalesce(j.YS_je,0)-coalesce(j.SS_je,0)-coalesce(j.YH_je,0)-coalesce(j.yfk_je,0) as qk"
const char *XS_HEAD = "select j.id,j.Date_Time,j.C_id,j.C_Name,j.W_Name,j.InvoiceNO,j.YS_je,j.SS_je,j.YH_je,j.yfk_je," CK_QK ","
                      "j.Personnel_Name,j.Settlement,j.bz,c.C_Linkman,c.C_Tel,c.C_Address,j.U_Name,c.C_Money"
                      " from PJ_CK j left join CustomerBasic c on j.C_id=c.C_id where j.id=:v0";
const char *XSTH_HEAD = "select j.id,j.Date_Time,j.C_id,j.C_Name,j.W_Name,j.InvoiceNO,j.YS_je,j.SS_je,j.YH_je," CK_QK ","
                        "j.Personnel_Name,j.Settlement,j.bz,c.C_Linkman,c.C_Tel,j.U_Name,c.C_Money"
                        " from PJ_CK j join CustomerBasic c on j.C_id=c.C_id where j.id=:v0";
const char *WXD_HEAD = "select distinct j.id,j.Date_Time,j.C_ID,j.C_Name,j.CarNO,j.CType,j.bz,j.Personnel_Name,j.Settlement,j.Other_je,"
                       "j.YS_JE as zje," CK_QK ",j.Linkman,j.Tel,j.SS_JE,j.YH_je,j.JC_Date_Time from PJ_CK j where j.id=:v0";
// One head per quotation. The parts and labour totals are those its part rows carry;
// a quotation without parts has none stored, so each falls back to the sum of its
// lines, and the printed total is always parts + labour + other fees.
const char *GJD_HEAD = "select h.id,h.Date_Time,h.C_ID,h.C_Name,h.CarNO,h.C_Type,h.Fault,h.bz,h.Personnel_Name,"
                       "t.pj_je,t.wx_je,h.Other_je,t.pj_je+t.wx_je+coalesce(h.Other_je,0) as zje,h.C_Linkman,h.C_Tel"
                       " from (select * from Quotations where id=:v0 order by coalesce(WX_ZT,0),Auto_ID limit 1) h"
                       " cross join (select coalesce(max(pj_je) filter (where coalesce(WX_ZT,0)=0),"
                       "  sum(zje) filter (where coalesce(WX_ZT,0)=0),0) as pj_je,"
                       " coalesce(max(wx_je) filter (where coalesce(WX_ZT,0)=0),"
                       "  sum(zje) filter (where WX_ZT=1),0) as wx_je from Quotations where id=:v0) t";
const char *DBD_HEAD = "select distinct id,Date_Time,W_Name,Personnel_Name,U_Name from StockChange where id=:v0 and ztsm='调拔入库'";
const char *DBD_HEAD2 = "select distinct W_Name from StockChange where id=:v0 and ztsm='调拔出库'";
const char *SKD_HEAD = "select * from PJ_CK where id=:v0";
const char *FKD_HEAD = "select * from PJ_RK where id=:v0";
#define DEL_QK "coalesce(d.YS_je,0)-coalesce(d.SS_je,0)-coalesce(d.YH_je,0)-coalesce(d.yfk_je,0) as qk"
const char *RK_HC_HEAD = "select d.id,d.Date_Time,d.dw_id as Provide_id,d.dw_Name as Provide_Name,d.W_Name,d.InvoiceNO,d.YS_je,d.SS_je,"
                         "d.YH_je,d.yfk_je," DEL_QK ",d.Personnel_Name,d.Settlement,d.bz,b.Provide_Linkman,b.Provide_Tel,d.U_Name"
                         " from Del_pj d join ProvideBasic b on d.dw_id=b.Provide_id where d.id=:v0";
const char *TH_HC_HEAD = "select d.id,d.Date_Time,d.dw_id as Provide_id,d.dw_Name as Provide_Name,d.W_Name,d.InvoiceNO,d.YS_je,d.SS_je,"
                         "d.YH_je," DEL_QK ",d.Personnel_Name,d.Settlement,d.bz,b.Provide_Linkman,b.Provide_Tel,d.U_Name"
                         " from Del_pj d join ProvideBasic b on d.dw_id=b.Provide_id where d.id=:v0";
const char *XS_HC_HEAD = "select d.id,d.Date_Time,d.dw_id,d.dw_Name,d.W_Name,d.InvoiceNO,d.YS_je,d.SS_je,d.YH_je,d.yfk_je," DEL_QK ","
                         "d.Personnel_Name,d.Settlement,d.bz,c.C_Linkman,c.C_Tel,d.U_Name"
                         " from Del_pj d join CustomerBasic c on d.dw_id=c.C_id where d.id=:v0";
const char *XSTH_HC_HEAD = "select d.id,d.Date_Time,d.dw_id,d.dw_Name,d.W_Name,d.InvoiceNO,d.YS_je,d.SS_je,d.YH_je," DEL_QK ","
                           "d.Personnel_Name,d.Settlement,d.bz,c.C_Linkman,c.C_Tel,d.U_Name"
                           " from Del_pj d join CustomerBasic c on d.dw_id=c.C_id where d.id=:v0";
const char *WXD_HC_HEAD = "select distinct d.id,d.Date_Time,d.dw_ID,d.dw_Name,d.CarNO,d.CType,d.bz,d.Personnel_Name,d.Settlement,d.Other_je,"
                          "d.YS_JE as zje," DEL_QK ",d.Linkman,d.Tel,d.SS_JE,d.YH_je,d.JC_Date_Time from Del_pj d where d.id=:v0";
const char *DBD_HC_HEAD = "select distinct id,Date_Time,W_Name,Personnel_Name,u_name from Del_StockChange where id=:v0 and ztsm='调拔入库'";
const char *DBD_HC_HEAD2 = "select distinct W_Name from Del_StockChange where id=:v0 and ztsm='调拔出库'";

// ---- variables
const QList<Var> RK_VARS = {
    {"供货商", R::Field, "Provide_Name"}, {"联系人", R::Field, "Provide_Linkman"}, {"联系电话", R::Field, "Provide_Tel"},
    {"联系地址", R::Field, "Provide_Address"}, {"日期", R::Field, "Date_Time"}, {"单号", R::Field, "id"},
    {"收货仓库", R::Field, "W_Name"}, {"经办人", R::Field, "Personnel_Name"}, {"应付金额", R::Amount, "YF_je"},
    {"实付金额", R::Amount, "SF_je"}, {"优惠金额", R::Amount, "YH_je"}, {"欠款金额", R::Amount, "qk"},
    {"发票号", R::Field, "InvoiceNO"}, {"供货商欠款", R::SupplierBalance, "Provide_Money"},
    {"预付款扣除", R::Prepay, "yfk_je"}, {"备注", R::Field, "bz"}, {"结算方式", R::Field, "Settlement"},
    {"操作员", R::Field, "u_name"}};
const QList<Var> TH_VARS = {
    {"供货商", R::Field, "Provide_Name"}, {"联系人", R::Field, "Provide_Linkman"}, {"联系电话", R::Field, "Provide_Tel"},
    {"联系地址", R::Field, "Provide_Address"}, {"日期", R::Field, "Date_Time"}, {"单号", R::Field, "id"},
    {"出货仓库", R::Field, "W_Name"}, {"经办人", R::Field, "Personnel_Name"}, {"应收金额", R::NegAmount, "YF_je"},
    {"实收金额", R::NegAmount, "SF_je"}, {"优惠金额", R::NegAmount, "YH_je"}, {"欠款金额", R::NegAmount, "qk"},
    {"发票号", R::Field, "InvoiceNO"}, {"备注", R::Field, "bz"}, {"供货商欠款", R::SupplierBalance, "Provide_Money"},
    {"结算方式", R::Field, "Settlement"}, {"操作员", R::Field, "u_name"}};
const QList<Var> XS_VARS = {
    {"客户", R::Field, "C_Name"}, {"联系人", R::Field, "C_Linkman"}, {"联系电话", R::Field, "C_Tel"},
    {"联系地址", R::Field, "C_Address"}, {"日期", R::Field, "Date_Time"}, {"单号", R::Field, "id"},
    {"出货仓库", R::Field, "W_Name"}, {"经办人", R::Field, "Personnel_Name"}, {"应收金额", R::Amount, "YS_je"},
    {"实收金额", R::Amount, "SS_je"}, {"优惠金额", R::Amount, "YH_je"}, {"欠款金额", R::Amount, "qk"},
    {"发票号", R::Field, "InvoiceNO"}, {"客户欠款", R::CustomerBalance, "C_Money"}, {"预付款扣除", R::Prepay, "yfk_je"},
    {"备注", R::Field, "bz"}, {"结算方式", R::Field, "Settlement"}, {"操作员", R::Field, "U_Name"}};
const QList<Var> XSTH_VARS = {
    {"客户", R::Field, "C_Name"}, {"联系人", R::Field, "C_Linkman"}, {"联系电话", R::Field, "C_Tel"},
    {"日期", R::Field, "Date_Time"}, {"单号", R::Field, "id"}, {"收货仓库", R::Field, "W_Name"},
    {"经办人", R::Field, "Personnel_Name"}, {"应付金额", R::NegAmount, "YS_je"}, {"实付金额", R::NegAmount, "SS_je"},
    {"优惠金额", R::NegAmount, "YH_je"}, {"欠款金额", R::NegAmount, "qk"}, {"发票号", R::Field, "InvoiceNO"},
    {"客户欠款", R::CustomerBalance, "C_Money"}, {"备注", R::Field, "bz"}, {"结算方式", R::Field, "Settlement"},
    {"操作员", R::Field, "U_Name"}};
QList<Var> wxdVars(const char *customer)
{
    return {{"客户", R::Field, customer}, {"联系人", R::Field, "Linkman"}, {"联系电话", R::Field, "Tel"},
            {"日期", R::Field, "Date_Time"}, {"单号", R::Field, "id"}, {"车牌号码", R::Field, "CarNO"},
            {"品牌车型", R::Field, "CType"}, {"交车日期", R::Field, "JC_Date_Time"}, {"经办人", R::Field, "Personnel_Name"},
            {"其它费用", R::Amount, "Other_je"}, {"费用大写", R::Capital, "zje"}, {"费用小写", R::Amount, "zje"},
            {"实收大写", R::Capital, "SS_JE"}, {"实收小写", R::Amount, "SS_JE"}, {"优惠金额", R::Amount, "YH_je"},
            {"欠款金额", R::Amount, "qk"}, {"结算方式", R::Field, "Settlement"}, {"备注", R::Field, "bz"}};
}
const QList<Var> GJD_VARS = {
    {"客户", R::Field, "C_Name"}, {"联系人", R::Field, "C_Linkman"}, {"联系电话", R::Field, "C_Tel"},
    {"日期", R::Field, "Date_Time"}, {"单号", R::Field, "id"}, {"车牌号码", R::Field, "CarNO"},
    {"品牌车型", R::Field, "C_Type"}, {"故障问题", R::Field, "Fault"}, {"经办人", R::Field, "Personnel_Name"},
    {"其它费用", R::Number, "Other_je"}, {"费用大写", R::Capital, "zje"}, {"费用小写", R::Number, "zje"},
    {"备注", R::Field, "bz"}};
const QList<Var> DBD_VARS = {
    {"日期", R::Field, "Date_Time"}, {"单号", R::Field, "id"}, {"收货仓库", R::Field, "W_Name"},
    {"经办人", R::Field, "Personnel_Name"}, {"备注", R::Empty, ""}, {"操作员", R::Field, "U_Name"},
    {"发货仓库", R::SecondHead, "W_Name"}};
QList<Var> lossVars(const char *warehouse)
{
    return {{"日期", R::Field, "Date_Time"}, {"单号", R::Field, "id"}, {warehouse, R::Field, "W_Name"},
            {"经办人", R::Field, "Personnel_Name"}, {"备注", R::Empty, ""}, {"操作员", R::Field, "u_name"}};
}
const QList<Var> SKD_VARS = {
    {"收款单位", R::CompanyName, ""}, {"附加内容", R::Field, "bz"}, {"金额大写", R::Capital, "SS"},
    {"金额小写", R::Yuan, "SS"}, {"付款单位", R::Field, "C_Name"}, {"经办人", R::Field, "Personnel_Name"},
    {"结算方式", R::Field, "Settlement"}, {"操作员", R::Field, "u_name"}};
const QList<Var> FKD_VARS = {
    {"付款单位", R::CompanyName, ""}, {"附加内容", R::Field, "bz"}, {"金额大写", R::Capital, "SF"},
    {"金额小写", R::Yuan, "SF"}, {"收款单位", R::Field, "Provide_Name"}, {"经办人", R::Field, "Personnel_Name"},
    {"结算方式", R::Field, "Settlement"}, {"操作员", R::Field, "u_name"}};
const QList<Var> RK_HC_VARS = {
    {"供货商", R::Field, "Provide_Name"}, {"联系人", R::Field, "Provide_Linkman"}, {"联系电话", R::Field, "Provide_Tel"},
    {"日期", R::Field, "Date_Time"}, {"单号", R::Field, "id"}, {"收货仓库", R::Field, "W_Name"},
    {"经办人", R::Field, "Personnel_Name"}, {"应付金额", R::Amount, "YS_je"}, {"实付金额", R::Amount, "SS_je"},
    {"优惠金额", R::Amount, "YH_je"}, {"欠款金额", R::Amount, "qk"}, {"供货商欠款", R::Empty, ""},
    {"预付款扣除", R::Prepay, "yfk_je"}, {"备注", R::Field, "bz"}, {"结算方式", R::Field, "Settlement"},
    {"操作员", R::Field, "U_Name"}};
const QList<Var> TH_HC_VARS = {
    {"供货商", R::Field, "Provide_Name"}, {"联系人", R::Field, "Provide_Linkman"}, {"联系电话", R::Field, "Provide_Tel"},
    {"日期", R::Field, "Date_Time"}, {"单号", R::Field, "id"}, {"出货仓库", R::Field, "W_Name"},
    {"经办人", R::Field, "Personnel_Name"}, {"应收金额", R::NegAmount, "YS_je"}, {"实收金额", R::NegAmount, "SS_je"},
    {"优惠金额", R::NegAmount, "YH_je"}, {"欠款金额", R::NegAmount, "qk"}, {"备注", R::Field, "bz"},
    {"供货商欠款", R::Empty, ""}, {"结算方式", R::Field, "Settlement"}, {"操作员", R::Field, "U_Name"}};
const QList<Var> XS_HC_VARS = {
    {"客户", R::Field, "dw_Name"}, {"联系人", R::Field, "C_Linkman"}, {"联系电话", R::Field, "C_Tel"},
    {"日期", R::Field, "Date_Time"}, {"单号", R::Field, "id"}, {"出货仓库", R::Field, "W_Name"},
    {"经办人", R::Field, "Personnel_Name"}, {"应收金额", R::Amount, "YS_je"}, {"实收金额", R::Amount, "SS_je"},
    {"优惠金额", R::Amount, "YH_je"}, {"欠款金额", R::Amount, "qk"}, {"客户欠款", R::Empty, ""},
    {"预付款扣除", R::Prepay, "yfk_je"}, {"备注", R::Field, "bz"}, {"结算方式", R::Field, "Settlement"},
    {"操作员", R::Field, "U_Name"}};
const QList<Var> XSTH_HC_VARS = {
    {"客户", R::Field, "dw_Name"}, {"联系人", R::Field, "C_Linkman"}, {"联系电话", R::Field, "C_Tel"},
    {"日期", R::Field, "Date_Time"}, {"单号", R::Field, "id"}, {"收货仓库", R::Field, "W_Name"},
    {"经办人", R::Field, "Personnel_Name"}, {"应付金额", R::NegAmount, "YS_je"}, {"实付金额", R::NegAmount, "SS_je"},
    {"优惠金额", R::NegAmount, "YH_je"}, {"欠款金额", R::NegAmount, "qk"}, {"客户欠款", R::Empty, ""},
    {"备注", R::Field, "bz"}, {"结算方式", R::Field, "Settlement"}, {"操作员", R::Field, "U_Name"}};

const std::array<Kind, DocumentPrint::KindCount> &table()
{
    static const std::array<Kind, DocumentPrint::KindCount> t = {{
        {K::RK, "PrintRK", "rkd", RK_LINES, nullptr, RK_HEAD, nullptr, true, RK_VARS},
        {K::TH, "PrintTH", "thd", TH_LINES, nullptr, TH_HEAD, nullptr, true, TH_VARS},
        {K::XS, "PrintXS", "xsd", XS_LINES, nullptr, XS_HEAD, nullptr, true, XS_VARS},
        {K::XSTH, "PrintXSTH", "xsthd", XSTH_LINES, nullptr, XSTH_HEAD, nullptr, true, XSTH_VARS},
        {K::WXD, "PrintWXD", "wxd", WXD_PARTS, WXD_LABOUR, WXD_HEAD, nullptr, true, wxdVars("C_Name")},
        {K::GJD, "PrintGJD", "gjd", GJD_PARTS, GJD_LABOUR, GJD_HEAD, nullptr, true, GJD_VARS},
        {K::DBD, "PrintDBD", "dbd", DBD_LINES, nullptr, DBD_HEAD, DBD_HEAD2, true, DBD_VARS},
        {K::BSD, "PrintBSD", "bsd", BSD_LINES, nullptr, nullptr, nullptr, true, lossVars("报损仓库")},
        {K::BYD, "PrintBYD", "byd", BYD_LINES, nullptr, nullptr, nullptr, true, lossVars("报溢仓库")},
        {K::SKD, "PrintSKD", "skd", nullptr, nullptr, SKD_HEAD, nullptr, false, SKD_VARS},
        {K::FKD, "PrintFKD", "fkd", nullptr, nullptr, FKD_HEAD, nullptr, false, FKD_VARS},
        {K::RK_HC, "PrintRK_HC", "rkd", RK_HC_LINES, nullptr, RK_HC_HEAD, nullptr, true, RK_HC_VARS},
        {K::TH_HC, "PrintTH_HC", "thd", TH_HC_LINES, nullptr, TH_HC_HEAD, nullptr, true, TH_HC_VARS},
        {K::XS_HC, "PrintXS_HC", "xsd", XS_HC_LINES, nullptr, XS_HC_HEAD, nullptr, true, XS_HC_VARS},
        {K::XSTH_HC, "PrintXSTH_HC", "xsthd", XSTH_HC_LINES, nullptr, XSTH_HC_HEAD, nullptr, true, XSTH_HC_VARS},
        {K::WXD_HC, "PrintWXD_HC", "wxd", WXD_HC_PARTS, WXD_HC_LABOUR, WXD_HC_HEAD, nullptr, true, wxdVars("dw_Name")},
        {K::DBD_HC, "PrintDBD_HC", "dbd", DBD_HC_LINES, nullptr, DBD_HC_HEAD, DBD_HC_HEAD2, true, DBD_VARS},
        {K::BSD_HC, "PrintBSD_HC", "bsd", BSD_HC_LINES, nullptr, nullptr, nullptr, true, lossVars("报损仓库")},
        {K::BYD_HC, "PrintBYD_HC", "byd", BYD_HC_LINES, nullptr, nullptr, nullptr, true, lossVars("报溢仓库")},
    }};
    return t;
}
}

const Kind &kind(DocumentPrint::Kind k) { return table().at(size_t(k)); }
}

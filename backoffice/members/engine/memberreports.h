#pragma once
// The member follow-up and consumption queries (会员销售跟踪分析, 会员消费统计).
// Each prepares (does not open) a query with its values bound. GUI-free.
#include "core/base/currency.h"
#include <QDate>
#include <QString>

class TMyADOQuery;

namespace MemberReports {

// ---- follow-up: every member, whatever its state
enum class Track { NotSeen = 0, Expiring = 1, LowBalance = 2 }; // 会员消费跟踪, 会员到期跟踪, 储值卡余额跟踪
struct TrackFilter {
    Track kind = Track::NotSeen;
    int days = 0;            // N of the first two
    Currency amount;         // X of the third
    QDate today = QDate::currentDate();
};
// M_ID, M_Name, End_Rq, M_Type, M_Integral, M_Money, M_Consume, M_State (text),
// Add_RQ, M_Sex, M_Birthday, End_Data, M_Tel, M_Credentials, m_Address, M_Bz
void Tracking(TMyADOQuery &q, const TrackFilter &f);

// ---- consumption: counter-sale lines ("LS...") sold to a member
struct SalesFilter {
    QDate from, to;
    QString member;   // contained in the member number or name
    QString goods;    // contained in the goods code, name or short name (detail only)
};
// id, Date_Time, DW_ID, DW_Name, P_ID, P_Name, P_Unit, Dj, dzl, zhj, sl, zje; newest first
void ConsumptionDetail(TMyADOQuery &q, const SalesFilter &f);
// DW_ID, DW_Name, xssl, xsje, xscb, lr per member (the goods text is not applied)
void ConsumptionSummary(TMyADOQuery &q, const SalesFilter &f);
}

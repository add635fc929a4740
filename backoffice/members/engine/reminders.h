#pragma once
// The reminder pages' queries (提醒查询): repayments due, customers who stopped buying
// and members' birthdays. The stock alarm and expiry pages use StockAlarm and Expiry
// of the stock engine. Each prepares (does not open) a query with its values bound;
// dates compare as "yyyy-mm-dd" texts. GUI-free.
#include "core/base/currency.h"
#include <QDate>
#include <QString>
#include <QStringList>

class TMyADOQuery;

namespace Reminders {

// 显示当天还款客户, 显示超期还款客户, 显示所有还款客户, 显示近N天还款的客户
enum class Due { Today = 0, Overdue = 1, All = 2, NextDays = 3 };
// Sales documents (kinds 1 and 4) with money outstanding. A document without a
// repayment date counts as overdue. Columns: id, Date_Time, C_Name, C_Tel, C_Linkman,
// C_Address, Personnel_Name, qk, HK_Date_Time, bz, Dj_zt.
void Repayments(TMyADOQuery &q, Due due, int days, const QDate &today);

// Customers in use with their last document and total: rq (the latest Date_Time),
// zje = sum(YS_JE - YH_JE), 0 without documents. With `idleOn`, those whose last
// document is before today - days or who have none; with `totalOn`, those whose total
// is below `total`. Columns: C_ID, C_Name, rq, zje, C_Linkman, C_Tel, C_Address, C_BZ.
void CustomerSales(TMyADOQuery &q, bool idleOn, int days, bool totalOn, Currency total, const QDate &today);

// The birthdays ("mm-dd") of the days today .. today + days, Gregorian and lunar
// (LunarDateText mode 1). A range past the year's end continues in January; in a
// common year 28 February also stands for 29 February. At most a year of days.
struct BirthdayDays {
    QStringList gregorian, lunar;
};
BirthdayDays BirthdayDaysOf(const QDate &today, int days);
// Members whose birthday falls on those days: M_ID, M_Name, M_Birthday shown as
// "公历" or "农历" followed by it, M_Tel, m_Address, M_Bz. No member state is tested.
void Birthdays(TMyADOQuery &q, const QDate &today, int days);
}

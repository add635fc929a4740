#pragma once
#include <memory>
// The member store: every change of members, member types, stored value, points and
// the points scheme that the member forms and the member import make. Each operation
// is one transaction on its connection (the data module's by default).
//
// Stored value and points are journals: a change of Member.M_Money comes with its
// M_Money row, a change of Member.M_Integral with its M_Integral row, and both are
// written as relative updates (M_Money = M_Money + x) under the member's row lock,
// so top-ups at several workstations and counter sales at the same moment all count.
// Questions are asked by the forms before an operation; nothing here waits for a
// person. A refusal the user can mend is thrown as Refusal (message and the
// Name of the field to focus) with nothing written; database errors as DbError.
#include "core/base/currency.h"
#include "core/base/refusal.h"
#include "core/db/rmohelper.h"
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class TMyADOQuery;

namespace Members {

inline const QString GoneText = QStringLiteral("该会员已经不存在！");

struct Record {
    QString id, name, type;
    int points = 0;
    Currency money, consume;
    enum class Pass { Keep, Set, Clear };
    Pass passChange = Pass::Keep;
    QString password;        // the typed password (Pass::Set), trimmed by the store
    QString joined;          // "yyyy-mm-dd"
    int state = 0;           // Codes::MemberState
    QString expiry;          // "yyyy-mm-dd" or empty
    QString sex;
    int birthCalendar = 0;   // Codes::BirthCalendar
    QString birthday;        // "mm-dd" or empty
    QString tel, credentials, address, remark;
    bool autoUpgrade = false;
};

// The money received for an initial deposit and the account that took it.
struct Deposit {
    Currency received;
    QString settlement;
};

// A member's stored value and points as they stand after an operation.
struct Balance {
    Currency money;
    int points = 0;
};

struct MemberType {
    int id = 0;              // 0: a new type
    QString name;
    Currency dzl = Currency::fromInt(1), perPoint, from, to; // Dzl, M_T_Jf, sx, xx
};

struct Scheme {
    int mode = 1;            // Codes::PointsMode
    Currency amount, points; // jf_je, jf_jf
    int doubleMode = 0;      // 0 off, Codes::DoublePoints
    QString from, to, weekdays; // rq1, rq2, rq3
    bool birthday = false;
    int multiplier = 0;
    Currency pointsPerYuan;  // jfxf, 0 = no points payment
    bool specialPriceExcluded = false;
};

struct ListFilter {
    QString text;            // contained in number, name, short code or phone
    QString type;            // empty: every type
    bool withDisabled = false;
    bool withPhoneOnly = false; // only members whose phone is not empty
};

class Store {
public:
    explicit Store(const QString &connectionName = {});

    // The next automatic member number: the largest number plus one, at least five
    // digits ("00001" for the first); empty when a number is not a whole number.
    QString NextMemberId();
    // True when counter or back-office movements carry the member's number.
    bool HasBusiness(const QString &id);
    // Why the member may not be deleted (business, received money), empty when it may;
    // asked before the delete question, so a refusal comes without asking first.
    QString DeleteRefusal(const QString &id);

    // A new member with its initial deposit (M_Money row, remark `depositRemark`,
    // the bonus being the card amount minus the money received) and, with
    // `pointsRow`, its initial points (M_Integral row, `pointsRemark`). Refuses an
    // existing number.
    void Add(const Record &m, const std::optional<Deposit> &deposit, bool pointsRow,
             const QString &depositRemark = QStringLiteral("添加会员时交费"),
             const QString &pointsRemark = QStringLiteral("添加会员时增加积分"));
    // Saves the editor's fields. With `countersEditable` the points and consumption
    // move by what the operator changed against the values shown (`shownPoints`,
    // `shownConsume`); a points change is journalled as "修改会员积分".
    void Edit(const Record &m, bool countersEditable, int shownPoints, Currency shownConsume);
    // Deletes a member without business and without received money, together with
    // its top-ups and points rows.
    void Delete(const QString &id);
    // Card replacement: the member and its journals take the new number.
    void ChangeCard(const QString &oldId, const QString &newId, const QString &remark);
    // Stored-value top-up: the card gains received + bonus, the account the money
    // received. Returns the member's balance after the commit.
    Balance TopUp(const QString &id, Currency received, Currency bonus, const QString &settlement, const QString &remark);
    // Points added (n > 0) or deducted (n < 0); a deduction beyond the member's
    // points at this moment is refused. 0 changes nothing.
    void AdjustPoints(const QString &id, int n, const QString &remark);
    // Clear-all: every member's points (journalled) and/or consumption to 0.
    void ClearAll(bool points, bool consumption);

    // Member types. Refuses an empty or repeated name; a rename passes to the
    // members and per-type discounts of the old name.
    void SaveType(const MemberType &t);
    // Refuses a type in use; removes its per-type discounts with it.
    void DeleteType(int id);

    Scheme LoadScheme();
    void SaveEarning(int mode, Currency amount, Currency points, bool specialPriceExcluded);
    void SaveDoublePoints(int doubleMode, const QString &from, const QString &to, const QString &weekdays,
                          bool birthday, int multiplier);
    void SavePointsPayment(Currency pointsPerYuan);
    // Amount per point of a goods class (whole amounts: a fraction is dropped), and of
    // its direct sub-classes with `children`.
    int SetClassPoints(const QString &classCode, Currency amount, bool children);
    void SetSpecialGoods(const QString &goods, bool on, int points);

    // Queries. The list: one page after `after` (a member number, null for the first)
    // in number order. The journals of a period, optionally of members whose number,
    // name or short code holds `text`.
    void OpenListPage(TMyADOQuery &q, const ListFilter &f, const QVariant &after, int limit);
    void OpenMoneyJournal(TMyADOQuery &q, const QDate &from, const QDate &to, const QString &text);
    void OpenPointsJournal(TMyADOQuery &q, const QDate &from, const QDate &to, const QString &text);

    // The special-goods browser: goods in use after `after` in code order; `text`
    // contained in code, name, short code, model, brand (and barcode when `withBarcode`);
    // `classes` limits to those class codes when not empty.
    void OpenGoodsPage(TMyADOQuery &q, const QString &text, bool withBarcode, const QStringList &classes,
                       const QVariant &after, int limit);

    // The trimmed phones of every member of the list `f` selects, in number order, read
    // with one statement.
    QStringList ListPhones(const ListFilter &f);

    // The numbers and names of the members whose number, name or short code holds `text`.
    std::pair<QStringList, QStringList> MatchingMembers(const QString &text);

    QString connectionName() const { return m_conn; }

private:
    TRmoHelper &tx();
    // The list's statement from "from Member" on; its parameters are set by bindList.
    static QString listWhere(const ListFilter &f);
    static void bindList(TMyADOQuery &q, const ListFilter &f);
    void log(const QString &content);
    QString m_conn;
    TRmoHelper m_own;
    std::shared_ptr<TMyADOQuery> m_add;   // Add's statement, prepared at the first add
    std::shared_ptr<TMyADOQuery> m_topUp; // TopUp's statement, prepared at the first top-up
};

// "升级区间为：" + from + "元至" + to + "元", or "无" when both are 0.
QString UpgradeText(Currency from, Currency to);
// A birthday's stored text: "" when month and day are 0, "mm-dd" when the pair is a
// date in 2000 and in `year`, nullopt otherwise.
std::optional<QString> BirthdayText(int month, int day, int year);
}

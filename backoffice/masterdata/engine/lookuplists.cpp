#include "backoffice/masterdata/engine/lookuplists.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"

namespace LookupLists {

QString table(int page)
{
    switch (page) {
    case Specs: return QStringLiteral("P_Type");
    case Models: return QStringLiteral("P_Brand");
    case Shelves: return QStringLiteral("hjwz");
    default: return QStringLiteral("P_Unit");
    }
}

QStringList Texts(int page)
{
    // the tables have no key: physical order is the order of adding
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select %1 from %1 order by ctid").arg(table(page)));
    q.OpenQuery();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}

bool Add(int page, const QString &text)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("insert into %1(%1) values(:v0)").arg(table(page)));
    q.setParam(0, text);
    return RmoHelper().TryExec(q);
}

bool Rename(int page, const QString &oldText, const QString &newText)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update %1 set %1=:v0 where %1=:v1").arg(table(page)));
    q.setParams(newText, oldText);
    return RmoHelper().TryExec(q);
}

void Remove(int page, const QString &text)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("delete from %1 where %1=:v0").arg(table(page)));
    q.setParam(0, text);
    q.ExecQuery();
}

void RememberGoodsTexts(const QString &unit, const QString &spec, const QString &model)
{
    DMx::ExeSQL(QStringLiteral("select p_UpdateBasic(:v0,:v1,:v2)"), {unit, spec, model});
}
}

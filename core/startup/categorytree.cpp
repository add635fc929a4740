#include "core/startup/categorytree.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"

namespace CategoryTree {
QString tableName(Table t) { return t == Table::PartClass ? QStringLiteral("Part_Class") : QStringLiteral("Customer_Type"); }

std::optional<Table> tableFromName(const QString &name)
{
    if (name.trimmed().compare(QLatin1String("Part_Class"), Qt::CaseInsensitive) == 0) return Table::PartClass;
    if (name.trimmed().compare(QLatin1String("Customer_Type"), Qt::CaseInsensitive) == 0) return Table::CustomerType;
    return std::nullopt;
}

QList<Row> LoadRows(Table t)
{
    QList<Row> rows;
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select ID,Father_Num,Child_Num,NoteName,Folder,FileType from ") + tableName(t) +
              QStringLiteral(" order by ID"));
    q.OpenQuery();
    for (q.First(); !q.Eof(); q.Next()) {
        Row r;
        r.Father_Num = q.Fields(1).AsString().trimmed();
        r.node.ID = q.Fields(0).AsInteger();
        r.node.Child_Num = q.Fields(2).AsString().trimmed();
        r.node.NoteName = q.Fields(3).AsString().trimmed();
        r.node.Folder = q.Fields(4).AsBoolean();
        r.node.FileType = q.Fields(5).AsInteger();
        rows << r;
    }
    return rows;
}

int GetSQLInteger(const QString &sql)
{
    try {
        TMyADOQuery q;
        q.SQL.Add(sql);
        q.OpenQuery();
        if (q.RecordCount() != 1) return 0;
        q.First();
        return q.Fields(0).IsNull() ? 0 : q.Fields(0).AsInteger();
    } catch (const DbError &) {
        return 0;
    }
}

TTree_NodeDate AddCategory(Table t, const QString &fatherNum, const QString &connectionName)
{
    const QString table = tableName(t);
    TRmoHelper other(connectionName);
    TRmoHelper &h = connectionName.isEmpty() ? RmoHelper() : other;
    const bool own = !h.InTransaction();
    if (own) h.BeginTrans();
    try {
        TMyADOQuery q(h.connection());
        // Serialises adders of this table (readers are not blocked) until the end
        // of the transaction, so the highest ID read below stays the highest.
        q.SQL.Add(QStringLiteral("lock table ") + table + QStringLiteral(" in share row exclusive mode"));
        q.ExecQuery();
        q.SQL.Clear();
        q.SQL.Add(QStringLiteral("select coalesce(max(ID),0)+1 from ") + table);
        q.OpenQuery();
        const int n = q.Fields(0).AsInteger();
        TTree_NodeDate node;
        node.Child_Num = QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
        node.NoteName = NewNodeName;
        node.Folder = false;
        node.FileType = 0;
        q.CloseQuery();
        q.SQL.Clear();
        q.SQL.Add(QStringLiteral("insert into ") + table + QStringLiteral("(ID,Father_Num,Child_Num,NoteName,Folder,FileType)"));
        q.SQL.Add(QStringLiteral("values(:v0,:v1,:v2,:v3,:v4,:v5) returning ID"));
        q.setParams(n, fatherNum, node.Child_Num, node.NoteName, 0, 0);
        q.OpenQuery();
        node.ID = q.Fields(0).AsInteger();
        q.CloseQuery();
        // Keep the identity generator ahead of the IDs written here.
        q.SQL.Clear();
        q.SQL.Add(QStringLiteral("select setval(pg_get_serial_sequence(:v0,'id'), :v1)"));
        q.setParams(table.toLower(), node.ID);
        q.OpenQuery();
        q.CloseQuery();
        if (own) h.CommitTrans();
        return node;
    } catch (...) {
        if (own) h.RollbackTrans();
        throw;
    }
}

bool RenameCategory(Table t, int id, const QString &newName)
{
    try {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("update ") + tableName(t) + QStringLiteral(" set NoteName=coalesce(:v0,'') where id=:v1"));
        q.setParams(newName, id);
        q.ExecQuery();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

void DeleteCategoryNode(Table t, int id)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("Delete from ") + tableName(t) + QStringLiteral(" where ID=:v0"));
    q.setParam(0, id);
    q.ExecQuery();
}
}

#pragma once
// Category trees of one shape: goods classes (Part_Class) and customer types
// (Customer_Type). Rows: ID, Father_Num (the parent's code, "0" at the top),
// Child_Num (eight digits), NoteName, Folder, FileType. The first top-level node
// "00000001" is the root every other node hangs under.
//
// This is the database side; core/ui/categorytreeview.h fills a QTreeWidget and
// keeps the view and the table in step.
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

// The record kept with each tree node.
struct TTree_NodeDate {
    int ID = 0;
    QString Child_Num;  // trimmed
    QString NoteName;   // trimmed
    bool Folder = false;
    int FileType = 0;
};
Q_DECLARE_METATYPE(TTree_NodeDate)

namespace CategoryTree {
// Only these two tables are trees; the routines refuse every other name.
enum class Table { PartClass, CustomerType };
QString tableName(Table t);                           // "Part_Class", "Customer_Type"
std::optional<Table> tableFromName(const QString &name); // case-insensitive

struct Row {
    QString Father_Num; // trimmed
    TTree_NodeDate node;
};
// Every row of the table in the order of ID, read with one query. Throws DbError.
QList<Row> LoadRows(Table t);

// Runs `sql` on the shared connection: the first column of a one-row result as an
// integer (null counts 0); 0 for no row, several rows or an error.
int GetSQLInteger(const QString &sql);

// Adds a node named "新类型" under `fatherNum` ("0" for a top-level node) and
// returns its record. The code is the highest ID plus one in eight digits; the
// table is locked for the insert, so two programs adding at once get two codes.
// Runs inside the caller's transaction when one is open, else in its own.
// Throws DbError. `connectionName` names another connection than the program's
// one (a second program in tests); it then always runs its own transaction.
TTree_NodeDate AddCategory(Table t, const QString &fatherNum, const QString &connectionName = {});
inline const QString NewNodeName = QStringLiteral("新类型");

// Stores a new name for the row `id`; false on any error. The name is stored as given.
bool RenameCategory(Table t, int id, const QString &newName);
// Deletes the row `id`. Throws DbError.
void DeleteCategoryNode(Table t, int id);
}

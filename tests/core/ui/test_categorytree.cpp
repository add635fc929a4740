#include "core/startup/categorytree.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/formkit/categorytreeview.h"
#include "tests/support/testsupport.h"
#include <QThread>
#include <QTreeWidget>
#include <QtConcurrent>

namespace {
void exec(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.ExecQuery();
}
}

using CategoryTreeTest = TestSupport::DbTest;

TEST_F(CategoryTreeTest, LoadTrimsNamesAndSkipsOrphansGetStringDepthFirst)
{
    exec(QStringLiteral("delete from Part_Class"));
    exec(QStringLiteral("insert into Part_Class(ID,Father_Num,Child_Num,NoteName,Folder,FileType) values"
                        "(1,'0','00000001','  全部  ',0,0),(2,'00000001','00000002','饮料',0,0),"
                        "(3,'00000002','00000003','碳酸',0,0),(4,'00000001','00000004','零食',0,0),"
                        "(5,'99999999','00000005','孤儿',0,0)"));
    QTreeWidget tree;
    LoadCategoryTree(QStringLiteral("0"), nullptr, CategoryTree::LoadRows(CategoryTree::Table::PartClass), &tree);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("全部"));
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("饮料"));
    EXPECT_EQ(nodeData(root->child(0)).Child_Num, QStringLiteral("00000002"));
    EXPECT_EQ(GetString(root), QStringLiteral(",'00000002','00000003','00000004'"));
    EXPECT_EQ(GetString(root->child(1)), QString());
    int all = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) ++all;
    EXPECT_EQ(all, 4); // the orphan is not shown

    // deleting a subtree removes the descendants' rows, the node's own row stays
    DeleteCategorySubtree(QStringLiteral("Part_Class"), root->child(0));
    EXPECT_EQ(CategoryTree::GetSQLInteger(QStringLiteral("select count(*) from Part_Class where ID=3")), 0);
    EXPECT_EQ(CategoryTree::GetSQLInteger(QStringLiteral("select count(*) from Part_Class where ID=2")), 1);
    EXPECT_EQ(CategoryTree::GetSQLInteger(QStringLiteral("select ID from Part_Class")), 0); // several rows -> 0
    EXPECT_EQ(CategoryTree::GetSQLInteger(QStringLiteral("select nonsense")), 0);
}

TEST_F(CategoryTreeTest, NewCodesFollowHighestIdAndRenameStoresAsGiven)
{
    exec(QStringLiteral("delete from Customer_Type"));
    QTreeWidget tree;
    QTreeWidgetItem *root = nullptr;
    ASSERT_TRUE(AddCategoryRoot(QStringLiteral("Customer_Type"), &tree, &root));
    EXPECT_EQ(nodeData(root).Child_Num, QStringLiteral("00000001"));
    EXPECT_EQ(root->text(0), QStringLiteral("新类型"));

    exec(QStringLiteral("delete from Part_Class"));
    for (int i = 1; i <= 12; ++i)
        exec(QStringLiteral("insert into Part_Class(ID,Father_Num,Child_Num,NoteName,Folder,FileType) values(%1,'0','%2','x',0,0)")
                 .arg(i).arg(i, 8, 10, QLatin1Char('0')));
    QTreeWidgetItem *child = nullptr;
    ASSERT_TRUE(AddCategoryChild(QStringLiteral("Part_Class"), QStringLiteral("00000001"), nullptr, &tree, &child));
    EXPECT_EQ(nodeData(child).Child_Num, QStringLiteral("00000013"));
    EXPECT_EQ(nodeData(child).ID, 13);
    // rows added later by the table's own identity do not collide
    exec(QStringLiteral("insert into Part_Class(Father_Num,Child_Num,NoteName) values('0','x','y')"));
    EXPECT_EQ(CategoryTree::GetSQLInteger(QStringLiteral("select max(ID) from Part_Class")), 14);

    EXPECT_TRUE(RenameCategoryNode(child, &tree, QString(), QStringLiteral("Part_Class")));
    EXPECT_EQ(CategoryTree::GetSQLInteger(QStringLiteral("select count(*) from Part_Class where ID=13 and NoteName=''")), 1);
    // only the two tree tables are accepted
    EXPECT_FALSE(AddCategoryRoot(QStringLiteral("Users"), &tree, &root));
    EXPECT_THROW(DeleteCategoryNode(QStringLiteral("Users; drop table Users"), 1), DbError);
}

TEST_F(CategoryTreeTest, TwoProgramsAddingAtOnceGetTwoCodes)
{
    exec(QStringLiteral("delete from Part_Class"));
    // this program holds its transaction open after adding; the other program's add waits for it
    RmoHelper().BeginTrans();
    const TTree_NodeDate mine = CategoryTree::AddCategory(CategoryTree::Table::PartClass, QStringLiteral("0"));
    auto other = QtConcurrent::run([this] {
        {
            QSqlDatabase db = openSecondConnection(QStringLiteral("other"));
            Q_UNUSED(db);
            const TTree_NodeDate n = CategoryTree::AddCategory(CategoryTree::Table::PartClass, QStringLiteral("0"), QStringLiteral("other"));
            DbConnection::close(QStringLiteral("other"));
            return n;
        }
    });
    QThread::msleep(300);
    EXPECT_FALSE(other.isFinished()); // blocked by the table lock
    RmoHelper().CommitTrans();
    const TTree_NodeDate theirs = other.result();
    EXPECT_EQ(mine.Child_Num, QStringLiteral("00000001"));
    EXPECT_EQ(theirs.Child_Num, QStringLiteral("00000002"));
}

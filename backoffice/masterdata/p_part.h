#pragma once
// The goods list: the goods class tree on the left, the searchable goods list on
// the right and, on demand, the stock of the current item below it. Adds, changes,
// deletes and stops goods, keeps the classes, and starts the price changes, the
// goods import, export and printing.
#include "core/formkit/listform.h"

class QAction;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class GoodsClassTree;
class TMyADOQuery;

class TF_Part : public TKvListForm {
    Q_OBJECT
public:
    explicit TF_Part(QWidget *parent = nullptr);

    QTreeWidget *RzTreeView1;
    TKvGrid *DBGridEh2; // stock of the current item
    QWidget *ClassPanel;
    QAction *NStop, *NForceDelete, *NStock, *NDesign, *NTagOne, *NTagAll;
    QToolButton *BtnClasses;
    GoodsClassTree *classTree() const { return m_classTree; }
    // The class list of the last class choice (codes), empty for every class.
    QStringList ClassCodeList;
    QString currentCode() const;

public slots:
    void Refresh() override;
    void Add() override;
    void Edit() override;
    void Delete() override;
    void Export() override;
    void Print() override;
    void ForceDelete();
    void ToggleStop();
    void SetPrice();
    void Import();
    void ToggleClasses();
    void ToggleStock();
    void DesignTags();
    // Price tags from the template bjc: the current item, or every listed item.
    void PrintTags(bool all);
    void classChosen(QTreeWidgetItem *item);
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void FormClose() override;
    QString listTitle() const override { return QStringLiteral("商品信息表"); }

private:
    bool granted(int position);
    bool hasRows() const;
    void reload(const QString &positionOn);
    void showStock();
    void updateStopMark();
    GoodsClassTree *m_classTree;
    bool m_byClass = false;
    // the filter of the list shown, kept for reading its later pages
    int m_stopped = 0;
    QStringList m_classes;
    QString m_text;
    void openList(TMyADOQuery &q, const QVariant &after, int limit) const;
};

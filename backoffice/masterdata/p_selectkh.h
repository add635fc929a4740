#pragma once
// The customer picker "选择客户": customers not stopped, by search text or by a node
// of the type tree. One call shows it and hands back the chosen customer:
//
//   if (auto c = TF_SelectKh::choose(this, typedText)) use(c->id, c->name, c->tel);
#include "backoffice/masterdata/engine/partners.h"
#include "backoffice/masterdata/pickerdialog.h"
#include <optional>

class QTreeWidget;

class TF_SelectKh : public TKvPickerDialog {
    Q_OBJECT
public:
    explicit TF_SelectKh(QWidget *parent = nullptr);
    // Shows the picker (the search box preset to `preset`, the grid with the car
    // number column when asked) and returns the chosen customer; nullopt on Esc.
    static std::optional<PartnerRow> choose(QWidget *parent, const QString &preset = {}, bool withCarNumber = false);
    // Adds the "车牌号码" column at position 6.
    void addCarNumberColumn();
    // The current row as it is stored now; nullopt on an empty list.
    std::optional<PartnerRow> current() const;
    QTreeWidget *RzTreeView1;
public slots:
    void RzTreeView1Click();
protected:
    int search(const QString &text) override;
    QString addRecord() override;
    QString editCurrent() override;
private:
    int showPage(const QString &text, const QStringList &types);
};

#pragma once
// The staff picker "选择员工": employees in use whose code, name or short code holds
// the search text.
//
//   if (auto e = TF_SelectYG::choose(this)) use(e->name);
#include "backoffice/masterdata/engine/staff.h"
#include "backoffice/masterdata/pickerdialog.h"
#include <optional>

class TF_SelectYG : public TKvPickerDialog {
    Q_OBJECT
public:
    explicit TF_SelectYG(QWidget *parent = nullptr);
    static std::optional<StaffRow> choose(QWidget *parent, const QString &preset = {});
    std::optional<StaffRow> current() const;
protected:
    int search(const QString &text) override;
    QString addRecord() override;
    QString editCurrent() override;
private:
};

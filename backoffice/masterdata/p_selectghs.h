#pragma once
// The supplier picker "选择供货商" (Name F_SelectGhs): suppliers not stopped whose
// code, name, short code or telephone holds the search text.
//
//   if (auto s = TF_SelectGhs::choose(this)) use(s->id, s->name);
#include "backoffice/masterdata/engine/partners.h"
#include "backoffice/masterdata/pickerdialog.h"
#include <optional>

class TF_SelectGhs : public TKvPickerDialog {
    Q_OBJECT
public:
    explicit TF_SelectGhs(QWidget *parent = nullptr);
    static std::optional<PartnerRow> choose(QWidget *parent, const QString &preset = {});
    std::optional<PartnerRow> current() const;
protected:
    int search(const QString &text) override;
    QString addRecord() override;
    QString editCurrent() override;
private:
};

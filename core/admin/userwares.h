#pragma once
// The warehouses an operator may use.
#include <QString>
#include <QStringList>

namespace DmServices {
// The operator's warehouses (all of them when none is assigned). Throws DbError.
QStringList UserWares(const QString &userName);
// Rebuilds Globals::UserWareList for the operator logged in. Throws DbError.
void LoadUserWares();
}

#pragma once
// Pieces several sales report forms share: the active employees for their handler
// lists, and the columns of the sale-line and commission-line grids.
#include "core/formkit/gridmodel.h"
#include <QStringList>

namespace ReportParts {
// Names of the employees not stopped; a failed read is shown and gives none.
QStringList activeStaff();
// 单据号, 日期, 客户名称, [员工名称,] 仓库名称, 商品编码, 商品名称, 单位, 单价, 折扣率,
// 销售数量, 总金额, 利润, 备注 over the fields of engine/salelines.h.
QList<KvGridColumn> saleLineColumns(bool withHandler);
// The name column, then 销售数量, 销售总额, 退货数量, 退货总额, 数量合计, 金额合计, 销售成本,
// 销售利润 with sums (SaleRank's split figures).
QList<KvGridColumn> splitFigureColumns(const QString &nameField, const QString &nameTitle);
// 商品编号, 商品名称, 单位, 单价, 数量, 总金额, 提成金额 (SaleLines::OpenCommissionLines).
QList<KvGridColumn> commissionLineColumns();
}

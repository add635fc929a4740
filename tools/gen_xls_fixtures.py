#!/usr/bin/python3
"""Writes the small .xls workbooks the workbook reader's tests read.

Run by hand (needs python3-xlwt) from the repository root:
    /usr/bin/python3 tools/gen_xls_fixtures.py
and commit the files it writes under tests/core/platform/data/.
"""
import datetime
import os
import xlwt

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "core", "platform", "data")


def first_sheet_values():
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("商品资料")
    date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    header = ["商品编码", "商品名称", "条码", "库存数量", "日期", "公式"]
    for c, h in enumerate(header):
        sheet.write(0, c, h)
    sheet.write(1, 0, "00001")
    sheet.write(1, 1, "可口可乐")
    sheet.write(1, 2, 6901234567890)
    sheet.write(1, 3, 12.5)
    sheet.write(1, 4, datetime.date(2024, 5, 6), date_style)
    sheet.write(1, 5, xlwt.Formula("2+3"))
    sheet.write(2, 0, 17)
    sheet.write(2, 1, "  留空格 ")
    sheet.write(2, 3, -0.125)
    sheet.write(2, 2, 1e20)
    # row 4 (index 3) is left empty; row 5 holds data again
    sheet.write(4, 0, "00005")
    other = book.add_sheet("第二页")
    other.write(0, 0, "不应读到")
    book.save(os.path.join(OUT, "goods.xls"))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    first_sheet_values()

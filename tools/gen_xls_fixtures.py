#!/usr/bin/python3
"""Writes the small .xls workbooks the workbook reader's tests read.

Run by hand (needs python3-xlwt) from the repository root:
    /usr/bin/python3 tools/gen_xls_fixtures.py
and commit the files it writes under tests/core/platform/data/ and
tests/backoffice/masterdata/data/.
"""
import datetime
import os
import xlwt

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "core", "platform", "data")
LINES_OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "backoffice", "masterdata", "data")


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


def document_lines():
    # codes stored as numbers (a code and a main barcode), a text code, decimal
    # quantities and prices, and an empty code that ends the data rows
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("明细")
    for c, h in enumerate(["商品编码", "名称", "数量", "单价"]):
        sheet.write(0, c, h)
    sheet.write(1, 0, 1001)
    sheet.write(1, 2, 2.5)
    sheet.write(1, 3, 3.35)
    sheet.write(2, 0, 6901234567890)
    sheet.write(2, 2, 12)
    sheet.write(2, 3, 0.1)
    sheet.write(3, 0, "A-7")
    sheet.write(3, 2, "3")
    sheet.write(4, 0, " ")
    sheet.write(5, 0, 1001)
    sheet.write(5, 2, 1)
    book.save(os.path.join(LINES_OUT, "doclines.xls"))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(LINES_OUT, exist_ok=True)
    first_sheet_values()
    document_lines()

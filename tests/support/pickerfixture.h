#pragma once
// A fresh account-set database holding the tables the picker, work-table and
// utility functions use (created where the template lacks them) and the functions
// and indexes as the program ships them.
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "tests/support/testsupport.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>

class PickerTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        QFile tables(qEnvironmentVariable("KORVEX_SOURCE_DIR") + QStringLiteral("/tests/support/picker_tables.sql"));
        ASSERT_TRUE(tables.open(QIODevice::ReadOnly));
        RmoHelper().RunScript(QString::fromUtf8(tables.readAll()));
        QDir objects(QStringLiteral(":/sql/objects"));
        QStringList files = objects.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        // the index object uses the functions it indexes: it goes last
        files.removeAll(QStringLiteral("ix_pickers.sql"));
        files << QStringLiteral("ix_pickers.sql");
        ASSERT_FALSE(files.isEmpty());
        for (const QString &f : files) {
            QFile file(objects.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            try {
                RmoHelper().RunScript(QString::fromUtf8(file.readAll()));
            } catch (const DbError &e) {
                FAIL() << f.toStdString() << ": " << e.message().toStdString();
            }
        }
    }
    static int exec(const QString &sql, const QVariantList &params = {}) { return DMx::ExeSQL(sql, params); }
    // A value as text; numbers lose trailing zeros ("5.0000" -> "5") so the
    // expectations read as amounts.
    static QString text(const TField &f)
    {
        QString s = f.AsString();
        static const QRegularExpression num(QStringLiteral("^-?\\d+\\.\\d+$"));
        if (num.match(s).hasMatch()) {
            while (s.endsWith(u'0')) s.chop(1);
            if (s.endsWith(u'.')) s.chop(1);
        }
        return s;
    }
    // Rows of a statement as lists of texts for the named columns.
    static QList<QStringList> rows(const QString &sql, const QVariantList &params, const QStringList &columns)
    {
        TMyADOQuery q;
        DMx::OpenSQL(q, sql, params);
        QList<QStringList> out;
        for (; !q.Eof(); q.Next()) {
            QStringList r;
            for (const QString &c : columns) r << text(q.FieldByName(c));
            out << r;
        }
        return out;
    }
    static QStringList column(const QString &sql, const QVariantList &params, const QString &col)
    {
        QStringList out;
        for (const QStringList &r : rows(sql, params, {col})) out << r.first();
        return out;
    }
    static QString value(const QString &sql, const QVariantList &params = {})
    {
        TMyADOQuery q;
        DMx::OpenSQL(q, sql, params);
        return q.Eof() ? QString() : text(q.Fields(0));
    }
    // One goods row: code, name, short code, class, barcode, stop flag, stock-keeping flag.
    static void goods(const QString &id, const QString &name, const QString &cls = QStringLiteral("00000002"),
                      const QString &tm = {}, int stop = 0, int kcsp = 0, int unitConnec = 0)
    {
        exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_NameShort, P_Type, P_Specifications, P_Tm, P_Brand, P_Unit,"
                            " P_A_Unit, Unit_Connec, P_StopUse, Kc_SP, P_RetailPrice, P_Member_Price, P_Costing)"
                            " values (:v0, :v1, '', '', :v2, :v3, '', '个', '箱', :v6, :v4, :v5, 10, 8, '加权平均法')"),
             {id, name, cls, tm, stop, kcsp, unitConnec});
    }
    static void stock(const QString &ware, const QString &id, const QString &sl, const QString &cb = QStringLiteral("2"))
    {
        exec(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB) values (:v0, :v1, :v2::numeric, :v3::numeric)"),
             {ware, id, sl, cb});
    }
};

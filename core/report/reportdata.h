#pragma once
// What the program hands to a template: named variables (plain text, never
// evaluated), the line sets "lines" and "lines2" as text tables, and pictures for
// named picture slots (Picture1: the company logo).
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace Report {

struct DataSet {
    QStringList columns;        // names as the query gave them
    QList<QStringList> rows;    // field text, one entry per column
    int column(const QString &name) const; // case-insensitive; -1 when unknown
    QString value(int row, const QString &name) const;
    int rowCount() const { return int(rows.size()); }
};

struct ReportData {
    QHash<QString, QString> variables;
    QHash<QString, DataSet> datasets;    // "lines", "lines2"
    QHash<QString, QImage> pictures;     // by picture object name
    QString jobName;                     // the print queue's name of the job: number and title
    void setVariable(const QString &name, const QString &value) { variables.insert(name, value); }
};
}

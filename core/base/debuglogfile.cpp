#include "core/base/debuglogfile.h"
#include <QDateTime>
#include <QDir>
#include <QFile>

TDebugLogFile::TDebugLogFile(const QString &folder)
{
    if (!QDir().mkpath(folder)) throw std::runtime_error("错误的路径，日志类对象不能被创建");
    m_file = QDir(folder).filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".log"));
    QFile f(m_file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) throw std::runtime_error("错误的路径，日志类对象不能被创建");
}

void TDebugLogFile::Write(const QString &text)
{
    QFile f(m_file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    f.write((text + u'\n').toUtf8());
}

#include "core/base/inifile.h"
#include "core/base/korvexhome.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QTextStream>

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

IniFile IniFile::inHome(const QString &fileName)
{
    return IniFile(KorvexHome::filePath(fileName));
}

QList<IniFile::Section> IniFile::load() const
{
    QList<Section> out;
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    Section *cur = nullptr;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            QString name = line.mid(1, line.size() - 2).trimmed();
            cur = nullptr;
            for (auto &s : out)
                if (s.name.compare(name, Qt::CaseInsensitive) == 0) cur = &s;
            if (!cur) { out.append(Section{name, {}}); cur = &out.last(); }
            continue;
        }
        if (!cur) continue;
        qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        QString key = line.left(eq).trimmed(), value = line.mid(eq + 1);
        bool found = false;
        for (auto &e : cur->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) { e.value = value; found = true; }
        if (!found) cur->entries.append(Entry{key, value});
    }
    return out;
}

void IniFile::save(const QList<Section> &sections) const
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) return;
    QString text;
    for (const auto &s : sections) {
        text += QLatin1Char('[') + s.name + QLatin1String("]\n");
        for (const auto &e : s.entries) text += e.key + u'=' + e.value + u'\n';
        text += u'\n';
    }
    f.write(text.toUtf8());
    f.commit();
}

template <typename F> void IniFile::modify(F &&f)
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    // Wait for the other writers however long they take: never read, change and save without
    // the lock, or a neighbour's write in between is lost. A lock left by a writer that died,
    // or that hangs past the stale time, is taken over by QLockFile, so the wait ends. Short
    // tries keep a waiting writer polling instead of backing off for seconds behind busy ones.
    while (!lock.tryLock(100)) {
        if (lock.error() != QLockFile::LockFailedError) {
            qWarning("IniFile: cannot lock %s, nothing written", qPrintable(m_path));
            return;
        }
    }
    auto sections = load();
    f(sections);
    save(sections);
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    for (const auto &s : load())
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            for (const auto &e : s.entries)
                if (e.key.compare(key, Qt::CaseInsensitive) == 0) return e.value;
    return def;
}

int IniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    QString v = ReadString(section, key).trimmed();
    bool ok = false;
    int n = v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? v.mid(2).toInt(&ok, 16) : v.toInt(&ok);
    return ok ? n : def;
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString &section, const QString &key, double def) const
{
    bool ok = false;
    double d = ReadString(section, key).trimmed().toDouble(&ok);
    return ok ? d : def;
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    QString clean = value;
    clean.replace(u'\n', u' ').replace(u'\r', u' ');
    modify([&](QList<Section> &secs) {
        Section *cur = nullptr;
        for (auto &s : secs)
            if (s.name.compare(section, Qt::CaseInsensitive) == 0) cur = &s;
        if (!cur) { secs.append(Section{section, {}}); cur = &secs.last(); }
        for (auto &e : cur->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) { e.value = clean; return; }
        cur->entries.append(Entry{key, clean});
    });
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value) { WriteString(section, key, QString::number(value)); }
void IniFile::WriteBool(const QString &section, const QString &key, bool value) { WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0")); }
void IniFile::WriteFloat(const QString &section, const QString &key, double value) { WriteString(section, key, QString::number(value, 'g', 15)); }

bool IniFile::SectionExists(const QString &section) const
{
    for (const auto &s : load())
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool IniFile::ValueExists(const QString &section, const QString &key) const
{
    return ReadSection(section).contains(key, Qt::CaseInsensitive);
}

QStringList IniFile::ReadSections() const
{
    QStringList out;
    for (const auto &s : load()) out << s.name;
    return out;
}

QStringList IniFile::ReadSection(const QString &section) const
{
    QStringList out;
    for (const auto &s : load())
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            for (const auto &e : s.entries) out << e.key;
    return out;
}

void IniFile::EraseSection(const QString &section)
{
    modify([&](QList<Section> &secs) {
        secs.removeIf([&](const Section &s) { return s.name.compare(section, Qt::CaseInsensitive) == 0; });
    });
}

void IniFile::DeleteKey(const QString &section, const QString &key)
{
    modify([&](QList<Section> &secs) {
        for (auto &s : secs)
            if (s.name.compare(section, Qt::CaseInsensitive) == 0)
                s.entries.removeIf([&](const Entry &e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; });
    });
}

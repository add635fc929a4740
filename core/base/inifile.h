#pragma once
// Settings file with the semantics of Windows INI files that both programs rely on:
// sections and keys compare without case, Booleans are written 1/0 and any non-zero
// number reads as true, a bad number reads as the default, every write goes straight
// to disk, and a lock file serialises writers because both programs share the files.
// Files are UTF-8.
#include <QString>
#include <QStringList>

class IniFile {
public:
    explicit IniFile(QString path);

    QString fileName() const { return m_path; }
    QString ReadString(const QString &section, const QString &key, const QString &def = {}) const;
    int ReadInteger(const QString &section, const QString &key, int def = 0) const;
    bool ReadBool(const QString &section, const QString &key, bool def = false) const;
    double ReadFloat(const QString &section, const QString &key, double def = 0) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void WriteFloat(const QString &section, const QString &key, double value);
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const; // key names
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);

    // Settings files in the data folder by name: "SysSetup.ini", "Grid.ini" ...
    static IniFile inHome(const QString &fileName);

private:
    struct Entry { QString key, value; };
    struct Section { QString name; QList<Entry> entries; };
    QList<Section> load() const;
    void save(const QList<Section> &sections) const;
    template <typename F> void modify(F &&f);
    QString m_path;
};

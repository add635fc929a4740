#pragma once
// An append-only text file named by its creation time ("yyyymmddhhnnss.log").
#include <QString>
#include <stdexcept>

class TDebugLogFile {
public:
    // Creates the folder when missing; throws std::runtime_error
    // "错误的路径，日志类对象不能被创建" when that fails.
    explicit TDebugLogFile(const QString &folder);
    void Write(const QString &text); // appends one line; errors are ignored
    QString fileName() const { return m_file; }
private:
    QString m_file;
};

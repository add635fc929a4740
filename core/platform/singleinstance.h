#pragma once
// One running copy per program and data folder: a lock file that the system frees
// when the holder ends; a lock left by a killed copy is taken over.
#include <QLockFile>
#include <QString>
#include <memory>

class SingleInstance {
public:
    explicit SingleInstance(const QString &programName); // e.g. "Korvex_CS"
    ~SingleInstance();
    bool tryAcquire();   // false when another copy runs
private:
    std::unique_ptr<QLockFile> m_lock;
};

#pragma once
// The compressed backup file ".zipx": 4 bytes, the length of the uncompressed file
// (little-endian, the low 32 bits for files of 4 GiB and more), then the whole file
// as one zlib stream at the highest level. Both directions stream through a fixed
// buffer, so a backup of any size needs little memory. The reader relies on the end
// of the zlib stream, not on the header, and refuses a file whose header disagrees
// with what it holds. Both write files readable by their owner only.
#include <QString>
#include <functional>
#include <stdexcept>

class ZipxError : public std::runtime_error {
public:
    explicit ZipxError(const QString &m) : std::runtime_error(m.toStdString()), m_msg(m) {}
    QString message() const { return m_msg; }
private:
    QString m_msg;
};

namespace Zipx {
// Bytes read so far of `total` (the source file's size).
using Progress = std::function<void(qint64 done, qint64 total)>;

// Writes `source` compressed to `target`. Throws ZipxError; a failed run leaves no
// target behind.
void Compress(const QString &source, const QString &target, const Progress &progress = {});
// Expands the ".zipx" `source` to `target`. Throws ZipxError for a file that is not
// a complete ".zipx" (bad stream, cut short, data after the stream, a length that
// disagrees with the contents); `target` is then left as it was.
void Expand(const QString &source, const QString &target, const Progress &progress = {});

// The name + ".zipx" beside the file, or the given name unchanged when compressing
// failed.
QString ZipxFile(const QString &fileName, const Progress &progress = {});
// Expands a ".zipx" beside itself under the name without ".zipx" and returns that
// name. Throws ZipxError.
QString UnzipxFile(const QString &fileName, const Progress &progress = {});
}

#pragma once
// The upload of offline receipts as a counter screen runs it (the shift records'
// "上传本条记录" and the upload of all pending receipts): busy cursor, the calling
// screen disabled, the progress on `bar` (may be null), and a connection failure
// shown under "系统信息". The caller shows "上传本地数据完成！" or
// "上传本地数据出错，请检查服务器是否正确！" by the result.
#include <QString>

class QProgressBar;
class QWidget;

namespace Pos {
// `number` empty: every pending receipt. True when the upload ran (failed receipts
// are in POS_Update.ini), false when the server or the file could not be opened.
bool RunUpload(QWidget *screen, QProgressBar *bar, const QString &number);
}

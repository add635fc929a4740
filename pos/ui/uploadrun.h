#pragma once
// The upload of offline receipts as a counter screen runs it (the shift records'
// "上传本条记录" and the upload of every pending receipt): busy cursor, the calling
// screen disabled, for every pending receipt the notice "正在上传本地数据......" with
// its progress centred over the sale screen, then one message of the outcome: a
// connection that could not be made ("连接服务器数据库失败：..." under "系统信息",
// then "上传本地数据出错，请检查服务器是否正确！"), a server lost on the way
// ("上传本地数据出错，请检查服务器是否正确！" and what went up), or
// "上传本地数据完成！" with what went up, was renumbered and failed.
#include "pos/engine/localupload.h"
#include <QString>

class QWidget;

namespace Pos {
// `number` empty: every pending receipt. `screen` is the window that runs it.
UploadResult RunUpload(QWidget *screen, const QString &number);
}

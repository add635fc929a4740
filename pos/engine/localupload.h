#pragma once
// The upload of the receipts sold on the offline file to the server. Each receipt
// is one server transaction through the engine's counter posting
// (Posting::postCounterReceipt): its own number, time, handler, member, payments and
// points; stock, costs, layers and XS_CB from the server; after the commits the
// local rows are marked uploaded (POSXS_ZT 1), many in one local transaction. A receipt that fails leaves nothing on
// the server, stays pending, and its error goes into POS_Update.ini under today's
// date; the later receipts go on. Replays change nothing: a receipt whose key
// (PJ_CK.POS_Key) the server already holds is only marked at the counter.
// A number the server holds for another receipt (two counters offline under one
// operator) is replaced by the next serial free on both sides and beyond the sale
// screen's sheet, and the change is written into POS_Update.ini.
// When the server goes away in the middle, the upload stops there: the receipts it
// could not confirm stay pending, to be found (by their key) or posted by the next.
#include <QString>
#include <functional>

namespace Pos {

struct UploadResult {
    bool ok = false;   // false: the server or the file could not be opened (nothing was tried)
    QString message;   // for !ok: "连接服务器数据库失败：..." or "连接本地数据库失败：..."
    int uploaded = 0;  // receipts posted now
    int marked = 0;    // receipts that were on the server already and are now marked
    int renumbered = 0; // of the two above, those that took another number
    int failed = 0;    // receipts left pending with their error in POS_Update.ini
    QString lastError; // the error of the last of them
    bool connectionLost = false; // the server went away: the upload stopped there
    int left = 0;      // receipts left pending because it stopped (not tried or not confirmed)
};

struct UploadOptions {
    // Every receipt through p_PostLines with its lines in the call
    // (Posting::CounterReceipt::linesInCall), not only those with goods taken back.
    bool linesInCall = false;
};

// Uploads the receipt `number`, or every pending receipt when it is empty, to the
// server and account set of the settings (SysSetup.ini [Server], [POS] DateZT_Name).
// `progress` (0..100) is called between the steps.
UploadResult UploadLocalData(const QString &number, const std::function<void(int)> &progress = {},
                             const UploadOptions &options = {});

// What an upload did, for the cashier: the receipts uploaded, renumbered, failed and
// left, one line each (lines with nothing to count are left out).
QString UploadSummary(const UploadResult &r);

// The settings file of the upload's failures.
QString UploadLogFile(); // "POS_Update.ini"
}

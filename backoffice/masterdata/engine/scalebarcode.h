#pragma once
// Barcodes printed by label-printing scales: 13 characters, the scale prefix (2),
// the goods barcode (5), a five-digit value (weight or amount) and a check digit
// that is not verified. The settings live in the one row of table tmc; the back
// office stores them and the counter decodes what it scans with them.
#include "core/base/currency.h"
#include <QString>
#include <optional>

namespace ScaleBarcode {
enum Mode { Weight = 0, Amount = 1 };

struct Settings {
    int mode = Weight;              // tm_ms
    QString prefix = QStringLiteral("99"); // tm_bs
};

struct Decoded {
    QString goodsBarcode;  // positions 3-7: the goods item's P_Tm
    Currency quantity;     // weight mode: value / 1000 (kg); amount mode: 1
    std::optional<Currency> price; // amount mode: value / 100; weight mode: none
};

// A scanned code (trimmed) that starts with the prefix and is exactly 13
// characters long with five digits at positions 8-12; nothing for any other code,
// which is then an ordinary barcode.
std::optional<Decoded> Decode(const QString &scanned, const Settings &s);

// The tmc row (defaults when the table has none). Throws DbError.
Settings Load();
// Stores the mode and prefix in the tmc row. Refuses (Refusal) a prefix that
// is not two characters: "电子秤标识码只有是两位的数字！". Throws DbError.
void Save(const Settings &s);
}

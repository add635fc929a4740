#pragma once
// The Chinese faces of everything printed (documents, receipts, labels, grids).
//
// PDF text is mapped back to characters through the glyphs: Qt's PDF writer names
// each glyph by the lowest code point the face maps to it. Noto CJK maps the Kangxi
// and supplementary radicals (⼾ U+2F3E, ⾦ U+2FA6 ...) to the same glyphs as the
// ideographs 户, 金 ..., and a few symbols likewise (〜 and ～), so a PDF of "金额"
// would read back as "⾦额" and searching it for 金额 finds nothing. The print faces
// are copies of the installed Noto CJK SC faces whose character map leaves out those
// look-alike code points, so every glyph reads back as the character printed. The
// copies are made once into korvex/fonts/ of the user's cache folder (again when the
// installed face changes) and registered with the application.
#include <QHash>
#include <QString>

namespace PrintFonts {
// The family of the print face ("Korvex Print Sans SC" / "Korvex Print Serif SC",
// regular and bold), or the installed Noto CJK family when no copy can be made.
QString sans();
QString serif();

// The code points a face's character map keeps, given the whole map (code point ->
// glyph): of the code points sharing one glyph, those below the one Chinese text
// uses are left out (radicals before ideographs, 〜 before ～, 〈 U+2329 before
// 〈 U+3008). Exposed for tests.
QHash<uint, uint> printableMap(const QHash<uint, uint> &cmap);
}

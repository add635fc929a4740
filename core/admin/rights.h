#pragma once
// The rights model: one character per function in one of seven rights strings
// (UserRights entries 1..7): '0' refuses, any other character grants. A position the
// string does not reach is refused, so an operator whose strings were never saved
// gets nothing until the rights editor grants it; "admin" holds every right.
#include <QString>

namespace Rights {
enum Module { Setup = 1, Purchase = 2, Sale = 3, Kc = 4, Money = 5, Other = 6, Member = 7 };
// Number of positions of each string (index 1..7), and of the counter's U_POS.
inline constexpr int Positions[8] = {0, 21, 22, 31, 16, 10, 13, 11};
inline constexpr int PosPositions = 9;
inline constexpr int AdminLength = 65;
inline const QString AdminName = QStringLiteral("admin");

// True when the current operator holds position n (1-based) of string k.
bool Granted(int k, int n);
// All-"0" strings of the full lengths, written for a new operator.
QString EmptyRights(int k);
}

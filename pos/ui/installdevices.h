#pragma once
// Gives the counter's data module its real devices: receipt printer, cash drawer and
// pole display, with the template receipts shown in the print preview.
namespace Pos {
class TDM;
void InstallDevices(TDM &dm);
}

#pragma once
// Reconnecting the program after the network to the database server came back:
// the account-set connection and the catalogue connection are opened again with
// their unchanged settings, and the operator's single-login marker, which the
// server dropped with the old catalogue session, is claimed again.
#include <QString>

class TDM;

namespace Reconnection {
enum class Outcome {
    Connected,    // both connections open, the marker held again
    MarkerTaken,  // connected, but another workstation logged this operator in meanwhile
};
// Throws DbError with the server's text when a connection cannot be opened; the
// connections are then closed and a later call may try again.
Outcome Reconnect(TDM &dm, const QString &databaseName, const QString &operatorName);
}

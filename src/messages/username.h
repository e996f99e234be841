#pragma once
// The user name the error-handler report shows, read once at start-up.
#include <QByteArray>
#include <QString>
#include <functional>

namespace QS5 {

// Sets Globals::gUserNameStr: the system's full user name, "Unknown" when the
// system gives none, trimmed. Guarded ("QS5.InitUserName").
void InitUserName();

// The current user's name from the password database: the login name when
// shortName is true; else the full name (the first field of the GECOS entry),
// or the login name when the entry holds none. Empty when the system cannot
// tell.
QString FNPasswdUserName(bool shortName);

} // namespace QS5

namespace qs {

// The name for an account entry: the pure rule behind FNPasswdUserName.
QString userNameFromAccount(const QByteArray& gecos, const QByteArray& login, bool shortName);

// Where FNPasswdUserName reads the account (login name, GECOS field) of the
// current user; tests replace it. Returns false when there is no entry.
std::function<bool(QByteArray& login, QByteArray& gecos)>& accountSource();

} // namespace qs

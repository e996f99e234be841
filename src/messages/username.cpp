/*
 * Finds the current user's name and stores it in a global. InitUserName asks FNPasswdUserName,
 * which reads the account through a replaceable source and lets userNameFromAccount choose between
 * full name and login name.
 */
#include "messages/username.h"
#include "library/globals.h"
#include "platform/guard.h"
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace qs {

// An empty first field, as in ",Room 5", falls through to the login name.
QString userNameFromAccount(const QByteArray& gecos, const QByteArray& login, bool shortName)
{
    if (!shortName) {
        // The GECOS field is "Full Name,Room,Work phone,Home phone,Other".
        const QByteArray full = gecos.left(gecos.indexOf(',') >= 0 ? gecos.indexOf(',') : gecos.size());
        if (!full.isEmpty()) return QString::fromLocal8Bit(full);
    }
    return QString::fromLocal8Bit(login);
}

// Returns a reference to the one stored function, so assigning to it changes every later lookup.
std::function<bool(QByteArray&, QByteArray&)>& accountSource()
{
    static std::function<bool(QByteArray&, QByteArray&)> source = [](QByteArray& login, QByteArray& gecos) {
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        // sysconf gives -1 when it knows no limit; 16384 bytes are used then.
        std::vector<char> buf(static_cast<size_t>(size > 0 ? size : 16384));
        passwd pw{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found) return false;
        // The strings found point into buf, so they are copied before it goes away.
        login = QByteArray(found->pw_name ? found->pw_name : "");
        gecos = QByteArray(found->pw_gecos ? found->pw_gecos : "");
        return true;
    };
    return source;
}

} // namespace qs

namespace QS5 {

QString FNPasswdUserName(bool shortName)
{
    QByteArray login, gecos;
    if (!qs::accountSource()(login, gecos)) return {};
    return qs::userNameFromAccount(gecos, login, shortName);
}

void InitUserName()
{
    float marker = 0;
    qs::guarded("QS5.InitUserName", marker, [&] {
        marker = 1;
        QString name = FNPasswdUserName(false);
        if (name.isEmpty()) name = QStringLiteral("Unknown");
        Globals::gUserNameStr = name.trimmed();
    });
}

} // namespace QS5

/*
 * Joins the server root and a fixed path into the address of the update list, and supplies that
 * request's time-out. Each getter uses the tests' override when one is set and the built-in value
 * otherwise, so clearing the override is enough to restore it.
 */
#include "updates/updateserver.h"
#include <QHostAddress>

#ifndef QS_UPDATE_SERVER
#error "QS_UPDATE_SERVER must be set by the build"
#endif

namespace VersionChecking {

namespace {
constexpr int kListTimeoutMs = 30000;
QString gRootForTests;
int gTimeoutForTests = 0;

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}
} // namespace

bool isValidServerRoot(const QString& root, bool loopbackHttp)
{
    const QUrl u(root, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty() || !u.userInfo().isEmpty() || u.hasQuery() || u.hasFragment()) return false;
    // Even a lone "/" is refused, since updateListUrl appends a path that begins with one.
    if (!u.path().isEmpty()) return false;
    if (u.scheme() == QLatin1String("https")) return true;
    return loopbackHttp && u.scheme() == QLatin1String("http") && isLoopbackHost(u.host());
}

QString kUpdateServer()
{
    return gRootForTests.isEmpty() ? QStringLiteral(QS_UPDATE_SERVER) : gRootForTests;
}

QUrl updateListUrl()
{
    return QUrl(kUpdateServer() + QStringLiteral("/VersionCheck/verfileall.txt"));
}

bool setServerRootForTests(const QString& root)
{
    if (root.isEmpty()) {
        gRootForTests.clear();
        return true;
    }
    if (!isValidServerRoot(root, true)) return false;
    gRootForTests = root;
    return true;
}

void setListTimeoutForTests(int ms) { gTimeoutForTests = ms > 0 ? ms : 0; }
int listTimeoutMs() { return gTimeoutForTests > 0 ? gTimeoutForTests : kListTimeoutMs; }

} // namespace VersionChecking

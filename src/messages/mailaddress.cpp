#include "messages/mailaddress.h"
#include <QRegularExpression>

namespace qs {

bool isPlainMailAddress(const QString& address)
{
    // Anchored at the very end: "$" alone would also match before a final
    // line break.
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9._+\\-]+@[A-Za-z0-9\\-]+(\\.[A-Za-z0-9\\-]+)*")));
    return plain.match(address).hasMatch();
}

} // namespace qs

#pragma once
// The one rule for an e-mail address the program will put into a mail link
// or keep as the support address.
#include <QString>

namespace qs {

// One plain address and nothing that could add recipients, headers or a
// path to a mail link.
bool isPlainMailAddress(const QString& address);

} // namespace qs

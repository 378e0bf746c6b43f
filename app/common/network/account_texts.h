#pragma once

#include "common/network/korvan_net.h"

#include <QString>

// The texts for the user of what became of an account request, in the language in force.
namespace accountTexts {

// Why a request failed: the network's or the service's part, or `refused` when the service simply
// said no (a wrong code, a wrong password).
[[nodiscard]] QString failureText(const KorvanNet::Outcome& outcome, const QString& refused);
// The number is locked for `seconds` more (0: the service did not say how long).
[[nodiscard]] QString lockedText(int seconds);

} // namespace accountTexts

// The account client of padbench-e2e: padbench's own main() and screens, talking to the fake
// account service of the end-to-end test, named (with the CA to trust) by the test's environment.
#include "common/network/account_client.h"
#include "common/network/korvan_net.h"

#include <QUrl>

std::unique_ptr<KorvanNet> makeAccountClient() {
    return std::make_unique<KorvanNet>(
        QUrl(qEnvironmentVariable("PADBENCH_E2E_ACCOUNT_SERVICE")),
        KorvanNet::caCertificatesFromFile(qEnvironmentVariable("PADBENCH_E2E_ACCOUNT_CA")));
}

bool accountClientIsLocal() {
    return false;
}

#include "common/network/account_client.h"

#include "common/network/korvan_net.h"
#include "settings.h"

std::unique_ptr<KorvanNet> makeAccountClient() {
    return std::make_unique<KorvanNet>();
}

bool accountClientIsLocal() {
    return settings::accountServiceBase[0] == '\0';
}

#pragma once

#include <memory>

class KorvanNet;

// The account client of the login page, made once by main(). The padbench executable links the
// one of account_client.cpp, which talks to the service of the build settings; the end-to-end
// tests build the same main() with their own, which talks to a fake service on loopback.
[[nodiscard]] std::unique_ptr<KorvanNet> makeAccountClient();
// Whether that client talks to the local account service, known without making it.
[[nodiscard]] bool accountClientIsLocal();

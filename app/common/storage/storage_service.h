#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// The result of the last successful login, kept across runs for the user of the operating system:
//   "token"      in the platform's secret store (Secret Service, Windows Credential Manager, Keychain),
//                never in a plain file
//   "loginTime"  in the per-user preference store, as local ISO 8601 text without a zone,
//                e.g. 2025-03-07T09:15:42.120
//
// Every operation is asynchronous: its completion runs later on the calling thread, and only while
// `context` still exists. When the secret store cannot be reached, each operation completes with a
// diagnostic line on the console; nothing is then written anywhere else in its place, and a token's
// value never appears on the console. Every operation on the secret store ends within
// secretTimeout(), answered or not: a keyring that never answers (a hung daemon, an unlock prompt
// nobody sees) would otherwise keep its caller waiting for good.
//
// Beside the login, the preference store keeps the last four digits of the phone number it was
// made with ("accountPhone"), for the drawer to show; it goes with the login time.
class StorageService {
public:
    StorageService() = delete;

    // Stores the token, then (once that has worked) the current local time as "loginTime".
    // Also drops a plain-text token that an older version left in the preference store.
    // `saved` is false when the token could not be stored ("loginTime" is then left as it was) or
    // the preference file could not be written. A damaged preference file is rewritten.
    static void saveToken(const QString& token, QObject* context, std::function<void(bool saved)> done);

    // How a save within a time limit ended.
    struct SaveOutcome {
        bool saved = false;
        bool timedOut = false; // the secret store gave no answer within the limit
    };
    static constexpr std::chrono::milliseconds defaultSecretTimeout = std::chrono::seconds(60);
    // How long each operation waits for the secret store, for the whole process (defaultSecretTimeout
    // unless set; tests set less).
    [[nodiscard]] static std::chrono::milliseconds secretTimeout();
    static void setSecretTimeout(std::chrono::milliseconds timeout);

    // saveToken with an end: completes within `timeout` whatever the secret store does (a locked
    // keyring that never shows a prompt would otherwise keep the caller waiting for ever). The save
    // is abandoned when the time runs out or `context` goes away first (the caller cancelled): a
    // token that the store takes after that is removed from it again, and no "loginTime" is written,
    // so that nothing of a login the user was told had not been kept stays behind.
    static void saveToken(const QString& token, QObject* context, std::chrono::milliseconds timeout,
                          std::function<void(const SaveOutcome&)> done);

    // A stand-in for the secret store's write (tests: a store that never answers); an empty one
    // brings back the real store.
    using SecretWriter = std::function<void(const QString& token, std::function<void(bool written, const QString& error)>)>;
    static void setSecretWriter(SecretWriter writer);

    // What lookUpToken found: the token, or nothing; `secretStoreFailed` when the secret store could
    // not be reached or refused access (the token is then unknown, not known to be missing).
    struct TokenLookup {
        std::optional<QString> token;
        bool secretStoreFailed = false;
        bool timedOut = false; // the failure was that the secret store gave no answer in time
    };

    // The stored token, or nothing. A plain-text token left in the preference store by an older
    // version is moved into the secret store on the way; while the secret store is unavailable it
    // stays where it is (for a later move) and nothing is yielded.
    static void getToken(QObject* context, std::function<void(const std::optional<QString>& token)> done);
    // getToken, also telling a secret store that failed from one that holds no token.
    static void lookUpToken(QObject* context, std::function<void(const TokenLookup& found)> done);

    // Nothing when no "loginTime" is stored. A stored text that is not a date-time, and a
    // preference file that is damaged or cannot be read, yield an invalid QDateTime, which the
    // caller must treat as an expired login.
    static void getLoginTime(QObject* context, std::function<void(const std::optional<QDateTime>& time)> done);

    // Removes the token, then "loginTime". Removing what is not there is no error. When the token
    // cannot be removed, "loginTime" stays, so that the expired login is still seen as expired at the
    // next start; `cleared` is false then.
    static void clearToken(QObject* context, std::function<void(bool cleared)> done);

    // How a removal of the token ended.
    struct RemoveOutcome {
        bool removed = false;
        bool timedOut = false;
    };
    // Removes the token alone (a logout, whose login time is already gone: see forgetLogin), so that a
    // store that answers late cannot take away the login time of a login made meanwhile.
    static void removeToken(QObject* context, std::function<void(const RemoveOutcome&)> done);
    // Removes "loginTime" and "accountPhone" now; false when the preference file could not be written.
    // Without a login time no stored token counts as a login.
    static bool forgetLogin();

    // The last four digits of the logged-in phone number, kept beside the login time.
    static bool setAccountPhone(const QString& lastDigits);
    [[nodiscard]] static QString accountPhone();

    // "loginTime" text of a date-time: local time, milliseconds always; years outside 0 to 9999 with
    // a sign and six digits. QDateTime carries no microseconds, so none are written.
    [[nodiscard]] static QString formatLoginTime(const QDateTime& time);
    // An ISO 8601 date-time (local when it carries no zone; a fraction beyond milliseconds is cut
    // off); an invalid QDateTime for any other text.
    [[nodiscard]] static QDateTime parseLoginTime(const QString& text);
};

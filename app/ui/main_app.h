#pragma once

#include "catalogue/s.h"
#include "history/history_list_model.h"
#include "history/run_history.h"
#include "providers/account_provider.h"
#include "providers/gamepad_provider.h"
#include "providers/joystick_list_provider.h"
#include "providers/language_provider.h"
#include "providers/left_stick_paint_provider.h"
#include "providers/pad_under_test.h"
#include "providers/theme_provider.h"
#include "routes/gamepad_test/buttons/providers/button_check_provider.h"
#include "routes/gamepad_test/latency/providers/latency_provider.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"
#include "routes/gamepad_test/rumble/providers/rumble_provider.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_provider.h"
#include "routes/login/login_provider.h"
#include "ui/theme_roles.h"

#include <QObject>
#include <QString>
#include <QTranslator>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class KorvanNet;

// The screens' way to the app-wide objects: the gamepad feed, the pad under test, theme, language
// and catalogue, the first route, and the few actions the screens forward (exit, opening a link, creating the
// holders of the live controller views). Reached in QML as the singleton App; main() creates one
// instance and hands it to registerMainApp before the first screen is loaded.
class MainApp : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MainAppState)
    QML_UNCREATABLE("Created by main(); reached as App")
    // The pad the tests use; made with the app from the gamepad feed.
    Q_PROPERTY(PadUnderTest* padUnderTest READ padUnderTest CONSTANT)
    Q_PROPERTY(ThemeProvider* theme READ theme CONSTANT)
    Q_PROPERTY(LanguageProvider* language READ language CONSTANT)
    Q_PROPERTY(S* s READ catalogue CONSTANT)
    Q_PROPERTY(ThemeRoles* roles READ roles CONSTANT)
    Q_PROPERTY(bool needsLogin READ needsLogin NOTIFY initialRouteChanged)
    // "./login" or "./test": the first and only page on the navigation stack at start; "" while the
    // login gate has not decided yet (the window is up and waits).
    Q_PROPERTY(QString initialRoute READ initialRoute NOTIFY initialRouteChanged)
    // The login gate found the secret store unreachable or refusing: the login page says so, in
    // `secretStoreNotice` (which also tells a store that gave no answer in time).
    Q_PROPERTY(bool secretStoreFailed READ secretStoreFailed NOTIFY secretStoreFailedChanged)
    Q_PROPERTY(QString secretStoreNotice READ secretStoreNotice NOTIFY secretStoreFailedChanged)
    // The account logged in with: the drawer's account entry and logout.
    Q_PROPERTY(AccountProvider* account READ account CONSTANT)
    // "zh_CN" or "en", following the language.
    Q_PROPERTY(QString localeName READ localeName NOTIFY localeChanged)
    // The stored runs, for the history view.
    Q_PROPERTY(HistoryListModel* history READ history CONSTANT)

public:
    // The first page is known: the login page when `needsLogin`.
    MainApp(GamepadProvider* gamepad, ThemeProvider* theme, LanguageProvider* language, bool needsLogin,
            QObject* parent = nullptr);
    // The first page waits for decide().
    MainApp(GamepadProvider* gamepad, ThemeProvider* theme, LanguageProvider* language, QObject* parent = nullptr);
    ~MainApp() override;

    [[nodiscard]] GamepadProvider* gamepad() const { return m_gamepad; }
    [[nodiscard]] PadUnderTest* padUnderTest() const { return m_padUnderTest; }
    [[nodiscard]] ThemeProvider* theme() const { return m_theme; }
    [[nodiscard]] LanguageProvider* language() const { return m_language; }
    [[nodiscard]] S* catalogue() const { return m_catalogue; }
    [[nodiscard]] ThemeRoles* roles() const { return m_roles; }
    [[nodiscard]] bool needsLogin() const { return m_needsLogin; }
    [[nodiscard]] bool secretStoreFailed() const { return m_secretStoreFailed; }
    [[nodiscard]] QString secretStoreNotice() const;
    [[nodiscard]] QString initialRoute() const;
    // The login gate's decision; only the first one counts. `token` is the stored login's.
    void decide(bool needsLogin, bool secretStoreFailed, bool secretStoreTimedOut = false, const QString& token = {});
    [[nodiscard]] AccountProvider* account();
    // Whether the account client that the factory makes talks to the local account service (the
    // drawer offers a password then); a client set with setAccountClient says so itself.
    void setLocalAccount(bool local) { m_localAccount = local; }
    [[nodiscard]] QString localeName() const;

    // Holders of the live controller views, owned by (and gone with) `owner`.
    Q_INVOKABLE JoystickListProvider* createJoystickList(QObject* owner);
    Q_INVOKABLE LeftStickPaintProvider* createLeftStickPaint(QObject* owner);
    // The login page's holder, owned by (and gone with) `owner`; it talks to the account client.
    Q_INVOKABLE LoginProvider* createLogin(QObject* owner);

    // The account client of the login page; it must outlive every login holder. Without one, the
    // first login holder brings a client from the factory (made only when a login page is shown:
    // the TLS set-up costs memory that a stored login never needs), or, without a factory, one for
    // the service of the build settings.
    void setAccountClient(KorvanNet* net) { m_net = net; }
    using AccountClientFactory = std::function<std::unique_ptr<KorvanNet>()>;
    void setAccountClientFactory(AccountClientFactory factory) { m_netFactory = std::move(factory); }
    // State holders of the report-rate and rumble pages, owned by (and gone with) their page:
    // the report-rate holder kills its sampler, the rumble holder switches the motors off.
    Q_INVOKABLE PollrateProvider* createPollrate(QObject* owner);
    // The pace page's holder, owned by (and gone with) `owner`: the test screen keeps one for the
    // pace page, so that a run outlives the page.
    Q_INVOKABLE ResolutionProvider* createResolution(QObject* owner);
    Q_INVOKABLE RumbleProvider* createRumble(QObject* owner);
    // The stick check and button check pages' holders, owned by (and gone with) their page: on the
    // pad under test (the button check with the input worker's feed and commands), their finished
    // measurements and ended checks written to the history.
    Q_INVOKABLE StickCheckProvider* createStickCheck(QObject* owner);
    Q_INVOKABLE ButtonCheckProvider* createButtonCheck(QObject* owner);
    // The latency mode's holder, owned by (and gone with) `owner`: the test screen keeps one, so that
    // a self-test and a finished run outlive the page.
    Q_INVOKABLE LatencyProvider* createLatency(QObject* owner);
    // Where the test pages find the sampler; empty (the default) means beside the app.
    void setSamplerProgram(const QString& program) { m_samplerProgram = program; }

    // The run history: every finished report-rate, pace and stick-check run and every ended
    // button check of the holders made here is written to it. Its file is opened at the first use.
    [[nodiscard]] RunHistory* runHistory() const { return m_runHistory; }
    [[nodiscard]] HistoryListModel* history() const { return m_historyList; }
    // Where the history file is; "" (the default) means HistoryStore::defaultPath(). Only before its
    // first use.
    void setHistoryPath(const QString& path);
    Q_INVOKABLE QString historyPath() { return m_runHistory->store()->path(); }

    // Opens a web address in the default browser; an address that cannot be parsed or opened
    // is ignored.
    Q_INVOKABLE static void openLink(const QString& address);
    // Kills the running samplers, closes the window and ends the app with exit code 0.
    Q_INVOKABLE static void exitApp(QWindow* window);

signals:
    void localeChanged();
    void initialRouteChanged();
    void secretStoreFailedChanged();
    // A page replaces whatever is shown: the login page after a logout.
    void routeRequested(const QString& route);
    // A notice about the history for the screen in force: a damaged file moved aside, a run or a
    // change that could not be saved.
    void historyNotice(const QString& text);

private:
    void applyLocale();
    KorvanNet* accountClient();

    GamepadProvider* m_gamepad;
    PadUnderTest* m_padUnderTest;
    ThemeProvider* m_theme;
    LanguageProvider* m_language;
    S* m_catalogue;
    ThemeRoles* m_roles;
    bool m_decided = false;
    bool m_needsLogin = true;
    bool m_secretStoreFailed = false;
    bool m_secretStoreTimedOut = false;
    bool m_localAccount = false;
    AccountProvider* m_account = nullptr;
    QString m_samplerProgram;
    KorvanNet* m_net = nullptr;
    AccountClientFactory m_netFactory;
    std::unique_ptr<KorvanNet> m_ownedNet;
    QTranslator m_qtTranslator;
    RunHistory* m_runHistory;
    HistoryListModel* m_historyList;
};

// Makes `app` the QML singleton App of the module Padbench. Call once, before loading QML.
void registerMainApp(MainApp* app);

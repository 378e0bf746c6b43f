#include "ui/main_app.h"

#include "catalogue/app_localization_delegate.h"
#include "catalogue/s.h"
#include "common/app_exit.h"
#include "common/network/korvan_net.h"
#include "common/storage/storage_service.h"
#include "providers/gamepad_provider.h"
#include "providers/joystick_list_provider.h"
#include "providers/language_provider.h"
#include "providers/left_stick_paint_provider.h"
#include "providers/pad_run_binding.h"
#include "providers/pad_under_test.h"
#include "providers/theme_provider.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_method_binding.h"
#include "ui/theme_roles.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlEngine>
#include <QUrl>
#include <QWindow>
#include <QtQml/qqml.h>

MainApp::MainApp(GamepadProvider* gamepad, ThemeProvider* theme, LanguageProvider* language, bool needsLogin,
                 QObject* parent)
    : MainApp(gamepad, theme, language, parent) {
    decide(needsLogin, false);
}

AccountProvider* MainApp::account() {
    if (!m_account) {
        // Made when first asked for (by the first screen or the gate's decision), once the account
        // client's source is known; the client itself only when a request needs it.
        m_account = new AccountProvider([this] { return accountClient(); },
                                        m_net ? m_net->localService() != nullptr : m_localAccount, this);
        QQmlEngine::setObjectOwnership(m_account, QQmlEngine::CppOwnership);
        connect(m_account, &AccountProvider::loggedOut, this, [this] { emit routeRequested(QStringLiteral("./login")); });
    }
    return m_account;
}

KorvanNet* MainApp::accountClient() {
    if (!m_net && m_netFactory) {
        m_ownedNet = m_netFactory();
        m_net = m_ownedNet.get();
    }
    if (!m_net)
        m_net = new KorvanNet(this);
    return m_net;
}

QString MainApp::secretStoreNotice() const {
    if (!m_secretStoreTimedOut)
        return m_catalogue->secretStoreUnavailable();
    return m_catalogue->secretStoreNoAnswer().arg(
        std::chrono::duration_cast<std::chrono::seconds>(StorageService::secretTimeout()).count());
}

MainApp::MainApp(GamepadProvider* gamepad, ThemeProvider* theme, LanguageProvider* language, QObject* parent)
    : QObject(parent), m_gamepad(gamepad), m_padUnderTest(new PadUnderTest(gamepad->stream(), this)), m_theme(theme),
      m_language(language), m_catalogue(new S(this)), m_roles(new ThemeRoles(theme, this)),
      m_runHistory(new RunHistory({}, this)), m_historyList(new HistoryListModel(m_runHistory, this)) {
    QQmlEngine::setObjectOwnership(m_historyList, QQmlEngine::CppOwnership);
    // A text that sets no font of its own (a control's tooltip, a chart's labels) takes the body
    // text's family too.
    QFont font = QGuiApplication::font();
    font.setFamily(ThemeProvider::bodyFamily());
    QGuiApplication::setFont(font);
    connect(m_runHistory, &RunHistory::movedAside, this, [this](const QString& path) {
        emit historyNotice(m_catalogue->historyMovedAside().arg(QDir::toNativeSeparators(path)));
    });
    connect(m_runHistory, &RunHistory::writeFailed, this,
            [this](const QString& error) { emit historyNotice(m_catalogue->historyWriteFailed().arg(error)); });
    connect(m_runHistory, &RunHistory::busy, this,
            [this](const QString& error) { emit historyNotice(m_catalogue->historyBusy().arg(error)); });
    connect(m_historyList, &HistoryListModel::changeFailed, this,
            [this](const QString& error) { emit historyNotice(m_catalogue->historyChangeFailed().arg(error)); });
    connect(language, &LanguageProvider::isZhChanged, this, &MainApp::applyLocale);
    connect(m_catalogue, &S::textsChanged, this, &MainApp::secretStoreFailedChanged);
    applyLocale();
}

void MainApp::decide(bool needsLogin, bool secretStoreFailed, bool secretStoreTimedOut, const QString& token) {
    if (m_decided)
        return;
    m_decided = true;
    m_needsLogin = needsLogin;
    m_secretStoreFailed = secretStoreFailed;
    m_secretStoreTimedOut = secretStoreTimedOut;
    if (!needsLogin)
        account()->signIn(token, StorageService::accountPhone());
    emit secretStoreFailedChanged();
    emit initialRouteChanged();
}

MainApp::~MainApp() {
    QCoreApplication::removeTranslator(&m_qtTranslator);
}

QString MainApp::initialRoute() const {
    if (!m_decided)
        return {};
    return m_needsLogin ? QStringLiteral("./login") : QStringLiteral("./test");
}

QString MainApp::localeName() const {
    return m_language->locale().name();
}

void MainApp::applyLocale() {
    const AppLocale locale = m_language->locale();
    AppLocalizationDelegate().load(locale);
    QLocale::setDefault(QLocale(locale.name()));
    // Qt's own texts of its standard controls, where the translations are installed.
    // The theme menu shows its names in the language in force.
    m_theme->setThemeMap(m_catalogue);
    QCoreApplication::removeTranslator(&m_qtTranslator);
    if (m_qtTranslator.load(QLocale(locale.name()), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTranslator);
    emit localeChanged();
}

JoystickListProvider* MainApp::createJoystickList(QObject* owner) {
    auto* holder = new JoystickListProvider(m_gamepad->stream(), owner);
    QQmlEngine::setObjectOwnership(holder, QQmlEngine::CppOwnership);
    return holder;
}

LeftStickPaintProvider* MainApp::createLeftStickPaint(QObject* owner) {
    auto* holder = new LeftStickPaintProvider(m_padUnderTest, owner);
    QQmlEngine::setObjectOwnership(holder, QQmlEngine::CppOwnership);
    return holder;
}

PollrateProvider* MainApp::createPollrate(QObject* owner) {
    auto* holder = new PollrateProvider(owner);
    if (!m_samplerProgram.isEmpty())
        holder->setSamplerProgram(m_samplerProgram);
    bindRunToPadUnderTest(holder, m_padUnderTest);
    bindMethodToPadUnderTest(holder, m_padUnderTest);
    m_runHistory->watchPollrate(holder, m_padUnderTest);
    QQmlEngine::setObjectOwnership(holder, QQmlEngine::CppOwnership);
    return holder;
}

ResolutionProvider* MainApp::createResolution(QObject* owner) {
    auto* holder = new ResolutionProvider(owner);
    if (!m_samplerProgram.isEmpty())
        holder->setSamplerProgram(m_samplerProgram);
    bindRunToPadUnderTest(holder, m_padUnderTest);
    m_runHistory->watchPace(holder, m_padUnderTest);
    QQmlEngine::setObjectOwnership(holder, QQmlEngine::CppOwnership);
    return holder;
}

StickCheckProvider* MainApp::createStickCheck(QObject* owner) {
    auto* holder = new StickCheckProvider(m_padUnderTest, nullptr, owner);
    m_runHistory->watchStickCheck(holder);
    QQmlEngine::setObjectOwnership(holder, QQmlEngine::CppOwnership);
    return holder;
}

ButtonCheckProvider* MainApp::createButtonCheck(QObject* owner) {
    auto* holder = new ButtonCheckProvider(m_padUnderTest, m_gamepad->stream(), owner);
    holder->setCommands(m_gamepad->commandChannel());
    // The worker may announce its channel later.
    connect(m_gamepad, &GamepadProvider::commandChannelReady, holder,
            [this, holder] { holder->setCommands(m_gamepad->commandChannel()); });
    m_runHistory->watchButtonCheck(holder);
    QQmlEngine::setObjectOwnership(holder, QQmlEngine::CppOwnership);
    return holder;
}

LatencyProvider* MainApp::createLatency(QObject* owner) {
    auto* holder = new LatencyProvider(m_padUnderTest, nullptr, owner);
    if (!m_samplerProgram.isEmpty())
        holder->setSamplerProgram(m_samplerProgram);
    m_runHistory->watchLatency(holder);
    QQmlEngine::setObjectOwnership(holder, QQmlEngine::CppOwnership);
    return holder;
}

void MainApp::setHistoryPath(const QString& path) {
    m_runHistory->setPath(path);
}

RumbleProvider* MainApp::createRumble(QObject* owner) {
    auto* holder = new RumbleProvider(m_gamepad->stream(), m_gamepad->commandChannel(), m_padUnderTest, owner);
    QQmlEngine::setObjectOwnership(holder, QQmlEngine::CppOwnership);
    return holder;
}

LoginProvider* MainApp::createLogin(QObject* owner) {
    auto* holder = new LoginProvider(accountClient(), nullptr, owner);
    QQmlEngine::setObjectOwnership(holder, QQmlEngine::CppOwnership);
    connect(holder, &LoginProvider::loggedIn, this, [this](const QString& token, const QString& phoneTail) {
        account()->signIn(token, phoneTail);
        // What the gate found at start is past: a later login page does not repeat it.
        if (m_secretStoreFailed) {
            m_secretStoreFailed = false;
            emit secretStoreFailedChanged();
        }
    });
    return holder;
}

void MainApp::openLink(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty())
        QDesktopServices::openUrl(url);
}

void MainApp::exitApp(QWindow* window) {
    ::exitApp(window);
}

void registerMainApp(MainApp* app) {
    qmlRegisterSingletonInstance("Padbench", 1, 0, "App", app);
}

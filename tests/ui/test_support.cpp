#include "test_support.h"

#include "history/run_history.h"
#include "padshim.h"
#include "shown_texts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <functional>

#include <csignal>
#include <unistd.h>

#include <zbar.h>

using namespace zbar;

bool TestSupport::setAxis(int pad, int axis, int value) {
    return padshim::setAxis(pad, axis, value) == 0;
}

bool TestSupport::setButton(int pad, int button, bool pressed) {
    return padshim::setButton(pad, button, pressed) == 0;
}

bool TestSupport::bounce(int pad, int button, int count) {
    return padshim::bounce(pad, button, count) == 0;
}

bool TestSupport::detach(int pad) {
    return padshim::detach(pad) == 0;
}

int TestSupport::attach(const QString& name, bool gameController) {
    return padshim::attach(name.toUtf8().constData(), gameController);
}

bool TestSupport::circle(int pad, int xAxis, int yAxis, int radius, int ticksPerTurn, int ticks, int rate) {
    return padshim::circle(pad, xAxis, yAxis, radius, ticksPerTurn, ticks, rate) == 0;
}

bool TestSupport::stickModel(int pad, int stick, const QString& model) {
    return padshim::stickModel(pad, stick, model.toUtf8().constData()) == 0;
}

bool TestSupport::triggerModel(int pad, int trigger, const QString& model) {
    return padshim::triggerModel(pad, trigger, model.toUtf8().constData()) == 0;
}

bool TestSupport::push(int pad, int stick, double degrees, int ticks, int rate) {
    return padshim::push(pad, stick, degrees, ticks, rate) == 0;
}

bool TestSupport::release(int pad, int stick, double degrees, int holdMs) {
    return padshim::release(pad, stick, degrees, holdMs) == 0;
}

bool TestSupport::pull(int pad, int trigger, int ticks, int rate) {
    return padshim::pull(pad, trigger, ticks, rate) == 0;
}

void TestSupport::setEnv(const QString& name, const QString& value) {
    if (value.isEmpty())
        qunsetenv(name.toLocal8Bit().constData());
    else
        qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
}

QList<qint64> TestSupport::samplerPids() const {
    const QByteArray self = QByteArray::number(qint64(getpid()));
    QList<qint64> pids;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": a zombie has been reaped by nobody yet but no longer runs.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || !line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1).startsWith("stickprobe"))
            continue;
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest[0] != "Z" && rest[1] == self)
            pids << pid.toLongLong();
    }
    return pids;
}

int TestSupport::samplerChildren() const {
    return int(samplerPids().size());
}

int TestSupport::killSamplers() {
    const QList<qint64> pids = samplerPids();
    for (qint64 pid : pids)
        ::kill(pid_t(pid), SIGKILL);
    return int(pids.size());
}

QString TestSupport::freshDesktop() {
    // On Linux the desktop is XDG_DESKTOP_DIR of the user-dirs file under XDG_CONFIG_HOME, else
    // $HOME/Desktop: an empty config folder leaves the latter.
    m_home = std::make_unique<QTemporaryDir>();
    const QString home = m_home->path();
    QDir(home).mkpath(QStringLiteral("config"));
    QDir(home).mkpath(QStringLiteral("Desktop"));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
    return home + QStringLiteral("/Desktop");
}

bool TestSupport::makeFolder(const QString& path) {
    return QDir().mkpath(path);
}

bool TestSupport::removeFolder(const QString& path) {
    return QDir(path).removeRecursively();
}

TestSupport::~TestSupport() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void TestSupport::catchOpenedFiles() {
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "noteOpened");
}

QString TestSupport::readText(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList TestSupport::padLog() const {
    QFile file(m_padLog);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

namespace {

// Enlarged without smoothing so the modules stay sharp, then read by zbar.
QString scanQr(const QImage& flat) {
    const QImage gray = flat.scaled(flat.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                            .convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    for (int y = 0; y < gray.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());

    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* zimage = zbar_image_create();
    zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage, unsigned(gray.width()), unsigned(gray.height()));
    zbar_image_set_data(zimage, pixels.constData(), unsigned(pixels.size()), nullptr);
    QString text;
    if (zbar_scan_image(scanner, zimage) > 0) {
        const zbar_symbol_t* symbol = zbar_image_first_symbol(zimage);
        text = QString::fromUtf8(zbar_symbol_get_data(symbol), int(zbar_symbol_get_data_length(symbol)));
    }
    zbar_image_destroy(zimage);
    zbar_image_scanner_destroy(scanner);
    return text;
}

} // namespace

QString TestSupport::decodeQr(const QImage& image) {
    // On white, as it would be printed.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    return scanQr(flat);
}

QString TestSupport::decodeQrOnScreen(QQuickItem* item) {
    if (!item || !item->window())
        return {};
    const QImage screen = item->window()->grabWindow();
    const qreal dpr = screen.devicePixelRatio();
    // The item and 16 pixels of whatever lies around it.
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(-16, -16, 16, 16);
    const QRect pixels = QRectF(box.topLeft() * dpr, box.size() * dpr).toAlignedRect() & screen.rect();
    return scanQr(screen.copy(pixels).convertToFormat(QImage::Format_RGB32));
}

QVariantList TestSupport::shownTexts(QQuickItem* root) const {
    return ::shownTexts(root);
}

bool TestSupport::storeRun(const QString& kind, const QString& method, const QString& padName,
                           const QVariantMap& figures, const QVariantList& samples, const QVariantMap& details) {
    if (!m_history)
        return false;
    RunRecord run;
    run.finishedAt = QDateTime::currentDateTimeUtc();
    run.kind = kind;
    run.method = method;
    run.padName = padName;
    run.padIdentity = QStringLiteral("pad-") + padName;
    run.sampleCount = int(samples.size());
    run.figures = QJsonObject::fromVariantMap(figures);
    run.samples = QJsonArray::fromVariantList(samples);
    run.details = QJsonObject::fromVariantMap(details);
    return m_history->record(run);
}

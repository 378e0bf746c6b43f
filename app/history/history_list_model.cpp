#include "history_list_model.h"

#include "catalogue/s.h"
#include "common/console.h"
#include "common/function/statistics.h"
#include "common/storage/export_file.h"
#include "history/history_export.h"
#include "history/run_history.h"
#include "history/run_kinds.h"
#include "history/stick_measures.h"
#include "routes/gamepad_test/buttons/models/button_checklist.h"

namespace {

QList<double> intervalsOf(const RunRecord& run) {
    QList<double> intervals;
    intervals.reserve(run.samples.size());
    for (const QJsonValue& value : run.samples)
        intervals << value.toDouble();
    return intervals;
}

// The distribution of a stored report-rate run, worked out as the page works it out on completion:
// with the sampler's floor line, and for a run timed at rest its clocks as the page had them.
void fillDistribution(PollrateDistribution& distribution, const RunRecord& run) {
    const QList<double> intervals = intervalsOf(run);
    distribution.clear();
    const QJsonObject floorLine = run.details.value(QStringLiteral("floor")).toObject();
    SamplerFloor floor;
    if (!floorLine.isEmpty()) {
        floor.known = true;
        floor.loopMedianUs = floorLine.value(QStringLiteral("medianUs")).toDouble();
        floor.loopP99Us = floorLine.value(QStringLiteral("p99Us")).toDouble();
        floor.loopMaxUs = floorLine.value(QStringLiteral("maxUs")).toDouble();
        floor.counterHz = floorLine.value(QStringLiteral("counterHz")).toInteger();
        floor.priority = floorLine.value(QStringLiteral("priority")).toString();
        floor.priorityAsked = floorLine.value(QStringLiteral("priorityAsked")).toString();
    }
    distribution.setFloor(floor);
    const QString clock = run.details.value(QStringLiteral("clock")).toString();
    if (run.method != QLatin1String("sensor")) {
        distribution.setSensorRun(false, false, {});
    } else if (clock == QLatin1String("pad") || clock == QLatin1String("sdl")) {
        QList<double> pad;
        for (const QJsonValue& value : run.details.value(QStringLiteral("padIntervals")).toArray())
            pad << (value.isDouble() ? value.toDouble() : std::nan(""));
        distribution.setSensorRun(true, clock == QLatin1String("pad"), pad);
    } else {
        distribution.setSensorRunWithoutPadTimes();
    }
    QList<int> indexes;
    for (const QJsonValue& value : run.details.value(QStringLiteral("indexes")).toArray())
        indexes << value.toInt();
    if (indexes.size() == intervals.size())
        distribution.takeRun(indexes, intervals, findOutliers(intervals));
    else
        distribution.takeRun(intervals, findOutliers(intervals));
}

double figureOr(const RunRecord& run, const QString& key, double none) {
    const QJsonValue value = run.figures.value(key);
    return value.isDouble() ? value.toDouble() : none;
}

// The table of a stored pace run, entry by entry as the page held it.
QList<PaceState> paceEntriesOf(const RunRecord& run) {
    QList<PaceState> entries;
    entries.reserve(run.samples.size());
    for (const QJsonValue& value : run.samples) {
        const QJsonArray row = value.toArray();
        PaceState entry;
        if (row.size() == 6) {
            entry.pace = row[0].toInteger(PaceState::noPace);
            for (int axis = 0; axis < 4; ++axis)
                entry.axes[std::size_t(axis)] = row[axis + 1].toInteger(PaceState::noValue);
            entry.speed = row[5].toDouble(PaceState::noSpeed);
        }
        entries << entry;
    }
    return entries;
}

// Shows a stored stick-check run on `stick`: the drift figures when the centre was measured, the
// sweep when a range measurement was begun (some sector reached or some turn made).
void showStick(StickCheckStick& stick, const RunRecord& run) {
    std::optional<stick::CentreWindow> centre;
    const double driftMax = figureOr(run, QStringLiteral("driftMax"), -1.0);
    if (driftMax >= 0.0)
        centre = stick::CentreWindow::stored(figureOr(run, QStringLiteral("driftMean"), 0.0), driftMax);
    std::array<double, stick::kSectors> radii{};
    for (int i = 0; i < stick::kSectors; ++i)
        radii[std::size_t(i)] = run.samples.at(i).toDouble(-1.0);
    std::optional<stick::RangeSweep> range;
    const double turns = figureOr(run, QStringLiteral("turns"), 0.0);
    const bool swept = !run.figures.value(QStringLiteral("minX")).isNull() ||
                       std::any_of(radii.begin(), radii.end(), [](double r) { return r >= 0.0; }) || turns > 0.0;
    if (swept)
        range = stick::RangeSweep::stored(
            radii, turns, figureOr(run, QStringLiteral("minX"), 0.0), figureOr(run, QStringLiteral("maxX"), 0.0),
            figureOr(run, QStringLiteral("minY"), 0.0), figureOr(run, QStringLiteral("maxY"), 0.0),
            figureOr(run, QStringLiteral("circularity48"), -1.0));
    stick.showStored(centre, range, stickmeasures::deadZone(run.details), stickmeasures::snapback(run.figures));
}

// The buttons and triggers of a stored button check as its page held them: a trigger stored before
// its full-travel and dead-zone flags gets them from its figures, by the page's rules.
QVariantList buttonItemsOf(const RunRecord& run) {
    QVariantList items;
    for (const QJsonValue& value : run.samples) {
        QVariantMap item = value.toObject().toVariantMap();
        if (item.contains(QStringLiteral("trigger"))) {
            if (!item.contains(QStringLiteral("full")))
                item.insert(QStringLiteral("full"), item.value(QStringLiteral("max")).toDouble() >=
                                                        TriggerFigures::percent(TriggerFigures::kFull));
            if (!item.contains(QStringLiteral("deadZone")))
                item.insert(QStringLiteral("deadZone"), item.value(QStringLiteral("rest")).toDouble() >
                                                            TriggerFigures::percent(TriggerFigures::kRestBand));
        }
        items << item;
    }
    return items;
}

} // namespace

namespace {

// The line of the stored latency run's holder: it never opens a port.
class NoSerialLine : public SerialLine {
public:
    void open(const QString&) override { emit failed(Failure::notFound, QStringLiteral("a stored run")); }
    void close() override {}
    void write(const QByteArray&, quint64) override {}
};

} // namespace

HistoryListModel::HistoryListModel(RunHistory* history, QObject* parent)
    : QAbstractListModel(parent), m_history(history), m_catalogue(new S(this)), m_noLine(std::make_unique<NoSerialLine>()),
      m_openedLatency(std::make_unique<LatencyProvider>(nullptr, m_noLine.get())) {
    connect(m_catalogue, &S::textsChanged, this, &HistoryListModel::retranslate);
    if (history) {
        // A run finished while the view is open shows at once.
        connect(history, &RunHistory::recorded, this, [this] {
            if (m_shown)
                reload();
        });
    }
}

HistoryListModel::~HistoryListModel() = default;

int HistoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_runs.size());
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_runs.size())
        return {};
    const RunRecord& run = m_runs.at(index.row());
    switch (role) {
    case RunIdRole:
        return run.id;
    case TimeRole:
        return runTimeText(run);
    case PadRole:
        return run.padName;
    case KindRole:
        return run.kind;
    case KindTextRole:
        return runTitle(run);
    case HeadlineRole:
        return runSummary(run).headline;
    case DetailRole:
        return runSummary(run).detail;
    case NoteRole:
        return run.note;
    case CheckedRole:
        return m_checked.contains(run.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryListModel::roleNames() const {
    return {{RunIdRole, "runId"},   {TimeRole, "time"},         {PadRole, "pad"},
            {KindRole, "kind"},     {KindTextRole, "kindText"}, {HeadlineRole, "headline"},
            {DetailRole, "detail"}, {NoteRole, "note"},         {CheckedRole, "checked"}};
}

void HistoryListModel::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
}

void HistoryListModel::setPadFilter(const QString& identity) {
    if (identity == m_pad)
        return;
    m_pad = identity;
    emit padFilterChanged();
    reload();
}

void HistoryListModel::setKindFilter(const QString& kind) {
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindFilterChanged();
    reload();
}

bool HistoryListModel::canCompare() const {
    if (m_checked.size() != 2)
        return false;
    const QList<QString> kinds = m_checked.values();
    return kinds[0] == kinds[1];
}

void HistoryListModel::reload() {
    if (!m_history)
        return;
    const int before = int(m_runs.size());
    // A history that could not be opened (busy, say) is tried again; one that cannot be read says
    // why, instead of reading as empty.
    HistoryStore* store = m_history->reopenedStore();
    QString error;
    beginResetModel();
    m_runs = store->runs(m_kind, false, m_pad, &error);
    endResetModel();
    if (!store->isOpen())
        error = m_history->openError();
    if (error != m_readError) {
        m_readError = error;
        emit readErrorChanged();
    }
    QVariantList pads;
    for (const HistoryStore::Pad& pad : store->pads())
        pads << QVariantMap{{QStringLiteral("identity"), pad.identity}, {QStringLiteral("name"), pad.name}};
    if (pads != m_pads) {
        m_pads = pads;
        emit padsChanged();
    }
    // Ticks of runs that are gone go with them; ticks of runs only filtered out stay.
    const int ticked = int(m_checked.size());
    m_checked.removeIf([&](const auto& entry) { return !m_history->store()->run(entry.key()).has_value(); });
    if (ticked != m_checked.size())
        emit checkedChanged();
    if (before != m_runs.size())
        emit countChanged();
}

bool HistoryListModel::setNote(int row, const QString& note) {
    if (row < 0 || row >= m_runs.size() || !m_history)
        return false;
    const QString text = note.trimmed();
    if (text == m_runs[row].note)
        return true;
    const auto written = m_history->store()->setNote(m_runs[row].id, text);
    if (!written.written) {
        emit changeFailed(written.error);
        emit dataChanged(index(row), index(row), {NoteRole});
        return false;
    }
    m_runs[row].note = text;
    emit dataChanged(index(row), index(row), {NoteRole});
    return true;
}

bool HistoryListModel::remove(int row) {
    if (row < 0 || row >= m_runs.size() || !m_history)
        return false;
    const qint64 id = m_runs[row].id;
    const auto written = m_history->store()->remove(id);
    if (!written.written) {
        emit changeFailed(written.error);
        return false;
    }
    beginRemoveRows({}, row, row);
    m_runs.removeAt(row);
    endRemoveRows();
    emit countChanged();
    if (m_checked.remove(id))
        emit checkedChanged();
    return true;
}

void HistoryListModel::setChecked(int row, bool checked) {
    if (row < 0 || row >= m_runs.size())
        return;
    const RunRecord& run = m_runs[row];
    if (checked == m_checked.contains(run.id))
        return;
    if (checked)
        m_checked.insert(run.id, run.kind);
    else
        m_checked.remove(run.id);
    emit dataChanged(index(row), index(row), {CheckedRole});
    emit checkedChanged();
}

bool HistoryListModel::compare() {
    if (!canCompare() || !m_history) {
        m_comparison.clear();
        m_first.clear();
        m_second.clear();
        return false;
    }
    const QList<qint64> ids = m_checked.keys();
    const auto a = m_history->store()->run(ids[0]);
    const auto b = m_history->store()->run(ids[1]);
    if (!a || !b) {
        m_comparison.clear();
        return false;
    }
    m_comparison.setRuns(*a, *b);
    // The comparison on the console too, a line a row: "Runs compared, medianRateHz: 1000.000 Hz |
    // 250.000 Hz | -750.000 Hz" (older run first), and the note when there is one.
    consoleLine(QStringLiteral("Runs compared: ") + m_comparison.firstTitle() + QStringLiteral(" | ") +
                m_comparison.secondTitle());
    if (!m_comparison.note().isEmpty())
        consoleLine(QStringLiteral("Runs compared, note: ") + m_comparison.note());
    for (int row = 0; row < m_comparison.rowCount(); ++row)
        consoleLine(QStringLiteral("Runs compared, %1: %2 | %3 | %4")
                        .arg(m_comparison.text(row, QStringLiteral("key")),
                             m_comparison.text(row, QStringLiteral("first")),
                             m_comparison.text(row, QStringLiteral("second")),
                             m_comparison.text(row, QStringLiteral("difference"))));
    if (a->kind == runkind::pollrate) {
        const bool aFirst = a->finishedAt < b->finishedAt || (a->finishedAt == b->finishedAt && a->id < b->id);
        fillDistribution(m_first, aFirst ? *a : *b);
        fillDistribution(m_second, aFirst ? *b : *a);
    } else {
        m_first.clear();
        m_second.clear();
    }
    return true;
}

QString HistoryListModel::openRun(int row) {
    if (row < 0 || row >= m_runs.size() || !m_history)
        return {};
    const auto run = m_history->store()->run(m_runs[row].id);
    if (!run)
        return {};
    if (run->kind == runkind::pollrate)
        fillDistribution(m_opened, *run);
    else
        m_opened.clear();
    if (run->kind == runkind::pace) {
        static const QList<QString> axes{QStringLiteral("lsX"), QStringLiteral("lsY"), QStringLiteral("rsX"),
                                         QStringLiteral("rsY")};
        m_openedPace.showStored(std::max(0, int(axes.indexOf(run->method))), paceEntriesOf(*run),
                                qint64(figureOr(*run, QStringLiteral("minPace"), 0.0)),
                                qint64(figureOr(*run, QStringLiteral("maxPace"), 0.0)),
                                qint64(figureOr(*run, QStringLiteral("avgPace"), 0.0)));
    }
    m_openedTrigger = -1;
    if (run->kind == runkind::stick && stickmeasures::isTrigger(run->method)) {
        // A trigger's pull: its trigger holds it, the sticks nothing.
        const auto pull = stickmeasures::triggerPull(run->figures, run->details);
        if (!pull)
            return {};
        m_openedTrigger = run->method == stickmeasures::rightTrigger ? 1 : 0;
        (m_openedTrigger == 1 ? m_openedStick.rightTrigger() : m_openedStick.leftTrigger())->showStored(*pull);
        (m_openedTrigger == 1 ? m_openedStick.leftTrigger() : m_openedStick.rightTrigger())->showStored({});
        m_openedStick.left()->showStored({}, {});
        m_openedStick.right()->showStored({}, {});
    } else if (run->kind == runkind::stick) {
        m_openedStickIndex = run->method == QLatin1String("right") ? 1 : 0;
        if (run->samples.size() != stick::kSectors)
            return {};
        m_openedStick.leftTrigger()->showStored({});
        m_openedStick.rightTrigger()->showStored({});
        showStick(m_openedStickIndex == 1 ? *m_openedStick.right() : *m_openedStick.left(), *run);
        (m_openedStickIndex == 1 ? *m_openedStick.left() : *m_openedStick.right()).showStored({}, {});
    }
    if (run->kind == runkind::latency)
        m_openedLatency->showStored(latencyOutcomeOf(*run), run->padName,
                                    run->figures.value(QStringLiteral("driftPpm")).toDouble());
    m_openedItems = run->kind == runkind::buttons ? buttonItemsOf(*run) : QVariantList();
    m_openedFigures = run->figures.toVariantMap();
    m_openedTitle = runTimeText(*run) + QStringLiteral(" · ") + run->padName;
    if (!run->note.isEmpty())
        m_openedTitle += QStringLiteral(" · ") + run->note;
    emit openedChanged();
    return run->kind;
}

QString HistoryListModel::openedPaceSamplesText() const {
    const int in = m_openedPace.samplesIn();
    const int count = m_openedPace.sampleCount();
    if (in >= count)
        return {};
    // As the page's holder tells it once the sampler has written its count: every sample not in was
    // refused.
    const S texts;
    return texts.samplesOf().arg(in).arg(count) + QStringLiteral(" · ") + texts.samplesRefused().arg(count - in);
}

int HistoryListModel::tickedRow() const {
    if (m_checked.size() != 1)
        return -1;
    const qint64 id = m_checked.constBegin().key();
    for (qsizetype row = 0; row < m_runs.size(); ++row) {
        if (m_runs[row].id == id)
            return int(row);
    }
    return -1;
}

bool HistoryListModel::save(const QString& fileName, const QByteArray& data) {
    const ExportOutcome outcome = saveExportToDesktop(fileName, data);
    emit saveFinished(outcome.saved(), outcome.notice(), outcome.saved() ? outcome.folderUrl() : QUrl());
    return outcome.saved();
}

bool HistoryListModel::exportRun(int row) {
    if (row < 0 || row >= m_runs.size() || !m_history)
        return false;
    const auto run = m_history->store()->run(m_runs[row].id);
    if (!run)
        return false;
    const RunExport file = runExport(*run);
    return !file.fileName.isEmpty() && save(file.fileName, file.data);
}

bool HistoryListModel::exportHistory(const QString& format) {
    if (!m_history)
        return false;
    const QList<RunRecord> runs = m_history->store()->runs({}, true);
    if (format == QLatin1String("json"))
        return save(historyJsonFileName, historyJson(runs));
    if (format == QLatin1String("csv"))
        return save(historyCsvFileName, historyCsv(runs));
    return false;
}

QVariant HistoryListModel::get(int row, const QString& role) const {
    return data(index(row), roleNames().key(role.toUtf8()));
}

void HistoryListModel::retranslate() {
    if (!m_runs.isEmpty())
        emit dataChanged(index(0), index(int(m_runs.size()) - 1), {KindTextRole, HeadlineRole, DetailRole});
    m_comparison.retranslate();
}

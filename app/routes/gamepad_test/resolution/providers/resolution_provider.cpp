#include "resolution_provider.h"

#include "catalogue/s.h"
#include "common/console.h"
#include "common/storage/export_file.h"
#include "routes/gamepad_test/resolution/providers/pace_export.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

ResolutionProvider::ResolutionProvider(QObject* parent) : SamplerRun(defaultSampleCount, parent), m_paceTable(this) {
    reset();
}

ResolutionProvider::~ResolutionProvider() {
    releaseSampler();
}

void ResolutionProvider::setTestAxis(int axis) {
    if (axis == m_testAxis)
        return;
    m_testAxis = axis;
    emit testAxisChanged();
}

void ResolutionProvider::getStd() {
    // The rows of a run that stopped early stay on the page until the next run starts.
    if (hasRunData())
        reset();
    startSampler({QStringLiteral("resolution"), QString::number(sampleCount()), QString::number(m_testAxis)});
}

QString ResolutionProvider::stillNotice() const {
    const S texts;
    const QString axis = m_testAxis == 1 ? texts.lsY() : m_testAxis == 2 ? texts.rsX() : m_testAxis == 3 ? texts.rsY() : texts.lsX();
    return texts.moveAxisSlowly().arg(axis);
}

void ResolutionProvider::takeDataLine(const QString& line) {
    const QList<QStringView> fields = QStringView(line).split(u'|');
    if (fields.size() < 4)
        return; // "start|0", the banner, "exit|0", empty lines

    // Everything is parsed and checked before anything is stored, so a bad line changes nothing.
    // The sampler prints 16-bit positions; a field outside the int range counts as no number.
    bool ok = fields.size() >= 7;
    int index = 0;
    std::array<int, 4> raw{};
    double speed = 0.0;
    if (ok)
        index = fields[1].trimmed().toInt(&ok);
    for (int i = 0; ok && i < 4; ++i)
        raw[i] = fields[2 + i].trimmed().toInt(&ok);
    if (ok)
        speed = fields[6].trimmed().toDouble(&ok);
    // "inf" and "nan" parse as numbers but are no speed.
    ok = ok && std::isfinite(speed);
    if (!ok || index < 0 || index >= m_model.entries.size() || m_testAxis < 0 || m_testAxis > 3) {
        const Progress before = progress();
        refuseLine();
        notify(before);
        return;
    }

    const qint64 oldMin = m_model.minPace;
    const qint64 oldMax = m_model.maxPace;
    const qint64 oldAvg = m_model.avgPace;
    const Progress before = progress();

    PaceState& entry = m_model.entries[index];
    const bool fresh = entry.value == PaceState::noValue;
    entry.axes = {qint64(raw[0]), -qint64(raw[1]), qint64(raw[2]), -qint64(raw[3])};
    entry.speed = speed;
    const qint64 value = entry.axes[m_testAxis];

    if (index == 0) {
        // The first value only sets the start; centring and dead zone make its step meaningless.
        m_paceSum = 0;
        m_steps = 0;
        m_model.maxPace = 0;
        m_model.minPace = 65535;
        entry.pace = std::abs(value);
    } else if (m_model.entries[index - 1].value == PaceState::noValue) {
        // The sample before was lost: no step to tell, and none is invented.
        entry.pace = PaceState::noPace;
    } else {
        const PaceState& previous = m_model.entries[index - 1];
        qint64 step = std::abs(value - previous.axes[m_testAxis]);
        if (step == 0)
            step = previous.pace; // a repeated value never makes a zero step
        if (step < 0) {
            // A repeat of a value that has no step itself (the one before it was lost): no step.
            entry.pace = PaceState::noPace;
        } else {
            entry.pace = step;
            // The first step of a run whose first value was lost sets both ends.
            m_model.maxPace = m_steps == 0 ? step : std::max(m_model.maxPace, step);
            m_model.minPace = m_steps == 0 ? step : std::min(m_model.minPace, step);
            m_paceSum += step;
            ++m_steps;
            m_model.avgPace = std::llround(double(m_paceSum) / double(m_steps));
        }
    }
    entry.value = value;
    sampleTaken(index, fresh);

    m_paceTable.entryChanged(index);
    notify(before);
    if (m_model.minPace != oldMin || m_model.maxPace != oldMax || m_model.avgPace != oldAvg) {
        if (takingBatch())
            m_figuresHeld = true;
        else
            emit figuresChanged();
    }
}

void ResolutionProvider::holdChanges() {
    m_paceTable.holdChanges();
}

void ResolutionProvider::releaseChanges() {
    m_paceTable.releaseChanges();
    if (m_figuresHeld) {
        m_figuresHeld = false;
        emit figuresChanged();
    }
}

void ResolutionProvider::reset() {
    const Progress before = progress();
    clearRun();
    killProcess();
    m_paceSum = 0;
    m_steps = 0;

    m_paceTable.beginReplace();
    m_model.minPace = 0;
    m_model.maxPace = 0;
    m_model.avgPace = 0;
    m_model.entries = QList<PaceState>(sampleCount());
    m_paceTable.endReplace(&m_model.entries);

    notify(before);
    emit figuresChanged();
}

void ResolutionProvider::showStored(int testAxis, const QList<PaceState>& entries, qint64 minPace, qint64 maxPace,
                                    qint64 avgPace) {
    killProcess();
    setTestAxis(std::clamp(testAxis, 0, 3));
    setSampleCount(int(entries.size()));
    const Progress before = progress();
    clearRun();
    m_paceSum = 0;
    m_steps = 0;

    m_paceTable.beginReplace();
    m_model.entries = entries;
    for (PaceState& entry : m_model.entries)
        entry.value = entry.axes[m_testAxis];
    m_model.minPace = minPace;
    m_model.maxPace = maxPace;
    m_model.avgPace = avgPace;
    m_paceTable.endReplace(&m_model.entries);
    for (qsizetype i = 0; i < m_model.entries.size(); ++i) {
        if (m_model.entries[i].value != PaceState::noValue)
            sampleTaken(int(i), true);
    }

    notify(before);
    emit figuresChanged();
}

bool ResolutionProvider::saveDataToLocal() {
    const ExportOutcome outcome = saveExportToDesktop(exportFileName, paceExportText(m_model));
    if (outcome)
        emit dataSaved(outcome.path);
    emit saveFinished(outcome.saved(), outcome.notice(), outcome.saved() ? outcome.folderUrl() : QUrl());
    return outcome.saved();
}

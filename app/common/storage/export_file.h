#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Saving an export (the report-rate CSV, the pace text file) into a folder, and what became of it.
//
// An export never replaces anything: when the name is taken, the data goes beside it under the
// next free numbered name, as browsers do with downloads ("Korvan_pace_data (2).txt"). The data is
// written to a temporary file in the folder first and then renamed to the free name by a rename
// that refuses to replace, so the name is claimed race-free and nothing half-written is ever left
// under it; a failed save removes its temporary file.
//
// A save runs on the calling thread and returns when the data is on the disk (flushed).

struct ExportOutcome {
    enum class Failure {
        none,
        noDesktop,     // the system names no desktop folder
        folderMissing, // the folder does not exist (or is no folder)
        noPermission,  // the folder or the disk may not be written (also a read-only disk)
        diskFull,      // no room on the disk, over the quota, or over the file-size limit
        fileInUse,     // another program holds the file (Windows' sharing and lock violations)
        isDirectory,   // a folder has the export's name
        other,         // anything else: `detail` says what
    };

    Failure failure = Failure::none;
    // The folder, and on success the full name of the file written (both in native form). On a
    // failure `path` is the name that could not be written, or empty when it was not got to.
    QString folder;
    QString path;
    // The system's own words for a failure, for the console.
    QString detail;

    [[nodiscard]] bool saved() const { return failure == Failure::none; }
    explicit operator bool() const { return saved(); }
    // The folder as a file URL (QUrl::fromLocalFile), for the platform's file manager: never a
    // text that could be read as a web address or a relative name.
    [[nodiscard]] QUrl folderUrl() const;
    // What the notice bar says, in the current language: on success the saved-to text and the full
    // file name, on a failure its reason.
    [[nodiscard]] QString notice() const;
    // The console line of a failure: "write path err: ", the path and the system's words.
    [[nodiscard]] QString consoleText() const;
};

// Saves `data` as `fileName` (a bare name) in `folder`, under the first free name of
// numberedFileName(fileName, 1, 2, ...). An empty `folder` is the failure noDesktop.
[[nodiscard]] ExportOutcome saveExportFile(const QString& folder, const QString& fileName, const QByteArray& data);

// Saves `data` as `fileName` in the desktop folder (desktop_folder.h), and writes a failure to
// the console.
[[nodiscard]] ExportOutcome saveExportToDesktop(const QString& fileName, const QByteArray& data);

// The n-th name for `fileName`: the name itself for n = 1, else " (n)" before its extension:
// "Korvan_pace_data (2).txt"; a name without extension gets it at the end.
[[nodiscard]] QString numberedFileName(const QString& fileName, int n);

// The failure that a system error stands for: errno values, and Windows' GetLastError codes
// (a pure function, so that any system can check it).
[[nodiscard]] ExportOutcome::Failure exportFailureFromErrno(int error);
[[nodiscard]] ExportOutcome::Failure exportFailureFromWindowsError(unsigned long error);

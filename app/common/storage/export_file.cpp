#include "export_file.h"

#include "catalogue/s.h"
#include "common/console.h"
#include "common/platform/desktop_folder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using Failure = ExportOutcome::Failure;

Failure exportFailureFromErrno(int error) {
    switch (error) {
    case 0:
        return Failure::none;
    case ENOENT:
    case ENOTDIR:
        return Failure::folderMissing;
    case EACCES:
    case EPERM:
    case EROFS:
        return Failure::noPermission;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG: // over the file-size limit, or the file system's largest file
        return Failure::diskFull;
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return Failure::fileInUse;
    case EISDIR:
        return Failure::isDirectory;
    default:
        return Failure::other;
    }
}

Failure exportFailureFromWindowsError(unsigned long error) {
    // The values of winerror.h, spelled out so that the rule reads the same on every system.
    switch (error) {
    case 0:
        return Failure::none;
    case 2:   // ERROR_FILE_NOT_FOUND
    case 3:   // ERROR_PATH_NOT_FOUND
    case 15:  // ERROR_INVALID_DRIVE
    case 21:  // ERROR_NOT_READY (a drive without its medium)
    case 53:  // ERROR_BAD_NETPATH
    case 67:  // ERROR_BAD_NET_NAME
    case 267: // ERROR_DIRECTORY
        return Failure::folderMissing;
    case 5:  // ERROR_ACCESS_DENIED (also Controlled folder access)
    case 19: // ERROR_WRITE_PROTECT
    case 65: // ERROR_NETWORK_ACCESS_DENIED
        return Failure::noPermission;
    case 39:   // ERROR_HANDLE_DISK_FULL
    case 112:  // ERROR_DISK_FULL
    case 1295: // ERROR_DISK_QUOTA_EXCEEDED
        return Failure::diskFull;
    case 32:   // ERROR_SHARING_VIOLATION
    case 33:   // ERROR_LOCK_VIOLATION
    case 1224: // ERROR_USER_MAPPED_FILE
        return Failure::fileInUse;
    default:
        return Failure::other;
    }
}

QString numberedFileName(const QString& fileName, int n) {
    if (n <= 1)
        return fileName;
    // The extension begins at the last dot, unless that dot begins the name (".profile").
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const qsizetype end = dot > 0 ? dot : fileName.size();
    return fileName.left(end) + QStringLiteral(" (%1)").arg(n) + fileName.mid(end);
}

namespace {

// What a path names, or the error that stopped the look.
enum class Kind { none, file, folder };

#ifdef Q_OS_WIN

using SystemError = unsigned long;
using Handle = HANDLE;

bool nameTaken(SystemError error) {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

Failure failureOf(SystemError error) {
    return exportFailureFromWindowsError(error);
}

std::wstring nativePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

Kind kindOf(const QString& path, bool /*followLink*/, SystemError* error) {
    const DWORD attributes = GetFileAttributesW(nativePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        *error = GetLastError();
        return Kind::none;
    }
    *error = 0;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::folder : Kind::file;
}

bool isAbsent(SystemError error) {
    return error == ERROR_FILE_NOT_FOUND;
}

SystemError createExclusive(const QString& path, Handle* handle) {
    *handle = CreateFileW(nativePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
    return *handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
}

SystemError writeAll(Handle handle, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const DWORD chunk = DWORD(std::min<qsizetype>(data.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(handle, data.constData() + done, chunk, &written, nullptr))
            return GetLastError();
        done += written;
    }
    return 0;
}

SystemError flushAndClose(Handle handle) {
    SystemError error = FlushFileBuffers(handle) ? 0 : GetLastError();
    if (!CloseHandle(handle) && error == 0)
        error = GetLastError();
    return error;
}

// Without MOVEFILE_REPLACE_EXISTING the move fails when the new name is taken.
SystemError renameNoReplace(const QString& from, const QString& to) {
    return MoveFileExW(nativePath(from).c_str(), nativePath(to).c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : GetLastError();
}

void removeFile(const QString& path) {
    DeleteFileW(nativePath(path).c_str());
}

QString errorText(SystemError error) {
    return qt_error_string(int(error));
}

#else

using SystemError = int;
using Handle = int;

bool nameTaken(SystemError error) {
    return error == EEXIST;
}

Failure failureOf(SystemError error) {
    return exportFailureFromErrno(error);
}

Kind kindOf(const QString& path, bool followLink, SystemError* error) {
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if ((followLink ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status)) != 0) {
        *error = errno;
        return Kind::none;
    }
    *error = 0;
    return S_ISDIR(status.st_mode) ? Kind::folder : Kind::file;
}

bool isAbsent(SystemError error) {
    return error == ENOENT;
}

SystemError createExclusive(const QString& path, Handle* handle) {
    // The usual mode of a new file (0666 less the umask), as any other program would make it.
    *handle = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return *handle < 0 ? errno : 0;
}

SystemError writeAll(Handle handle, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(handle, data.constData() + done, size_t(data.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += written;
    }
    return 0;
}

SystemError flushAndClose(Handle handle) {
    SystemError error = ::fsync(handle) == 0 ? 0 : errno;
    if (::close(handle) != 0 && error == 0)
        error = errno;
    return error;
}

// A rename that fails when the new name is taken; where the file system cannot do that, a hard
// link (which never replaces either) and the removal of the old name.
SystemError renameNoReplace(const QString& from, const QString& to) {
    const QByteArray oldName = QFile::encodeName(from);
    const QByteArray newName = QFile::encodeName(to);
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, oldName.constData(), AT_FDCWD, newName.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
#endif
    if (::link(oldName.constData(), newName.constData()) != 0)
        return errno;
    ::unlink(oldName.constData());
    return 0;
}

void removeFile(const QString& path) {
    ::unlink(QFile::encodeName(path).constData());
}

QString errorText(SystemError error) {
    return qt_error_string(error);
}

#endif

// The largest number a name is given before the save gives up.
constexpr int kLastNumber = 9999;

ExportOutcome failed(ExportOutcome outcome, Failure failure, const QString& detail) {
    outcome.failure = failure;
    outcome.detail = detail;
    return outcome;
}

} // namespace

QUrl ExportOutcome::folderUrl() const {
    return folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(QDir::fromNativeSeparators(folder));
}

QString ExportOutcome::notice() const {
    const S texts;
    switch (failure) {
    case Failure::none:
        return texts.saveDataToLocalDown().arg(path);
    case Failure::noDesktop:
        return texts.saveFailedNoDesktop();
    case Failure::folderMissing:
        return texts.saveFailedFolderMissing().arg(folder);
    case Failure::noPermission:
        return texts.saveFailedNoPermission().arg(folder);
    case Failure::diskFull:
        return texts.saveFailedDiskFull().arg(folder);
    case Failure::fileInUse:
        return texts.saveFailedFileInUse().arg(path);
    case Failure::isDirectory:
        return texts.saveFailedIsFolder().arg(path);
    case Failure::other:
        return texts.saveFailedOther().arg(path.isEmpty() ? folder : path, detail);
    }
    return {};
}

QString ExportOutcome::consoleText() const {
    if (saved())
        return {};
    return QStringLiteral("write path err: ") + (path.isEmpty() ? folder : path) + QStringLiteral(": ") + detail;
}

ExportOutcome saveExportFile(const QString& folder, const QString& fileName, const QByteArray& data) {
    ExportOutcome outcome;
    if (folder.isEmpty())
        return failed(outcome, Failure::noDesktop, QStringLiteral("the desktop folder is unknown"));
    QString dir = QDir::fromNativeSeparators(folder);
    while (dir.size() > 1 && dir.endsWith(u'/') && !dir.endsWith(QStringLiteral(":/")))
        dir.chop(1);
    outcome.folder = QDir::toNativeSeparators(dir);
    const QString target = dir + u'/' + fileName;

    // The folder must be there: it is never made (a desktop that is not where the system says
    // should be noticed, not papered over).
    SystemError error = 0;
    const Kind folderKind = kindOf(dir, true, &error);
    if (folderKind == Kind::file)
        return failed(outcome, Failure::folderMissing, QStringLiteral("not a folder"));
    if (folderKind == Kind::none)
        return failed(outcome, failureOf(error), errorText(error));

    // The data goes into a hidden file of its own in the same folder (so that the rename below
    // stays on one disk); a name some other program took meanwhile is passed over.
    outcome.path = QDir::toNativeSeparators(target);
    QString temporary;
    Handle handle{};
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = dir + QStringLiteral("/.") + fileName + u'.' +
                    QString::number(QRandomGenerator::global()->generate(), 16) + QStringLiteral(".part");
        error = createExclusive(temporary, &handle);
        if (!nameTaken(error))
            break;
    }
    if (error != 0)
        return failed(outcome, failureOf(error), errorText(error));
    error = writeAll(handle, data);
    const SystemError closeError = flushAndClose(handle);
    if (error == 0)
        error = closeError;
    if (error != 0) {
        removeFile(temporary);
        return failed(outcome, failureOf(error), errorText(error));
    }

    // The first free name. The rename refuses to replace, so a name taken between the look and
    // the rename is passed over too, and an earlier export is never overwritten.
    for (int n = 1; n <= kLastNumber; ++n) {
        const QString candidate = dir + u'/' + numberedFileName(fileName, n);
        outcome.path = QDir::toNativeSeparators(candidate);
        const Kind kind = kindOf(candidate, false, &error);
        if (kind == Kind::folder) {
            removeFile(temporary);
            return failed(outcome, Failure::isDirectory, QStringLiteral("is a folder"));
        }
        if (kind == Kind::file)
            continue;
        if (!isAbsent(error)) {
            removeFile(temporary);
            return failed(outcome, failureOf(error), errorText(error));
        }
        error = renameNoReplace(temporary, candidate);
        if (error == 0)
            return outcome;
        if (!nameTaken(error)) {
            removeFile(temporary);
            return failed(outcome, failureOf(error), errorText(error));
        }
    }
    removeFile(temporary);
    outcome.path = QDir::toNativeSeparators(target);
    return failed(outcome, Failure::other, QStringLiteral("every numbered name up to %1 is taken").arg(kLastNumber));
}

ExportOutcome saveExportToDesktop(const QString& fileName, const QByteArray& data) {
    ExportOutcome outcome = saveExportFile(desktopFolder(), fileName, data);
    if (!outcome)
        consoleLine(outcome.consoleText());
    return outcome;
}

/*
 * Keeps what the program remembers between runs as one JSON object in a file. Getters read root_,
 * the copy loaded when the object was made, and check the type of what they find, since the file
 * may hold anything. Setters hand a small change to Update, which loads the file afresh under a
 * lock, applies the change and writes the whole object back. Another StateFile object made earlier
 * does not see that change until it loads again. With an empty path the getters give their
 * defaults and the setters do nothing.
 */
#include "StateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <span>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AtomicFile.h"
#include "FileNames.h"
#include "InputFile.h"
#include "Utils.h"

namespace {

// Keys of the file's one JSON object.
const QString kRecentFiles = QStringLiteral("recentFiles");
const QString kLastFolder = QStringLiteral("lastFolder");
const QString kMainWindow = QStringLiteral("mainWindow");
const QString kZoom = QStringLiteral("zoom");
const QString kDocks = QStringLiteral("docks");
const QString kEditWindowSize = QStringLiteral("editWindowSize");
const QString kOpenLevels = QStringLiteral("openLevels");
const QString kReopenLevels = QStringLiteral("reopenLevels");
const QString kText = QStringLiteral("text");
const QString kDosboxKey = QStringLiteral("dosbox");

// A state file is a few kilobytes; anything far larger is not ours.
constexpr uint64_t kMaxStateBytes = 1u << 20;

// Without Qt's own conversion, which a relative name takes and loses any byte that is not UTF-8.
QString Clean(const QString& file) { return AbsoluteFileName(file); }

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A missing key or a value that is no array gives an empty list, and unusable entries are dropped:
// ["a", 3, ""] gives just "a".
QStringList Strings(const QJsonValue& value) {
    QStringList out;
    for (const QJsonValue& v : value.toArray())
        if (v.isString() && !v.toString().isEmpty()) out.append(v.toString());
    return out;
}

}  // namespace

// An empty result, when there is no settings folder, turns off both loading and saving.
QString StateFile::DefaultPath() {
    const std::string folder = ConfigFolder(CurrentSettingsPlace());
    if (folder.empty()) return QString();
    return QFile::decodeName(QByteArray::fromStdString(folder)) + QStringLiteral("/state.json");
}

// The result of Load can be ignored here: after a failure root_ is an empty object, from which
// every getter gives its default.
StateFile::StateFile(QString path) : path_(std::move(path)) { Load(); }

// The set is shared by all StateFile objects of the process, as a new one may be made for each
// lookup. The text is part of the key, so a different reason for the same file is still printed.
void StateFile::Warn(const QString& what) const {
    // Once per problem and file: the file is read again for every menu shown.
    static QSet<QString> said;
    const QString line = QStringLiteral("tessarine: %1: %2").arg(path_, what);
    if (said.contains(line)) return;
    said.insert(line);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

// Clears root_ first, so only Loaded::Read leaves anything in it. The result matters to Update:
// after Missing or Damaged it may write a new file, after Unreadable it must not.
StateFile::Loaded StateFile::Load() {
    root_ = QJsonObject();
    if (path_.isEmpty()) return Loaded::Unreadable;
    struct stat st {};
    // Only these two errors mean there is no file. Any other failure goes on to the read, so that
    // a file which exists but cannot be reached is not taken for a missing one and replaced.
    if (::stat(Native(path_).c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return Loaded::Missing;
    std::vector<uint8_t> bytes;
    const fileio::FileResult read = fileio::ReadWholeFile(Native(path_), bytes, kMaxStateBytes);
    if (!read) {
        Warn(QStringLiteral("cannot read the remembered state (%1); it is left as it is and not used")
                 .arg(QString::fromStdString(read.message)));
        return Loaded::Unreadable;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())), &error);
    // Valid JSON is not enough: "[1]" parses without error but is an array, and counts as damaged
    // too.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        Warn(QStringLiteral("the remembered state is damaged (%1); starting without it")
                 .arg(error.error != QJsonParseError::NoError ? error.errorString()
                                                              : QStringLiteral("not a JSON object")));
        return Loaded::Damaged;
    }
    root_ = doc.object();
    return Loaded::Read;
}

// The order is what keeps other programs' changes: lock, load, change, write, unlock. A change
// should touch only its own keys of the object it is given, since the whole object is written
// back.
void StateFile::Update(const std::function<void(QJsonObject&)>& change) {
    if (path_.isEmpty()) return;
    const QString folder = QFileInfo(path_).absolutePath();
    // Comes before the lock, whose file lies in the same folder. mkpath also succeeds when the
    // folder is already there.
    if (!QDir().mkpath(folder)) {
        Warn(QStringLiteral("cannot create the folder %1; nothing is remembered").arg(folder));
        return;
    }
    // What another running program wrote since this object was made is kept: the file is
    // read again and written back under a lock that every program changing it takes, so
    // that two changes at once do not each write over the other. Where no lock file can be
    // made the change is made all the same.
    struct Lock {
        int fd;
        // Closing the descriptor drops the lock on every way out of Update. The lock file itself
        // stays on disk: if it were deleted, two programs could hold locks on two different files
        // of the same name.
        ~Lock() {
            if (fd >= 0) ::close(fd);
        }
    } lock{::open((Native(path_) + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)};
    // Waits until the present holder is done. A signal can break off the wait with EINTR, so it is
    // tried again; any other error ends the loop and the change goes ahead without the lock.
    if (lock.fd >= 0)
        while (::flock(lock.fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    // Stops before writing, because a file that could not be read would otherwise be replaced by
    // one holding nothing but this change.
    if (Load() == Loaded::Unreadable) return;
    change(root_);
    const QByteArray text = QJsonDocument(root_).toJson(QJsonDocument::Indented);
    const auto* data = reinterpret_cast<const uint8_t*>(text.constData());
    const fileio::FileResult written =
        fileio::WriteFileAtomic(Native(path_), std::span<const uint8_t>(data, static_cast<std::size_t>(text.size())));
    // root_ keeps the change even when the write fails, so this object's getters give the new
    // value until its next Load.
    if (!written)
        Warn(QStringLiteral("cannot write the remembered state (%1)").arg(QString::fromStdString(written.message)));
}

// ---- Recent files and the last folder ----------------------------------------------

QStringList StateFile::RecentFiles() const {
    // Duplicates go before the cut, so that they do not use up places in the list.
    QStringList files = Strings(root_.value(kRecentFiles));
    files.removeDuplicates();
    if (files.size() > kRecentLimit) files.resize(kRecentLimit);
    return files;
}

void StateFile::RememberLevel(const QString& file) {
    // Made absolute before storing, since entries are compared as plain text by the code that
    // removes or looks them up.
    const QString full = Clean(file);
    Update([&](QJsonObject& root) {
        QStringList files = Strings(root.value(kRecentFiles));
        // Removing and then prepending moves a known file to the front: a, b, c becomes c, a, b
        // when c is remembered.
        files.removeAll(full);
        files.prepend(full);
        files.removeDuplicates();
        if (files.size() > kRecentLimit) files.resize(kRecentLimit);
        root[kRecentFiles] = QJsonArray::fromStringList(files);
        root[kLastFolder] = QFileInfo(full).absolutePath();
    });
}

// Leaves the last folder alone, so dialogs can still start there.
void StateFile::RemoveRecentFile(const QString& file) {
    const QString full = Clean(file);
    Update([&](QJsonObject& root) {
        QStringList files = Strings(root.value(kRecentFiles));
        files.removeAll(full);
        root[kRecentFiles] = QJsonArray::fromStringList(files);
    });
}

void StateFile::ClearRecentFiles() {
    Update([](QJsonObject& root) { root[kRecentFiles] = QJsonArray(); });
}

QString StateFile::LastFolder() const { return root_.value(kLastFolder).toString(); }

// ---- Windows -----------------------------------------------------------------------

QByteArray StateFile::MainWindowGeometry() const {
    // Geometry is binary, which a JSON string cannot hold as it is, hence Base64. A missing key
    // gives an empty array.
    return QByteArray::fromBase64(root_.value(kMainWindow).toString().toLatin1());
}

void StateFile::SetMainWindowGeometry(const QByteArray& geometry) {
    Update([&](QJsonObject& root) { root[kMainWindow] = QString::fromLatin1(geometry.toBase64()); });
}

QByteArray StateFile::DockState() const { return QByteArray::fromBase64(root_.value(kDocks).toString().toLatin1()); }

void StateFile::SetDockState(const QByteArray& state) {
    Update([&](QJsonObject& root) { root[kDocks] = QString::fromLatin1(state.toBase64()); });
}

QSize StateFile::EditWindowSize() const {
    const QJsonArray size = root_.value(kEditWindowSize).toArray();
    if (size.size() != 2 || !size[0].isDouble() || !size[1].isDouble()) return {};
    // toInt gives 0 for a number that is not whole, so a stored 640.5 is refused by the test
    // below.
    const int w = size[0].toInt(), h = size[1].toInt();
    // A size no screen has is not one the user gave.
    if (w < 1 || h < 1 || w > 100000 || h > 100000) return {};
    return {w, h};
}

void StateFile::SetEditWindowSize(const QSize& size) {
    Update([&](QJsonObject& root) { root[kEditWindowSize] = QJsonArray{size.width(), size.height()}; });
}

QStringList StateFile::OpenLevels() const {
    QStringList files = Strings(root_.value(kOpenLevels));
    files.removeDuplicates();
    return files;
}

// Replaces the whole list rather than merging, so of two running programs the last to call this
// decides it.
void StateFile::SetOpenLevels(const QStringList& files) {
    QStringList full;
    for (const QString& f : files) full.append(Clean(f));
    Update([&](QJsonObject& root) { root[kOpenLevels] = QJsonArray::fromStringList(full); });
}

// Reopening is on unless the file holds an explicit false; a missing or non-boolean value counts
// as true.
bool StateFile::ReopenLevels() const { return root_.value(kReopenLevels).toBool(true); }

void StateFile::SetReopenLevels(bool reopen) {
    Update([&](QJsonObject& root) { root[kReopenLevels] = reopen; });
}

// The zooms are a list, newest first, so that the oldest can go once there are too many.
std::optional<int> StateFile::Zoom(const QString& file) const {
    // Cleaned the same way as in SetZoom, or the text comparison would miss the entry.
    const QString full = Clean(file);
    for (const QJsonValue& v : root_.value(kZoom).toArray()) {
        const QJsonObject entry = v.toObject();
        if (entry.value(QStringLiteral("file")).toString() == full && entry.value(QStringLiteral("zoom")).isDouble())
            return entry.value(QStringLiteral("zoom")).toInt();
    }
    return std::nullopt;
}

void StateFile::SetZoom(const QString& file, int zoom) {
    const QString full = Clean(file);
    Update([&](QJsonObject& root) {
        // The new entry goes first and the others follow in their old order, without this file's
        // earlier one: a at 2, b at 3 becomes b at 4, a at 2 when b is set to 4.
        QJsonArray kept{QJsonObject{{QStringLiteral("file"), full}, {QStringLiteral("zoom"), zoom}}};
        for (const QJsonValue& v : root.value(kZoom).toArray()) {
            // The new entry counts towards the limit, so a full list loses its last entry when
            // another file is added.
            if (kept.size() >= kZoomLimit) break;
            const QJsonObject entry = v.toObject();
            const QString other = entry.value(QStringLiteral("file")).toString();
            if (!other.isEmpty() && other != full) kept.append(entry);
        }
        root[kZoom] = kept;
    });
}

// ---- Other texts -------------------------------------------------------------------

QString StateFile::DosboxProgram() const {
    const QString program = Text(kDosboxKey);
    // Storing an empty text therefore brings back the default program name.
    return program.isEmpty() ? QStringLiteral("dosbox") : program;
}

void StateFile::SetDosboxProgram(const QString& program) { SetText(kDosboxKey, program); }

// These texts live in an object of their own under "text", so a caller's key cannot clash with the
// top-level keys.
QString StateFile::Text(const QString& key, const QString& fallback) const {
    const QJsonValue v = root_.value(kText).toObject().value(key);
    return v.isString() ? v.toString() : fallback;
}

void StateFile::SetText(const QString& key, const QString& value) {
    Update([&](QJsonObject& root) {
        // value() returns a copy, so the changed object has to be put back into root; starting
        // from the stored one keeps the other texts.
        QJsonObject texts = root.value(kText).toObject();
        texts[key] = value;
        root[kText] = texts;
    });
}

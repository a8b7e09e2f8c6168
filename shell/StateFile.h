// What tessarine remembers between runs and that is not a setting: the level files used
// last, the folder they were in, the main window's place and each level's zoom. It lives
// in its own small JSON file in the user's config folder, apart from Tessarine.ini.
//
// Each StateFile reads the file when it is made; each change reads it again, applies
// itself and writes the whole file back in one step, under a lock on "state.json.lock"
// beside it, so that two running programs add to each other's lists instead of undoing
// them, also when they change it at the same moment. Nothing here is vital: a damaged file is
// ignored (and replaced by the next change) and a file that cannot be read is left alone,
// each with one warning on stderr; the program goes on with what it would know on a
// first start.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class StateFile {
public:
    // How many level files File/Open Recent lists, and how many levels keep their zoom.
    static constexpr int kRecentLimit = 8;
    static constexpr int kZoomLimit = 100;

    // $XDG_CONFIG_HOME/tessarine/state.json ($HOME/.config when XDG_CONFIG_HOME is unset).
    static QString DefaultPath();

    explicit StateFile(QString path = DefaultPath());
    const QString& Path() const { return path_; }

    // Level files opened or saved, newest first, as full paths.
    QStringList RecentFiles() const;
    void RemoveRecentFile(const QString& file);
    void ClearRecentFiles();

    // The folder of the level file opened or saved last ("" before the first).
    QString LastFolder() const;

    // A level file was opened or saved: it goes to the top of the recent files and its
    // folder becomes the last folder, in one write.
    void RememberLevel(const QString& file);

    // The main window's place, size and maximised state, as QWidget::saveGeometry gives it.
    QByteArray MainWindowGeometry() const;
    void SetMainWindowGeometry(const QByteArray& geometry);

    // The main window's docks, where they were and whether they showed, as
    // QMainWindow::saveState gives it.
    QByteArray DockState() const;
    void SetDockState(const QByteArray& state);

    // The size the user last gave an edit window; invalid before the first.
    QSize EditWindowSize() const;
    void SetEditWindowSize(const QSize& size);

    // The level files open when the program last ended, in the order of their windows,
    // and whether they open again at the next start (on unless the user turned it off).
    QStringList OpenLevels() const;
    void SetOpenLevels(const QStringList& files);
    bool ReopenLevels() const;
    void SetReopenLevels(bool reopen);

    // The view zoom a level file's window had when it last closed.
    std::optional<int> Zoom(const QString& file) const;
    void SetZoom(const QString& file, int zoom);

    // The DOSBox program that Level/Play in DOSBox runs: a name looked for on PATH, or a
    // path. Kept under the text key "dosbox"; "dosbox" when that is unset or empty.
    QString DosboxProgram() const;
    void SetDosboxProgram(const QString& program);

    // Any other remembered text under a key of its own (the name of a helper program, ...).
    QString Text(const QString& key, const QString& fallback = QString()) const;
    void SetText(const QString& key, const QString& value);

private:
    enum class Loaded { Missing, Read, Damaged, Unreadable };
    Loaded Load();
    // Reads the file again, lets change edit its content and writes it back.
    void Update(const std::function<void(QJsonObject&)>& change);
    void Warn(const QString& what) const;

    QString path_;
    QJsonObject root_;
};

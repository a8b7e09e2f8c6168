// Level/Play in DOSBox: the level in the game, on a copy of the game folder of its episode.
#include "frmEdit.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>

#include "EditHost.h"
#include "FileLookup.h"
#include "FileNames.h"
#include "GameFolder.h"
#include "LevelFile.h"
#include "MessageBox.h"
#include "LevelStats.h"
#include "LevelView.h"
#include "PlayLevel.h"

namespace {

// Why the level's episode cannot be played from its folder, for the greyed command's
// tooltip; "" when it can.
QString PlayProblem(const play::GameFolderScan& scan, const QString& folder, int16_t episode) {
    const QString program = QString::fromStdString(play::GameProgramName(episode));
    switch (scan.outcome) {
        case play::GameFolderScan::Playable: return {};
        case play::GameFolderScan::NoFolder:
            return QStringLiteral("No folder is set for Keen %1,\nso its levels cannot be played.").arg(episode);
        case play::GameFolderScan::Unreadable:
            return QStringLiteral("The folder of Keen %1 cannot be read (%2),\nso its levels cannot be played:\n%3")
                .arg(episode)
                .arg(QString::fromStdString(scan.reason), folder);
        case play::GameFolderScan::NoProgram:
            return QStringLiteral("The folder of Keen %1 holds no %2,\nso its levels cannot be played:\n%3\n"
                                  "Give the game's own folder in File/Set Paths.")
                .arg(episode)
                .arg(program, folder);
    }
    return {};
}

}  // namespace

void frmEdit::UpdatePlayCommand() {
    const int16_t episode = CurrentLevel().Episode();
    const QString folder = host_ ? host_->EpisodeFolder(episode) : QString();
    const QString problem = PlayProblem(play::ScanGameFolder(folder.toStdString(), episode), folder, episode);
    mnuLevelPlay->setEnabled(problem.isEmpty());
    mnuLevelPlay->setToolTip(problem.isEmpty() ? QStringLiteral("Play the level as it stands in the game, in DOSBox (F5)")
                                               : problem);
}

levelstats::CheckContext frmEdit::CheckContextNow() const {
    levelstats::CheckContext context;
    if (view_->Tiles().Count() > 0) context.tileCount = view_->Tiles().Count();
    // The rules that need the game's tile table run when the episode has one.
    if (view_->Properties().Known()) context.properties = &view_->Properties();
    // A map's entrances lead to the level files in its own folder.
    if (!document_.FilePath().empty()) {
        std::string folder, name;
        fileio::SplitPath(document_.FilePath(), folder, name);
        const int episode = CurrentLevel().Episode();
        context.levelFileExists = [folder, episode](int number) {
            return levelfile::LevelFileInFolder(folder, episode, number);
        };
    }
    return context;
}

std::vector<levelstats::Finding> frmEdit::CheckLevel() const {
    const Level& level = CurrentLevel();
    const levelstats::LevelView view{level.Episode(), level.Width(), level.Height(), level.TilePlane(),
                                     level.InfoPlane(), level.Number() == levelstats::kMapLevelNumber};
    return levelstats::Check(view, CheckContextNow());
}

namespace {

// Asks whether to play a level the check says cannot start: true for "Play anyway".
bool PlayAnyway(QWidget* owner, const std::vector<levelstats::Finding>& stopping) {
    QString list;
    for (const levelstats::Finding& f : stopping) list += QStringLiteral("\n- ") + QString::fromStdString(f.message);
    QMessageBox box(owner);
    box.setWindowTitle(ProgramTitle());
    box.setIcon(QMessageBox::Warning);
    box.setText(QStringLiteral("The level cannot start in the game:%1").arg(list));
    QPushButton* play = box.addButton(QStringLiteral("Play anyway"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == play;
}

}  // namespace

void frmEdit::mnuLevelPlay_Click() {
    const int16_t episode = CurrentLevel().Episode();
    QWidget* owner = host_ ? host_->DialogOwner() : this;

    // The check first: a level that cannot start stops here, the rest is only told.
    std::vector<levelstats::Finding> stopping;
    QString others;
    for (const levelstats::Finding& f : CheckLevel()) {
        if (levelstats::StopsPlay(f.rule))
            stopping.push_back(f);
        else
            others += (others.isEmpty() ? QString() : QStringLiteral("; ")) + QString::fromStdString(f.message);
    }
    if (!stopping.empty() && !PlayAnyway(owner, stopping)) return;

    play::PlayRequest request;
    request.gameFolder = host_ ? host_->EpisodeFolder(episode).toStdString() : std::string();
    request.episode = episode;
    // The game knows a level by its number: that of the file it would be saved to, or the
    // level's own (1, or 80 for a map) while it has none.
    request.number = document_.PlayNumber();
    request.level = CurrentLevel().Image();
    request.coding = levelfile::PlaneCoding::RunLength;  // as Save writes it
    request.dosbox = (host_ ? host_->DosboxProgram() : QStringLiteral("dosbox")).toStdString();

    // The game this window's program started still runs: it may make way for this level.
    if (play::StartedHereRunning(episode)) {
        if (ShowMessage(owner, MsgIcon::Question, ProgramTitle(), QStringLiteral("Restart the game with this level?"),
                        MsgButtons::YesNo) != MsgAnswer::Yes)
            return;
        std::string why;
        if (!play::EndStartedHere(episode, why)) {
            ShowMessage(owner, MsgIcon::Exclamation, ProgramTitle(),
                        QStringLiteral("The game could not be ended.\n\n%1").arg(QString::fromStdString(why)),
                        MsgButtons::OK);
            return;
        }
    }
    play::PlayOutcome outcome = play::PlayLevel(request);
    if (outcome.status == play::PlayOutcome::NoEntrance) {
        const QString said = QString::fromStdString(outcome.message);
        if (ShowMessage(owner, MsgIcon::Question, ProgramTitle(),
                        QStringLiteral("The game cannot start beside level %1: %2.\n\nPlay from the map's own start?")
                            .arg(request.number)
                            .arg(said),
                        MsgButtons::YesNo) != MsgAnswer::Yes)
            return;
        request.fromMapStart = true;
        outcome = play::PlayLevel(request);
    }

    QString text;
    switch (outcome.status) {
        case play::PlayOutcome::Started:
        case play::PlayOutcome::Ended:
            if (!others.isEmpty()) StatusMessage(others);
            return;
        case play::PlayOutcome::StillRunning:
            text = QStringLiteral("Keen %1 is still running in DOSBox from the last play.\n\n"
                                  "End that game first: a new play would share its copy of the game.")
                       .arg(episode);
            break;
        case play::PlayOutcome::NoDosbox:
            text = request.dosbox == "dosbox"
                       ? QStringLiteral("DOSBox was not found: install the dosbox package.\n\n"
                                        "To play with another DOSBox, name its program in File/Set Paths.")
                       : QStringLiteral("The DOSBox program %1 was not found.\n\nIt is named in File/Set Paths.")
                             .arg(QString::fromStdString(request.dosbox));
            break;
        default:
            text = QStringLiteral("The level could not be played.\n\n%1").arg(QString::fromStdString(outcome.message));
            break;
    }
    ShowMessage(owner, MsgIcon::Exclamation, ProgramTitle(), text, MsgButtons::OK);
    UpdatePlayCommand();  // the folder may have changed since the menu was last shown
}

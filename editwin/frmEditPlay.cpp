// Level/Play in DOSBox: the level in the game, on a copy of the game folder of its episode.
#include "frmEdit.h"

#include <QAction>

#include "EditHost.h"
#include "FileNames.h"
#include "GameFolder.h"
#include "LevelFile.h"
#include "MessageBox.h"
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

void frmEdit::mnuLevelPlay_Click() {
    const int16_t episode = CurrentLevel().Episode();
    play::PlayRequest request;
    request.gameFolder = host_ ? host_->EpisodeFolder(episode).toStdString() : std::string();
    request.episode = episode;
    // The game knows a level by its number: that of the file it would be saved to, or the
    // level's own (1, or 80 for a map) while it has none.
    request.number = document_.PlayNumber();
    request.level = CurrentLevel().Image();
    request.coding = levelfile::PlaneCoding::RunLength;  // as Save writes it
    request.dosbox = (host_ ? host_->DosboxProgram() : QStringLiteral("dosbox")).toStdString();
    const play::PlayOutcome outcome = play::PlayLevel(request);

    QString text;
    switch (outcome.status) {
        case play::PlayOutcome::Started:
        case play::PlayOutcome::Ended: return;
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
    ShowMessage(host_ ? host_->DialogOwner() : this, MsgIcon::Exclamation, ProgramTitle(), text, MsgButtons::OK);
    UpdatePlayCommand();  // the folder may have changed since the menu was last shown
}

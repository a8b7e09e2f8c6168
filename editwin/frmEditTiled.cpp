// File/Export/Tiled Map: the window's level, saved or not, written as a Tiled map with its
// episode's tilesets beside it (TiledExport.h). The level's file and its changed state
// stay as they are. And the window's side of File/Import: a level read from a map.
#include "frmEdit.h"

#include <QFileInfo>

#include "EditHost.h"
#include "FileNames.h"
#include "LevelFiles.h"
#include "LevelView.h"
#include "MessageBox.h"
#include "TiledExport.h"
#include "Utils.h"
#include "cCommonDialog.h"

// A level never saved, changed: "Untitled N" with the modified mark.
void frmEdit::ImportLevel(const Level& level) { RecoverLevel(level, QString()); }

void frmEdit::mnuFileExportTiled_Click() {
    // The map is named after the level's file, in its folder; a level never saved offers
    // its number.
    const QString file = FileName();
    const Level& level = document_.CurrentLevel();
    QString name = file.isEmpty() ? QStringLiteral("Level%1.tmx").arg(level.Number(), 2, 10, QLatin1Char('0'))
                                  : QFileInfo(file).completeBaseName() + QStringLiteral(".tmx");
    QString title, filter = QStringLiteral("Tiled Maps|*.tmx");
    int32_t filterIndex = 1, flags = cCommonDialog::kExplorer | cCommonDialog::kOverwritePrompt;
    cCommonDialog dialog;
    if (!dialog.ChooseSaveFileName(name, title, true, filter, filterIndex, LevelDialogFolder(file),
                                   QStringLiteral("Export Tiled Map"), QStringLiteral("tmx"),
                                   host_ ? host_->DialogOwner() : this, flags))
        return;
    // The episode's graphics at their own size: the host's, else the window's copy.
    const int16_t episode = level.Episode();
    const bool hosted = host_ && episode >= 1 && episode <= 3 && host_->GraphicsLoaded(episode);
    const TileSet& tiles = hosted ? host_->TileSets(static_cast<int16_t>(episode - 1)) : view_->Tiles();
    const SpriteSet& sprites = hosted ? host_->SpriteSets(static_cast<int16_t>(episode - 1)) : view_->Sprites();
    const tiledmap::ExportResult written = tiledmap::ExportLevel(level, tiles, sprites, FileNameBytes(name));
    if (!written.ok) {
        ShowMessage(this, MsgIcon::Stop, ProgramTitle(),
                    QStringLiteral("The Tiled map could not be written to\n%1\n\n%2: %3")
                        .arg(FileNameForDisplay(name), FileNameForDisplay(FileNameFromBytes(written.file)),
                             QString::fromStdString(written.message)),
                    MsgButtons::OK);
        return;
    }
    for (const auto& [path, what] : written.warnings)
        ShowMessage(this, MsgIcon::Exclamation, ProgramTitle(),
                    QStringLiteral("%1\n\nThe file was %2.")
                        .arg(FileNameForDisplay(FileNameFromBytes(path)), QString::fromStdString(what)),
                    MsgButtons::OK);
}

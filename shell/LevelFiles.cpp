/*
 * Recognises a level file by its bare name, picks the starting folder of a dialog by trying
 * candidates in turn until one exists, and finds an unused level name by counting up through a
 * folder's entries.
 */
#include "LevelFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "StateFile.h"
#include "Utils.h"

bool IsLevelFileName(const QString& name) {
    // The two dots take any characters, so "levelxy.ck2" passes; the anchors refuse a name with a
    // folder in front.
    static const QRegularExpression pattern(QStringLiteral("^level..\\.ck[123]$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

QString LevelDialogFolder(const QString& currentLevel) {
    const auto isFolder = [](const QString& folder) { return !folder.isEmpty() && QFileInfo(folder).isDir(); };
    if (!currentLevel.isEmpty()) {
        // Worked out from the path's text, so a deleted level still leads to its folder.
        const QString own = QFileInfo(currentLevel).absolutePath();
        if (isFolder(own)) return own;
    }
    const QString last = StateFile().LastFolder();
    if (isFolder(last)) return last;
    // An installed program's own folder (/usr/bin) is no place for levels; its "levels"
    // folder is, when someone made one.
    const QString levels =
        QFile::decodeName(QByteArray::fromStdString(ProgramFolder())) + QStringLiteral("/levels");
    if (isFolder(levels)) return QDir::cleanPath(levels);
    return QDir::homePath();
}

QString FirstFreeLevelName(const QString& folder, int16_t episode, bool mapLevel) {
    // Upper-cased to match the generated names: an existing "level01.ck1" rules out LEVEL01.CK1.
    QSet<QString> taken;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        taken.insert(name.toUpper());
    const auto named = [episode](int number) {
        // Pads to two digits: number 7 of episode 1 gives LEVEL07.CK1.
        return QStringLiteral("LEVEL%1.CK%2").arg(number, 2, 10, QLatin1Char('0')).arg(episode);
    };
    if (mapLevel && !taken.contains(named(80))) return named(80);
    for (int number = 1; number <= 99; ++number)
        if (!taken.contains(named(number))) return named(number);
    return {};
}

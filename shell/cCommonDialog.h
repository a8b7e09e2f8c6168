// The file-open and file-save dialogs behind two calls that take and return plain
// strings and flags. The dialogs are Qt's own (not the desktop's), so that they look
// and behave the same everywhere and can be driven by the tests.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QWidget;

// The filter of the level file dialogs (File/Open, Save As).
inline const QString kLevelFileFilter = QStringLiteral(
    "All Levels|Level??.ck?|Keen 1 Levels|Level??.ck1|Keen 2 Levels|Level??.ck2|Keen 3 Levels|Level??.ck3");

class cCommonDialog {
public:
    // Raw result of the last call (1 accepted, 0 not) and an error code (always 0).
    int32_t APIReturn = 0;
    int32_t ExtendedError = 0;

    // Filter: "description|pattern|description|pattern..." (patterns may hold several,
    // separated by ';'); FilterIndex is 1-based. On success Filename is the full path,
    // FileTitle the name without its folder, Filter the chosen pair as description,
    // NUL, pattern, FilterIndex the pair chosen and flags the flags in effect. On cancel
    // Filename, FileTitle and Filter are empty, FilterIndex is -1 and flags 0.
    bool ChooseOpenFileName(QString& Filename, QString& FileTitle, bool FileMustExist, bool MultiSelect,
                            bool& ReadOnly, bool HideReadOnly, QString& Filter, int32_t& FilterIndex,
                            const QString& InitDir, const QString& DlgTitle, const QString& DefaultExt,
                            QWidget* Owner, int32_t& flags);
    // As above for saving; asks before replacing a file only when OverWritePrompt is
    // true; on cancel FilterIndex is 0.
    bool ChooseSaveFileName(QString& Filename, QString& FileTitle, bool OverWritePrompt, QString& Filter,
                            int32_t& FilterIndex, const QString& InitDir, const QString& DlgTitle,
                            const QString& DefaultExt, QWidget* Owner, int32_t& flags);

    // The "|"-separated filter as the dialog's name filters: "All Levels (Level??.ck?
    // LEVEL??.CK? level??.ck?)". Every pattern also appears in upper and in lower case,
    // so the game's upper-case names show whatever case the pattern was written in.
    static QStringList NameFilters(const QString& Filter);

    // Dialog flag bits.
    static constexpr int32_t kReadOnly = 0x1;
    static constexpr int32_t kOverwritePrompt = 0x2;
    static constexpr int32_t kHideReadOnly = 0x4;
    static constexpr int32_t kAllowMultiSelect = 0x200;
    static constexpr int32_t kFileMustExist = 0x1000;
    static constexpr int32_t kExplorer = 0x280000;  // what every caller passes

private:
    bool Run(bool save, QString& Filename, QString& FileTitle, QString& Filter, int32_t& FilterIndex,
             const QString& InitDir, const QString& DlgTitle, const QString& DefaultExt, QWidget* Owner,
             int32_t dialogFlags);
};

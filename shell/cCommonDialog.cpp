/*
 * Runs Qt's file dialog from in-out strings and flag bits. ChooseOpenFileName and
 * ChooseSaveFileName turn their bool arguments into flag bits and hand over to Run, which sets up
 * the dialog, waits for the user and writes the result back through the same references. Pairs
 * splits the "|" filter and NameFilters turns it into Qt's form in the same order, so one index
 * serves both lists.
 */
#include "cCommonDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

struct FilterPair {
    QString description, pattern;
};

// Only complete pairs count: a last description without a pattern is dropped, and an empty Filter
// splits into one part and so gives no pairs.
QList<FilterPair> Pairs(const QString& Filter) {
    QList<FilterPair> pairs;
    const QStringList parts = Filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) pairs.append({parts[i], parts[i + 1]});
    return pairs;
}

}  // namespace

QStringList cCommonDialog::NameFilters(const QString& Filter) {
    QStringList filters;
    for (const FilterPair& pair : Pairs(Filter)) {
        QStringList patterns;
        for (const QString& p : pair.pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // A form already listed is skipped: "*.dat" equals its lower-case form, so it gives
            // only "*.dat *.DAT".
            for (const QString& form : {p.trimmed(), p.trimmed().toUpper(), p.trimmed().toLower()})
                if (!patterns.contains(form)) patterns.append(form);
        }
        filters.append(pair.description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')'));
    }
    return filters;
}

bool cCommonDialog::Run(bool save, QString& Filename, QString& FileTitle, QString& Filter, int32_t& FilterIndex,
                        const QString& InitDir, const QString& DlgTitle, const QString& DefaultExt, QWidget* Owner,
                        int32_t dialogFlags) {
    ExtendedError = 0;
    const QList<FilterPair> pairs = Pairs(Filter);
    const QStringList nameFilters = NameFilters(Filter);

    QFileDialog dialog(Owner, DlgTitle, InitDir);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save) {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(dialogFlags & kOverwritePrompt));
    } else if (dialogFlags & kAllowMultiSelect) {
        dialog.setFileMode(QFileDialog::ExistingFiles);
    } else {
        dialog.setFileMode((dialogFlags & kFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        // FilterIndex counts from 1; a value outside the list, such as 0, leaves the choice to the
        // dialog.
        if (FilterIndex >= 1 && FilterIndex <= nameFilters.size()) dialog.selectNameFilter(nameFilters[FilterIndex - 1]);
    }
    if (!DefaultExt.isEmpty()) dialog.setDefaultSuffix(DefaultExt);
    if (!Filename.isEmpty()) dialog.selectFile(Filename);

    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    APIReturn = accepted ? 1 : 0;
    if (!accepted) {
        // The values the caller passed in are lost here, so it must set them again before another
        // try.
        Filename.clear();
        FileTitle.clear();
        Filter.clear();
        FilterIndex = save ? 0 : -1;
        return false;
    }
    Filename = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    FileTitle = QFileInfo(Filename).fileName();
    const qsizetype chosen = nameFilters.indexOf(dialog.selectedNameFilter());
    // The second filter has index 1 and gives FilterIndex 2. Without a match FilterIndex stays as
    // passed.
    if (chosen >= 0) {
        FilterIndex = static_cast<int32_t>(chosen + 1);
        // Filter holds no "|" from here on, so passing it to another call would give no pairs; the
        // caller has to set the full list again first.
        Filter = pairs[chosen].description + QChar(0) + pairs[chosen].pattern;
    } else {
        Filter.clear();
    }
    return true;
}

bool cCommonDialog::ChooseOpenFileName(QString& Filename, QString& FileTitle, bool FileMustExist, bool MultiSelect,
                                       bool& ReadOnly, bool HideReadOnly, QString& Filter, int32_t& FilterIndex,
                                       const QString& InitDir, const QString& DlgTitle, const QString& DefaultExt,
                                       QWidget* Owner, int32_t& flags) {
    // Qt's dialog has no read-only box: ReadOnly comes back as it went in.
    int32_t f = flags & ~0x60;
    // The arguments only add bits; false does not clear one already set in flags. With flags
    // 0x280000, HideReadOnly and FileMustExist give 0x281004. Run ignores kReadOnly and
    // kHideReadOnly, which just come back in flags.
    if (ReadOnly) f |= kReadOnly;
    if (HideReadOnly) f |= kHideReadOnly;
    if (MultiSelect) f |= kAllowMultiSelect;
    if (FileMustExist) f |= kFileMustExist;
    const bool ok = Run(false, Filename, FileTitle, Filter, FilterIndex, InitDir, DlgTitle, DefaultExt, Owner, f);
    flags = ok ? f : 0;
    return ok;
}

bool cCommonDialog::ChooseSaveFileName(QString& Filename, QString& FileTitle, bool OverWritePrompt, QString& Filter,
                                       int32_t& FilterIndex, const QString& InitDir, const QString& DlgTitle,
                                       const QString& DefaultExt, QWidget* Owner, int32_t& flags) {
    // kHideReadOnly is set whatever the caller passes: flags 0x280000 with OverWritePrompt give
    // 0x280006.
    int32_t f = (flags & ~0x60) | kHideReadOnly;
    if (OverWritePrompt) f |= kOverwritePrompt;
    const bool ok = Run(true, Filename, FileTitle, Filter, FilterIndex, InitDir, DlgTitle, DefaultExt, Owner, f);
    flags = ok ? f : 0;
    return ok;
}
